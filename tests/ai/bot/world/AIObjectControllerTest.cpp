// The input controller of an AI object: its world object's mobile physics
// node, stopped while the lower levels of detail place the object and
// started again for the object to move by its physics and inputs.
#include <gtest/gtest.h>

#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/world/AIWorld.h"
#include "engine/world/IObject.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/physics/PhysicsNode.h"
#include "engine/world/physics/PhysicsNodeManager.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks::ai {
namespace {

namespace world = tes2::world;
using tes2::Vec3;

constexpr float c_tick = 1.0f / 30.0f;

// A world object 10 units up with a mobile physics node that the node
// manager steps, behind an AI object of side 1.
class AIObjectController : public ::testing::Test {
 protected:
  AIObjectController() {
    object = world::test::makeGriddedObject({0.0f, 10.0f, 0.0f}, 1.0f);
    node = world::PhysicsNode::make<world::PhysicsNode>();
    node->setOwner(object);
    object->setComponent(world::CIPhysicsNode, node);
    nodes->addNode(node);
    node->release();
    adapter.setWorldObject(object);
    adapter.setSide(1);
  }
  ~AIObjectController() override {
    nodes->removeNode(node);
    nodes->release();
    world.manager()->removeAllObjects();
  }
  void step(int ticks) {
    for (int i = 0; i < ticks; ++i) nodes->update(c_tick, nullptr);
  }

  world::test::WorldEnvironment world;
  world::PhysicsNodeManager* nodes = new world::PhysicsNodeManager;
  world::IObject* object = nullptr;
  world::IPhysicsNode* node = nullptr;
  test::StandInObject adapter;
};

TEST_F(AIObjectController, AStoppedControllerHoldsThePlacedObjectUntilStarted) {
  EXPECT_TRUE(adapter.hasController());
  EXPECT_TRUE(adapter.isControllerIdle(1)) << "a running controller is the one to stop";
  step(10);
  const float fallen = object->getPosition().y;
  EXPECT_LT(fallen, 10.0f) << "gravity moves a running object";

  node->setVelocity({5.0f, 0.0f, 0.0f});
  EXPECT_FALSE(adapter.stopControllerIfType(2)) << "another side's type";
  EXPECT_TRUE(adapter.isControllerIdle(1));
  EXPECT_TRUE(adapter.stopControllerIfType(1));
  EXPECT_FALSE(adapter.isControllerIdle(1));
  EXPECT_TRUE(adapter.isControllerStopped());
  EXPECT_EQ(node->getVelocity(), Vec3()) << "its motion is cleared";
  // What the entries place stays where they put it, step after step.
  object->setPosition({3.0f, 4.0f, 5.0f});
  step(30);
  EXPECT_EQ(object->getPosition(), Vec3(3.0f, 4.0f, 5.0f));
  EXPECT_TRUE(adapter.stopControllerIfType(1)) << "stopping again changes nothing";

  adapter.startControllerIfType(1, 2);
  EXPECT_FALSE(adapter.isControllerIdle(1)) << "another side's start";
  // A push while it was placed is no motion, and is dropped when it runs again.
  node->addVelocity({0.0f, 50.0f, 0.0f});
  EXPECT_EQ(node->getVelocity(), Vec3()) << "a held node does not move by its velocity";
  adapter.startControllerIfType(1, 1);
  EXPECT_TRUE(adapter.isControllerIdle(1));
  EXPECT_FALSE(adapter.isControllerStopped());
  EXPECT_EQ(node->getVelocity(), Vec3());
  step(10);
  EXPECT_LT(object->getPosition().y, 4.0f) << "it falls by its physics again";
  EXPECT_FLOAT_EQ(object->getPosition().x, 3.0f);
}

// The server steps a player's own tree by itself, its nodes suspended from
// the world's step meanwhile and given back after: a stopped controller
// stays stopped through it, and that step does not move the object either.
TEST_F(AIObjectController, AStoppedControllerOutlastsThePlayersOwnStep) {
  ASSERT_TRUE(adapter.stopControllerIfType(1));
  object->setPosition({3.0f, 4.0f, 5.0f});
  for (int i = 0; i < 10; ++i) {
    node->setSuspended(true);
    nodes->update(c_tick, node);
    node->setSuspended(false);
    nodes->update(c_tick, nullptr);
  }
  EXPECT_EQ(object->getPosition(), Vec3(3.0f, 4.0f, 5.0f));
  EXPECT_FALSE(adapter.isControllerIdle(1));
  EXPECT_TRUE(node->isHeld());
}

TEST_F(AIObjectController, NoWorldObjectOrNoMobileNodeIsNoController) {
  test::StandInObject bare;
  EXPECT_FALSE(bare.hasController());
  EXPECT_FALSE(bare.isControllerIdle(1));
  EXPECT_FALSE(bare.stopControllerIfType(0));

  world::IObject* wall = world::test::makeGriddedObject({0.0f, 0.0f, 0.0f}, 1.0f);
  test::StandInObject still;
  still.setWorldObject(wall);
  EXPECT_FALSE(still.hasController());
  EXPECT_FALSE(still.stopControllerIfType(0));
}

TEST_F(AIObjectController, ControllersNoOneHoldsAreStartedAgain) {
  world::IObject* other = world::test::makeGriddedObject({0.0f, 10.0f, 0.0f}, 1.0f);
  auto* otherNode = world::PhysicsNode::make<world::PhysicsNode>();
  otherNode->setOwner(other);
  other->setComponent(world::CIPhysicsNode, otherNode);
  otherNode->release();
  test::StandInObject held;
  held.setWorldObject(other);
  held.setSide(2);
  ASSERT_TRUE(adapter.stopControllerIfType(1));
  ASSERT_TRUE(held.stopControllerIfType(2));

  AIObjectAdapter::startControllersUnless([&](const AIObjectAdapter& a) { return &a == &held; });
  EXPECT_FALSE(adapter.isControllerStopped());
  EXPECT_FALSE(node->isHeld());
  EXPECT_TRUE(held.isControllerStopped());
  EXPECT_TRUE(otherNode->isHeld());
  AIObjectAdapter::startControllersUnless({});
  EXPECT_FALSE(otherNode->isHeld());
}

// A soldier's AI object, standing.
class StandingSoldier final : public test::StandInObject {
 public:
  AIPose getPose() const override { return c_poseStanding; }
};

// A bot's move below full detail stops its soldier's controller, but for a
// soldier in the air (more than two step heights of 1 over the ground, here
// at height 0) at light detail, which the light move would keep up there:
// his physics brings him down first.
TEST_F(AIObjectController, TheBotStopsItsSoldierButLeavesOneInTheAirAtLightDetailToFall) {
  test::FakeClock clock;
  AIWorld aiWorld;
  StandingSoldier soldier;
  soldier.setWorldObject(object);
  soldier.setSide(1);
  Bot bot(0);
  bot.setEquipment(soldier.getHandle());
  struct Case {
    BotLodLevel level;
    float height;
    bool stopped;
  };
  const Case cases[] = {
      {BLLLight, 1.0f, true},    {BLLLight, 2.5f, false}, {BLLMedium, 10.0f, true},
      {BLLLight, 10.0f, false},  // stopped before, started again
      {BLLLight, 1.9f, true},
  };
  for (const Case& c : cases) {
    if (c.level == BLLLight && c.height == 10.0f) {
      ASSERT_TRUE(soldier.isControllerStopped());
    }
    object->setPosition({0.0f, c.height, 0.0f});
    bot.setLodLevel(c.level);
    bot.stopInputController();
    EXPECT_EQ(node->isHeld(), c.stopped) << "level " << int(c.level) << " at " << c.height;
  }
}

}  // namespace
}  // namespace orka::ks::ai
