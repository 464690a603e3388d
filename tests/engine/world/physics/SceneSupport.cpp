#include "tests/engine/world/physics/SceneSupport.h"

#include <algorithm>
#include <cmath>

#include "engine/core/BoundingBox.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/physics/IMaterialManager.h"
#include "engine/world/physics/MaterialManager.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsNodeManager.h"
#include "engine/world/physics/PhysicsPools.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "engine/world/physics/PointPhysicsNode.h"
#include "engine/world/physics/PointResponsePhysics.h"
#include "engine/world/physics/ResponsePhysics.h"
#include "engine/world/physics/ResponsePhysicsManager.h"
#include "engine/world/physics/StaticPhysicsNode.h"

namespace orka::tes2::world::test {

std::vector<HandledContact>& handledContacts() {
  static std::vector<HandledContact> list;
  return list;
}

IBase* FlatGround::queryInterface(InterfaceId iid) {
  if (iid == geom::IID_ICollisionGeometry) return static_cast<geom::ICollisionGeometry*>(this);
  return iid == IID_IBase || iid == geom::IID_ITerrain ? static_cast<geom::ITerrain*>(this) : nullptr;
}

bool FlatGround::intersectLine(bool, const Mat4&, const Vec3& start, const Vec3& displacement, Vec3& outNormal,
                               Vec3& outPoint, float&, float& outDepth, float& outDistance, int32_t* material) {
  Vec3 end = start + displacement;
  if (start.y < 0.0f || end.y > 0.0f || displacement.y == 0.0f) return false;
  outPoint = start + displacement * (-start.y / displacement.y);
  outNormal = Vec3(0.0f, 1.0f, 0.0f);
  outDepth = outDistance = end.y;
  if (material) *material = 4;
  return true;
}

BoxGeometry::BoxGeometry(const Vec3& half, std::vector<Vec3> probes, int32_t material) : m_material(material) {
  for (const Vec3& p : probes) m_probes.push_back({p, 2});
  m_box.min = half * -1.0f;
  m_box.max = half;
  m_radius = std::sqrt(half.lengthSquared());
}

BoxGeometry* BoxGeometry::cube(float radius, int32_t material) {
  Vec3 half = Vec3(1.0f, 1.0f, 1.0f) * (radius / std::sqrt(3.0f));
  return new BoxGeometry(half, corners(half), material);
}

std::vector<Vec3> BoxGeometry::corners(const Vec3& h) {
  std::vector<Vec3> list;
  for (float x : {-h.x, h.x})
    for (float y : {-h.y, h.y})
      for (float z : {-h.z, h.z}) list.emplace_back(x, y, z);
  return list;
}

IBase* BoxGeometry::queryInterface(InterfaceId iid) {
  if (iid == geom::IID_ICollisionGeometry) return static_cast<geom::ICollisionGeometry*>(this);
  if (iid == geom::IID_ICollisionMesh) return static_cast<geom::ICollisionMesh*>(this);
  return iid == IID_IBase || iid == geom::IID_IGeometry ? static_cast<geom::IGeometry*>(this) : nullptr;
}

// The slab test: the face the segment enters first.
bool BoxGeometry::intersectLine(bool, const Mat4& transform, const Vec3& start, const Vec3& displacement,
                                Vec3& outNormal, Vec3& outPoint, float&, float& outDepth, float& outDistance,
                                int32_t* material) {
  if (material && *material == 0 && m_material == 90) return false;
  Vec3 centre = transform.row(3);
  float s[3] = {start.x - centre.x, start.y - centre.y, start.z - centre.z};
  float d[3] = {displacement.x, displacement.y, displacement.z};
  float lo[3] = {m_box.min.x, m_box.min.y, m_box.min.z};
  float hi[3] = {m_box.max.x, m_box.max.y, m_box.max.z};
  float enter = -1.0f, leave = 2.0f;
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) {
      if (s[i] < lo[i] || s[i] > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - s[i]) / d[i];
    float t1 = (hi[i] - s[i]) / d[i];
    float faceSign = -1.0f;
    if (t0 > t1) {
      std::swap(t0, t1);
      faceSign = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = faceSign;
    }
    leave = std::min(leave, t1);
  }
  if (axis < 0 || enter < 0.0f || enter > 1.0f || enter > leave) return false;
  float n[3] = {0.0f, 0.0f, 0.0f};
  n[axis] = sign;
  outNormal = Vec3(n[0], n[1], n[2]);
  outPoint = start + displacement * enter;
  outDepth = outDistance = dot(start + displacement - outPoint, outNormal);
  if (material) *material = m_material;
  return true;
}

PhysicsScene::PhysicsScene()
    : m_ground(new FlatGround()),
      m_nodes(new PhysicsNodeManager()),
      m_responses(new ResponsePhysicsManager()),
      m_system(new PhysicsSystem()),
      m_materials(new MaterialManager()) {
  createPhysicsPools();
  handledContacts().clear();
  geom::gTerrain = m_ground;
  g_physicsNodeManager = m_nodes;
  g_responsePhysicsManager = m_responses;
  g_physicsSystem = m_system;
  g_materialManager = m_materials;
  g_componentPools = &physicsComponentPools();
  g_objectManager->initGrid({-500.0f, -500.0f}, {500.0f, 500.0f}, 0, {});
}

PhysicsScene::~PhysicsScene() {
  // Parents do not release their parts: take the parts off first.
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
    if (IObject* parent = (*it)->getParent()) parent->removeChild(*it);
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
    m_responses->removeResponse(*it);
    (*it)->release();
  }
  for (FakeTemplate* t : m_templates) t->release();
  g_componentPools = nullptr;
  g_materialManager = nullptr;
  g_physicsSystem = nullptr;
  g_responsePhysicsManager = nullptr;
  g_physicsNodeManager = nullptr;
  geom::gTerrain = nullptr;
  m_materials->release();
  m_system->release();
  m_responses->release();
  m_nodes->release();
  m_ground->release();
  releasePhysicsPools();
}

void PhysicsScene::attach(IObject* object, BoxGeometry* geometry) {
  object->setComponent(CIGeometry, geometry->base());
  geometry->release();
  if (IResponsePhysics* response = responseOf(object)) response->invalidateCollisionData();
}

IObject* PhysicsScene::body(const Vec3& position, ClassId kind, IBase* geometry) {
  auto* t = new FakeTemplate("body", kind);
  m_templates.push_back(t);
  IObject* object = new Recorder(t);
  m_objects.push_back(object);
  object->setComponent(CIGeometry, geometry);
  geometry->release();
  object->setFlags(OFCollision | OFVisible, 0);
  object->setPosition(position);
  object->setFlags(OFInGrid, 0);
  return object;
}

IObject* PhysicsScene::box(const Vec3& position, const Vec3& half, ClassId kind, float mass, int32_t material) {
  auto* geometry = new BoxGeometry(half, BoxGeometry::corners(half), material);
  IObject* object = body(position, kind, geometry->base());
  IPhysicsNode* node = PhysicsNode::make<PhysicsNode>();
  node->setOwner(object);
  node->setMass(mass);
  node->setDrag(0.0f);
  object->setComponent(CIPhysicsNode, node);
  m_nodes->addNode(node);
  node->release();
  IResponsePhysics* response = new ResponsePhysics();
  response->setOwner(object);
  response->setGrip(1);
  object->setComponent(CIResponse, response);
  response->release();
  object->setFlags(OFMobile, 0);
  m_responses->addResponse(object);
  return object;
}

IObject* PhysicsScene::staticBox(const Vec3& position, const Vec3& half) {
  auto* geometry = new BoxGeometry(half, BoxGeometry::corners(half), 5);
  IObject* object = body(position, 38014, geometry->base());
  IPhysicsNode* node = new StaticPhysicsNode();
  node->setOwner(object);
  object->setComponent(CIPhysicsNode, node);
  node->release();
  IResponsePhysics* response = new ResponsePhysics();
  response->setOwner(object);
  object->setComponent(CIResponse, response);
  response->release();
  m_responses->addResponse(object);
  return object;
}

IObject* PhysicsScene::pointBody(const Vec3& position, const Vec3& velocity, ClassId kind) {
  auto* geometry = new BoxGeometry({0.01f, 0.01f, 0.01f}, {Vec3()});
  IObject* object = body(position, kind, geometry->base());
  IPhysicsNode* node = new PointPhysicsNode();
  node->setOwner(object);
  node->setVelocity(velocity);
  object->setComponent(CIPhysicsNode, node);
  node->release();
  IResponsePhysics* response = new PointResponsePhysics();
  response->setOwner(object);
  object->setComponent(CIResponse, response);
  response->release();
  m_responses->addResponse(object);
  return object;
}

void PhysicsScene::tick() {
  m_nodes->update(c_tick, nullptr);
  m_responses->tick(c_tick);
}

}  // namespace orka::tes2::world::test
