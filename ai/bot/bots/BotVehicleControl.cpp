// The bot as the vehicle entries see it: the body of the vehicle it drives
// (from its AI object's transform, motion and physical parts and its Mobile
// settings), the pathfinding maps around it and the ground.
#include <algorithm>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/IPhysicsComponents.h"

namespace orka::ks::ai {

namespace {

// The frame, motion and collision of an AI object; the Mobile settings when it has them.
void describe(const AIObjectInformation& information, VehicleBody& body) {
  const tes2::Mat4 transform = information.getTransform();
  body.right = transform.row(0);
  body.up = transform.row(1);
  body.forward = transform.row(2);
  body.position = information.getPosition();
  const auto* mobile = mobilePartOf(information.getPart(2));
  body.hasPhysics = mobile != nullptr;
  if (mobile) {
    body.velocity = mobile->getVelocity();
    body.angularVelocity = mobile->getAngularVelocity();
  }
  const auto* physical = physicalPartOf(information.getPart(0));
  body.hasCollision = physical != nullptr;
  if (physical) {
    body.collisionRadius = physical->getBoundingRadius();
    const tes2::BoundingBox box = physical->getGeometryBox();
    body.boxMinX = box.min.x;
    body.boxMaxX = box.max.x;
  }
}

const AIMobilePlugIn* mobileSettings(const AIObjectInformation& information) {
  const AIObjectAdapter* adapter = information.getAIObject();
  const AITemplate* aiTemplate = adapter ? adapter->getAITemplate() : nullptr;
  return aiTemplate ? dynamic_cast<const AIMobilePlugIn*>(aiTemplate->getPlugIn(AITemplate::c_mobile)) : nullptr;
}

// The share of the lift wings have at the height, as the physics thins the
// air: all of it at 0, none where its density reaches zero.
float airLiftAt(float height) {
  const float top = tes2::world::g_physicsSystem ? tes2::world::g_physicsSystem->getAirDensityZeroAtHeight() : 0.0f;
  return top > 0.0f ? std::clamp(1.0f - height / top, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

bool Bot::getVehicleBody(VehicleBody& body) {
  const AIObjectInformation* information = resolveAIObject(getEquipment());
  const AIMobilePlugIn* mobile = information ? mobileSettings(*information) : nullptr;
  // Without ground the drive laws have nothing to read: no vehicle to drive.
  if (!mobile || !tes2::geom::gTerrain) return false;
  describe(*information, body);
  body.turnRadius = mobile->turnRadius;
  body.maxSpeed = mobile->maxSpeed;
  body.searchType = mobile->vehicleNumber;
  body.airLift = airLiftAt(body.position.y);
  return true;
}

bool Bot::getObjectBody(uint32_t handle, VehicleBody& body, bool& flying) {
  const AIObjectInformation* information = resolveAIObject(handle);
  if (!information) return false;
  describe(*information, body);
  if (const AIMobilePlugIn* mobile = mobileSettings(*information)) body.maxSpeed = mobile->maxSpeed;
  flying = information->hasType(ITAir);
  return true;
}

tes2::geom::ITerrain& Bot::getTerrain() { return *tes2::geom::gTerrain; }

// The side's grid finds what it knows to be near; the place read is the live
// object's, not the side's picture of it, which lags an enemy's.
void Bot::findAirTraffic() {
  m_flight.traffic = false;
  const AIObjectInformation* own = resolveAIObject(getEquipment());
  const AIObjectAdapter* ownObject = own ? own->getAIObject() : nullptr;
  IAIWorld* world = IAIWorld::instance();
  if (!ownObject || !world) return;
  const tes2::Vec3 at = ownObject->getPosition();
  m_trafficNear.clear();
  world->findInformationInCircle(m_trafficNear, at, c_planeTrafficRange, getSide(), true, nullptr);
  float nearest = c_planeTrafficRange * c_planeTrafficRange;
  for (AIObjectHandle handle : m_trafficNear) {
    const AIObjectInformation* information = resolveAIObject(handle);
    const AIObjectAdapter* object = information ? information->getAIObject() : nullptr;
    if (!object || object == ownObject || !information->hasType(ITAir)) continue;
    const tes2::Vec3 there = object->getPosition();
    const float d2 = (there.x - at.x) * (there.x - at.x) + (there.z - at.z) * (there.z - at.z);
    if (d2 >= nearest) continue;
    nearest = d2;
    m_flight.traffic = true;
    m_flight.trafficAt = there;
  }
}

uint32_t Bot::getObjectStatus() {
  const AIObjectInformation* information = resolveAIObject(getEquipment());
  if (!information) return 0;
  uint32_t status = 0x1;
  if (mobileSettings(*information) && information->getPart(2)) status |= 0x4;
  // The bot's inputs reach the vehicle through the player that sits in it.
  if (getPlayer()) status |= 0x20;
  return status;
}

bool Bot::VehicleSurroundings::getBlockedArea(int32_t searchType, const tes2::Vec2& point, tes2::Vec2& minimum,
                                              tes2::Vec2& maximum, tes2::Vec2& third) {
  IAIPathfinding* pathfinding = getAIPathfinding();
  return pathfinding && searchType >= 0 &&
         pathfinding->getLocalAreaBoundsOf(searchType, point, maximum, minimum, third);
}

// The value of the map at a point is the coarsest level at which it is
// passable, and its end value the map's last level.
bool Bot::VehicleSurroundings::getMapValue(int32_t searchType, const tes2::Vec2& point, int32_t& value,
                                           int32_t& end) {
  IAIPathfinding* pathfinding = getAIPathfinding();
  if (!pathfinding || searchType < 0) return false;
  value = pathfinding->findCoarsestPassableLevelWorld(searchType, {point.x, 0.0f, point.y});
  end = pathfinding->getLastLevel(searchType);
  return value >= 0;
}

void Bot::VehicleSurroundings::collectNearby(std::vector<ObstacleCircle>& out) {
  out.clear();
  for (const AvoidCircle& circle : bot->getObstacleCircles()) out.push_back({{circle.x, circle.z}, circle.radius});
}

}  // namespace orka::ks::ai
