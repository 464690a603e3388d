#include "ai/bot/main/AISettings.h"

#include <gtest/gtest.h>

#include "ai/bot/main/AILODManager.h"
#include "ai/bot/perception/AIRadio.h"
#include "ai/planinterpreter/BAPInterpreter.h"
#include "ai/bot/bots/BehaviourBases.h"
#include "game/root/GameHosts.h"
#include "tests/ai/bot/AIDoubles.h"

using namespace orka::ks::ai;
using namespace orka::ks::ai::test;

namespace {

class StubBehaviour final : public BehaviourPart {
 public:
  StubBehaviour() : BehaviourPart(0) {}
  float getUtility(Bot&) const override { return 1.0f; }
};

class StubEntry final : public BAPControlEntry {
 public:
  explicit StubEntry(BAPStatementType type) : m_type(type) {}
  BAPStatementType getStatementType() const override { return m_type; }

 private:
  BAPStatementType m_type;
};

// Stands in for a modifier set or morale administrator the settings only point at.
template <class T>
T* token(int n) {
  static int storage[4];
  return reinterpret_cast<T*>(&storage[n]);
}

TEST(AISettingsTest, FreshObjectHasTheDefaultsAndIsBothGlobals) {
  {
    AISettings s;
    EXPECT_EQ(IAISettings::instance(), static_cast<IAISettings*>(&s));
    EXPECT_EQ(IAISettingsConfig::instance(), static_cast<IAISettingsConfig*>(&s));
    EXPECT_EQ(s.getMaxNBots(), -1);
    EXPECT_EQ(s.getNVehicleTypes(), -1);
    EXPECT_EQ(s.getNBehaviours(), -1);
    EXPECT_EQ(s.getViewDistance(), 600.0f);
    EXPECT_EQ(s.getStatsViewDistance(), 512.0f);
    EXPECT_EQ(s.getBotSkill(), 0.75f);
    EXPECT_EQ(s.getSAIUpdateFrequency(), 35.0f);
    EXPECT_EQ(s.getInformationGridDimension(), 32);
    EXPECT_EQ(s.getNSides(), 0);
    EXPECT_TRUE(s.isRespawnAllowed());
    EXPECT_EQ(s.getNBattleStrengths(), 6);
    EXPECT_EQ(s.getNStrategicStrengths(), 2);
    const float weights[] = {1, 3, 8, 15, 1, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.getCombatStrengthWeights()[i], weights[i]);
    EXPECT_EQ(s.getCombatStrengthWeight(6), 0.0f);
    EXPECT_EQ(s.getRadio(), nullptr);
    EXPECT_FALSE(s.hasDisplay());  // no application
  }
  EXPECT_EQ(IAISettings::instance(), nullptr);
  EXPECT_EQ(IAISettingsConfig::instance(), nullptr);
}

// The application as far as the display flag goes.
class DisplaySetup final : public orka::ks::IGameSetup {
 public:
  bool window = true;
  void loadAdminSettings() override {}
  void setRemoteAdminPassword(const std::string&) override {}
  void setRemoteAdminEnabled(bool) override {}
  const std::vector<std::string>& getMapList() override { return maps; }
  orka::ks::IMenuHost* getMenuHost() override { return nullptr; }
  void mountArchives(const std::string&) override {}
  bool isToolMode() override { return false; }
  bool hasWindow() override { return window; }
  std::vector<std::string> maps;
};

TEST(AISettingsTest, HasDisplayFollowsTheApplicationsDisplayFlag) {
  AISettings s;
  DisplaySetup setup;
  orka::ks::g_gameSetup = &setup;
  EXPECT_TRUE(s.hasDisplay());
  setup.window = false;  // a dedicated server
  EXPECT_FALSE(s.hasDisplay());
  orka::ks::g_gameSetup = nullptr;
}

TEST(AISettingsTest, WorldMapSizeFromConsoleIntegers) {
  AISettings s;
  s.setWorldMapSize(float(2048), float(1024));
  EXPECT_EQ(s.getWorldSizeX(), 2048.0f);
  EXPECT_EQ(s.getWorldSizeZ(), 1024.0f);
}

TEST(AISettingsTest, VehicleNamesFillUpToTheirIndex) {
  AISettings s;
  s.setVehicle(0, "Tank");  // before the count: ignored
  EXPECT_EQ(s.getVehicleId("Tank"), -1);

  s.setNVehiclesTypes(5);
  s.setVehicle(3, "Boat");
  EXPECT_EQ(s.getVehicleId("Boat"), 3);
  for (int i : {0, 1, 2}) EXPECT_EQ(s.getVehicle(i), "");
  EXPECT_EQ(s.getVehicle(3), "Boat");
  EXPECT_EQ(s.getVehicle(4), "");   // beyond the names given
  EXPECT_EQ(s.getVehicle(-1), "");  // outside the count
  s.setVehicle(5, "Plane");         // outside the count: ignored
  EXPECT_EQ(s.getVehicleId("Plane"), -1);
  EXPECT_EQ(s.getVehicleId("Nothing"), -1);
}

TEST(AISettingsTest, VehicleGroups) {
  AISettings s;
  s.setNVehiclesTypes(3);
  s.createVehicleGroup("Land");
  s.createVehicleGroup("Air");
  s.createVehicleGroup("Land");  // own index, lookups keep the first
  EXPECT_EQ(s.getNumberOfVehicleGroups(), 3);
  EXPECT_EQ(s.getVehicleGroupId("Land"), 0);
  EXPECT_EQ(s.getVehicleGroupName(2), "Land");
  EXPECT_EQ(s.getVehicleGroupName(3), "");

  s.addVehicleToVehicleGroup(1, "Air");
  s.addVehicleToVehicleGroup(2, "Sea");  // never created
  s.addVehicleToVehicleGroup(7, "Air");  // outside the types: ignored
  EXPECT_EQ(s.getVehicleGroup(0), 0);
  EXPECT_EQ(s.getVehicleGroup(1), 1);
  EXPECT_EQ(s.getVehicleGroup(2), -1);
  EXPECT_EQ(s.getVehicleGroup(7), -1);

  s.setNVehiclesTypes(2);  // drops the third type's entry
  EXPECT_EQ(s.getVehicleGroup(2), -1);
  s.setNVehiclesTypes(-4);
  EXPECT_EQ(s.getVehicleGroup(0), -1);
}

TEST(AISettingsTest, ViewDistanceBoundsTheLODDistanceAndReachesBotsInUse) {
  AISettings s;
  s.setViewDistance(300.0f);  // no LOD manager, no bots: only stored
  EXPECT_EQ(s.getViewDistance(), 300.0f);

  FakeBotManager bots;
  Bot& active = bots.addBot(1);
  Bot& idle = bots.addBot(1);
  idle.setIdle(true);
  AILODManager lod(250.0f, 1.0f);
  ASSERT_EQ(AILODManager::instance(), &lod);
  struct Step {
    float view;
    float lodDistance;
  };
  for (Step step : {Step{200, 200}, Step{200, 200}, Step{230, 230}, Step{400, 250},
                    Step{100, 100}, Step{260, 250}}) {
    s.setViewDistance(step.view);
    EXPECT_EQ(lod.getBasicLODDistance(), step.lodDistance) << "view " << step.view;
  }
  // At or above the created value it is left where a script put it.
  lod.setBasicLODDistance(280.0f);
  s.setViewDistance(300.0f);
  EXPECT_EQ(lod.getBasicLODDistance(), 280.0f);

  EXPECT_EQ(active.getSensingRange(), 300.0f);
  EXPECT_EQ(idle.getSensingRange(), 0.0f);
}

// The level's display sets the AI's view distance from its own until a
// script chooses one; that choice stands until the AI is reset.
TEST(AISettingsTest, TheScriptsViewDistanceStandsAgainstTheDisplaysUntilAReset) {
  AISettings s;
  s.setDisplayViewDistance(250.0f);
  EXPECT_EQ(s.getViewDistance(), 250.0f);
  s.setViewDistance(300.0f);
  s.setDisplayViewDistance(250.0f);  // the level's Init.con after the mod's AI script
  EXPECT_EQ(s.getViewDistance(), 300.0f);
  s.setViewDistance(320.0f);
  EXPECT_EQ(s.getViewDistance(), 320.0f);
  ASSERT_TRUE(s.reset());
  s.setDisplayViewDistance(200.0f);
  EXPECT_EQ(s.getViewDistance(), 200.0f);
}

TEST(AISettingsTest, BehaviourTablesKeepTheSizeTheyWereMadeWith) {
  AISettings s;
  s.setVehicleBehaviour(0, 0, std::make_unique<StubBehaviour>());  // counts unset: refused
  s.setNVehiclesTypes(2);
  s.setNBehaviours(3);
  EXPECT_EQ(s.getVehicleBehaviour(0, 0), nullptr);
  EXPECT_EQ(s.getDefaultBehaviour(1), nullptr);

  auto owned = std::make_unique<StubBehaviour>();
  BehaviourPart* fire = owned.get();
  s.setVehicleBehaviour(1, 2, std::move(owned));
  EXPECT_EQ(s.getVehicleBehaviour(1, 2), fire);
  EXPECT_EQ(s.getDefaultBehaviour(1), nullptr);  // default id -1
  s.setDefaultBehaviour(1, 2);
  EXPECT_EQ(s.getDefaultBehaviour(1), fire);
  s.setVehicleBehaviour(1, 2, std::make_unique<StubBehaviour>());  // replaces, keeps the old one alive
  EXPECT_NE(s.getVehicleBehaviour(1, 2), nullptr);

  // Raised counts do not grow tables already made; refused objects are freed.
  s.setNVehiclesTypes(5);
  s.setNBehaviours(9);
  s.setVehicleBehaviour(4, 0, std::make_unique<StubBehaviour>());
  s.setVehicleBehaviour(0, 8, std::make_unique<StubBehaviour>());
  s.setVehicleBehaviour(-1, 0, std::make_unique<StubBehaviour>());
  s.setDefaultBehaviour(4, 0);
  EXPECT_EQ(s.getVehicleBehaviour(4, 0), nullptr);
  EXPECT_EQ(s.getVehicleBehaviour(0, 8), nullptr);
  EXPECT_EQ(s.getDefaultBehaviour(4), nullptr);
  s.setDefaultBehaviour(0, 7);  // an id outside the table resolves to none
  EXPECT_EQ(s.getDefaultBehaviour(0), nullptr);

  EXPECT_EQ(s.getGenerator(0, 0), nullptr);
  auto generator = std::make_unique<BehaviourGenerator>(0);
  BehaviourGenerator* g = generator.get();
  s.setGenerator(2, 1, std::move(generator));  // behaviour id first
  EXPECT_EQ(s.getGenerator(1, 2), g);
  // Generators are made with the counts of their own first use: 5 x 9.
  s.setGenerator(8, 4, std::make_unique<BehaviourGenerator>(0));
  s.setGenerator(0, 5, std::make_unique<BehaviourGenerator>(0));
  EXPECT_NE(s.getGenerator(4, 8), nullptr);
  EXPECT_EQ(s.getGenerator(5, 0), nullptr);
}

TEST(AISettingsTest, InterpretersPerVehicleType) {
  AISettings s;
  StubEntry moveTo(BAPSTMoveTo);
  EXPECT_FALSE(s.addInterpreterEntry(0, &moveTo));  // no vehicle count yet
  s.setNVehiclesTypes(2);
  EXPECT_EQ(s.getInterpreter(0), nullptr);  // made on the first interpreter operation

  EXPECT_TRUE(s.addInterpreterEntry(1, &moveTo));
  BAPInterpreter* interpreter = s.getInterpreter(1);
  ASSERT_NE(interpreter, nullptr);
  EXPECT_EQ(interpreter->getNStatementTypes(), 31);
  for (BotLodLevel level : {BLLFull, BLLMedium, BLLLight})
    EXPECT_EQ(interpreter->getEntry(BAPSTMoveTo, level), &moveTo);

  EXPECT_TRUE(s.removeInterpreterEntry(1, BLLMedium, &moveTo));
  EXPECT_EQ(interpreter->getEntry(BAPSTMoveTo, BLLFull), &moveTo);
  EXPECT_EQ(interpreter->getEntry(BAPSTMoveTo, BLLLight), nullptr);
  EXPECT_TRUE(s.addInterpreterEntry(1, BLLLight, &moveTo));
  EXPECT_EQ(interpreter->getEntry(BAPSTMoveTo, BLLMedium), nullptr);
  EXPECT_EQ(interpreter->getEntry(BAPSTMoveTo, BLLLight), &moveTo);

  EXPECT_TRUE(s.activateDefaultInterpreter(0, BAPSTSense, BLLMedium));
  EXPECT_FALSE(s.getInterpreter(0)->isDefaultActive(BAPSTSense, BLLFull));
  EXPECT_TRUE(s.getInterpreter(0)->isDefaultActive(BAPSTSense, BLLLight));

  StubEntry undefined(BAPSTUndefined);
  EXPECT_FALSE(s.activateDefaultInterpreter(0, BAPSTUndefined, BLLFull));
  EXPECT_FALSE(s.addInterpreterEntry(0, &undefined));
  // A level below the three columns answers true and changes nothing.
  EXPECT_TRUE(s.addInterpreterEntry(0, BLLNone, &moveTo));
  EXPECT_EQ(s.getInterpreter(0)->getEntry(BAPSTMoveTo, BLLLight), nullptr);
  EXPECT_FALSE(s.addInterpreterEntry(2, &moveTo));
  s.setNVehiclesTypes(4);
  EXPECT_FALSE(s.addInterpreterEntry(3, &moveTo));  // made for two types
}

TEST(AISettingsTest, SidesAndSharedBotValues) {
  AISettings s;
  EXPECT_TRUE(s.setStandardPersonality(token<BehaviourModifierSet>(0), 1));
  EXPECT_TRUE(s.setStandardMoraleAdmin(token<MoraleAdmin>(1), 2));
  EXPECT_FALSE(s.setStandardPersonality(token<BehaviourModifierSet>(2), 3));
  EXPECT_FALSE(s.setStandardMoraleAdmin(token<MoraleAdmin>(2), 0));
  EXPECT_EQ(s.getStandardPersonality(1), token<BehaviourModifierSet>(0));
  EXPECT_EQ(s.getStandardPersonality(2), nullptr);
  EXPECT_EQ(s.getStandardMoraleAdmin(2), token<MoraleAdmin>(1));
  EXPECT_EQ(s.getStandardMoraleAdmin(3), nullptr);

  s.setNBehaviours(300);
  EXPECT_EQ(s.getNBehaviours(), 300);
  EXPECT_EQ(Bot::s_behaviourCount, 44);  // the low 8 bits
  s.setBasicBotWeights(token<BehaviourModifierSet>(3));
  EXPECT_EQ(Bot::s_basicWeights, token<BehaviourModifierSet>(3));
  s.setBasicBotWeights(nullptr);
}

TEST(AISettingsTest, ResetClearsTheLevelsValuesAndKeepsTheRest) {
  AISettings s;
  s.setMaxNBots(2);
  s.setNVehiclesTypes(2);
  s.setNBehaviours(2);
  s.setNSides(2);
  s.setWorldMapSize(10, 20);
  s.setBotSkill(0.5f);
  s.setVehicle(0, "Tank");
  s.createVehicleGroup("Land");
  s.setVehicleBehaviour(0, 1, std::make_unique<StubBehaviour>());
  s.setStandardPersonality(token<BehaviourModifierSet>(0), 1);
  AIRadio* radio = s.getRadio();
  ASSERT_NE(radio, nullptr);
  radio->subscribe(RMRoger);

  EXPECT_TRUE(s.reset());
  EXPECT_EQ(s.getMaxNBots(), -1);
  EXPECT_EQ(s.getNVehicleTypes(), -1);
  EXPECT_EQ(s.getNBehaviours(), -1);
  EXPECT_EQ(s.getNSides(), 0);
  EXPECT_EQ(s.getWorldSizeX(), 0.0f);
  EXPECT_EQ(s.getBotSkill(), 0.5f);
  EXPECT_EQ(s.getVehicleBehaviour(0, 1), nullptr);
  EXPECT_EQ(s.getNumberOfVehicleGroups(), 0);
  EXPECT_EQ(s.getVehicleGroupId("Land"), -1);
  EXPECT_EQ(s.getStandardPersonality(1), nullptr);
  EXPECT_EQ(s.getRadio(), radio);  // kept, and reset
  EXPECT_FALSE(radio->isSubscribed(RMRoger));

  // The tables are made again with the next counts.
  s.setNVehiclesTypes(3);
  s.setNBehaviours(1);
  s.setVehicleBehaviour(2, 0, std::make_unique<StubBehaviour>());
  EXPECT_NE(s.getVehicleBehaviour(2, 0), nullptr);
}

TEST(AISettingsTest, EachMaxNBotsMakesANewRadioAndFreesTheOld) {
  {
    AISettings s;
    s.setMaxNBots(3);
    AIRadio* first = s.getRadio();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AIRadio::instance(), first);
    EXPECT_EQ(first->getRowCount(), 3u);

    s.setMaxNBots(8);  // the first radio is freed here (LeakSanitizer would tell)
    ASSERT_NE(s.getRadio(), nullptr);
    EXPECT_EQ(AIRadio::instance(), s.getRadio());
    EXPECT_EQ(s.getRadio()->getRowCount(), 8u);

    s.setMaxNBots(-1);  // a radio without rows
    EXPECT_EQ(s.getRadio()->getRowCount(), 0u);
  }
  EXPECT_EQ(AIRadio::instance(), nullptr);
}

}  // namespace
