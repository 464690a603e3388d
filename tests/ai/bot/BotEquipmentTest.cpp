// A bot taking over what its player controls: soldier, vehicle, nothing.
#include <gtest/gtest.h>

#include <memory>

#include "ai/bot/AITemplates.h"
#include "ai/bot/Bot.h"
#include "engine/world/IObject.h"
#include "engine/world/Player.h"
#include "tests/ai/bot/AIDoubles.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks::ai {
namespace {

namespace world = tes2::world;

// A player who controls whatever the test hands him.
class Rider final : public world::Player {
 public:
  world::IObject* getVehicle() override { return controlled; }
  world::IObject* controlled = nullptr;
};

// A bot that counts the resets a change of equipment makes.
class CountingBot final : public Bot {
 public:
  using Bot::Bot;
  void resetPaths() override { ++pathResets; }
  void resetControls(bool, bool, bool) override { ++controlResets; }
  int pathResets = 0;
  int controlResets = 0;
};

class BotEquipment : public ::testing::Test {
 protected:
  BotEquipment() {
    rider = new Rider();
    bot.setPlayer(rider);
  }
  ~BotEquipment() override {
    bot.setPlayer(nullptr);
    rider->release();
    world.manager()->removeAllObjects();
  }
  // A world object with an AI object of the template, or none.
  world::IObject* object(bool withAI = true) {
    world::IObject* made = world::test::makeGriddedObject({0, 0, 0}, 1.0f);
    if (withAI) {
      AIObjectAdapter* adapter = unit.createAIObject(0, made);
      made->setComponent(world::CIAiObject, static_cast<AIComponent*>(adapter));
      adapter->release();
    }
    return made;
  }
  AIObjectInformation* infoOf(world::IObject* o) {
    return resolveAIObject(aiObjectOf(o)->getInformationHandle(bot.getSide()));
  }

  world::test::WorldEnvironment world;
  test::FakeClock clock;
  AITemplate unit{"unit"};
  Rider* rider = nullptr;
  CountingBot bot{0};
};

TEST_F(BotEquipment, EnteringAndLeavingRestoresBothTemperatures) {
  world::IObject* soldier = object();
  world::IObject* jeep = object();
  rider->controlled = soldier;
  bool lost = true;
  ASSERT_TRUE(bot.updateEquipment(&lost));
  EXPECT_FALSE(lost);
  AIObjectInformation* onFoot = infoOf(soldier);
  AIObjectInformation* inJeep = infoOf(jeep);
  ASSERT_NE(onFoot, nullptr);
  ASSERT_NE(inJeep, nullptr);
  EXPECT_EQ(bot.getEquipment(), aiObjectOf(soldier)->getInformationHandle(bot.getSide()));
  onFoot->setTemperature(3.0f);
  inJeep->setTemperature(6.0f);

  rider->controlled = jeep;
  EXPECT_TRUE(bot.updateEquipment(nullptr));
  EXPECT_FLOAT_EQ(onFoot->getTemperature(), 2.25f);
  EXPECT_FLOAT_EQ(inJeep->getTemperature(), 8.0f);
  rider->controlled = soldier;
  EXPECT_TRUE(bot.updateEquipment(nullptr));
  EXPECT_FLOAT_EQ(onFoot->getTemperature(), 3.0f);
  EXPECT_FLOAT_EQ(inJeep->getTemperature(), 6.0f);
}

TEST_F(BotEquipment, UnchangedEquipmentKeepsPathsAndControls) {
  rider->controlled = object();
  ASSERT_TRUE(bot.updateEquipment(nullptr));
  const int paths = bot.pathResets;
  const int controls = bot.controlResets;
  EXPECT_FALSE(bot.updateEquipment(nullptr));
  EXPECT_EQ(bot.pathResets, paths);
  EXPECT_EQ(bot.controlResets, controls);
  EXPECT_FALSE(bot.hasScript()) << "the next decision starts afresh";
}

TEST_F(BotEquipment, AnObjectWithoutAIComponentIsLost) {
  rider->controlled = object();
  ASSERT_TRUE(bot.updateEquipment(nullptr));
  rider->controlled = object(false);
  const int paths = bot.pathResets;
  bool lost = false;
  EXPECT_TRUE(bot.updateEquipment(&lost));
  EXPECT_TRUE(lost);
  EXPECT_EQ(bot.pathResets, paths + 1);
  EXPECT_EQ(bot.getEquipment(), c_noAIObjectHandle);
}

}  // namespace
}  // namespace orka::ks::ai
