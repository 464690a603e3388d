#include "ai/bot/world/AIObjectParts.h"

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/IAIPassability.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "engine/geom/IGeometryTemplate.h"
#include "ai/bot/world/ObjectKindParts.h"
#include "engine/world/IArmor.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ObjectFlags.h"

namespace orka::ks::ai {

PhysicalObjectPart::~PhysicalObjectPart() {
  if (tes2::world::IPhysicsNode* node = physicsNode(); node && node->isAtRest()) node->wake();
}

tes2::world::IPhysicsNode* PhysicalObjectPart::physicsNode() const {
  tes2::world::IObject* object = getAIObject().getWorldObject();
  return object ? static_cast<tes2::world::IPhysicsNode*>(
                      object->getComponent(tes2::world::CIPhysicsNode, tes2::world::IID_IPhysicsNode))
                : nullptr;
}

bool PhysicalObjectPart::restPhysicsIfSide(int32_t side) {
  tes2::world::IPhysicsNode* node = physicsNode();
  if (getAIObject().getSide() != side || !node) return false;
  node->setRestCounter(-1);
  return true;
}

bool PhysicalObjectPart::wakePhysicsIfSide(int32_t side) {
  tes2::world::IPhysicsNode* node = physicsNode();
  if (getAIObject().getSide() != side || !node) return false;
  node->wake();
  return true;
}

bool PhysicalObjectPart::isPhysicsAwake() const {
  tes2::world::IPhysicsNode* node = physicsNode();
  return node && !node->isAtRest();
}

bool PhysicalObjectPart::queryBlocked(tes2::Vec3& contact) const {
  AIObjectAdapter& aiObject = getAIObject();
  if (isPhysicsAwake()) {
    tes2::world::IObject* object = aiObject.getWorldObject();
    auto* response = object ? static_cast<tes2::world::IResponsePhysics*>(
                                  object->getComponent(tes2::world::CIResponse, tes2::world::IID_IResponsePhysics))
                            : nullptr;
    return response && response->getGroundContact(contact);
  }
  const auto* mobile = dynamic_cast<const MobileObjectPart*>(aiObject.getPart(2));
  if (!mobile) return true;
  IAIPassability* pathfinding = getAIPassability();
  const tes2::Vec3 at = aiObject.getPosition();
  return !(pathfinding && pathfinding->isPassable(mobile->getPlugIn().vehicleNumber, {at.x, at.z}));
}

float PhysicalObjectPart::hitPointsLeft() const {
  tes2::world::IObject* object = getAIObject().getWorldObject();
  auto* armor = object ? static_cast<tes2::world::IArmor*>(
                             object->getComponent(tes2::world::CIArmor, tes2::world::IID_IArmor))
                       : nullptr;
  return armor ? armor->getHitPoints() - armor->getCriticalDamage() : 0.0f;
}

float PhysicalObjectPart::boundingRadius() const { return getAIObject().getRadius(); }

tes2::BoundingBox PhysicalObjectPart::geometryBox() const {
  IAIWorld* aiWorld = IAIWorld::instance();
  tes2::geom::IGeometry* geometry = aiWorld ? aiWorld->findGeometryInSubtree(getAIObject().getWorldObject()) : nullptr;
  return geometry ? geometry->getBoundingBox() : tes2::BoundingBox();
}

OrientedBox PhysicalObjectPart::orientedBox() const { return orientBox(geometryBox(), getAIObject().getTransform()); }

tes2::world::IObject* PhysicalObjectPart::worldObjectValue() const { return getAIObject().getWorldObject(); }

}  // namespace orka::ks::ai
