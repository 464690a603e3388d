#include "engine/world/physics/PointResponsePhysics.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObject.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/PhysicsPools.h"
#include "engine/world/physics/ResponsePhysicsManager.h"

namespace orka::tes2::world {

Hook<IObject* (*)(IObject* projectile)> g_projectileShooterObject{"g_projectileShooterObject"};
Hook<bool (*)(IObject* soldier, IObject* projectile, Vec3& out)> g_soldierPositionForShooter{"g_soldierPositionForShooter"};

namespace {

constexpr ClassId c_soldierTemplate = 38035;
constexpr ClassId c_projectileTemplate = 38037;
constexpr uint32_t c_noTerrainCollision = 1;
constexpr int32_t c_passThroughMaterial = 90;
constexpr int32_t c_waterMaterial = 1;
// A moving body that stands on a point at rest (a mine on the ground) is
// found along columns up from it, one at the point and four round it on a
// plate of this radius, each up to the height of a walker's shin: a leg
// passing over it within a step meets one of them.
constexpr float c_plateRadius = 0.15f;
constexpr float c_standReach = 0.5f;
// The columns stop short of the point: a body it lies on does not stand on it.
constexpr float c_restingClearance = 0.05f;
constexpr float c_restSpeedSquared = 1e-6f;
constexpr float c_movingSpeedSquared = 0.01f;

}  // namespace

void* PointResponsePhysics::operator new(std::size_t size) { return pointResponsePhysicsPool().allocate(size); }
void PointResponsePhysics::operator delete(void* block) noexcept { pointResponsePhysicsPool().free(block); }

void PointResponsePhysics::setNextToCheck(IResponsePhysics*) {
  ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "PointResponsePhysics shouldn't use setNextToCheck";
}

void PointResponsePhysics::resetNextToCheck() {
  ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "PointResponsePhysics shouldn't use resetNextToCheck";
}

void PointResponsePhysics::record(IObject* object, const Vec3& point, float distanceSquared, const Vec3& velocity,
                                  float depth, const Vec3& normal, int32_t material) {
  m_hitObject = object;
  m_bestDistance = distanceSquared;
  m_hitPoint = point;
  m_ownerPosition = m_owner->getPosition();
  m_otherPosition = object ? object->getPosition() : Vec3();
  m_relativeVelocity = velocity;
  m_hitWeight = 1.0f;
  m_hitDepth = depth;
  m_hitNormal = normal;
  m_ownMaterial = 0;
  m_otherMaterial = material;
}

void PointResponsePhysics::respond(IObject* self, IObject* other, float dt, float) {
  if (!self || !other || self != m_owner) return;
  bool projectile = templateClassOf(self) == c_projectileTemplate;
  bool soldier = templateClassOf(other) == c_soldierTemplate;
  IObject* otherRoot = getRootParent(other);
  if (projectile && soldier && g_projectileShooterObject) {
    IObject* shooter = g_projectileShooterObject(self);
    // A projectile never hits the soldier who fired it.
    if (shooter && getRootParent(shooter) == otherRoot) return;
  }
  IResponsePhysics* otherResponse = responseOf(other);
  geom::ICollisionGeometry* surface = otherResponse ? otherResponse->getCollisionGeometry(1) : nullptr;
  if (!surface) return;
  IPhysicsNode* selfNode = physicsNodeOf(self);
  IPhysicsNode* otherRootNode = physicsNodeOf(otherRoot);
  Vec3 selfVelocity = selfNode ? selfNode->getVelocity() : Vec3();
  Vec3 otherVelocity = otherRootNode ? otherRootNode->getVelocity() : Vec3();
  const bool atRest = selfVelocity.lengthSquared() < c_restSpeedSquared;
  Vec3 motion = (selfVelocity - otherVelocity) * dt;
  IObject* selfRoot = getRootParent(self);
  Vec3 position = self->getPosition();
  Vec3 start = (selfRoot ? selfRoot->getPosition() : position) - motion;

  Mat4 placed = other->getTransform();
  Vec3 past;
  // A point at rest was not aimed: what walks into it meets it where it is
  // now, not where its owner saw it.
  if (projectile && soldier && !atRest && g_soldierPositionForShooter && g_soldierPositionForShooter(other, self, past))
    placed.setRow(3, past, 1.0f);
  Vec3 normal, point;
  float slope = 0.0f, depth = 0.0f, distance = 0.0f;
  int32_t material = 0;  // faces of material 90 are passed through
  bool found = surface->intersectLine(false, placed, start, position - start, normal, point, slope, depth, distance,
                                      &material) &&
               material != c_passThroughMaterial;
  // Only a body moving over it sets it off: not the ground or a wall it was
  // laid by, nor a vehicle standing still over it.
  if (!found && atRest && otherRootNode && otherRootNode->isMobile() &&
      otherVelocity.lengthSquared() > c_movingSpeedSquared) {
    // Both ways along each column: a line meets only the faces it enters,
    // and a hull may reach below the column's top or a foot below its foot.
    const Vec3 low(0.0f, c_restingClearance, 0.0f);
    const Vec3 rise(0.0f, c_standReach - c_restingClearance, 0.0f);
    const Vec3 plate[] = {Vec3(), Vec3(c_plateRadius, 0.0f, 0.0f), Vec3(-c_plateRadius, 0.0f, 0.0f),
                          Vec3(0.0f, 0.0f, c_plateRadius), Vec3(0.0f, 0.0f, -c_plateRadius)};
    for (const Vec3& offset : plate) {
      const Vec3 foot = position + offset + low;
      for (const bool upwards : {true, false}) {
        material = 0;
        const Vec3 from = upwards ? foot : foot + rise;
        if (surface->intersectLine(false, placed, from, upwards ? rise : -rise, normal, point, slope, depth, distance,
                                   &material) &&
            material != c_passThroughMaterial) {
          found = true;
          break;
        }
      }
      if (found) break;
    }
  }
  if (!found) return;
  float d2 = (point - position).lengthSquared();
  if (d2 <= m_bestDistance) return;
  Vec3 surfaceVelocity;
  if (otherRootNode) otherRootNode->getVelocityAtPoint(surfaceVelocity, point);
  record(other, point, d2, selfVelocity - surfaceVelocity, depth, normal, material);
}

void PointResponsePhysics::collideWithTerrain(float dt) {
  if ((m_collisionFlags & c_noTerrainCollision) || !m_owner) return;
  IPhysicsNode* node = physicsNodeOf(m_owner);
  geom::ITerrain* terrain = geom::gTerrain;
  if (!node || !terrain) return;
  node->setWaterDepth(0.0f);
  float level = terrain->getWaterLevel(0.0f, 0.0f);
  Vec3 velocity = node->getVelocity();
  Vec3 s = velocity * dt;
  Vec3 position = m_owner->getPosition();
  Vec3 start = position - s;
  if (geom::ICollisionGeometry* ground = terrainCollisionGeometry()) {
    Vec3 normal, point;
    float slope = 0.0f, depth = 0.0f, distance = 0.0f;
    if (ground->intersectLine(false, Mat4::identity(), start, s, normal, point, slope, depth, distance, nullptr)) {
      float d2 = (point - position).lengthSquared();
      if (d2 > m_bestDistance) {
        record(nullptr, point, d2, velocity, depth, normal, terrain->getMaterialIndex(point.x, point.z));
        if (point.y > level) return;
      }
    }
  }
  if (position.y <= level && start.y >= level && position.y != start.y) {
    float o = 1.0f - (position.y - level) / (position.y - start.y);
    Vec3 crossing = start + s * o;
    float d2 = (crossing - position).lengthSquared();
    if (d2 > m_bestDistance) {
      node->setWaterDepth(level - position.y);
      record(nullptr, crossing, d2, velocity, std::sqrt(s.lengthSquared()) * (1.0f - o), Vec3(0.0f, 1.0f, 0.0f),
             c_waterMaterial);
    }
  }
}

void PointResponsePhysics::resolveContacts(IPhysicsNode*) {
  if (m_bestDistance < 0.0f || !m_owner) return;
  m_bestDistance = -1.0f;
  ObjectContact contact;
  contact.velocity = m_relativeVelocity;
  contact.speed = std::sqrt(m_relativeVelocity.lengthSquared());
  contact.normal = m_hitNormal;
  contact.relativePosition = m_hitPoint - m_ownerPosition;
  contact.material = m_ownMaterial;
  contact.otherMaterial = m_otherMaterial;
  IObject* hit = m_hitObject;
  m_hitObject = nullptr;
  m_owner->handleCollision(hit, contact);
}

}  // namespace orka::tes2::world
