#include "engine/world/physics/SpringPhysicsNode.h"

#include "engine/core/Debug.h"
#include "engine/world/IObject.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/ResponseBase.h"
#include "engine/world/physics/Spring.h"

namespace orka::tes2::world {

namespace {
constexpr uint8_t c_rollGripWhenOccupied = 8;
constexpr uint8_t c_occupiedGrip = 8 | 2;
constexpr uint8_t c_parkedGrip = 8 | 1;
}  // namespace

void SpringPhysicsNode::update(float dt) {
  // The steps below work on the owner as an object and cannot go on without it.
  if (!m_owner) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Child not composite object in spring.";
    return;
  }
  IObject* parent = m_owner->getParent();
  IPhysicsNode* root = getRootNode();
  if (!parent || !root) return;
  if (IResponsePhysics* response = responseOf(m_owner); response && (response->getGrip() & c_rollGripWhenOccupied)) {
    auto* spring = dynamic_cast<SpringImpl*>(m_owner);
    response->setGrip(spring && spring->occupied ? c_occupiedGrip : c_parkedGrip);
  }
  if (!root->isMobile())
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Root parent not mobile in spring. This warning can be removed and a return instead.";

  const Mat4& m = parent->getTransform();
  Vec3 rootPosition = root->getPosition();
  Vec3 w = m.rotateVector(restPosition) + (parent->getPosition() - rootPosition);
  Vec3 restPoint = w + rootPosition;
  Vec3 previous = displacement;
  displacement = restPoint - m_owner->getPosition();

  setRestCounter(root->getRestCounter());
  if (isAtRest()) return;

  Mat4 placed = Mat4::identity();
  placed.setRow(3, restPosition, 1.0f);
  m_owner->setRelativeTransform(placed);

  Vec3 pushed = displacement * (systemGravity() * -0.101833f);
  Vec3 rate = (displacement - previous) * (1.0f / dt);
  root->addForceAtOffset(w, (pushed * strength + rate * damping) * -1.0f);
}

}  // namespace orka::tes2::world
