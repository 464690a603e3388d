// The bot as the soldier actions and entries see it: its inputs, its
// soldier's place and control settings.
#include "ai/bot/AIObjectAdapter.h"
#include "ai/bot/AIObjectInformation.h"
#include "ai/bot/AITemplates.h"
#include "ai/bot/Bot.h"
#include "ai/bot/PathfindingApproachGrid.h"
#include "ai/bot/PathfindingMapManager.h"

namespace orka::ks::ai {

namespace {

AIObjectAdapter* adapterOf(AIObjectHandle handle) {
  AIObjectInformation* information = resolveAIObject(handle);
  return information ? information->getAIObject() : nullptr;
}

}  // namespace

bool Bot::startPathSearch(const tes2::Vec3& goal, int32_t searchType, float tolerance) {
  return requestPath(goal, searchType, tolerance);
}

bool Bot::followPath() { return updatePathProgress(); }

bool Bot::getNextWaypoint(bool& flag, MapPos& cell) {
  flag = false;
  return getAimPosition(&flag, &cell);
}

tes2::Vec2 Bot::getPathEndPoint() const {
  const PathCache& path = m_paths.cache(m_paths.getActiveCache());
  return {path.goalX, path.goalZ};
}

float Bot::getArrivalRadius() const { return m_botRadius > 0.0f ? m_botRadius : BotPaths::botRadius(0.0f, 0.0f); }

bool Bot::getPlace(AIObjectHandle object, ObjectPlace& place) {
  AIObjectAdapter* adapter = adapterOf(object);
  if (!adapter) return false;
  const tes2::Mat4 transform = adapter->getTransform();
  place = ObjectPlace{};
  place.position = transform.row(3);
  place.forward = transform.row(2);
  return true;
}

IApproachGrid* Bot::getApproachGrid(int32_t) {
  const BotPathContext context = pathContext();
  if (!context.pathfinding || context.vehicle < 0) return nullptr;
  // One grid serves every bot in turn: the approach search runs on the main thread.
  static PathfindingApproachGrid s_grid(*context.pathfinding, context.vehicle);
  s_grid.set(*context.pathfinding, context.vehicle);
  return &s_grid;
}

const AIControlInfoPlugInBase* Bot::getControlInfo() {
  AIObjectAdapter* adapter = adapterOf(m_soldierHandle);
  AITemplate* aiTemplate = adapter ? adapter->getAITemplate() : nullptr;
  return aiTemplate ? dynamic_cast<const AIControlInfoPlugInBase*>(aiTemplate->getPlugIn(AITemplate::c_controlInfo))
                    : nullptr;
}

tes2::Mat4 Bot::getViewTransform() {
  AIObjectAdapter* adapter = adapterOf(m_soldierHandle);
  return adapter ? adapter->getTransform() : tes2::Mat4{};
}

}  // namespace orka::ks::ai
