// The application's operations behind the game, renderer and console
// commands, called directly: view distance, name tags, billboards, welcome
// lines, the debug soldier commands and the small accessors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IAISettingsConfig.h"
#include "app/GameDisplay.h"
#include "app/NameTagDrawer.h"
#include "app/Setup.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/geom/TreeMeshTemplate.h"
#include "engine/io/InputState.h"
#include "engine/io/OldConsole.h"
#include "engine/rend/AppServices.h"
#include "engine/world/ISoldierView.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/Player.h"
#include "game/module/DisplayCommandHost.h"
#include "game/templates/GameObjectInterfaces.h"
#include "tests/common/StubGame.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks {
namespace {

namespace world = tes2::world;
using tes2::Vec3;

class LimitsGame final : public tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  bool isAiLevel() override { return aiLevel; }
  float getSoldierNameTagDistance() override { return 50.0f; }
  float getVehicleNameTagDistance() override { return 300.0f; }
  bool aiLevel = false;
};

class VideoOptionsPage final : public IVideoOptions {
 public:
  void setShadows(bool) override {}
  float getGammaFactor() override { return 1.0f; }
  void setGammaFactor(float) override {}
  float getViewDistance() override { return viewDistance; }
  void setViewDistance(float distance) override { viewDistance = distance; }
  float viewDistance = -1.0f;
};

class GameRootInstalled : public ::testing::Test {
 protected:
  void SetUp() override { world::g_game = &game; }
  void TearDown() override { world::g_game = nullptr; }
  LimitsGame game;
  ks::Setup setup;
};

using ViewDistance = GameRootInstalled;

TEST_F(ViewDistance, FirstValueReachesTheVideoOptionsAndHalfOfItTheAi) {
  // The AI's settings made when the program's modules load.
  ai::IAISettingsConfig* aiConfig = ai::IAISettingsConfig::instance();
  ai::IAISettings* aiSettings = ai::IAISettings::instance();
  ASSERT_NE(aiConfig, nullptr);
  ASSERT_NE(aiSettings, nullptr);
  // A fresh AI whose scripts chose no view distance.
  ASSERT_TRUE(aiConfig->reset());
  aiConfig->setDisplayViewDistance(123.0f);
  VideoOptionsPage page;
  setup.videoOptions = &page;
  game.aiLevel = true;

  setup.setViewDistance(1000.0f);
  EXPECT_EQ(page.viewDistance, 1000.0f);
  EXPECT_EQ(setup.getViewDistance(), 1000.0f);
  EXPECT_EQ(setup.display->getViewDistance(), 1000.0f);
  EXPECT_EQ(aiSettings->getViewDistance(), 500.0f);

  // The display's fog limits reach the AI too.
  setup.setFogEnd(900.0f);
  EXPECT_FLOAT_EQ(aiSettings->getViewDistance(), 1000.0f - 800.0f * 0.33f);  // fogged from 200 to 1000

  // The page keeps its first value; a level without the AI leaves the AI alone.
  game.aiLevel = false;
  const float aiDistance = aiSettings->getViewDistance();
  setup.setViewDistance(600.0f);
  EXPECT_EQ(page.viewDistance, 1000.0f);
  EXPECT_EQ(setup.display->getViewDistance(), 600.0f);
  EXPECT_EQ(aiSettings->getViewDistance(), aiDistance);

  // Once the AI's scripts chose one, the level's view distance leaves it be.
  game.aiLevel = true;
  aiConfig->setViewDistance(300.0f);
  setup.setViewDistance(500.0f);
  EXPECT_EQ(aiSettings->getViewDistance(), 300.0f);
  ASSERT_TRUE(aiConfig->reset());
}

TEST_F(ViewDistance, WorldBorderFogOffReappliesTheDistanceOnLeavesTheFog) {
  setup.setViewDistance(1000.0f);
  setup.display->fogStart = 10.0f;
  setup.display->fogEnd = 20.0f;
  setup.setWorldBorderFog(true);
  EXPECT_TRUE(setup.getWorldBorderFog());
  EXPECT_EQ(setup.display->getFogStart(), 10.0f);
  EXPECT_EQ(setup.display->getFogEnd(), 20.0f);

  setup.setWorldBorderFog(false);
  EXPECT_FALSE(setup.getWorldBorderFog());
  EXPECT_EQ(setup.display->getViewDistance(), 1000.0f);
  EXPECT_EQ(setup.display->getFogStart(), 200.0f);
  EXPECT_EQ(setup.display->getFogEnd(), 950.0f);
}

using NameTagLimits = GameRootInstalled;

TEST_F(NameTagLimits, ValuesAreLoweredToTheServersLimits) {
  setup.nameTagDrawer = new NameTagDrawer(75.0f, 300.0f);
  const struct {
    float distance, scope, storedDistance, storedScope;
  } cases[] = {{500, 500, 50, 300}, {20, 100, 20, 100}, {50, 300, 50, 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.distance << " " << c.scope);
    setup.setNameTagDistance(c.distance, c.scope);
    EXPECT_EQ(setup.nameTagDrawer->getFriendDistance(), c.storedDistance);
    EXPECT_EQ(setup.nameTagDrawer->getEnemyDistance(), c.storedScope);
    EXPECT_FLOAT_EQ(setup.nameTagDrawer->invFriendDistance, 1.0f / c.storedDistance);
    EXPECT_EQ(setup.nameTagDistances[0], c.storedDistance);
    EXPECT_EQ(setup.nameTagDistances[1], c.storedScope);
  }

  // Limits that arrive later lower what the range holds.
  setup.nameTagDrawer->setDistances(400.0f, 900.0f);
  setup.applyNameTagLimits();
  EXPECT_FLOAT_EQ(setup.nameTagDrawer->getFriendDistance(), 50.0f);
  EXPECT_FLOAT_EQ(setup.nameTagDrawer->getEnemyDistance(), 300.0f);

  setup.debugShowAllVehicleNameTags(true);
  EXPECT_TRUE(setup.nameTagDrawer->showAllVehicleNameTags);
}

TEST(NameTagLimitsWithoutADrawer, KeepTheValuesForTheDrawerToCome) {
  ks::Setup setup;
  setup.setNameTagDistance(40.0f, 90.0f);  // no game root: no limits
  EXPECT_EQ(setup.nameTagDistances[0], 40.0f);
  EXPECT_EQ(setup.nameTagDistances[1], 90.0f);
  setup.applyNameTagLimits();
  setup.debugShowAllVehicleNameTags(true);
  EXPECT_EQ(setup.nameTagDistances[1], 90.0f);
}

TEST(SmallOperations, BeforeSpawnCameraEntriesByTeam) {
  ks::Setup setup;
  EXPECT_EQ(setup.getBeforeSpawnCameraPosition(1), Vec3(150, 10, 150));
  const struct {
    int32_t team;
    int entry;
  } cases[] = {{0, 0}, {1, 0}, {-5, 0}, {2, 1}, {3, 1}, {100, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.team);
    const Vec3 position(float(c.team), 1.0f, 2.0f);
    setup.setBeforeSpawnCameraPosition(c.team, position);
    EXPECT_EQ(setup.beforeSpawnCameraPosition[c.entry], position);
    EXPECT_EQ(setup.getBeforeSpawnCameraPosition(c.team), position);
  }
}

TEST(SmallOperations, GameModeTextForm) {
  const char* names[] = {"GMSingle", "GMClient", "GMServer", "GMClientServer"};
  for (int32_t mode = 0; mode < 4; ++mode) {
    EXPECT_STREQ(gameModeName(mode), names[mode]);
    EXPECT_EQ(gameModeFromName(names[mode]), mode);
  }
  EXPECT_STREQ(gameModeName(7), "GMInvalid");
  EXPECT_STREQ(gameModeName(-1), "GMInvalid");
  EXPECT_EQ(gameModeFromName("gmsingle"), 4);  // case counts
  EXPECT_EQ(gameModeFromName(""), 4);

  ks::Setup setup;
  setup.setGameMode(GMServer);
  EXPECT_EQ(setup.getGameMode(), GMServer);
  EXPECT_EQ(setup.gameMode, GMServer);
}

TEST(SmallOperations, IsPressedNeedsAMappedInputAboveOneHalf) {
  tes2::io::PlayerInputState state;
  state.setHasInput(3, true);
  state.values[3] = 0.6f;
  state.values[4] = 1.0f;  // no mapping
  state.setHasInput(5, true);
  state.values[5] = 0.5f;
  const struct {
    int index;
    bool pressed;
  } cases[] = {{3, true}, {4, false}, {5, false}, {52, false}, {-1, false}, {1000, false}};
  for (const auto& c : cases) EXPECT_EQ(state.isPressed(c.index), c.pressed) << c.index;
}

TEST(SmallOperations, DisplayAspectAndTheRendererSeeTheApplication) {
  ks::Setup setup;
  EXPECT_EQ(setup.getDisplayAspect(3), 0.75f);
  // The render view asks the application for any aspect but 0.75.
  EXPECT_EQ(tes2::setup().adjustAspect(0.5f), 0.75f);
  setup.allowAllRefreshRates = true;
  EXPECT_TRUE(tes2::setup().getAllowAllRefreshRates());
  setup.setAllowAllRefreshRates(false);
  EXPECT_FALSE(setup.getAllowAllRefreshRates());
  EXPECT_FALSE(tes2::setup().getAllowAllRefreshRates());
  tes2::setup().setQuit(true);
  EXPECT_TRUE(setup.quitRequested);
}

TEST(SmallOperations, ConsoleQuitAsksTheApplicationToEnd) {
  ks::Setup setup;
  std::string result;
  tes2::io::getMainConsole()->execute("quit", result, tes2::c_fullAccess);
  EXPECT_TRUE(setup.quitRequested);
  ks::Setup other;
  tes2::io::getNetworkConsole()->execute("exit", result, tes2::c_fullAccess);
  EXPECT_TRUE(other.quitRequested);
}

TEST(SmallOperations, EnvironmentMappingSwitchesTheMeshRenderersPass) {
  ks::Setup setup;
  setup.setEnvironmentMapping(false);
  EXPECT_FALSE(setup.environmentMapping);
  EXPECT_TRUE(tes2::geom::g_environmentMapsOff);
  setup.setEnvironmentMapping(true);
  EXPECT_TRUE(setup.environmentMapping);
  EXPECT_FALSE(tes2::geom::g_environmentMapsOff);
}

TEST(SmallOperations, ConsoleShownIsTheDedicatedServersOwnFlagElseTheDisplays) {
  ks::Setup setup;
  setup.dedicated = true;
  setup.setConsoleShown(true);
  EXPECT_TRUE(setup.isConsoleShown());
  EXPECT_FALSE(setup.display->consoleVisible);
  setup.dedicated = false;
  EXPECT_FALSE(setup.isConsoleShown());
  setup.display->consoleVisible = true;
  EXPECT_TRUE(setup.isConsoleShown());
  setup.setConsoleShown(false);
  EXPECT_FALSE(setup.display->consoleVisible);
}

TEST(WelcomeLines, AreTakenInOrderWithBlanksForUnderscores) {
  ks::Setup setup;
  setup.setServerWelcomeMessage(1, "early");  // before line 0
  EXPECT_EQ(setup.serverSettings.welcomeLineCount, 0);
  EXPECT_EQ(setup.getServerWelcomeMessage(1), "");
  setup.setServerWelcomeMessage(0, "Hi_there");
  EXPECT_EQ(setup.getServerWelcomeMessage(0), "Hi there");
  for (int32_t i = 1; i < 10; ++i) setup.setServerWelcomeMessage(i, "line_" + std::to_string(i));
  setup.setServerWelcomeMessage(10, "eleventh");
  setup.setServerWelcomeMessage(-1, "negative");
  EXPECT_EQ(setup.serverSettings.welcomeLineCount, 10);
  EXPECT_EQ(setup.getServerWelcomeMessage(9), "line 9");
  for (int32_t outside : {10, -1, 1 << 30}) EXPECT_EQ(setup.getServerWelcomeMessage(outside), "") << outside;
  const std::vector<std::string>& lines = setup.getWelcomeLines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front(), "Hi there");
  EXPECT_EQ(lines.back(), "line 9");
}

TEST(WelcomeLines, GameServerGetsOnlyTheStoredLines) {
  ks::Setup setup;
  EXPECT_TRUE(setup.getWelcomeLines().empty());
  setup.setServerWelcomeMessage(0, "one");
  setup.serverSettings.welcomeLineCount = 99;  // a record set by hand stays within the ten lines
  EXPECT_EQ(setup.getWelcomeLines().size(), 10u);
}

TEST(SmallOperations, MaxConnectionTypeKeepsTheOldValueForNoType) {
  ks::Setup setup;
  setup.setServerMaxAllowedConnectionType(2);
  for (int32_t refused : {6, 7, -1}) {
    setup.setServerMaxAllowedConnectionType(refused);
    EXPECT_EQ(setup.getServerMaxAllowedConnectionType(), 2) << refused;
  }
  setup.setServerMaxAllowedConnectionType(0);
  EXPECT_EQ(setup.serverSettings.maxAllowedConnectionType, 0);
}

TEST(ProcessMemory, WorkingSetIsWhatPsSees) {
  ks::Setup setup;
  std::vector<char> ballast(8 << 20, 1);  // a working set well above the noise
  uint32_t workingSet = 0, peak = 0, faults = 0, pageFile = 0, peakPageFile = 0;
  ASSERT_TRUE(setup.getProcessMemoryInfo(workingSet, peak, faults, pageFile, peakPageFile));
  const std::string command = "ps -o rss= -p " + std::to_string(::getpid());
  FILE* ps = ::popen(command.c_str(), "r");
  ASSERT_NE(ps, nullptr);
  unsigned long rss = 0;
  const int read = std::fscanf(ps, "%lu", &rss);
  ::pclose(ps);
  ASSERT_EQ(read, 1);
  EXPECT_NEAR(double(workingSet), double(rss), double(rss) * 0.1);
  EXPECT_GE(peak, workingSet);
  EXPECT_GE(peakPageFile, pageFile);
  EXPECT_GE(pageFile, workingSet);
  EXPECT_EQ(ballast[ballast.size() - 1], 1);
}

// A tree object: a geometry whose template is the given tree template.
class TreeGeometry final : public tes2::RefCounted<tes2::geom::IGeometry> {
 public:
  explicit TreeGeometry(tes2::geom::IGeometryTemplate* t) : m_template(t) {}
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == tes2::geom::IID_IGeometry ? this : nullptr;
  }
  tes2::geom::IGeometryTemplate* getTemplate() override { return m_template; }
  const tes2::BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return 1.0f; }
  void setTransform(const tes2::Mat4*) override {}
  void updateBrightness(float, float) override {}

 private:
  tes2::geom::IGeometryTemplate* m_template;
  tes2::BoundingBox m_box;
};

TEST(Billboards, AreMadeOncePerTreeTemplate) {
  world::test::WorldEnvironment environment;
  auto* pine = new tes2::geom::TreeMeshTemplate();
  auto* oak = new tes2::geom::TreeMeshTemplate();
  auto place = [](tes2::geom::IGeometryTemplate* t, uint32_t flags) {
    world::IObject* object = new world::PlayerObject();
    auto* geometry = new TreeGeometry(t);
    object->setComponent(world::CIGeometry, geometry);
    geometry->release();
    object->setFlags(flags | world::OFVisible, 0);
    object->setFlags(world::OFInGrid, 0);
  };
  // Trees of one kind in both lists, another kind, and an object that is no tree.
  for (int i = 0; i < 3; ++i) place(pine, world::OFCollision);
  place(pine, 0);
  place(oak, 0);
  world::test::makeGriddedObject(Vec3(5, 0, 5), 1.0f);
  ASSERT_FALSE(environment.manager()->getCollisionObjectMap().empty());
  ASSERT_FALSE(environment.manager()->getNonCollisionObjectMap().empty());

  ks::Setup setup;
  std::map<tes2::geom::TreeMeshTemplate*, int> asked;
  setup.billboardMaker = [&](tes2::geom::TreeMeshTemplate* tree) { ++asked[tree]; };
  setup.createBillboards();
  EXPECT_EQ(asked, (std::map<tes2::geom::TreeMeshTemplate*, int>{{pine, 1}, {oak, 1}}));

  environment.manager()->removeAllObjects();
  pine->release();
  oak->release();
}

// A soldier that records what the debug commands ask of it.
class Soldier final : public world::PlayerObject, public IKsSoldier {
 public:
  explicit Soldier(world::IObjectTemplate* t) : world::PlayerObject(t) {}
  void handleDamage(float) override {}
  void setFirstPerson(bool on) override { firstPerson.push_back(on); }
  bool addItem(world::IObject*, int32_t) override { return false; }
  void enableItem(int32_t) override {}
  void addKitByName(const std::string& name) override { kits.push_back(name); }
  void setAnimationState(int32_t, const std::string&, bool) override {}
  std::vector<bool> firstPerson;
  std::vector<std::string> kits;
};

// A player who controls whatever the test hands him.
class Driver final : public world::Player {
 public:
  world::IObject* getVehicle() override { return controlled; }
  world::IObject* controlled = nullptr;
};

class SoldierCommands : public ::testing::Test {
 protected:
  void SetUp() override { world::g_playerManager = &manager; }
  void TearDown() override {
    world::g_playerManager = nullptr;
    environment.manager()->removeAllObjects();
    for (world::test::FakeTemplate* t : {soldierTemplate, partTemplate}) t->release();
  }
  ~SoldierCommands() override {
    for (Driver* d : drivers) d->release();
  }
  void addLocalPlayer(int32_t id, world::IObject* controlled) {
    auto* driver = new Driver();
    driver->setId(id);
    driver->controlled = controlled;
    manager.addPlayer(driver);
    drivers.push_back(driver);
    setup.localPlayerIds.push_back(id);
  }
  world::IObject* part(world::IObject* parent) {
    world::IObject* p = new world::PlayerObject(partTemplate);
    if (parent) parent->addChild(p);
    return p;
  }
  Soldier* soldier(world::IObject* parent) {
    auto* s = new Soldier(soldierTemplate);
    if (parent) parent->addChild(s);
    return s;
  }

  world::test::WorldEnvironment environment;
  world::test::FakeTemplate* soldierTemplate = new world::test::FakeTemplate("soldier", world::CLSID_KsSoldierTemplate);
  world::test::FakeTemplate* partTemplate = new world::test::FakeTemplate("part", 38014);
  std::vector<Driver*> drivers;
  world::PlayerManager manager;
  ks::Setup setup;
};

TEST_F(SoldierCommands, FindTheSoldierThroughSeatsAndSkipPlayersWithout) {
  // On foot: the controlled object is the soldier.
  Soldier* walking = soldier(nullptr);
  addLocalPlayer(1, walking);
  // Holding something: the parent is the soldier.
  Soldier* holding = soldier(nullptr);
  addLocalPlayer(2, part(holding));
  // In a vehicle: the seat's control object; the soldier hangs under another part of the vehicle.
  world::IObject* vehicle = part(nullptr);
  world::IObject* seat = part(vehicle);
  world::IObject* gunnerPlace = part(vehicle);
  Soldier* seated = soldier(gunnerPlace);
  addLocalPlayer(3, part(seat));
  // Nothing to find: a loose object, an object whose tree holds no soldier, no object, no player.
  addLocalPlayer(4, part(nullptr));
  addLocalPlayer(5, part(part(part(nullptr))));
  addLocalPlayer(6, nullptr);
  setup.localPlayerIds.push_back(77);

  setup.debugShowFullSoldier(true);
  setup.debugAddWeaponToSoldier("kit_medic");
  for (Soldier* s : {walking, holding, seated}) {
    EXPECT_EQ(s->firstPerson, (std::vector<bool>{false}));
    EXPECT_EQ(s->kits, (std::vector<std::string>{"kit_medic"}));
  }
  setup.debugShowFullSoldier(false);
  EXPECT_EQ(seated->firstPerson, (std::vector<bool>{false, true}));
}

TEST_F(SoldierCommands, NothingWithoutAPlayerManager) {
  Soldier* walking = soldier(nullptr);
  addLocalPlayer(1, walking);
  world::g_playerManager = nullptr;
  setup.debugShowFullSoldier(true);
  setup.debugAddWeaponToSoldier("kit");
  EXPECT_TRUE(walking->firstPerson.empty());
  EXPECT_TRUE(walking->kits.empty());
}

}  // namespace
}  // namespace orka::ks
