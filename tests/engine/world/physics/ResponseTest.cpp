#include <gtest/gtest.h>

#include <vector>

#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/ResponsePhysics.h"
#include "engine/world/physics/StaticResponsePhysics.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::tes2::world::test {
namespace {

constexpr ClassId c_soldier = 38035;
constexpr float c_dt = 1.0f / 30.0f;

// A horizontal floor through the owner's position whose mesh holds the given
// probe points, with two levels.
class FloorGeometry final : public RefCounted<geom::IGeometry, geom::ICollisionGeometry, geom::ICollisionMesh> {
 public:
  explicit FloorGeometry(std::vector<Vec3> probes) {
    for (const Vec3& p : probes) m_probes.push_back({p, 7});
    m_box.min = Vec3(-1.0f, -1.0f, -1.0f);
    m_box.max = Vec3(1.0f, 1.0f, 1.0f);
  }
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == geom::IID_ICollisionGeometry) return static_cast<geom::ICollisionGeometry*>(this);
    if (iid == geom::IID_ICollisionMesh) return static_cast<geom::ICollisionMesh*>(this);
    return iid == IID_IBase || iid == geom::IID_IGeometry ? static_cast<geom::IGeometry*>(this) : nullptr;
  }
  IBase* base() { return static_cast<geom::IGeometry*>(this); }
  geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return 1.0f; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}
  bool intersectLine(bool, const Mat4& transform, const Vec3& start, const Vec3& displacement, Vec3& outNormal,
                     Vec3& outPoint, float&, float& outDepth, float& outDistance, int32_t* material) override {
    float floor = transform.row(3).y;
    Vec3 end = start + displacement;
    if (start.y < floor || end.y > floor || displacement.y == 0.0f) return false;
    float t = (floor - start.y) / displacement.y;
    outPoint = start + displacement * t;
    outNormal = Vec3(0.0f, 1.0f, 0.0f);
    outDepth = end.y - floor;
    outDistance = outDepth;
    if (material) *material = 3;
    return true;
  }
  void setLod(int32_t index) override { lod = index; }
  int32_t getLod() override { return lod; }
  int32_t getLodCount() override { return 2; }
  int32_t getVertexCount() override { return static_cast<int32_t>(m_probes.size()); }
  const geom::CollisionVertex* getVertices() override { return m_probes.data(); }
  int32_t getFaceCount() override { return 0; }
  const geom::CollisionMeshFace* getFaces() override { return nullptr; }

  int32_t lod = -1;

 private:
  std::vector<geom::CollisionVertex> m_probes;
  BoundingBox m_box;
};

class ResponseTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (IObject* object : m_objects) object->release();
    for (FakeTemplate* t : m_templates) t->release();
  }
  // A collidable object with a mobile node and a response component.
  IObject* body(const Vec3& position, ClassId kind = 38014, float mass = 1.0f, std::vector<Vec3> probes = {}) {
    auto* t = new FakeTemplate("body", kind);
    m_templates.push_back(t);
    IObject* object = t->createObject();
    m_objects.push_back(object);
    object->setFlags(OFCollision, 0);
    auto* geometry = new FloorGeometry(std::move(probes));
    object->setComponent(CIGeometry, geometry->base());
    geometry->release();
    IPhysicsNode* node = PhysicsNode::make<PhysicsNode>();
    node->setOwner(object);
    node->setMass(mass);
    object->setComponent(CIPhysicsNode, node);
    node->release();
    IResponsePhysics* response = new ResponsePhysics();
    response->setOwner(object);
    object->setComponent(CIResponse, response);
    response->release();
    object->setPosition(position);
    return object;
  }
  static ResponsePhysics* response(IObject* object) {
    return static_cast<ResponsePhysics*>(responseOf(object));
  }

  WorldEnvironment m_world;
  std::vector<IObject*> m_objects;
  std::vector<FakeTemplate*> m_templates;
};

TEST_F(ResponseTest, StandingSoldiersPartEvenly) {
  IObject* a = body({0.0f, 0.0f, 0.0f}, c_soldier);
  IObject* b = body({0.5f, 0.0f, 0.0f}, c_soldier);
  response(a)->respond(a, b, c_dt, 1.0f);
  EXPECT_NEAR(a->getPosition().x, -0.25f, 1e-6f);
  EXPECT_NEAR(b->getPosition().x, 0.75f, 1e-6f);
  EXPECT_EQ(response(a)->getContactCount(), 0.0f);

  IObject* c = body({5.0f, 0.0f, 5.0f}, c_soldier);
  IObject* d = body({5.0f, 0.0f, 5.0f}, c_soldier);
  response(c)->respond(c, d, c_dt, 1.0f);
  EXPECT_EQ(c->getPosition(), Vec3(5.0f, 0.0f, 4.5f));
  EXPECT_EQ(d->getPosition(), Vec3(5.0f, 0.0f, 5.5f));

  // Out of each other's height: nothing.
  IObject* high = body({0.0f, 5.0f, 0.0f}, c_soldier);
  response(a)->respond(a, high, c_dt, 1.0f);
  EXPECT_EQ(high->getPosition(), Vec3(0.0f, 5.0f, 0.0f));
}

TEST_F(ResponseTest, ContactsMergeIntoOnePush) {
  IObject* a = body({});
  ResponsePhysics* r = response(a);
  ResponseContact up{{}, {}, {0.0f, 1.0f, 0.0f}, -0.2f, 0, 0};
  r->addContact(up);
  r->addContact(up);
  EXPECT_NEAR(r->getPushOut().y, 0.2f, 1e-6f);
  EXPECT_EQ(r->getContactCount(), 2.0f);

  IObject* b = body({});
  ResponsePhysics* s = response(b);
  s->addContact({{}, {}, {1.0f, 0.0f, 0.0f}, -0.1f, 0, 0});
  s->addContact({{}, {}, {-1.0f, 0.0f, 0.0f}, -0.1f, 0, 0});
  EXPECT_EQ(s->getPushOut().x, 0.0f);

  // The push moves the node and clears the corrections.
  r->resolveContacts(physicsNodeOf(a));
  EXPECT_NEAR(a->getPosition().y, 0.2f, 1e-6f);
  EXPECT_EQ(r->getPushOut(), Vec3());
}

TEST_F(ResponseTest, MergeRuleTable) {
  struct Case {
    float stored, added, merged;
  } cases[] = {{0.0f, 2.0f, 2.0f}, {1.0f, 2.0f, 2.0f},  {-1.0f, -3.0f, -3.0f},
               {1.0f, -3.0f, -2.0f}, {2.0f, 0.0f, 2.0f}, {-2.0f, -1.0f, -2.0f}};
  for (const Case& c : cases) EXPECT_EQ(mergeCorrection(c.stored, c.added), c.merged) << c.stored << " " << c.added;
}

TEST_F(ResponseTest, MuchHeavierBodyTakesNoShare) {
  // A probe half a metre below the body's centre reaches 0.1 into the floor.
  std::vector<Vec3> probe{{0.0f, -0.5f, 0.0f}};
  for (auto [selfMass, otherMass, selfCount, otherCount] :
       {std::tuple{20.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 20.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}}) {
    IObject* self = body({0.0f, 0.4f, 0.0f}, 38014, selfMass, probe);
    IObject* floor = body({}, 38014, otherMass);
    response(self)->respond(self, floor, c_dt, 1.0f);
    EXPECT_EQ(response(self)->getContactCount(), selfCount) << selfMass << " against " << otherMass;
    EXPECT_EQ(response(floor)->getContactCount(), otherCount) << selfMass << " against " << otherMass;
    if (selfCount > 0.0f) {
      EXPECT_NEAR(response(self)->getPushOut().y, 0.1f * (otherCount > 0 ? 0.5f : 1.0f), 1e-5f);
    }
  }
}

TEST_F(ResponseTest, CollisionMeshLevelFallsBackToZero) {
  IObject* a = body({}, 38014, 1.0f, {{0.0f, 0.0f, 0.0f}});
  auto* mesh = static_cast<FloorGeometry*>(response(a)->getCollisionMesh(5));
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->lod, 0);
  response(a)->getCollisionMesh(1);
  EXPECT_EQ(mesh->lod, 1);
  EXPECT_TRUE(response(a)->canCollide());
  EXPECT_FALSE(response(body({}))->canCollide());  // no probes
}

TEST_F(ResponseTest, NextToCheckChainWalksTheTree) {
  std::vector<Vec3> probe{{0.0f, 0.0f, 0.0f}};
  IObject* root = body({}, 38014, 1.0f, probe);
  IObject* first = body({}, 38014, 1.0f, probe);
  IObject* second = body({}, 38014, 1.0f, probe);
  IObject* grandchild = body({}, 38014, 1.0f, probe);
  root->addChild(first);
  root->addChild(second);
  first->addChild(grandchild);
  IResponsePhysics* r = responseOf(root);
  ASSERT_EQ(r->getNextToCheck(), responseOf(first));
  EXPECT_EQ(responseOf(first)->peekNextToCheck(), responseOf(grandchild));
  EXPECT_EQ(responseOf(grandchild)->peekNextToCheck(), responseOf(second));
  EXPECT_EQ(responseOf(second)->peekNextToCheck(), nullptr);
  r->setDirtyNextToCheck();
  EXPECT_EQ(r->peekNextToCheck(), nullptr);
  EXPECT_EQ(responseOf(first)->peekNextToCheck(), nullptr);
  first->removeChild(grandchild);
  root->removeChild(second);
  root->removeChild(first);
}

TEST_F(ResponseTest, StaticComponentGathersNothing) {
  auto* component = new StaticResponsePhysics();
  component->addContact({{}, {}, {0.0f, 1.0f, 0.0f}, -1.0f, 0, 0});
  EXPECT_EQ(component->getPushOut(), Vec3());
  EXPECT_EQ(component->getClassId(), 50223u);
  EXPECT_EQ(component->setCollisionFlags(6), 6u);
  component->clearCollisionFlags(2);
  EXPECT_EQ(component->getCollisionFlags(), 4u);
  component->release();
}

}  // namespace
}  // namespace orka::tes2::world::test
