#include "ai/bot/AIWorld.h"

#include <algorithm>
#include <new>

#include "ai/bot/CheckAllocation.h"
#include "ai/bot/IAISettings.h"
#include "ai/bot/InformationGrid.h"
#include "game/module/WorldSize.h"

namespace orka::ks::ai {

namespace {
uint64_t s_lastWorldSerial = 0;
}  // namespace

IAIWorld::IAIWorld() : AISingleInstance<IAIWorld>(this), m_serial(++s_lastWorldSerial) {}

AIWorld::AIWorld() : m_transform(std::make_unique<tes2::Mat4>()) {
  IAISettings* settings = IAISettings::instance();
  const int32_t sides = std::max(settings ? settings->getNSides() : 2, 0);
  const int32_t cells = std::max(settings ? settings->getInformationGridDimension() : 32, 1);
  // Read once: a level sets its size before the AI starts.
  const float size = g_worldSize > 0.0f ? g_worldSize : 4096.0f;
  for (int32_t side = 0; side <= sides; ++side) {
    m_objectGrids.emplace_back(checkAllocation(new (std::nothrow) InformationGrid(side, cells, cells, 0, 0, size, size)));
    m_unitGrids.emplace_back(checkAllocation(new (std::nothrow) InformationGrid(side, cells, cells, 0, 0, size, size)));
  }
}

AIWorld::~AIWorld() = default;

InformationGrid* AIWorld::getInformationGrid(int32_t sideIndex, bool unit) {
  const auto& grids = unit ? m_unitGrids : m_objectGrids;
  if (sideIndex < 0 || size_t(sideIndex) >= grids.size()) return nullptr;
  return grids[size_t(sideIndex)].get();
}

}  // namespace orka::ks::ai
