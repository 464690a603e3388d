// What the lower levels of detail's direct moves read and write of the bot's
// object: its frame, its Mobile values, the ground under it and its path.
#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/navigation/PathfindingMapManager.h"

namespace orka::ks::ai {

namespace {

AIObjectAdapter* adapterOfHandle(AIObjectHandle handle) {
  AIObjectInformation* information = resolveAIObject(handle);
  return information ? information->getAIObject() : nullptr;
}

// The ground under the bot's object: the objects it may stand on around it
// (a bridge, the quay's deck) above the terrain, else the terrain. The objects
// step down by a unit while in the air.
class WorldGround final : public ILodGround {
 public:
  GroundSample ground(float x, float z) override {
    GroundSample sample;
    IAIWorld* world = IAIWorld::instance();
    if (!world) return sample;
    float radius = 0.0f;
    if (bot) {
      world->getGroundBelow(*bot, x, z, sample.height, sample.normal, radius);
    } else {
      sample.height = world->getHeight(x, z);
      world->getNormal(x, z, sample.normal);
    }
    return sample;
  }
  float waterLevel(float x, float z) override {
    IAIWorld* world = IAIWorld::instance();
    return world ? world->getWaterLevel(x, z) : -1.0e9f;
  }
  // The bot whose entry steps now (the AI steps one bot at a time).
  Bot* bot = nullptr;
};

}  // namespace

int32_t Bot::getPose() {
  AIObjectAdapter* adapter = adapterOfHandle(getObjectHandle());
  return adapter ? int32_t(adapter->getPose()) : 0;
}

// The object's own physics must not fight the transforms the entries write.
// A soldier in the air at light detail (off a jump, under a parachute) is
// the exception: the light move keeps his height above the ground, so
// stopped he would walk on up there for as long as he stays at that level;
// his physics brings him down first.
void Bot::stopInputController() {
  constexpr int32_t c_inputController = 1;
  AIObjectAdapter* adapter = adapterOfHandle(getObjectHandle());
  if (!adapter) return;
  if (getLodLevel() == BLLLight && adapter->getPose() != AIObjectAdapter::c_poseNone) {
    const tes2::Vec3 at = adapter->getPosition();
    ILodGround* ground = getLodGround();
    GroundSample below;
    below.height = at.y;
    if (ground) below = ground->ground(at.x, at.z);
    if (at.y - below.height > 2.0f * below.step) {
      adapter->startControllerIfType(c_inputController, adapter->getSide());
      return;
    }
  }
  if (adapter->isControllerIdle(c_inputController)) adapter->stopControllerIfType(adapter->getSide());
}

void Bot::refreshPhysicsView() {
  AIObjectAdapter* adapter = adapterOfHandle(getObjectHandle());
  m_debugView.hasPhysics = adapter && adapter->hasController();
  m_debugView.physicsEnabled = m_debugView.hasPhysics && adapter->isControllerIdle(1);
}

bool Bot::getObjectFrame(tes2::Mat4& frame) {
  AIObjectAdapter* adapter = adapterOfHandle(getObjectHandle());
  if (!adapter) return false;
  frame = adapter->getTransform();
  return true;
}

void Bot::setObjectFrame(const tes2::Mat4& frame) {
  AIObjectAdapter* adapter = adapterOfHandle(getObjectHandle());
  if (!adapter) return;
  // Along the ground: the height the step sets only holds the object on it.
  if (const float dt = getTimeStep(); dt > 0.0f) {
    const tes2::Vec3 step = frame.row(3) - adapter->getTransform().row(3);
    m_placedVelocity = tes2::Vec3(step.x / dt, 0.0f, step.z / dt);
    m_placedAt = AIClock::nowOrZero();
  }
  adapter->setTransformIfSide(frame, getSide());
}

bool Bot::getPlacedVelocity(tes2::Vec3& velocity) const {
  if (getLodLevel() == BLLFull || m_placedAt < 0.0f) return false;
  const float now = AIClock::nowOrZero();
  if (now < m_placedAt || now - m_placedAt > c_placedVelocityAge) return false;
  velocity = m_placedVelocity;
  return true;
}

MobileValues Bot::getMobileValues() {
  MobileValues values;
  AIObjectAdapter* adapter = adapterOfHandle(getObjectHandle());
  AITemplate* aiTemplate = adapter ? adapter->getAITemplate() : nullptr;
  if (const auto* mobile =
          aiTemplate ? dynamic_cast<const AIMobilePlugIn*>(aiTemplate->getPlugIn(AITemplate::c_mobile)) : nullptr) {
    values.maxSpeed = mobile->maxSpeed;
    values.turnRadius = mobile->turnRadius;
    values.lodHeight = mobile->lodHeight;
  }
  return values;
}

ILodGround* Bot::getLodGround() {
  static WorldGround s_ground;
  s_ground.bot = this;
  return IAIWorld::instance() ? &s_ground : nullptr;
}

float Bot::getBoxHeight() {
  const AIObjectInformation* information = resolveAIObject(getObjectHandle());
  const PhysicalInformationPart* physical = information ? physicalPartOf(information->getPart(0)) : nullptr;
  if (!physical) return 0.0f;
  const tes2::BoundingBox box = physical->getGeometryBox();
  return box.max.y - box.min.y;
}

bool Bot::isPassableForObject(const tes2::Vec2& point) {
  AIObjectAdapter* adapter = adapterOfHandle(getObjectHandle());
  AITemplate* aiTemplate = adapter ? adapter->getAITemplate() : nullptr;
  const auto* mobile =
      aiTemplate ? dynamic_cast<const AIMobilePlugIn*>(aiTemplate->getPlugIn(AITemplate::c_mobile)) : nullptr;
  IAIPathfinding* pathfinding = getAIPathfinding();
  return !mobile || !pathfinding || pathfinding->isPassable(mobile->vehicleNumber, point);
}

void Bot::detachObjectFromSpawner() {
  if (AIObjectAdapter* adapter = adapterOfHandle(getObjectHandle())) adapter->releaseFromSpawner();
}

bool Bot::getFirstPathPoint(tes2::Vec2& point) {
  bool flag = false;
  MapPos cell;
  if (!getNextWaypoint(flag, cell)) return false;
  const PathfindingGrid& grid = getPathfindingGrid();
  point = {float(cell.x) * grid.scale[0], float(cell.z) * grid.scale[2]};
  return true;
}

IControlledBot::PathRenewal Bot::renewPath(const tes2::Vec3& goal) {
  const int32_t kind = m_paths.getActiveCache();
  const PathCache& path = m_paths.active();
  if (path.state != PCSNone || kind == PCAvoid) return PathRenewal::Standing;
  // Only the path this goal asked for: a cache whose request for this goal was
  // refused keeps an old goal.
  if (path.goalX != goal.x || path.goalZ != goal.z) return PathRenewal::None;
  // A search that fails again from the same place is not run every frame.
  const float now = AIClock::nowOrZero();
  if (m_pathRenewedAt >= 0.0f && now >= m_pathRenewedAt && now - m_pathRenewedAt < c_pathRenewInterval)
    return PathRenewal::Later;
  m_pathRenewedAt = now;
  return requestPath(goal, kind, path.goalRadius) ? PathRenewal::Asked : PathRenewal::None;
}

float Bot::getTimeStep() {
  AIClock* clock = AIClock::instance();
  return clock ? clock->frameTime() : 0.0f;
}

}  // namespace orka::ks::ai
