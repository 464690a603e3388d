#include <new>

#include "ai/bot/Bot.h"
#include "ai/bot/CheckAllocation.h"
#include "engine/world/IObject.h"

namespace orka::ks::ai {

bool Bot::isControlledObjectActive() const {
  tes2::world::IObject* object = m_player ? m_player->getVehicle() : nullptr;
  return object && !(object->getFlags() & tes2::world::OFDisabled);
}

bool Bot::skipPlanStep() {
  if (!isControlledObjectActive()) {
    m_inactiveLatch = true;
    return true;
  }
  // The first step after the object became active is skipped as well.
  if (m_inactiveLatch) {
    m_inactiveLatch = false;
    return true;
  }
  return false;
}

void Bot::setPlanTracing(bool on) {
  if (!on) {
    m_planTracer.reset();
    return;
  }
  if (!m_planTracer) m_planTracer.reset(checkAllocation(new (std::nothrow) PlanTracer()));
}

}  // namespace orka::ks::ai
