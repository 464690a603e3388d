#include "engine/world/physics/ResponsePhysics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/BoundingBox.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObject.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/IMaterialManager.h"
#include "engine/world/physics/NodeMath.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsPools.h"

namespace orka::tes2::world {

uint64_t g_probesTested = 0;

namespace {

constexpr ClassId c_springTemplate = 38017;
constexpr ClassId c_soldierTemplate = 38035;
constexpr ClassId c_projectileTemplate = 38037;
constexpr float c_tickRate = 30.0f;

bool isZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

Vec3 runningMean(const Vec3& mean, float count, const Vec3& value) {
  return (mean * count + value) * (1.0f / (count + 1.0f));
}

void moveNode(IPhysicsNode* node, const Vec3& by) {
  if (node) node->setPosition(node->getPosition() + by);
}

Vec3 velocityAt(IPhysicsNode* node, const Vec3& point) {
  Vec3 v;
  if (node) node->getVelocityAtPoint(v, point);
  return v;
}

// The owner's transform relative to its parent, or its world transform.
Mat4 localTransform(IObject* object) {
  return object->getParent() ? object->getRelativeTransform() : object->getTransform();
}
void setLocalTransform(IObject* object, const Mat4& transform) {
  if (object->getParent())
    object->setRelativeTransform(transform);
  else
    object->setTransform(transform);
}

// Soldiers push each other apart sideways and record no contacts.
void separateSoldiers(IObject* self, IObject* other) {
  geom::IGeometry* geometry = findGeometry(self);
  BoundingBox box;
  if (geometry) box = geometry->getBoundingBox();
  Vec3 selfPosition = self->getTransform().row(3);
  Vec3 otherPosition = other->getTransform().row(3);
  if (otherPosition.y + box.min.y > selfPosition.y + box.max.y) return;
  if (selfPosition.y + box.min.y > otherPosition.y + box.max.y) return;
  Vec3 d = otherPosition - selfPosition;
  float distanceSquared = d.lengthSquared();
  if (distanceSquared > 1.0f) return;
  float distance = std::sqrt(distanceSquared);
  Vec3 direction = distance < 0.01f ? Vec3(0.0f, 0.0f, 1.0f) : d * (1.0f / distance);
  Vec3 push = direction * (1.0f - distance);
  push.y = 0.0f;
  IPhysicsNode* selfNode = physicsNodeOf(self);
  IPhysicsNode* otherNode = physicsNodeOf(other);
  bool selfAttached = self->getParent() != nullptr;
  bool otherAttached = other->getParent() != nullptr;
  if (selfAttached) {
    if (!otherAttached) moveNode(otherNode, push);
    return;
  }
  if (otherAttached) {
    moveNode(selfNode, -push);
    return;
  }
  float pushLength = std::sqrt(push.lengthSquared());
  Vec3 selfVelocity = selfNode ? selfNode->getVelocity() : Vec3();
  Vec3 otherVelocity = otherNode ? otherNode->getVelocity() : Vec3();
  float sa = std::max(std::fabs(dot(push, selfVelocity)), 0.9f * pushLength);
  float sb = std::max(std::fabs(dot(push, otherVelocity)), 0.9f * pushLength);
  float share = sa + sb > 0.0f ? sa / (sa + sb) : 0.5f;
  moveNode(selfNode, push * -share);
  moveNode(otherNode, push * (1.0f - share));
}

}  // namespace

float mergeCorrection(float stored, float added) {
  if (stored == 0.0f) return added;
  if (stored > 0.0f && added > 0.0f) return std::max(stored, added);
  if (stored < 0.0f && added < 0.0f) return std::min(stored, added);
  return stored + added;
}

void* ResponsePhysics::operator new(std::size_t size) { return responsePhysicsPool().allocate(size); }
void ResponsePhysics::operator delete(void* block) noexcept { responsePhysicsPool().free(block); }

void ResponsePhysics::resetContacts() {
  m_pushOut = Vec3();
  m_rootPushOut = Vec3();
  m_velocityCorrection = Vec3();
  m_meanNormal = Vec3();
  m_meanContactVelocity = Vec3();
  m_meanContactOffset = Vec3();
  m_soldierNormal = Vec3();
  m_contactCount = 0.0f;
}

void ResponsePhysics::addContact(const ResponseContact& contact) {
  Vec3 push = contact.normal * -contact.depth;
  Vec3 correction = project(-contact.velocity, contact.normal);
  m_pushOut = Vec3(mergeCorrection(m_pushOut.x, push.x), mergeCorrection(m_pushOut.y, push.y),
                   mergeCorrection(m_pushOut.z, push.z));
  m_velocityCorrection = Vec3(mergeCorrection(m_velocityCorrection.x, correction.x),
                              mergeCorrection(m_velocityCorrection.y, correction.y),
                              mergeCorrection(m_velocityCorrection.z, correction.z));
  m_meanNormal = runningMean(m_meanNormal, m_contactCount, contact.normal);
  m_meanContactVelocity = runningMean(m_meanContactVelocity, m_contactCount, contact.velocity);
  m_meanContactOffset = runningMean(m_meanContactOffset, m_contactCount, contact.offset);
  m_contactCount += 1.0f;
  m_contactGrip = static_cast<uint8_t>(m_grip | (m_contactGrip & 0x80));
  if (IMaterialManager* materials = g_materialManager) {
    auto own = static_cast<uint32_t>(contact.material);
    auto other = static_cast<uint32_t>(contact.otherMaterial);
    m_friction = (materials->getMaterialFriction(own) + materials->getMaterialFriction(other)) * 0.5f;
    m_elasticity = (materials->getMaterialElasticity(own) + materials->getMaterialElasticity(other)) * 0.5f;
    m_resistance = (materials->getMaterialResistance(own) + materials->getMaterialResistance(other)) * 0.5f;
  }
  IResponsePhysics* root = getRootResponse();
  if (root && root != this) m_rootPushOut = root->getPushOut();
}

void ResponsePhysics::clearCorrections() {
  m_pushOut = Vec3();
  m_rootPushOut = Vec3();
  m_velocityCorrection = Vec3();
}

void ResponsePhysics::resolveContacts(IPhysicsNode* node) {
  if (!node || !m_owner) {
    clearCorrections();
    return;
  }
  ClassId kind = templateClassOf(m_owner);
  if (kind == c_springTemplate) {
    float h = std::clamp(dot(m_pushOut, m_meanNormal) - dot(m_meanNormal, m_rootPushOut), 0.0f, 1.0f);
    Vec3 move = m_meanNormal * h;
    if (!isZero(move)) moveNode(node, move);
    clearCorrections();
    return;
  }
  if (isZero(m_pushOut)) {
    clearCorrections();
    return;
  }
  Vec3 force = m_velocityCorrection * (0.5f * (1.0f + m_elasticity) * c_tickRate);
  if (!m_owner->getParent()) {
    moveNode(node, m_pushOut);
    if (kind == c_soldierTemplate) {
      m_meanContactOffset = Vec3();
    } else if (kind == c_projectileTemplate) {
      // A projectile turns a little toward the surface it grazes.
      Mat4 local = localTransform(m_owner);
      float d1 = std::clamp(dot(local.row(2), m_meanNormal), -1.0f, 1.0f);
      Mat4 turn;
      turn.makeRotationX(10.0f * d1);
      local.multiply(turn, local);
      float d2 = std::clamp(dot(local.row(0), m_meanNormal), -1.0f, 1.0f);
      turn.setIdentity();
      turn.setRotationZ(-10.0f * d2);
      local.multiply(turn, local);
      setLocalTransform(m_owner, local);
      m_meanContactOffset = Vec3();
    }
    node->addForceAtPoint(node->getPosition() + m_meanContactOffset, force);
  } else if (IPhysicsNode* root = physicsNodeOf(getRootParent(m_owner))) {
    moveNode(root, m_pushOut);
    root->addForceAtPoint(node->getPosition() + m_meanContactOffset, force);
  }
  clearCorrections();
}

void ResponsePhysics::respond(IObject* self, IObject* other, float dt, float weight) {
  if (!self || !other) return;
  ClassId selfKind = templateClassOf(self);
  ClassId otherKind = templateClassOf(other);
  bool selfSoldier = selfKind == c_soldierTemplate;
  if (selfSoldier && otherKind == c_projectileTemplate) return;
  if (selfSoldier && otherKind == c_soldierTemplate) {
    separateSoldiers(self, other);
    return;
  }
  IObject* selfRoot = getRootParent(self);
  IObject* otherRoot = getRootParent(other);
  geom::ICollisionMesh* mesh = getCollisionMesh(0);
  IResponsePhysics* otherResponse = responseOf(other);
  int32_t otherLevel = (selfRoot && selfRoot->getRadius() < 4.0f) || selfSoldier ? 1 : 0;
  geom::ICollisionGeometry* surface = otherResponse ? otherResponse->getCollisionGeometry(otherLevel) : nullptr;
  if (!mesh || !surface) return;

  IPhysicsNode* selfNode = physicsNodeOf(self);
  IPhysicsNode* otherNode = physicsNodeOf(other);
  IPhysicsNode* selfRootNode = physicsNodeOf(selfRoot);
  IPhysicsNode* otherRootNode = physicsNodeOf(otherRoot);
  // The lighter body takes the larger share; a much heavier one none.
  float c = 0.0f;
  float otherShare = -1.0f;
  if (!otherRootNode || !otherNode) {
    c = 1.0f;
    otherShare = 0.0f;
  } else if (selfRootNode) {
    float selfMass = selfRootNode->getMass();
    float otherMass = otherRootNode->getMass();
    c = otherMass / (selfMass + otherMass);
    otherShare = -(1.0f - c);
    if (c > 0.95f) {
      c = 1.0f;
      otherShare = 0.0f;
    } else if (c < 0.05f) {
      c = 0.0f;
      otherShare = -1.0f;
    }
  }
  float selfShare = c * weight;
  otherShare *= weight;

  Vec3 selfRootVelocity = selfRootNode ? selfRootNode->getVelocity() : Vec3();
  Vec3 otherRootVelocity = otherRootNode && otherNode ? otherRootNode->getVelocity() : Vec3();
  Vec3 motion = (selfRootVelocity - otherRootVelocity) * dt;
  Vec3 selfRootPosition = selfRoot ? selfRoot->getPosition() : self->getPosition();
  Vec3 start = selfRootPosition - motion;

  int32_t probeCount = mesh->getVertexCount();
  const geom::CollisionVertex* probes = mesh->getVertices();
  if (probeCount <= 0 || !probes) return;
  if (probeCount <= 3) probeCount = 1;
  g_probesTested += static_cast<uint64_t>(probeCount);
  const Mat4& selfTransform = self->getTransform();
  const Mat4& otherTransform = other->getTransform();
  Vec3 selfPosition = self->getPosition();
  Vec3 otherPosition = other->getPosition();
  IResponsePhysics* otherComponent = otherResponse;
  for (int32_t i = 0; i < probeCount; ++i) {
    Vec3 end = selfTransform.transformPoint(probes[i].position);
    Vec3 normal;
    Vec3 point;
    float slope = 0.0f;
    float depth = 0.0f;
    float secondDepth = 0.0f;
    // Projectiles pass through material 90.
    int32_t material = selfKind == c_projectileTemplate ? 0 : -1;
    if (!surface->intersectLine(false, otherTransform, start, end - start, normal, point, slope, depth, secondDepth,
                                &material))
      continue;
    int32_t probeMaterial = static_cast<int32_t>(probes[i].word & 0xffff);
    Vec3 relative = velocityAt(selfRootNode, point) - velocityAt(otherRootNode && otherNode ? otherRootNode : nullptr, point);
    if (relative.lengthSquared() > 0.1f) {
      ObjectContact own;
      own.speed = std::sqrt(relative.lengthSquared());
      own.velocity = relative;
      own.normal = normal;
      own.relativePosition = point - selfPosition;
      own.material = probeMaterial;
      own.otherMaterial = material;
      if (!self->handleCollision(other, own)) continue;
      ObjectContact theirs = own;
      theirs.velocity = -relative;
      theirs.relativePosition = point - otherPosition;
      theirs.material = material;
      theirs.otherMaterial = probeMaterial;
      if (!other->handleCollision(self, theirs)) continue;
    }
    if (selfSoldier && i > 0) {
      normal = start - point;
      float k = (selfPosition - selfRootPosition + motion).y;
      if (std::fabs(normal.y + k) < 0.65f)
        normal.y = 0.0f;
      else
        depth = secondDepth;
      float lengthSquared = normal.lengthSquared();
      if (lengthSquared < 1.1920929e-7f)
        normal = Vec3();
      else if (std::fabs(lengthSquared - 1.0f) >= 1.1920929e-7f)
        normal = normal * (1.0f / std::sqrt(lengthSquared));
    }
    if (selfNode && selfShare != 0.0f)
      addContact({point - selfPosition, relative * selfShare, normal, selfShare * depth, probeMaterial, material});
    if (otherNode && otherComponent && otherShare != 0.0f)
      otherComponent->addContact(
          {point - otherPosition, relative * otherShare, normal, otherShare * depth, probeMaterial, material});
  }
}

}  // namespace orka::tes2::world
