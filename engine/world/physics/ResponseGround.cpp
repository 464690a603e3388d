// The ground half of the full response component: probes against the terrain
// and the water, and the friction that the tick's contacts leave.
#include <algorithm>
#include <cmath>

#include "engine/core/BoundingBox.h"
#include "engine/core/Debug.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/IObject.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/EngineTypes.h"
#include "engine/world/physics/NodeMath.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/ResponsePhysics.h"
#include "engine/world/physics/SpringPhysicsNode.h"

namespace orka::tes2::world {

namespace {

constexpr ClassId c_soldierTemplate = 38035;
constexpr uint8_t c_rollGripBit = 2;
constexpr uint8_t c_engineGripBit = 4;
constexpr uint8_t c_dummyGripBit = 32;
constexpr uint8_t c_sticking = 0x80;
constexpr uint32_t c_noTerrainCollision = 1;
constexpr float c_tickRate = 30.0f;

IPhysicsNode* topNodeOf(IPhysicsNode* node) {
  for (int i = 0; node && i < 256; ++i) {
    IPhysicsNode* parent = node->getParentNode();
    if (!parent) break;
    node = parent;
  }
  return node;
}

Vec3 scaledTo(const Vec3& v, float length) {
  float current = std::sqrt(v.lengthSquared());
  return current > 0.0f ? v * (length / current) : v;
}

}  // namespace

void ResponsePhysics::collideWithTerrain(float) {
  if (m_collisionFlags & c_noTerrainCollision) return;
  geom::ICollisionMesh* mesh = getCollisionMesh(0);
  if (!mesh || !m_owner) return;
  IPhysicsNode* node = physicsNodeOf(m_owner);
  if (!node) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Not physicsNode in collisionTest vs. terrain.";
    return;
  }
  geom::ITerrain* terrain = geom::gTerrain;
  if (!terrain) return;
  IPhysicsNode* top = topNodeOf(node);
  int32_t probeCount = mesh->getVertexCount();
  const geom::CollisionVertex* probes = mesh->getVertices();
  if (probeCount <= 0 || !probes) return;
  int32_t meshProbes = probeCount;
  if (probeCount <= 3) probeCount = 1;
  if (templateClassOf(m_owner) == c_soldierTemplate) probeCount = std::min(probeCount, 5);

  Vec3 position = m_owner->getPosition();
  bool skipProbes = false;
  if (meshProbes > 10) {
    // Long objects skip the probes while both ends are well above the ground.
    if (geom::IGeometry* geometry = findGeometry(m_owner)) {
      const BoundingBox& box = geometry->getBoundingBox();
      float extent = std::max({std::fabs(box.min.x), std::fabs(box.max.x), std::fabs(box.min.y), std::fabs(box.max.y)});
      float e = std::min(1.43f * extent, 30.0f);
      Vec3 axis = (m_owner->getParent() ? m_owner->getRelativeTransform() : m_owner->getTransform()).row(2);
      Vec3 front = position + axis * box.max.z;
      Vec3 back = position + axis * box.min.z;
      skipProbes = front.y - e > terrain->getHeight(front.x, front.z) && back.y - e > terrain->getHeight(back.x, back.z);
    }
  }

  const Mat4& transform = m_owner->getTransform();
  float lowest = 9999.0f;
  Vec3 contactSum;
  int contacts = 0;
  for (int32_t i = 0; i < probeCount; ++i) {
    Vec3 world = transform.transformPoint(probes[i].position);
    lowest = std::min(lowest, world.y);
    if (skipProbes) continue;
    Vec3 normal;
    float h = terrain->getHeightAndNormal(world.x, world.z, normal);
    float diff = world.y - h;
    if (diff > 0.0f) continue;
    Vec3 point(world.x, h, world.z);
    Vec3 offset = point - position;
    Vec3 v;
    top->getVelocityAtPoint(v, point);
    int32_t own = static_cast<int32_t>(probes[i].word & 0xffff);
    int32_t ground = terrain->getMaterialIndex(world.x, world.z);
    if (v.lengthSquared() > 0.1f) {
      ObjectContact contact;
      contact.speed = std::sqrt(v.lengthSquared());
      contact.velocity = v;
      contact.normal = normal;
      contact.relativePosition = offset;
      contact.material = own;
      contact.otherMaterial = ground;
      m_owner->handleCollision(nullptr, contact);
    }
    addContact({offset, v, normal, diff, own, ground});
    contactSum += point;
    ++contacts;
  }

  float level = terrain->getWaterLevel(position.x, position.z);
  if (lowest - level < 0.0f) {
    node->setWaterDepth(level - lowest);
    ObjectContact contact;
    contact.velocity = top->getVelocity();
    contact.speed = std::sqrt(contact.velocity.lengthSquared());
    contact.normal = Vec3(0.0f, 1.0f, 0.0f);
    contact.relativePosition = Vec3(0.0f, level - position.y, 0.0f);
    contact.material = static_cast<int32_t>(probes[0].word & 0xffff);
    contact.otherMaterial = 1;
    m_owner->handleCollision(nullptr, contact);
  } else {
    node->setWaterDepth(0.0f);
  }
  m_touchingGround = contacts > 0;
  m_groundContactPoint = contacts > 0 ? contactSum * (1.0f / static_cast<float>(contacts)) : Vec3();
}

void ResponsePhysics::applyFriction(IPhysicsNode* node) {
  if (!node || !m_owner) return;
  if ((m_grip & c_dummyGripBit) && (m_grip & c_engineGripBit)) {
    // A driven wheel that only spins.
    if (node->isAtRest()) return;
    EnginePhysicsNode* engine = engineAbove(node);
    if (engine && !engine->reversing)
      spinWheel(engine->getTrackInput(node->getRelativePosition().x) * engine->getDriveRatio());
    return;
  }
  if (m_contactCount == 0.0f || m_grip == 0) {
    m_contactGrip = 0;
    return;
  }
  bool soldier = templateClassOf(m_owner) == c_soldierTemplate;
  Vec3 n = soldier ? m_soldierNormal : m_meanNormal;
  float k = m_friction * n.y / c_tickRate;
  float staticLimit = 14.73f * k;
  float kineticLimit = 22.095f * k;
  if (soldier) {
    float n4 = n.y * n.y * n.y * n.y;
    staticLimit = 47.136f * k * n4;
    kineticLimit = 70.703995f * k * n4;
  }
  IPhysicsNode* top = topNodeOf(node);
  // The ground grips toward the velocity its owner asks to walk at (a
  // soldier's move velocity; zero for everything else).
  Vec3 u = m_meanContactVelocity - m_surfaceVelocity - m_moveVelocity;
  u.y += systemGravity() / c_tickRate;
  Vec3 t = u - project(u, n);
  IPhysicsNode* parent = node->getParentNode();
  Vec3 forward = (parent ? parent : node)->getTransform().row(2);
  if (m_resistance > 0.0f) top->addForceAtOffset(Vec3(), t * -m_resistance);

  auto* springNode = templateClassOf(m_owner) == CLSID_SpringTemplate ? dynamic_cast<SpringPhysicsNode*>(node) : nullptr;
  Vec3 wanted;
  Vec3 wheel;
  EnginePhysicsNode* engine = nullptr;
  if (m_contactGrip & c_engineGripBit) {
    engine = engineAbove(node);
    if (engine) {
      if (springNode) springNode->traction = 0.0f;
      if (!engine->reversing) {
        float r = engine->getTrackInput(node->getRelativePosition().x) * engine->getDriveRatio();
        float c = engine->gearChangeTimer;
        wheel = forward * ((1.0f - 0.5f * c) * r) + project(t, forward) * (0.5f * c);
        wheel = wheel - project(wheel, n);
      }
      wanted = wheel - t;
    } else {
      wanted = t * -1.0f;
    }
  } else if (m_contactGrip & c_rollGripBit) {
    Vec3 axle = node->getTransform().row(0);
    axle = axle - project(axle, n);
    Vec3 side = project(t, axle);
    wanted = side * -1.0f;
    wheel = t - side;
  } else {
    wanted = t * -1.0f;
  }
  if (springNode) spinWheel(dot(forward, wheel));

  float length = std::sqrt(wanted.lengthSquared());
  if (m_contactGrip & c_sticking) {
    if (length > std::fabs(kineticLimit) && wanted.lengthSquared() > 0.000001f) {
      wanted = scaledTo(wanted, std::fabs(kineticLimit));
      m_contactGrip &= static_cast<uint8_t>(~c_sticking);
      if (std::sqrt(wanted.lengthSquared()) > std::fabs(staticLimit)) wanted = scaledTo(wanted, std::fabs(staticLimit));
    }
  } else if (length > std::fabs(staticLimit) && wanted.lengthSquared() > 0.000001f) {
    wanted = scaledTo(wanted, std::fabs(staticLimit));
  } else {
    m_contactGrip |= c_sticking;
  }
  if (engine) {
    float recorded = engine->addLoad(wanted, forward);
    if (springNode) springNode->traction = recorded;
  }
  Vec3 point = node->getPosition() + (soldier ? Vec3() : m_meanContactOffset);
  top->addFriction(point, wanted * c_tickRate);
  // A body lying still meets the ground with the one tick of gravity it always
  // carries (gravity acts a tick late), or with none when its springs hold it
  // up; only motion beyond both wakes it.
  Vec3 fallen = m_meanContactVelocity;
  fallen.y -= systemGravity() / c_tickRate;
  const bool moving = m_meanContactVelocity.lengthSquared() > 0.1f && fallen.lengthSquared() > 0.1f;
  if (moving && top->getRestCounter() >= 0) top->wake();
  m_surfaceVelocity = Vec3();
  m_contactCount = 0.0f;
  m_meanNormal = Vec3();
  m_soldierNormal = Vec3();
  m_meanContactVelocity = Vec3();
  m_meanContactOffset = Vec3();
}

void ResponsePhysics::spinWheel(float x) {
  if (!(m_grip & (c_engineGripBit | c_rollGripBit)) || !m_owner) return;
  auto* geometry = static_cast<geom::IGeometry*>(m_owner->getComponent(CIGeometry, geom::IID_IGeometry));
  if (!geometry) return;
  if (std::fabs(x) > 10000.0f || !std::isfinite(x)) x = 0.0f;
  const BoundingBox& box = geometry->getBoundingBox();
  float radius = std::max(0.5f * (box.max.y - box.min.y), 0.05f);
  m_wheelAngle += x / radius;
  if (m_wheelAngle > 360.0f) m_wheelAngle -= 360.0f;
  if (m_wheelAngle <= -360.0f) m_wheelAngle += 360.0f;
  if (m_wheelAngle == 0.0f) return;
  bool attached = m_owner->getParent() != nullptr;
  Mat4 m = attached ? m_owner->getRelativeTransform() : m_owner->getTransform();
  Mat4 turn;
  turn.makeAxisRotation(m.row(0), m_wheelAngle);
  // The wheel turns about its own axle: its position stays.
  m.multiplyRotation(m, turn);
  if (attached)
    m_owner->setRelativeTransform(m);
  else
    m_owner->setTransform(m);
}

}  // namespace orka::tes2::world
