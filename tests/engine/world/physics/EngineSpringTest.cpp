#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/world/physics/Engine.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/EngineTemplate.h"
#include "engine/world/physics/OwnedNode.h"
#include "engine/world/physics/ResponseBase.h"
#include "engine/world/physics/ResponsePhysicsManager.h"
#include "engine/world/physics/Spring.h"
#include "engine/world/physics/SpringPhysicsNode.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/engine/world/physics/SceneSupport.h"

namespace orka::tes2::world::test {
namespace {

class EngineSpringTest : public ::testing::Test {
 protected:
  // An engine part under a root body, running at full throttle (its roll at the limit).
  Engine* engine(int32_t type, int32_t gears = 1, IObject* parent = nullptr) {
    auto* t = new EngineTemplate();
    t->engineType = type;
    t->numberOfGears = gears;
    t->maxRotation = Vec3(1.0f, 0.0f, 1.0f);
    t->maxSpeed = Vec3();  // the axes stay where the test puts them
    auto* part = static_cast<Engine*>(t->createObject());
    t->release();  // the object keeps its template
    (parent ? parent : root())->addChild(part);
    m_scene.keep(part);
    part->rotation.z = 1.0f;
    part->handleEvent(4, 0);
    return part;
  }
  IObject* root() {
    if (!m_root) m_root = m_scene.box({0.0f, 1.0f, 0.0f}, {1.0f, 0.3f, 2.0f});
    return m_root;
  }
  static EnginePhysicsNode* nodeOf(IObject* object) { return dynamic_cast<EnginePhysicsNode*>(physicsNodeOf(object)); }

  // Templates of plain objects, which do not hold them; they outlive the scene.
  struct Templates {
    ~Templates() {
      for (IObjectTemplate* t : list) t->release();
    }
    std::vector<IObjectTemplate*> list;
  } m_templates;
  PhysicsScene m_scene;
  IObject* m_root = nullptr;
};

TEST_F(EngineSpringTest, SecondGearWaitsForTheGearTimer) {
  Engine* e = engine(2, 5);
  EnginePhysicsNode* node = nodeOf(e);
  ASSERT_NE(node, nullptr);
  bool fastEnough = false;
  for (int update = 0; update < 60 && node->gear == 1; ++update) {
    float timerBefore = node->gearChangeTimer;
    e->update(c_tick, 0);
    fastEnough = fastEnough || node->engineSpeed > 0.7f;
    if (node->gear == 2) {
      EXPECT_GT(timerBefore, 0.0f);
      EXPECT_EQ(node->gearChangeTimer, 0.0f);
    } else {
      EXPECT_TRUE(node->gearChangeTimer > 0.0f || !fastEnough) << update;
    }
  }
  EXPECT_TRUE(fastEnough);
  EXPECT_EQ(node->gear, 2);
}

TEST_F(EngineSpringTest, DriveRatioAndTrackInputs) {
  EnginePhysicsNode* node = nodeOf(engine(6, 5));
  node->gear = 1;
  EXPECT_NEAR(node->getDriveRatio(), 10.0f, 1e-4f);
  node->gear = 5;
  EXPECT_NEAR(node->getDriveRatio(), 37.234f, 1e-3f);
  node->steering = 0.5f;
  node->engineSpeed = 0.8f;
  EXPECT_FLOAT_EQ(node->getTrackInput(-1.0f), 1.0f);
  EXPECT_NEAR(node->getTrackInput(1.0f), 0.2f, 1e-6f);
  EXPECT_FLOAT_EQ(node->getTrackInput(0.0f), 0.8f);
}

TEST_F(EngineSpringTest, HeatReachingOneStopsTheEngineInThatUpdate) {
  Engine* e = engine(2);
  auto* t = static_cast<EngineTemplate*>(e->getTemplate());
  t->heatIncrement = 0.25f;
  t->coolingFactor = 0.125f;
  EnginePhysicsNode* node = nodeOf(e);
  node->engineSpeed = 1.0f;
  e->heat = 0.875f;
  e->update(c_tick, 0);
  EXPECT_FALSE(e->engineOn);
  EXPECT_EQ(e->heat, 1.0f);
  EXPECT_EQ(node->engineSpeed, 0.0f);
}

TEST_F(EngineSpringTest, NoRollRangeGivesNoThrottle) {
  Engine* e = engine(2);
  static_cast<EngineTemplate*>(e->getTemplate())->maxRotation.z = 0.0f;
  e->update(c_tick, 0);
  EXPECT_EQ(nodeOf(e)->engineSpeed, 0.0f);
}

SpringTemplate* springTemplate(float strength, float damping) {
  auto* t = new SpringTemplate();
  t->strength = strength;
  t->damping = damping;
  t->setPhysicsBit(PBMobile | PBCollision | PBResponse, true);
  return t;
}

TEST_F(EngineSpringTest, PushedSpringPushesItsRoot) {
  SpringTemplate* t = springTemplate(1.0f, 0.0f);
  IObject* spring = t->createObject();
  t->release();
  m_scene.keep(spring);
  root()->addChild(spring);
  spring->setRelativePosition({1.0f, -0.5f, 1.0f});
  spring->start();
  spring->setRelativePosition({1.0f, -0.4f, 1.0f});
  IPhysicsNode* rootNode = physicsNodeOf(root());
  physicsNodeOf(spring)->update(c_tick);
  EXPECT_NEAR(rootNode->getForce().y, 0.15f, 0.001f);
  EXPECT_NEAR(spring->getRelativePosition().y, -0.5f, 1e-6f);  // back at its rest point
}

// Four sprung, driven wheels under a car engine.
TEST_F(EngineSpringTest, CarStandsOnItsWheelsAndDrivesForward) {
  Engine* e = engine(2);
  std::vector<IObject*> wheels;
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.5f, 1.5f}) {
      SpringTemplate* t = springTemplate(20.0f, 0.5f);
      t->grip = 4;
      IObject* wheel = t->createObject();
      t->release();
      m_scene.keep(wheel);
      PhysicsScene::attach(wheel, new BoxGeometry({0.1f, 0.4f, 0.4f}, {Vec3(0.0f, -0.4f, 0.0f)}));
      e->addChild(wheel);
      wheel->setRelativePosition({x, -0.5f, z});
      wheel->start();
      wheels.push_back(wheel);
    }
  IPhysicsNode* body = physicsNodeOf(root());
  auto tick = [&] {
    e->update(c_tick, 0);
    for (IObject* wheel : wheels) wheel->update(c_tick, 0);
    m_scene.tick();
  };
  // Parked: it settles on its wheels, the body off the ground.
  e->rotation.z = 0.0f;
  for (int i = 0; i < 90; ++i) tick();
  EXPECT_GT(root()->getPosition().y, 0.3f + 0.05f);
  EXPECT_LT(std::fabs(body->getVelocity().y), 0.2f);
  EXPECT_NEAR(root()->getPosition().z, 0.0f, 1e-4f);  // no drive while parked
  float start = root()->getPosition().z;
  e->rotation.z = 1.0f;
  for (int i = 0; i < 60; ++i) tick();
  EXPECT_GT(root()->getPosition().z - start, 3.0f);
  EXPECT_GT(body->getVelocity().z, 2.0f);
  EXPECT_GT(root()->getPosition().y, 0.35f);
}

TEST_F(EngineSpringTest, ThrustDependsOnWaterAndKind) {
  struct Case {
    const char* name;
    int32_t type;
    float waterLevel;
    float speed;
    float speedAfter;
    bool pushes;
  };
  const Case cases[] = {
      {"ship in the air races", 9, -5.0f, 0.5f, 1.0f, false},
      {"ship barely running pushes", 9, -5.0f, 0.01f, 0.01f, true},
      {"plane under water stops", 1, 5.0f, 0.5f, 0.0f, false},
      {"ship under water pushes", 9, 5.0f, 0.5f, 0.5f, true},
      {"car has no thrust", 2, -5.0f, 0.5f, 0.5f, false},
  };
  for (const Case& c : cases) {
    m_scene.ground()->setWaterLevel(c.waterLevel);
    EnginePhysicsNode* node = nodeOf(engine(c.type));
    IPhysicsNode* rootNode = physicsNodeOf(root());
    rootNode->setForce(Vec3());
    node->engineSpeed = c.speed;
    node->update(c_tick);
    EXPECT_EQ(node->engineSpeed, c.speedAfter) << c.name;
    EXPECT_EQ(rootNode->getForce().z > 0.0f, c.pushes) << c.name;
  }
}

TEST_F(EngineSpringTest, ThrustAtRestIsOnePointOneAtFullSpeed) {
  EnginePhysicsNode* node = nodeOf(engine(1));
  node->engineSpeed = 1.0f;
  node->update(c_tick);
  float e = physicsNodeOf(root())->getForce().z / node->getDriveRatio();
  EXPECT_NEAR(e, 1.1f, 1e-3f);  // at 1 m of 1000 the air barely thins
}

// An effect part that works on one material and records its events.
class EffectTemplate final : public RefCounted<IObjectTemplate, IEffectBundleTemplate> {
 public:
  explicit EffectTemplate(int32_t material) : m_material(material) {}
  IBase* queryInterface(InterfaceId iid) override {
    if (iid == IID_IEffectBundleTemplate) return static_cast<IEffectBundleTemplate*>(this);
    return iid == IID_IBase || iid == IID_IObjectTemplate ? static_cast<IObjectTemplate*>(this) : nullptr;
  }
  ClassId getClassId() override { return 38004; }
  void setName(const std::string&) override {}
  const std::string& getName() override { return m_name; }
  uint32_t getFlags() override { return 0; }
  void setFlags(uint32_t, uint32_t) override {}
  IObject* createObject() override;
  float getCullRadiusScale() override { return 1.0f; }
  float getVisibleDistance() override { return 0.0f; }
  bool worksOnMaterial(int32_t material) override { return material == m_material; }

 private:
  std::string m_name = "effect";
  int32_t m_material;
};

class EffectPartImpl : public PlayerObjectImpl {
 public:
  void handleEvent(int32_t event, intptr_t) override { events.push_back(event); }
  std::vector<int32_t> events;

 protected:
  explicit EffectPartImpl(IObjectTemplate* t) : PlayerObjectImpl(t) {}
};
using EffectPart = ObjectShell<EffectPartImpl, CLSID_PlayerObject>;
IObject* EffectTemplate::createObject() { return new EffectPart(this); }

TEST_F(EngineSpringTest, SpringSwitchesEffectsByContactMaterialAndGripByOccupancy) {
  SpringTemplate* t = springTemplate(1.0f, 0.5f);
  t->grip = 8;
  auto* spring = static_cast<Spring*>(t->createObject());
  t->release();
  m_scene.keep(spring);
  root()->addChild(spring);
  std::vector<EffectPart*> effects;
  for (int32_t material : {5, 7}) {
    auto* et = new EffectTemplate(material);
    auto* part = static_cast<EffectPart*>(et->createObject());
    m_templates.list.push_back(et);
    m_scene.keep(part);
    spring->addChild(part);
    effects.push_back(part);
  }
  spring->start();
  for (EffectPart* e : effects) EXPECT_EQ(e->events, std::vector<int32_t>{1});
  auto touch = [&](int32_t material) {
    ObjectContact contact;
    contact.otherMaterial = material;
    spring->handleCollision(nullptr, contact);
  };
  touch(5);
  spring->update(c_tick, 0);
  touch(7);
  spring->update(c_tick, 0);
  touch(-1);  // no material: nothing switches
  spring->update(c_tick, 0);
  spring->update(c_tick, 0);  // a tick without contact stops every effect part
  EXPECT_EQ(effects[0]->events, (std::vector<int32_t>{1, 0, 1, 1}));
  EXPECT_EQ(effects[1]->events, (std::vector<int32_t>{1, 0, 1}));

  IPhysicsNode* node = physicsNodeOf(spring);
  node->update(c_tick);
  EXPECT_EQ(responseOf(spring)->getGrip(), 9);  // parked: the wheel sticks
  spring->handleEvent(2, 0);
  node->update(c_tick);
  EXPECT_EQ(responseOf(spring)->getGrip(), 10);  // occupied: it rolls

  // Destruction news from elsewhere than its armor leaves it as it was.
  auto* springNode = dynamic_cast<SpringPhysicsNode*>(node);
  spring->handleEvent(20, 0);
  EXPECT_FALSE(spring->isDestroyed());
  EXPECT_EQ(springNode->strength, 1.0f);
}

// Outside a world: no object pool and no owner.
TEST(VehiclePartsWithoutWorld, MissingPoolAndOwnerAreLoggedNotFollowed) {
  orka::tes2::test::LogCapture log;
  auto* t = new EngineTemplate();
  EXPECT_EQ(t->createObject(), nullptr);
  t->release();
  auto* node = PhysicsNode::make<SpringPhysicsNode>(0.5f, 1.0f);
  node->update(c_tick);
  node->release();
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"mem err", "Child not composite object in spring."}));
}

}  // namespace
}  // namespace orka::tes2::world::test
