#include "ai/bot/perception/AIRadio.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ai/bot/main/AISettings.h"
#include "tests/ai/bot/AIDoubles.h"

using namespace orka::ks::ai;
using namespace orka::ks::ai::test;
using orka::tes2::Vec3;

namespace {

// Four bot rows; bots 0 to 2 on team 1, bot 3 on team 2.
class AIRadioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.setMaxNBots(4);
    radio = settings.getRadio();
    ASSERT_NE(radio, nullptr);
    for (int team : {1, 1, 1, 2}) bots.addBot(team);
    radio->subscribe(RMLocalMedic, 4.0f);
  }

  void teamWide(int team = 1, int32_t sender = -1) {
    radio->sendRadio(RMLocalMedic, team, sender, Vec3(), 70.0f, true);
  }
  float level(uint32_t bot, RadioMessage m = RMLocalMedic) { return radio->getMessageLevel(m, bot); }
  void fadeAt(float time) {
    clock.time = time;
    radio->updateRadio();
  }

  AISettings settings;
  AIRadio* radio = nullptr;
  FakeClock clock;
  FakeBotManager bots;
};

TEST_F(AIRadioTest, TeamWideSendsRiseAndFadeWithAITime) {
  teamWide();
  EXPECT_EQ(level(0), 0.5f);
  teamWide();
  EXPECT_EQ(level(0), 0.75f);
  EXPECT_EQ(level(2), 0.75f);

  // Two seconds at 0.25 per second, faded in one step or in four.
  struct Schedule {
    std::vector<float> fades;
  };
  for (const Schedule& schedule : {Schedule{{2.0f}}, Schedule{{0.5f, 1.0f, 1.5f, 2.0f}}}) {
    radio->reset();
    radio->subscribe(RMLocalMedic, 4.0f);
    radio->setLastUpdate(0.0f);
    teamWide();
    teamWide();
    for (float t : schedule.fades) fadeAt(t);
    EXPECT_EQ(level(0), 0.25f) << schedule.fades.size() << " steps";
    EXPECT_EQ(radio->getLastUpdate(), 2.0);
  }

  fadeAt(2.4f);  // under half a second: nothing, and the last fade time stays
  EXPECT_EQ(level(0), 0.25f);
  EXPECT_EQ(radio->getLastUpdate(), 2.0);
  fadeAt(4.0f);
  EXPECT_EQ(level(0), 0.0f);
  fadeAt(6.0f);
  EXPECT_EQ(level(0), 0.0f);
}

TEST_F(AIRadioTest, SubscriptionDefaultsAndOverwrite) {
  radio->subscribe(RMRoger);  // fade 10 s, gain 0.5
  radio->sendRadio(RMRoger, 1, -1, Vec3(), 70.0f, true);
  fadeAt(1.0f);
  EXPECT_FLOAT_EQ(level(0, RMRoger), 0.4f);

  radio->subscribe(RMRoger, 2.0f, 0.25f);  // overwrites both, keeps the level
  EXPECT_FLOAT_EQ(level(0, RMRoger), 0.4f);
  radio->sendRadio(RMRoger, 1, -1, Vec3(), 70.0f, true);
  EXPECT_FLOAT_EQ(level(0, RMRoger), 0.55f);
  fadeAt(1.5f);
  EXPECT_FLOAT_EQ(level(0, RMRoger), 0.3f);
}

TEST_F(AIRadioTest, LocalSendReachesTheRadiusAndNoFurther) {
  FakeObject atEdge(Vec3(70.0f, 0.0f, 0.0f));
  FakeObject beyond(Vec3(0.0f, 0.0f, 70.5f));
  FakeObject onSender(Vec3(100.0f, 1.0f, 0.0f));
  bots.bots[0]->setEquipment(atEdge.getHandle());
  bots.bots[1]->setEquipment(beyond.getHandle());
  bots.bots[2]->setEquipment(onSender.getHandle());

  radio->sendRadio(RMLocalMedic, 1, -1, Vec3(), 70.0f, false);
  EXPECT_EQ(level(0), 0.5f);  // gain x (1 - level) at the edge
  EXPECT_EQ(level(1), 0.0f);
  EXPECT_EQ(level(2), 0.0f);

  // On the sender's position the distance counts as 0.001: large but finite,
  // and a further send never turns it into a drop.
  for (int send = 0; send < 2; ++send) {
    radio->sendRadio(RMLocalMedic, 1, -1, Vec3(100.0f, 1.0f, 0.0f), 70.0f, false);
    EXPECT_FLOAT_EQ(level(2), 70.0f / 0.001f * 0.5f) << "send " << send;
  }
  radio->subscribe(RMLocalMedic, 4.0f, 3.0f);
  teamWide();
  EXPECT_FLOAT_EQ(level(2), 70.0f / 0.001f * 0.5f);
  fadeAt(1.0f);
  EXPECT_GT(level(2), 1.0f);
}

TEST_F(AIRadioTest, BotsThatMustNotHear) {
  FakeObject gone(Vec3(1.0f, 0.0f, 0.0f));
  bots.bots[1]->setDisabled(true);
  int32_t sender = bots.bots[2]->getControlledObjectId();
  AIObjectHandle stale = gone.getHandle();
  getHandleTable()->release(stale);
  bots.bots[0]->setEquipment(stale);

  teamWide(1, sender);
  radio->sendRadio(RMLocalMedic, 1, sender, Vec3(), 70.0f, false);
  EXPECT_EQ(level(0), 0.5f);  // heard team-wide; its soldier is gone for the local send
  EXPECT_EQ(level(1), 0.0f);  // switched off
  EXPECT_EQ(level(2), 0.0f);  // the sender
  EXPECT_EQ(level(3), 0.0f);  // the other team

  radio->sendRadio(RMRoger, 1, -1, Vec3(), 70.0f, true);  // not subscribed
  EXPECT_EQ(level(0, RMRoger), 0.0f);
}

TEST_F(AIRadioTest, IndexesOutsideTheTablesAreRefused) {
  bots.addBot(1);  // index 4: no row of its own
  teamWide();
  EXPECT_EQ(level(4), 0.0f);
  EXPECT_EQ(level(0), 0.5f);

  const RadioMessage outside[] = {RadioMessage(-1), RMNumberOfRadioMessages, RadioMessage(1000)};
  for (RadioMessage m : outside) {
    EXPECT_FALSE(radio->subscribe(m, 1.0f, 1.0f));
    radio->sendRadio(m, 1, -1, Vec3(), 70.0f, true);
    EXPECT_EQ(radio->getMessageLevel(m, 0), 0.0f);
  }
  EXPECT_TRUE(radio->subscribe(RMArtillerySupport));

  // Rows past the settings' current maximum are not faded.
  settings.setMaxNBots(2);
  AIRadio* smaller = settings.getRadio();
  smaller->subscribe(RMLocalMedic, 4.0f);
  smaller->sendRadio(RMLocalMedic, 1, -1, Vec3(), 70.0f, true);
  EXPECT_EQ(smaller->getMessageLevel(RMLocalMedic, 0), 0.5f);
  EXPECT_EQ(smaller->getMessageLevel(RMLocalMedic, 2), 0.0f);
}

TEST_F(AIRadioTest, ResetSilencesEverythingUntilSubscribedAgain) {
  radio->subscribe(RMRoger);
  teamWide();
  radio->sendRadio(RMRoger, 1, -1, Vec3(), 70.0f, true);
  EXPECT_TRUE(radio->reset());
  for (int m = 0; m < AIRadio::c_messages; ++m)
    for (uint32_t b = 0; b < 4; ++b) EXPECT_EQ(level(b, RadioMessage(m)), 0.0f);
  teamWide();
  EXPECT_EQ(level(0), 0.0f);
  EXPECT_EQ(radio->getRowCount(), 4u);
}

TEST(AIRadioAlone, NoClockOrBotManagerLeavesTheLevels) {
  AISettings settings;
  settings.setMaxNBots(1);
  AIRadio* radio = settings.getRadio();
  radio->subscribe(RMRoger);
  radio->sendRadio(RMRoger, 1, -1, Vec3(), 70.0f, true);
  EXPECT_EQ(radio->getMessageLevel(RMRoger, 0), 0.0f);
  radio->setLastUpdate(-5.0f);
  radio->updateRadio();
  EXPECT_EQ(radio->getLastUpdate(), -5.0);
}

}  // namespace
