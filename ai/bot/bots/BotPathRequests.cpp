// The bot's side of its paths: what it tells its path caches and its
// potential obstacles of itself (its object, side, order and radius), and its
// path requests and searches.
#include <cmath>
#include <vector>

#include "ai/bot/bots/Bot.h"
#include "ai/bot/adapters/BotPlayerLink.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/navigation/BotPaths.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/world/MapPlane.h"

namespace orka::ks::ai {

void Bot::refreshObstacleOwner() {
  ObstacleOwner& owner = m_obstacles.owner();
  owner.self = getEquipment();
  owner.side = getSide();
  owner.targetVehicle = getTargetVehicle();
  owner.known = owner.self != c_noAIObjectHandle && m_obstacles.world().describe(owner.self, owner.side, owner.body);
  if (!owner.known) owner.body = ObstacleBody{};
  tes2::Pos3 target;
  const BotOrder* order = getOrder();
  owner.hasOrder = order != nullptr;
  owner.orderHasTarget = owner.hasOrder && order->getTarget(target);
  owner.orderTarget = owner.orderHasTarget ? target : tes2::Vec3{};
  owner.orderRadius = order ? order->getRange() : 0.0f;
}

float Bot::getBotRadius() {
  if (m_botRadius > 0.0f) return m_botRadius;
  refreshObstacleOwner();
  const ObstacleBody& body = m_obstacles.owner().body;
  if (!m_obstacles.owner().known || !body.physical) return 0.0f;
  m_botRadius = BotPaths::botRadius(body.boundingRadius, std::sqrt(body.centreOffset.lengthSquared()));
  return m_botRadius;
}

BotPathContext Bot::pathContext() {
  BotPathContext context;
  context.pathfinding = getAIPathfinding();
  context.lod = getLodLevel();
  context.obstacles = &m_obstacles;
  refreshObstacleOwner();
  const ObstacleOwner& owner = m_obstacles.owner();
  if (const AIObjectInformation* info = resolveAIObject(getEquipment())) {
    const tes2::Vec3 position = info->getPosition();
    context.position = Vec2(position.x, position.z);
    context.worldPosition = position;
    context.startTrail.push_back(position);
    const AIObjectAdapter* object = info->getAIObject();
    const AITemplate* aiTemplate = object ? object->getAITemplate() : nullptr;
    if (const auto* mobile = aiTemplate ? dynamic_cast<const AIMobilePlugIn*>(aiTemplate->getPlugIn(2)) : nullptr)
      context.vehicle = mobile->vehicleNumber;
  }
  const tes2::Vec3 centre = m_obstacles.collisionCentre();
  context.collisionCentre = owner.known ? Vec2(centre.x, centre.z) : context.position;
  context.speed = owner.body.speed();
  context.angularVelocityY = owner.body.angularVelocity.y;
  context.botRadius = getBotRadius();
  context.obstacleCircles = m_obstacles.circles();
  return context;
}

bool Bot::buildStartTrail(std::vector<tes2::Vec3>& trail) {
  BotPathContext context = pathContext();
  return m_obstacles.buildStartTrail(context, trail);
}

bool Bot::addPotentialObstacle(AIObjectHandle handle) {
  refreshObstacleOwner();
  return m_obstacles.add(handle, m_paths);
}

void Bot::updatePotentialObstacles() {
  refreshObstacleOwner();
  IAIPathfindingSetup* setup = getAIPathfindingSetup();
  m_obstacles.update(m_paths, setup ? setup->getPotentialObstacleScale() : 1.0f,
                     setup ? setup->getPotentialObstacleRange() : 10.0f);
}

bool Bot::requestPath(const tes2::Vec3& goal, int32_t kind, float goalRadius) {
  if (kind < PCFirst || kind > PCThirdObject) return false;
  BotPathContext context = pathContext();
  if (context.startTrail.empty()) return false;
  // What the bot's player drives is never in its way.
  const AIObjectHandle ownVehicle = m_obstacles.owner().body.playerObject;
  if (ownVehicle != c_noAIObjectHandle) m_obstacles.add(ownVehicle, m_paths);
  if (!m_obstacles.buildStartTrail(context, context.startTrail)) return false;
  // A way out of a blocked cell is a line at the height of a jeep's body or a
  // soldier's waist, under a doorway's lintel, that meets neither the ground
  // nor an object; the bot's own vehicle and soldier are not in its way.
  AIObjectList own;
  for (AIObjectHandle handle : {getEquipment(), ownVehicle})
    if (const AIObjectInformation* information = resolveAIObject(handle); information && information->getAIObject())
      own.push_back(information->getAIObject());
  if (AIObjectAdapter* soldier = getPlayerLink().getAIComponentViaLink()) own.push_back(soldier);
  if (IAIWorld* world = IAIWorld::instance())
    context.wayClear = [world, &own](const tes2::Vec3& from, const tes2::Vec3& to) {
      const tes2::Vec3 lift{0.0f, 0.8f, 0.0f};
      return !world->isLineBlocked(from + lift, to + lift, &own, false, nullptr, false);
    };
  return m_paths.requestPath(context, goal, kind, goalRadius);
}

void Bot::updatePathSearch(double time, PathSearchStep& step) {
  step = {};
  updatePotentialObstacles();
  BotPathContext context = pathContext();
  bool stillRunning = false;
  const bool ok = m_paths.updatePathSearch(context, time, stillRunning, &step.waiting);
  step.running = ok && stillRunning;
  step.started = step.running && time <= 0.0;
  step.found = ok && !stillRunning && !step.waiting && m_paths.active().state != PCSNone;
}

bool Bot::getAimPosition(bool* finished, MapPos* out) {
  BotPathContext context = pathContext();
  bool done = false;
  MapPos aim;
  const bool ok = m_paths.getAimPosition(context, done, aim);
  if (finished) *finished = done;
  if (ok && out) *out = aim;
  return ok;
}

bool Bot::updatePathProgress() {
  m_botRadius = -1.0f;
  return m_paths.updatePathProgress(pathContext());
}

void Bot::resetPaths() { m_paths.resetPaths(getAIPathfinding()); }

}  // namespace orka::ks::ai
