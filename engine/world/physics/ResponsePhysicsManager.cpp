#include "engine/world/physics/ResponsePhysicsManager.h"

#include <cmath>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/PointResponsePhysics.h"
#include "engine/world/physics/ResponsePhysics.h"

namespace orka::tes2::world {

int32_t g_collisionPass = 0;
uint64_t g_candidatesGathered = 0;

namespace {

constexpr ClassId c_soldierTemplate = 38035;

std::vector<IObject*>& candidates() {
  static std::vector<IObject*> list;
  return list;
}

bool enabled(IObject* object) {
  uint32_t flags = object->getFlags();
  return (flags & OFCollision) && !(flags & OFDisabled);
}

// The list links live in the two component classes that can be listed.
ResponseListNode* linkOf(IResponsePhysics* response) {
  switch (response->getClassId()) {
    case CLSID_ResponsePhysics: return static_cast<ResponsePhysics*>(response);
    case CLSID_PointResponsePhysics: return static_cast<PointResponsePhysics*>(response);
    default: return nullptr;
  }
}
IResponsePhysics* fullOf(ResponseListNode* link) { return static_cast<ResponsePhysics*>(link); }
IResponsePhysics* pointOf(ResponseListNode* link) { return static_cast<PointResponsePhysics*>(link); }

bool isSoldier(IObject* root) { return templateClassOf(root) == c_soldierTemplate; }

float rootSpeedTerm(IObject* root, float dt) {
  IPhysicsNode* node = physicsNodeOf(root);
  return node ? node->getVelocity().lengthSquared() * dt * 0.25f : 0.0f;
}

bool fewProbes(IResponsePhysics* response) {
  geom::ICollisionMesh* mesh = response->getCollisionMesh(0);
  return mesh && mesh->getVertexCount() <= 3;
}

// Who responds to whom: comparable bodies share half and half, a much
// smaller body takes all of it, a soldier always takes it alone.
void respondPair(IObject* a, IResponsePhysics* ra, IObject* b, IResponsePhysics* rb, float dt) {
  if (rb->getClassId() == CLSID_StaticResponsePhysics) {
    ra->respond(a, b, dt, 1.0f);
    return;
  }
  if (ra->getClassId() == CLSID_StaticResponsePhysics) {
    rb->respond(b, a, dt, 1.0f);
    return;
  }
  IObject* rootA = getRootParent(a);
  IObject* rootB = getRootParent(b);
  float radiusA = rootA->getRadius();
  float radiusB = rootB->getRadius();
  bool soldierA = isSoldier(rootA);
  bool soldierB = isSoldier(rootB);
  // The same rule from the smaller body's side.
  auto decide = [dt](IObject* small, IResponsePhysics* rs, bool soldierSmall, float radiusSmall, IObject* large,
                     IResponsePhysics* rl, bool soldierLarge, float radiusLarge) {
    if (radiusSmall > 0.25f * radiusLarge && !soldierSmall) {
      if (!soldierLarge) {
        rs->respond(small, large, dt, 0.5f);
        rl->respond(large, small, dt, 0.5f);
      } else {
        rl->respond(large, small, dt, 1.0f);
      }
    } else if (soldierLarge) {
      rl->respond(large, small, dt, 1.0f);
    } else {
      rs->respond(small, large, dt, 1.0f);
    }
  };
  if (radiusA < radiusB)
    decide(a, ra, soldierA, radiusA, b, rb, soldierB, radiusB);
  else
    decide(b, rb, soldierB, radiusB, a, ra, soldierA, radiusA);
}

}  // namespace

const std::vector<IObject*>& candidateList() { return candidates(); }

void gatherCandidates(IObject* object, float radius, float dt, bool segment) {
  std::vector<IObject*>& list = candidates();
  list.clear();
  IPhysicsNode* node = physicsNodeOf(getRootParent(object));
  if (!node) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No physicsNodeComp!";
    return;
  }
  if (!g_objectManager) return;
  ObjectFlagFilter filter(OFRoot | OFCollision);
  Vec3 motion = node->getVelocity() * dt;
  Vec3 position = object->getPosition();
  // A point at rest (a mine lying on the ground) has no line of its own: what
  // runs into it is found around it.
  if (segment && motion.lengthSquared() > 0.0f) {
    g_objectManager->getObjectsOnLine(position - motion, motion, list, &filter, false);
  } else {
    Vec3 half = motion * 0.5f;
    // The square of the half motion's length is added, not the length.
    g_objectManager->getObjectsInSphere(position - half, radius + 1.0f + half.lengthSquared(), list, &filter);
  }
  g_candidatesGathered += list.size();
}

// Asked anew each time: a cached answer would outlive a terrain replaced
// between levels, and the query is one call.
geom::ICollisionGeometry* terrainCollisionGeometry() {
  geom::ITerrain* terrain = geom::gTerrain;
  return terrain ? queryAs<geom::ICollisionGeometry>(terrain, geom::IID_ICollisionGeometry) : nullptr;
}

geom::ICollisionGeometry* ResponsePhysicsManager::getTerrainGeometry() { return terrainCollisionGeometry(); }

void ResponsePhysicsManager::addResponse(IObject* object) {
  IResponsePhysics* response = responseOf(object);
  if (!response) return;
  ResponseListNode* link = linkOf(response);
  if (!link) return;
  // A listed component stays where it is.
  if (link->previous || link->next || m_full.first == link || m_point.first == link) return;
  link->appendTo(response->getClassId() == CLSID_PointResponsePhysics ? m_point : m_full);
}

void ResponsePhysicsManager::removeResponse(IObject* object) {
  IResponsePhysics* response = responseOf(object);
  ResponseListNode* link = response ? linkOf(response) : nullptr;
  if (!link) return;
  ResponseList& list = response->getClassId() == CLSID_PointResponsePhysics ? m_point : m_full;
  // Only members are taken out.
  if (link->previous || link->next || list.first == link) link->removeFrom(list);
}

void ResponsePhysicsManager::nextPass() { ++g_collisionPass; }

void ResponsePhysicsManager::tick(float dt) {
  requestRegather();
  if (g_objectManager) g_objectManager->updateGrid();
  nextPass();
  collide(dt, nullptr);
  requestRegather();
}

void ResponsePhysicsManager::collide(float dt, IObject* object) {
  if (object)
    collideOne(dt, object);
  else
    collideAll(dt);
}

void ResponsePhysicsManager::collideOne(float dt, IObject* object) {
  if (!enabled(object)) return;
  IPhysicsNode* node = physicsNodeOf(object);
  if (!node) return;
  IResponsePhysics* response = responseOf(object);
  if (!response) {
    collideObject(dt, object);  // logs
    return;
  }
  response->setPassNumber(g_collisionPass - 1);
  if (node->isHeld()) return;
  if (!node->isAtRest()) {
    collideObject(dt, object);
    response->collideWithTerrain(dt);
  }
  response->resolveContacts(node);
  response->applyFriction(node);
}

void ResponsePhysicsManager::collideAll(float dt) {
  // A component may leave its list while it runs (its object destroyed), so
  // each sweep reads the next link first.
  for (ResponseListNode* link = m_point.first; link;) {
    ResponseListNode* next = link->next;
    IResponsePhysics* response = pointOf(link);
    IObject* owner = response->getOwner();
    if (owner && enabled(owner)) {
      IPhysicsNode* node = physicsNodeOf(owner);
      if (!node) {
        ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "no physicsNode!";
      } else if (!node->isSuspended() && !node->isHeld()) {
        collideObject(dt, owner);
        response->collideWithTerrain(dt);
      }
    }
    link = next;
  }
  for (ResponseListNode* link = m_full.first; link;) {
    ResponseListNode* next = link->next;
    IResponsePhysics* response = fullOf(link);
    IObject* owner = response->getOwner();
    if (owner && enabled(owner)) {
      for (IResponsePhysics* part = response; part; part = part->getNextToCheck()) {
        IObject* partOwner = part->getOwner();
        if (!partOwner || !enabled(partOwner)) continue;
        IPhysicsNode* node = physicsNodeOf(partOwner);
        if (!node) {
          ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "no physicsNode!";
        } else if (!node->isSuspended() && !node->isHeld() && !node->isAtRest()) {
          collideObject(dt, partOwner);
          part->collideWithTerrain(dt);
        }
      }
    }
    link = next;
  }
  for (ResponseListNode* link = m_point.first; link;) {
    ResponseListNode* next = link->next;
    IResponsePhysics* response = pointOf(link);
    IObject* owner = response->getOwner();
    IPhysicsNode* node = owner ? physicsNodeOf(owner) : nullptr;
    if (owner && enabled(owner) && !(node && node->isHeld())) response->resolveContacts(node);
    link = next;
  }
  for (ResponseListNode* link = m_full.first; link;) {
    ResponseListNode* next = link->next;
    IResponsePhysics* response = fullOf(link);
    IObject* owner = response->getOwner();
    if (owner && enabled(owner)) {
      for (IResponsePhysics* part = response; part; part = part->getNextToCheck()) {
        IObject* partOwner = part->getOwner();
        if (!partOwner || !enabled(partOwner)) continue;
        IPhysicsNode* node = physicsNodeOf(partOwner);
        if (!node || node->isSuspended() || node->isHeld()) continue;
        part->resolveContacts(node);
        part->applyFriction(node);
      }
    }
    link = next;
  }
}

void ResponsePhysicsManager::collideObject(float dt, IObject* a) {
  IResponsePhysics* ra = responseOf(a);
  if (!ra) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No response component!";
    return;
  }
  uint32_t mask = ra->getCollisionFlags();
  ra->setPassNumber(g_collisionPass);
  IObject* rootA = getRootParent(a);
  if (ra->getClassId() == CLSID_PointResponsePhysics) {
    gatherCandidates(a, a->getRadius(), dt, true);
    for (IObject* c : candidates()) {
      if (c == a) continue;
      IResponsePhysics* part = responseOf(c);
      if (!part) {
        ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No response!";
        continue;
      }
      for (; part; part = part->getNextToCheck()) {
        IObject* p = part->getOwner();
        if (!p || getRootParent(p) == a) continue;
        if ((part->getCollisionFlags() & mask) || (p->getFlags() & OFDisabled)) continue;
        ra->respond(a, p, dt, 1.0f);
      }
    }
    return;
  }
  float radiusA = a->getRadius();
  if (!a->getParent() || m_regatherCandidates) {
    m_regatherCandidates = false;
    gatherCandidates(a, radiusA, dt, false);
  }
  IPhysicsNode* rootNodeA = physicsNodeOf(rootA);
  bool restingA = !rootNodeA || !rootNodeA->isMobile() || rootNodeA->isAtRest();
  Vec3 positionA = a->getTransform().row(3);
  float speedA = rootSpeedTerm(rootA, dt);
  for (IObject* c : candidates()) {
    IResponsePhysics* rb = responseOf(c);
    if (!rb) {
      ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No response!";
      continue;
    }
    for (; rb; rb = rb->getNextToCheck()) {
      IObject* b = rb->getOwner();
      if (!b || b == a) continue;
      IObject* rootB = getRootParent(b);
      if (rootB == rootA) continue;
      if (restingA) {
        IPhysicsNode* rootNodeB = physicsNodeOf(rootB);
        if (!rootNodeB || !rootNodeB->isMobile() || rootNodeB->isAtRest()) continue;
      }
      if ((b->getFlags() & OFDisabled) || rb->getPassNumber() == g_collisionPass) continue;
      if (rb->getCollisionFlags() & mask) continue;
      if (a != rootA && b != rootB) continue;
      float radiusB = b->getRadius();
      if (radiusA < 0.45f && radiusB < 0.45f) continue;
      float reach = speedA + rootSpeedTerm(rootB, dt) + radiusA + radiusB;
      if ((b->getTransform().row(3) - positionA).lengthSquared() > reach * reach) continue;
      if (fewProbes(ra) && fewProbes(rb)) continue;
      respondPair(a, ra, b, rb, dt);
    }
  }
}

}  // namespace orka::tes2::world
