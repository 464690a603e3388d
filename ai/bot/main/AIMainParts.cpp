#include "ai/bot/main/AIMainParts.h"

#include <new>

#include "ai/actionplan/Aimer.h"
#include "ai/bot/debug/AIDebugShapes.h"
#include "ai/bot/perception/AIEventMemory.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/BotManager.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/perception/ShotTracker.h"

namespace orka::ks::ai {

namespace {
// A failed allocation is logged and leaves the component missing.
template <class T, class... Args>
std::unique_ptr<T> make(Args&&... args) {
  return std::unique_ptr<T>(checkAllocation(new (std::nothrow) T(std::forward<Args>(args)...)));
}
}  // namespace

std::unique_ptr<AIEventMemory> AIMainParts::makeEventMemory() { return make<AIEventMemory>(); }
std::unique_ptr<PathfindingMapManager> AIMainParts::makePathfinding() { return make<PathfindingMapManager>(); }
std::unique_ptr<AIDebugShapes> AIMainParts::makeDebugShapes() { return make<AIDebugShapes>(); }
std::unique_ptr<BotManager> AIMainParts::makeBotManager() { return make<BotManager>(); }
// The world's ballistic line test aims with the plans' aimer.
std::unique_ptr<AIWorld> AIMainParts::makeWorld() { return make<AIWorld>(make<Aimer>()); }
std::unique_ptr<ShotTracker> AIMainParts::makeShotTracker() { return make<ShotTracker>(); }

std::unique_ptr<SAI> AIMainParts::makeSAI(int side, int xDimension, int yDimension, float x, float y, float width,
                                          float height) {
  return make<SAI>(side, xDimension, yDimension, x, y, width, height);
}

}  // namespace orka::ks::ai
