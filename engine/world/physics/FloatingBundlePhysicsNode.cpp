#include "engine/world/physics/FloatingBundlePhysicsNode.h"

#include <algorithm>

#include "engine/core/BoundingBox.h"
#include "engine/core/Debug.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/IObject.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/FloatingBundle.h"

namespace orka::tes2::world {

FloatingBundlePhysicsNode::FloatingBundlePhysicsNode(const FloatingBundleTemplate* floatingTemplate)
    : maxLift(floatingTemplate->floatMaxLift),
      minLift(floatingTemplate->floatMinLift),
      m_floatingTemplate(floatingTemplate) {}

void FloatingBundlePhysicsNode::update(float) {
  IPhysicsNode* parent = getParentNode();
  if (floatControl != 0.0f && parent) parent->wake();
  if (sinkSpeed != 0.0f) {
    sinkOffset += sinkSpeed;
    if (parent) parent->wake();
  }
  if (IPhysicsNode* root = getRootNode()) setRestCounter(root->getRestCounter());
  if (isAtRest()) return;

  Vec3 p = getPosition();
  float water = geom::gTerrain ? geom::gTerrain->getWaterLevel(p.x, p.z) : -1.0e30f;
  float hull = m_floatingTemplate->hullHeight;
  // A hull of no height would divide by zero into the vehicle's motion.
  if (!(hull > 0.0f)) return;
  float h = (p.y - hull - water + sinkOffset) / hull;
  float blend = std::clamp(floatControl - h * hull, 0.0f, 1.0f);
  if (h >= 0.0f) return;
  h = std::max(h, -1.0f);
  float lift = systemGravity() * ((1.0f - blend) * minLift + blend * maxLift) * h * 0.101833f;

  if (!parent) return;
  IObject* parentOwner = parent->getOwner();
  geom::IGeometry* geometry = parentOwner ? findGeometry(parentOwner) : nullptr;
  if (!geometry) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No geometry for parent in floatingBundle.";
    return;
  }
  const BoundingBox& box = geometry->getBoundingBox();
  float area = (box.max.z - box.min.z) * (box.max.x - box.min.x);
  Vec3 velocity;
  parent->getVelocityAtPoint(velocity, p);
  float mass = parent->getMass();
  float k = mass > 0.0f ? parent->getDrag() * area * (1.0f + 24.0f * h) * 100.0f / mass : 0.0f;
  parent->addForceAtPoint(p, Vec3(0.0f, k * velocity.y + lift, 0.0f));
}

}  // namespace orka::tes2::world
