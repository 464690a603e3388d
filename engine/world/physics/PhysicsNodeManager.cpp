#include "engine/world/physics/PhysicsNodeManager.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/ManagedPhysicsNode.h"
#include "engine/world/physics/NodeMath.h"
#include "engine/world/physics/PhysicsSystem.h"

namespace orka::tes2::world {

PhysicsStatistics g_physicsStatistics;

float systemGravity() { return g_physicsSystem ? g_physicsSystem->getGravity() : -14.73f; }

float systemAirDensityZeroAtHeight() {
  return g_physicsSystem ? g_physicsSystem->getAirDensityZeroAtHeight() : 1000.0f;
}

Vec3 systemWind() {
  Vec3 wind;
  if (g_physicsSystem) g_physicsSystem->getWind(wind);
  return wind;
}

ManagedPhysicsNode::~ManagedPhysicsNode() {
  if (manager) manager->unlink(this);
}

std::string& PhysicsSystem::listProperties(std::string& out) {
  out.clear();
  return g_physicsNodeManager ? g_physicsNodeManager->printNodeInfo(out) : out;
}

PhysicsNodeManager::~PhysicsNodeManager() {
  // Nodes that outlive the manager must not point back at it.
  while (m_first) unlink(m_first);
}

void PhysicsNodeManager::addNode(IPhysicsNode* node) {
  if (!node || !node->isMobile()) return;
  auto* managed = dynamic_cast<ManagedPhysicsNode*>(node);
  if (!managed) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "addNode: the node keeps no list entry";
    return;
  }
  // A node listed twice would corrupt the list.
  if (managed->manager) return;
  managed->managerPrevious = nullptr;
  managed->managerNext = m_first;
  if (m_first) m_first->managerPrevious = managed;
  m_first = managed;
  managed->manager = this;
  ++m_count;
}

void PhysicsNodeManager::removeNode(IPhysicsNode* node) {
  if (!node || !node->isMobile()) return;
  auto* managed = dynamic_cast<ManagedPhysicsNode*>(node);
  if (managed && managed->manager == this) unlink(managed);
}

void PhysicsNodeManager::unlink(ManagedPhysicsNode* node) {
  if (node->managerPrevious)
    node->managerPrevious->managerNext = node->managerNext;
  else
    m_first = node->managerNext;
  if (node->managerNext) node->managerNext->managerPrevious = node->managerPrevious;
  node->managerPrevious = node->managerNext = nullptr;
  node->manager = nullptr;
  --m_count;
}

namespace {
// A held node's object is placed by its holder, not stepped.
bool ownerEnabled(IPhysicsNode* node) {
  IObject* owner = node->getOwner();
  return !node->isHeld() && (!owner || !(owner->getFlags() & OFDisabled));
}
}  // namespace

void PhysicsNodeManager::update(float dt, IPhysicsNode* node) {
  if (g_physicsSystem) g_physicsSystem->update(dt);
  if (node) {
    if (ownerEnabled(node)) node->update(dt);
    return;
  }
  for (ManagedPhysicsNode* n = m_first; n;) {
    // Read the link first: an update may take its own node out of the list.
    ManagedPhysicsNode* next = n->managerNext;
    if (ownerEnabled(n) && !n->isSuspended()) n->update(dt);
    n = next;
  }
}

std::string& PhysicsNodeManager::printNodeInfo(std::string& out) {
  out.clear();
  for (ManagedPhysicsNode* n = m_first; n; n = n->managerNext) {
    IObject* owner = n->getOwner();
    if (n->getParentNode() || !owner) continue;
    geom::IGeometry* geometry = findGeometry(owner);
    if (!geometry) continue;
    BoxShape box(geometry->getBoundingBox(), owner->getTransform());
    Vec3 inertia = box.inertia();
    const Vec3& modifier = n->getInertiaModifier();
    float d = n->getDrag();
    IObjectTemplate* objectTemplate = owner->getTemplate();
    out += objectTemplate ? objectTemplate->getName() : std::string();
    out += "\n";
    char text[512];
    std::snprintf(text, sizeof(text),
                  "size:    X:%-5f Y:%-5f Z:%-5f\ndrag:    X:%-5f Y:%-5f Z:%-5f (modifier but not mass "
                  "included)\ninertia: X:%-5f Y:%-5f Z:%-5f (modifier included)\nmass:  %-7f\n",
                  box.size.x, box.size.y, box.size.z, box.area.x * d, box.area.y * d, box.area.z * d,
                  inertia.x * modifier.x, inertia.y * modifier.y, inertia.z * modifier.z, n->getMass());
    out += text;
  }
  return out;
}

}  // namespace orka::tes2::world
