#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolTestSupport.h"
#include "engine/world/Bundle.h"
#include "engine/world/BundleTemplate.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/physics/Armor.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/ResponsePhysicsManager.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::tes2::tool::test {
namespace {

using namespace world;

class BundleTest : public ToolFolderTest {
 protected:
  void SetUp() override {
    ToolFolderTest::SetUp();
    createArmorPool();
    g_componentPools = &physicsComponentPools();
    g_responsePhysicsManager = &m_responses;
  }
  void TearDown() override {
    ToolFolderTest::TearDown();
    g_componentPools = nullptr;
    g_responsePhysicsManager = nullptr;
    releaseArmorPool();
  }
  BundleTemplate* bundle(const std::string& name) {
    return static_cast<BundleTemplate*>(
        static_cast<IBundleTemplate*>(g_objectTemplateManager->findTemplate(name)->queryInterface(IID_IBundleTemplate)));
  }
  IObject* make(const std::string& name) {
    IObject* object = g_objectTemplateManager->findTemplate(name)->createObject();
    object->start();
    return object;
  }
  static std::vector<IObject*> children(IObject* object) {
    std::vector<IObject*> list;
    for (IObject* c = object->getFirstChild(); c; c = c->getNextSibling()) list.push_back(c);
    return list;
  }

  ResponsePhysicsManager m_responses;
};

TEST_F(BundleTest, ChildCommandsAddressTheActiveOrIndexedEntry) {
  run("ObjectTemplate.create Bundle car\nObjectTemplate.addTemplate a\nObjectTemplate.addTemplate b\n"
      "ObjectTemplate.setPosition 1/2/3\n");
  EXPECT_EQ(run("ObjectTemplate.getPosition 0\n"), "0/0/0");
  EXPECT_EQ(run("ObjectTemplate.getPosition\n"), "1/2/3");
  EXPECT_EQ(run("ObjectTemplate.listTemplates\n"), "0 a\n1 b\n");
  run("ObjectTemplate.setPosition 4/5/6 0\nObjectTemplate.setActiveTemplate 5\n");
  EXPECT_EQ(run("ObjectTemplate.getPosition 0\n"), "4/5/6");
  EXPECT_EQ(g_activeChildIndex, 1);

  // Removing keeps the active index, which now points past the end.
  run("ObjectTemplate.removeTemplate 0\nObjectTemplate.setPosition 7/7/7\n");
  EXPECT_EQ(run("ObjectTemplate.getPosition\n"), "0/0/0");
  EXPECT_EQ(run("ObjectTemplate.getTemplate\n"), "");
  EXPECT_EQ(run("ObjectTemplate.getPosition 0\n"), "1/2/3");

  run("ObjectTemplate.setActiveTemplate 0\nObjectTemplate.setRotation 45/0/0\nObjectTemplate.setRotation 0/0/0\n");
  EXPECT_EQ(bundle("car")->getChildTransform(0).row(0).x, 1.0f);
  EXPECT_EQ(run("ObjectTemplate.getPosition\n"), "1/2/3");
  EXPECT_EQ(run("ObjectTemplate.create SimpleObject crate\nObjectTemplate.addTemplate a\n"),
            "crateUnknown object or method!");
}

TEST_F(BundleTest, ObjectMakesItsPartsWithEntryIndexesAndTransforms) {
  run("ObjectTemplate.create SimpleObject a\nObjectTemplate.create SimpleObject b\n"
      "ObjectTemplate.create Bundle car\nObjectTemplate.addTemplate missing\nObjectTemplate.addTemplate a\n"
      "ObjectTemplate.setPosition 1/0/0\nObjectTemplate.addTemplate b\nObjectTemplate.setPosition 0/0/2\n");
  orka::tes2::test::LogCapture log;
  IObject* car = make("car");
  std::vector<IObject*> parts = children(car);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->getTemplate()->getName(), "a");
  EXPECT_EQ(parts[0]->getTemplateChildIndex(), 1);
  EXPECT_EQ(parts[1]->getTemplateChildIndex(), 2);
  EXPECT_EQ(parts[0]->getRelativeTransform().row(3).x, 1.0f);
  EXPECT_EQ(parts[1]->getRelativeTransform().row(3).z, 2.0f);
  EXPECT_EQ(log.texts(), std::vector<std::string>{"car addBundleChilds() template not found:missing"});

  // The input id reaches template children only.
  IObject* extra = make("a");
  car->addChild(extra);
  car->setInputId(7);
  EXPECT_EQ(static_cast<PlayerObjectImpl*>(parts[0])->getInputId(), 7);
  EXPECT_NE(static_cast<PlayerObjectImpl*>(extra)->getInputId(), 7);
  car->destroy();
}

TEST_F(BundleTest, BundleNamingItselfIsRefusedNotRecursed) {
  run("ObjectTemplate.create Bundle loop\nObjectTemplate.addTemplate inner\n"
      "ObjectTemplate.create Bundle inner\nObjectTemplate.addTemplate loop\n");
  orka::tes2::test::LogCapture log;
  IObject* loop = make("loop");
  ASSERT_EQ(children(loop).size(), 1u);
  EXPECT_TRUE(children(children(loop)[0]).empty());
  EXPECT_EQ(log.texts(), std::vector<std::string>{"inner addBundleChilds() template contains itself:loop"});
  loop->destroy();
}

TEST_F(BundleTest, RandomGeometriesCycleThroughTheNumberedTemplates) {
  run("ObjectTemplate.create SimpleObject tank1\nObjectTemplate.create SimpleObject tank2\n"
      "ObjectTemplate.create SimpleObject tank3\n"
      "ObjectTemplate.create Bundle base\nObjectTemplate.addTemplate tank\nObjectTemplate.setRandomGeometries 3\n");
  g_geometryVariantCounter = 1;
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    IObject* base = make("base");
    names.push_back(base->getFirstChild()->getTemplate()->getName());
    base->destroy();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"tank2", "tank3", "tank1"}));
}

TEST_F(BundleTest, WrittenTemplateReplaysToTheSameList) {
  run("ObjectTemplate.create Bundle empty\n"
      "ObjectTemplate.create Bundle car\nObjectTemplate.setExplodePartAtDestroy 1\n"
      "ObjectTemplate.addTemplate a\nObjectTemplate.setPosition -1.23456/0.00005/0\n"
      "ObjectTemplate.addTemplate tank\nObjectTemplate.setRandomGeometries 3\nObjectTemplate.setPosition 0.00005/0/0\n"
      "ObjectTemplate.setRotation 90/0/0\n");
  EXPECT_EQ(run("ObjectTemplate.printScript empty\n"), "ObjectTemplate.create Bundle empty\n");
  std::string script = run("ObjectTemplate.printScript car\n");
  EXPECT_EQ(script,
            "ObjectTemplate.create Bundle car\n"
            "ObjectTemplate.setExplodePartAtDestroy 1\n"
            "rem -------------------------------------\n"
            "ObjectTemplate.addTemplate a\n"
            "ObjectTemplate.setPosition -1.235/0/0\n"
            "ObjectTemplate.addTemplate tank\n"
            "ObjectTemplate.setRandomGeometries 3\n"
            "ObjectTemplate.setRotation 90/0/0\n"
            "rem -------------------------------------\n");
  endWorld();
  startWorld();
  run(script);
  BundleTemplate* car = bundle("car");
  ASSERT_EQ(car->getChildCount(), 2);
  EXPECT_TRUE(car->explodePartAtDestroy);
  EXPECT_EQ(car->children()[1].randomGeometries, 3);
  EXPECT_EQ(run("ObjectTemplate.printScript car\n"), script);
}

TEST_F(BundleTest, DestroyedPartBreaksOffAndIsThrown) {
  run("ObjectTemplate.create Bundle wheel\nObjectTemplate.hasArmor 1\nObjectTemplate.setExplodePartAtDestroy 1\n"
      "ObjectTemplate.hasMobilePhysics 1\n"
      "ObjectTemplate.create Bundle car\nObjectTemplate.addTemplate wheel\nObjectTemplate.setPosition 0/0/5\n"
      "ObjectTemplate.addTemplate wheel\nObjectTemplate.setPosition 0/0/-5\n");
  IObject* car = make("car");
  std::vector<IObject*> wheels = children(car);
  ASSERT_EQ(wheels.size(), 2u);
  // The first wheel's armor is shot through; the second stays intact.
  auto* armor = static_cast<IArmor*>(wheels[0]->getComponent(CIArmor, IID_IArmor));
  ASSERT_NE(armor, nullptr);
  armor->setHitPoints(0.0f);
  EXPECT_EQ(wheels[0]->getParent(), nullptr);
  EXPECT_EQ(wheels[1]->getParent(), car);
  auto* node = static_cast<IPhysicsNode*>(wheels[0]->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  ASSERT_NE(node, nullptr);
  // Thrown from the root's centre, aimed 2 radii up.
  Vec3 d{0.0f, 2.0f * car->getRadius(), 5.0f};
  d.normalize();
  Vec3 v = node->getVelocity();
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.y, 10.0f * d.y, 1e-4f);
  EXPECT_NEAR(v.z, 10.0f * d.z, 1e-4f);
  wheels[0]->destroy();
  car->destroy();
}

}  // namespace
}  // namespace orka::tes2::tool::test
