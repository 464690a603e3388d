#include "ai/bot/StrategyCondition.h"

#include "ai/bot/StrategicAreaManager.h"

namespace orka::ks::ai {

void AreaCondition::resolve() {
  StrategicAreaManager& areas = getStrategicAreaManager();
  m_areaIndex = areas.setActiveArea(m_areaName) ? areas.getActiveArea()->getIndex() : -1;
}

}  // namespace orka::ks::ai
