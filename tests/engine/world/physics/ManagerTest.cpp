#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/geom/Wind.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsNodeManager.h"
#include "engine/world/physics/PhysicsSystem.h"
#include "engine/world/physics/StaticPhysicsNode.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::tes2::world::test {
namespace {

std::vector<std::string> s_updated;

class NamedNode final : public PhysicsNode {
 public:
  explicit NamedNode(std::string name) : m_name(std::move(name)) {}
  void update(float) override { s_updated.push_back(m_name); }

 private:
  std::string m_name;
};

// Later node classes share the pool; one that outgrows its blocks is refused
// at compile time by PhysicsNode::make.
struct OversizedNode : PhysicsNode {
  char extra[c_physicsNodeBlockSize];
};
static_assert(fitsPhysicsNodePool<PhysicsNode>() && !fitsPhysicsNodePool<OversizedNode>());

class ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_updated.clear();
    g_physicsNodeManager = m_manager;
  }
  void TearDown() override {
    for (IObject* object : m_objects) object->release();
    m_template->release();
    g_physicsNodeManager = nullptr;
    m_manager->release();
  }
  IObject* owned(IPhysicsNode* node) {
    IObject* object = m_template->createObject();
    m_objects.push_back(object);
    node->setOwner(object);
    object->setComponent(CIPhysicsNode, node);
    node->release();
    return object;
  }

  WorldEnvironment m_world;
  PhysicsNodeManager* m_manager = new PhysicsNodeManager();
  FakeTemplate* m_template = new FakeTemplate("crate");
  std::vector<IObject*> m_objects;
};

TEST_F(ManagerTest, LastAddedIsUpdatedFirstAndDisabledOrSuspendedAreSkipped) {
  auto* a = PhysicsNode::make<NamedNode>("A");
  auto* b = PhysicsNode::make<NamedNode>("B");
  auto* c = PhysicsNode::make<NamedNode>("C");
  IObject* aOwner = owned(a);
  owned(b);
  owned(c);
  for (IPhysicsNode* node : {static_cast<IPhysicsNode*>(a), static_cast<IPhysicsNode*>(b),
                             static_cast<IPhysicsNode*>(c)})
    m_manager->addNode(node);
  m_manager->addNode(a);  // listed once only
  auto* still = new StaticPhysicsNode();
  owned(still);
  m_manager->addNode(still);
  EXPECT_EQ(m_manager->count(), 3);

  m_manager->update(1.0f / 30.0f, nullptr);
  EXPECT_EQ(s_updated, (std::vector<std::string>{"C", "B", "A"}));

  s_updated.clear();
  c->setSuspended(true);
  aOwner->setFlags(OFDisabled, 0);
  m_manager->update(1.0f / 30.0f, nullptr);
  EXPECT_EQ(s_updated, std::vector<std::string>{"B"});
  m_manager->update(1.0f / 30.0f, c);  // one node: suspension is not asked
  m_manager->update(1.0f / 30.0f, a);  // but a disabled owner is
  EXPECT_EQ(s_updated, (std::vector<std::string>{"B", "C"}));

  m_manager->removeNode(b);
  m_manager->removeNode(nullptr);
  EXPECT_EQ(m_manager->count(), 2);
}

TEST_F(ManagerTest, ReleasedNodeLeavesTheList) {
  auto* node = PhysicsNode::make<PhysicsNode>();
  m_manager->addNode(node);
  node->release();
  EXPECT_EQ(m_manager->count(), 0);
  m_manager->update(1.0f / 30.0f, nullptr);
}

TEST_F(ManagerTest, NodeReportListsRootNodesWithGeometry) {
  std::string text = "stale";
  EXPECT_EQ(m_manager->printNodeInfo(text), "");

  auto* node = PhysicsNode::make<PhysicsNode>();
  IObject* box = owned(node);
  auto* geometry = new FakeGeometry(1.0f);  // 2 m cube
  box->setComponent(CIGeometry, geometry->base());
  geometry->release();
  node->setDrag(0.5f);
  node->setMass(3.0f);
  node->setInertiaModifier({2.0f, 1.0f, 1.0f});
  m_manager->addNode(node);
  auto* bare = PhysicsNode::make<PhysicsNode>();
  owned(bare);
  m_manager->addNode(bare);

  PhysicsSystem system;
  g_physicsSystem = &system;
  system.listProperties(text);
  g_physicsSystem = nullptr;
  EXPECT_EQ(text,
            "crate\n"
            "size:    X:2.000000 Y:2.000000 Z:2.000000\n"
            "drag:    X:1.570000 Y:1.570000 Z:1.570000 (modifier but not mass included)\n"
            "inertia: X:5.333333 Y:2.666667 Z:2.666667 (modifier included)\n"
            "mass:  3.000000\n");
}

TEST_F(ManagerTest, SystemDefaults) {
  PhysicsSystem system;
  Vec3 wind{1.0f, 1.0f, 1.0f};
  EXPECT_EQ(system.getGravity(), -14.73f);
  EXPECT_EQ(system.getAirDensityZeroAtHeight(), 1000.0f);
  EXPECT_EQ(system.getWind(wind), Vec3());
  system.setWind(1.0f, 2.0f, 3.0f);
  EXPECT_EQ(system.getWind(wind), Vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(ManagerTest, ModuleRegistersItsClassesPoolsAndGripConstants) {
  IModule* module = createPhysicsModule();
  std::vector<ClassEntry> classes;
  module->getClassList(classes);
  std::vector<ClassId> ids;
  for (const ClassEntry& entry : classes) ids.push_back(entry.classId);
  EXPECT_EQ(ids, (std::vector<ClassId>{50131, 50211, 50241, 50221, 50271}));
  for (const ClassEntry& entry : classes) {
    EXPECT_EQ(entry.factory(IID_IBase, m_manager), nullptr) << entry.classIdString;  // an outer object
    EXPECT_EQ(entry.factory(12345, nullptr), nullptr) << entry.classIdString;        // no such interface
    IBase* made = entry.factory(IID_IBase, nullptr);
    ASSERT_NE(made, nullptr) << entry.classIdString;
    made->release();
  }
  ASSERT_TRUE(module->init());
  EXPECT_EQ(g_componentPools, &physicsComponentPools());
  // Particles drag against the physics system's wind.
  auto* system = new PhysicsSystem();
  system->setWind(3.0f, 0.0f, -2.0f);
  g_physicsSystem = system;
  EXPECT_EQ(geom::getWind().x, 3.0f);
  EXPECT_EQ(geom::getWind().z, -2.0f);
  g_physicsSystem = nullptr;
  system->release();
  std::string value, error;
  io::OldConsole* console = io::getMainConsole();
  for (auto [name, expected] : {std::pair{"c_PGFNoGrip", "0"}, {"c_PGFEngineDummyGrip", "36"},
                                {"c_PGFStaticFriction", "128"}}) {
    ASSERT_TRUE(console->substitute(name, value, error)) << name << error;
    EXPECT_EQ(value, expected);
  }
  IPhysicsNode* node = physicsComponentPools().createPhysicsNode(PhysicsNodeKind::Mobile);
  EXPECT_TRUE(node->isMobile() && !node->isPointNode());
  node->release();
  module->shutdown();
  EXPECT_EQ(g_componentPools, nullptr);
  EXPECT_EQ(geom::getWind().x, 0.0f);
  module->release();
}

}  // namespace
}  // namespace orka::tes2::world::test
