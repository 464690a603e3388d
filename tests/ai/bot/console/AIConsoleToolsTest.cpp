// The AI console's settings report, pathfinding map commands, queries, bot
// orders, strategic-AI and LOD commands and the cheat command, on the real
// settings and registry with doubles for the bots, pathfinding and game.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/ai/bot/AIDoubles.h"
#include "tests/ai/bot/AIMainDoubles.h"
#include "ai/bot/console/AICheatHost.h"
#include "ai/bot/console/AIConsole.h"
#include "ai/bot/console/AIConsoleCommand.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/main/AILODManager.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/main/AISettings.h"
#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "ai/bot/strategy/Strategy.h"
#include "ai/bot/strategy/StrategyManager.h"
#include "ai/utils/BitSet.h"
#include "engine/core/BuildProfile.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/Debug.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IGameServer.h"
#include "engine/world/Player.h"

using namespace orka::ks::ai;
namespace tes2 = orka::tes2;
namespace world = orka::tes2::world;

namespace {

// A pool whose entries may be empty; bots are found by index and by id
// (their player id).
class PoolBotManager final : public IBotManager {
 public:
  std::vector<std::unique_ptr<Bot>> pool;
  Bot& add(int32_t id) {
    pool.push_back(std::make_unique<Bot>(int32_t(pool.size())));
    pool.back()->setPlayerId(id);
    return *pool.back();
  }
  uint32_t getBotCount() const override { return uint32_t(pool.size()); }
  Bot* getBotAt(uint32_t i) const override { return pool[i].get(); }
  Bot* findBot(int32_t i) const override {
    return i >= 0 && size_t(i) < pool.size() ? pool[size_t(i)].get() : nullptr;
  }
  Bot* findBotByName(const std::string&) const override { return nullptr; }
  Bot* lastAddedBot() const override { return nullptr; }
  Bot* findBotById(int32_t id) const override {
    for (const auto& bot : pool)
      if (bot && bot->getPlayerId() == id) return bot.get();
    return nullptr;
  }
};

// A soldier or vehicle as the AI sees it.
// Its types are what its information offers (bit 4: air, so three-dimensional).
class Unit final : public test::StandInObject {
 public:
  Unit(const std::string& name, const tes2::Vec3& position, uint32_t types = 0)
      : StandInObject(types), name(name), position(position) {}
  tes2::Vec3 getPosition() const override { return position; }
  AIObjectHandle getLinkedHandle() const override { return linked != c_noAIObjectHandle ? linked : getHandle(); }
  std::string getObjectName() const override { return name; }
  std::string name;
  tes2::Vec3 position;
  AIObjectHandle linked = c_noAIObjectHandle;
};

class UtilityBot final : public Bot {
 public:
  using Bot::Bot;
  bool getBehaviourUtility(int32_t id, float& utility) const override {
    if (id != 1) return false;
    utility = 0.75f;
    return true;
  }
};

std::string text(const tes2::Vec3& v) {
  std::ostringstream out;
  out << v.x << ' ' << v.y << ' ' << v.z;
  return out.str();
}

TEST(AISettingsReport, CountsWorldAndGenerators) {
  AISettings settings;
  BehaviourRegistry registry;
  AIConsole console;
  settings.setNVehiclesTypes(1);
  settings.setVehicle(0, "Tank");
  settings.setMaxNBots(8);
  settings.setNBehaviours(3);
  settings.setWorldMapSize(2048, 1024);
  registry.setBehaviourName(0, "Idle");
  registry.setBehaviourName(1, "Attack");
  settings.setGenerator(1, 0, std::make_unique<BehaviourGenerator>(1));
  // What the scripts' setVehicleBehaviour stores: a part with its generator, or one without.
  settings.setVehicleBehaviour(0, 0, std::make_unique<BehaviourPart>(0));
  settings.setVehicleBehaviour(0, 2, std::make_unique<BehaviourPart>(2, 0, std::make_unique<BehaviourGenerator>(2)));
  EXPECT_EQ(console.showAISettings(),
            "Number of vehicle types: 1\nMaximum number of bots: 8\nNumber of behaviours: 3\n"
            "World size (x,z): (2048, 1024)\nVehicle 'Tank'\n{\n  Idle, HasGenerator=FALSE\n"
            "  Attack, HasGenerator=TRUE\n  , HasGenerator=TRUE\n");
  settings.setNVehiclesTypes(0);
  EXPECT_EQ(console.showAISettings().substr(console.showAISettings().rfind("World")), "World size (x,z): (2048, 1024)\n");
}

class MapCommands : public ::testing::Test {
 protected:
  MapCommands() {
    auto made = std::make_unique<test::RecordingParts>(log, counter);
    parts = made.get();
    console.setAIMain(std::make_unique<AIMain>(std::move(made), counter));
    pf().vehicles = {{"Tank", true, "TankLocal", "TankStrategic", 0, 3}, {"Boat", false, "BL", "BS", 0, 3}};
  }
  test::RecordingPathfinding& pf() { return *parts->pathfinding; }

  test::CallLog log;
  test::FakeCounter counter;
  test::RecordingParts* parts = nullptr;
  AIConsole console;
};

TEST_F(MapCommands, VehicleNames) {
  EXPECT_EQ(console.getVehicleName(0), "Tank");
  EXPECT_EQ(console.getVehicleName(1), "Boat (Not used)");
  EXPECT_EQ(console.getVehicleName(2), "Invalid vehicle id");
  EXPECT_EQ(console.getVehicleLocalMapName(0), "TankLocal");
  EXPECT_EQ(console.getVehicleLocalMapName(1), "Vehicle is not used");
  EXPECT_EQ(console.getVehicleStrategicMapName(0), "TankStrategic");
  EXPECT_EQ(console.getVehicleStrategicMapName(1), "Vehicle is not used");
  EXPECT_EQ(console.getVehicleStrategicMapName(0xFFFFFFFFu), "Invalid vehicle id");
}

TEST_F(MapCommands, GuardsBeforeForwarding) {
  console.setSmoothingLevel(0, 3);
  console.setSmoothingLevel(0, 4);   // above the maximum
  console.setSmoothingLevel(0, -1);  // below the minimum
  console.setSmoothingLevel(1, 2);   // not in use
  console.setSmoothingLevel(2, 2);   // no such vehicle
  EXPECT_TRUE(console.addSearchType("Road", -1, 5));  // no search map, yet forwarded
  EXPECT_FALSE(console.addSearchType("Road", 0, 5));
  console.setMapSpawnPoints(0, {});
  pf().searchMaps = 1;
  EXPECT_TRUE(console.addSearchType("Mud", 0, 5));
  console.setMapSpawnPoints(0, {});
  console.setMapSpawnPoints(1, {});
  console.createMaps(0);
  console.createMaps(1);
  console.createMaps(-1);
  EXPECT_EQ(pf().calls, (test::CallLog{"setSmoothingLevel 0 3", "addSearchType Road -1", "addSearchType Mud 0",
                                       "setMapSpawnPoints 0", "createMaps 0"}));
  EXPECT_EQ(console.getSmoothingLevel(0), 7);
  EXPECT_EQ(console.getSmoothingLevel(1), 0);
  EXPECT_EQ(console.getNSearchTypes(), 3);
  EXPECT_EQ(console.numAStarResources(), 4);
}

TEST(MapCommandsWithoutService, AnswerTheNeutralValues) {
  AIConsole console;
  EXPECT_EQ(console.getVehicleName(0), "Invalid vehicle id");
  EXPECT_FALSE(console.addSearchType("Road", -1, 0));
  EXPECT_EQ(console.getNSearchMaps(), 0);
  EXPECT_EQ(console.getSmoothing(0), 0);
  console.createAllMaps();
  console.addSearchMap("x", false, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f, false);
}

class Queries : public ::testing::Test {
 protected:
  Queries() {
    settings.setNBehaviours(2);
    registry.setBehaviourName(0, "Idle");
    registry.setBehaviourName(1, "Attack");
    Bot::s_behaviourCount = 2;
    console.createBehaviourModifiers("Calm");
    console.setActiveBehaviourModifiers("Calm");
    console.setBehaviourModifier("Attack", 0.5f);
  }
  ~Queries() override { Bot::s_behaviourCount = 0; }

  AISettings settings;
  BehaviourRegistry registry;
  AIConsole console;
  PoolBotManager bots;
};

TEST_F(Queries, EachQueryAtThePoolSizeAnswersNoBot) {
  Unit soldier("Sam", {1, 2, 3});
  Bot& bot = bots.add(7);
  bot.setEquipment(soldier.getHandle());
  const uint32_t none = bots.getBotCount();
  EXPECT_EQ(console.getBotVehicle(none), "NoBot");
  EXPECT_EQ(console.getBotBehaviourList(none), "NoBot");
  EXPECT_EQ(console.getBehaviourInfo(0, none), "NoBot");
  EXPECT_EQ(console.getBotSide(none), 0);
  EXPECT_EQ(console.getActiveBehaviour(none), 0);
  std::ostringstream kit;
  kit << console.getBotKit(none);
  EXPECT_EQ(kit.str(), "KTScout");
  EXPECT_FALSE(console.getBotVitals(none));
  EXPECT_EQ(text(console.getBotPosition(none)), "0 0 0");
  EXPECT_EQ(text(console.getBotGoalPosition(none)), "0 0 0");
  EXPECT_EQ(text(console.getBotPosition(0)), "1 2 3");
  EXPECT_TRUE(console.getBotVitals(0));
}

TEST_F(Queries, BotsVehiclesAndBehaviours) {
  auto tank = std::make_unique<Unit>("Tank_1", tes2::Vec3{});
  Unit walker("Walker", {}), rider("Rider", {});
  rider.linked = tank->getHandle();
  bots.add(1).setEquipment(walker.getHandle());
  bots.pool.push_back(nullptr);
  bots.pool.push_back(std::make_unique<UtilityBot>(2));
  bots.pool.back()->setEquipment(rider.getHandle());
  bots.pool.back()->setBaseBehaviourValues(console.findBehaviourModifiers("Calm"));
  bots.add(4);
  // The list names the bots' players; bots that serve none are passed over.
  EXPECT_EQ(console.getAllBots(), "");
  EXPECT_EQ(console.getBotVehicle(0), "NoVehicle");
  EXPECT_EQ(console.getBotVehicle(2), "Tank_1");
  EXPECT_EQ(console.getBotVehicle(1), "NoBot");
  EXPECT_EQ(console.getBotBehaviourList(0), "0 Idle\n1 Attack\n");
  // Behaviour id first, then the bot.
  EXPECT_EQ(console.getBehaviourInfo(1, 2), "0.75 0.5\n");
  EXPECT_EQ(console.getBehaviourInfo(0, 2), "0 0\n");
  // A vehicle gone: its handle no longer resolves.
  tank.reset();
  EXPECT_EQ(console.getBotVehicle(2), "NoVehicle");
}

TEST_F(Queries, OrdersGivenToBots) {
  Unit foot("Foot", {}), plane("Plane", {}, 1u << ITAir);
  Bot& walker = bots.add(10);
  walker.setEquipment(foot.getHandle());
  Bot& pilot = bots.add(11);
  pilot.setEquipment(plane.getHandle());
  const tes2::Pos3 p1{1, 0, 1}, p2{2, 0, 2}, p3{3, 0, 3};

  // The ground patrol is the three-dimensional class, the other the 2d one:
  // the two console names have them the other way round.
  console.botSetWaypointsPatrol(10, 1.0f, 5, p1, p2, p3);
  auto* patrol3d = dynamic_cast<const PatrolOrder3d*>(walker.getOrder());
  ASSERT_NE(patrol3d, nullptr);
  EXPECT_EQ(patrol3d->getKind(), MoveOrder::Patrol3d);
  EXPECT_EQ(patrol3d->getWaypoints(), (std::vector<tes2::Pos3>{p1, p2, p3}));
  EXPECT_EQ(patrol3d->getValue(), 6);
  EXPECT_EQ(patrol3d->getRange(), 5.0f) << "the minimum distance is at least 5";
  console.botSetWaypointsPatrol(10, 9.0f, 0, p1, p2, p3);
  patrol3d = dynamic_cast<const PatrolOrder3d*>(walker.getOrder());
  ASSERT_NE(patrol3d, nullptr);
  EXPECT_TRUE(patrol3d->getWaypoints().empty());
  EXPECT_EQ(patrol3d->getValue(), 1);

  // A ground bot takes no flight order; a move is a path over areas.
  console.botFlyTo(10, 1, 2, 3, p2);
  EXPECT_EQ(walker.getOrder()->getKind(), MoveOrder::Patrol3d);
  console.botMoveTo(2.0f, p2, 10);
  auto* path = dynamic_cast<const AreaPathOrder*>(walker.getOrder());
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->getKind(), MoveOrder::AreaPath);
  EXPECT_EQ(path->getRange(), 5.0f);
  EXPECT_EQ(path->getValue(), 1);
  ASSERT_EQ(path->getEntries().size(), 1u);
  EXPECT_EQ(path->getEntries()[0].area, -1);
  EXPECT_EQ(text(console.getBotGoalPosition(0)), "2 0 2") << "the order's target";
  console.botMoveTo(2.0f, p3, 11);
  auto* waypoint = dynamic_cast<const WaypointOrder*>(pilot.getOrder());
  ASSERT_NE(waypoint, nullptr);
  EXPECT_EQ(waypoint->getKind(), MoveOrder::Waypoint);
  EXPECT_EQ(waypoint->getRange(), 2.0f);
  EXPECT_EQ(text(console.getBotGoalPosition(1)), "3 0 3");
  console.botSetWaypointsPatrol3d(11, 4.0f, 2, p1, p2, p3);
  auto* patrol = dynamic_cast<const PatrolOrder*>(pilot.getOrder());
  ASSERT_NE(patrol, nullptr);
  EXPECT_EQ(patrol->getKind(), MoveOrder::Patrol);
  EXPECT_EQ(patrol->getHeightTolerance(), 10.0f);
  EXPECT_EQ(patrol->getValue(), 3.0f);
  EXPECT_EQ(patrol->getMode(), 100);
  EXPECT_EQ(patrol->getWaypoints().size(), 2u);

  // Behaviour orders reach a bot whose level allows personal factors.
  walker.setUsePersonal(true);
  console.botGiveOrder(10, "Attack", "Calm");
  const BehaviourOrder* behaviour = walker.getBehaviourOrder();
  ASSERT_NE(behaviour, nullptr);
  EXPECT_EQ(behaviour->behaviourId, 1);
  EXPECT_EQ(behaviour->weights, (std::vector<float>{0.0f, 0.5f}));
  console.botGiveOrder(10, "Attack", "NoSuchSet");
  console.botGiveOrder(10, "NoSuchBehaviour", "Calm");
  console.botMoveTo(1.0f, p1, 99);  // no such bot
  EXPECT_EQ(walker.getBehaviourOrder(), behaviour);
}

std::vector<std::string> g_debugLines;
void recordDebugLine(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                     const std::string&) {
  g_debugLines.push_back(message);
}

// The order commands as an operator types them, to a walking bot 0 and a
// flying bot 1: the arguments reach the orders the bodies give.
TEST_F(Queries, OrderCommandsAsTyped) {
  tes2::consoleDictionary().registerCommands(aiCommandList());
  tes2::io::OldConsole shell;
  auto typed = [&](const std::string& line) {
    std::string result;
    shell.execute(line, result, tes2::c_totalAccess);
    return result;
  };
  Unit foot("Foot", {}), plane("Plane", {}, 1u << ITAir);
  Bot& walker = bots.add(0);
  walker.setEquipment(foot.getHandle());
  walker.setUsePersonal(true);
  Bot& pilot = bots.add(1);
  pilot.setEquipment(plane.getHandle());
  console.createBehaviourModifiers("Normal");

  EXPECT_EQ(typed("AI.botMoveTo 7 10/0/20 0"), "");
  auto* path = dynamic_cast<const AreaPathOrder*>(walker.getOrder());
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->getRange(), 7.0f);
  EXPECT_EQ(path->getValue(), 1);
  EXPECT_EQ(path->getEntries().size(), 1u);
  EXPECT_EQ(text(console.getBotGoalPosition(0)), "10 0 20");
  // A walker takes no flight; a flier takes its three values and the point.
  typed("AI.botFlyTo 0 1 2 3 10/0/20");
  EXPECT_EQ(walker.getOrder(), path);
  typed("AI.botFlyTo 1 1 2 3 10/0/20");
  auto* flight = dynamic_cast<const WaypointOrder*>(pilot.getOrder());
  ASSERT_NE(flight, nullptr);
  EXPECT_EQ(flight->getRange(), 1.0f);
  EXPECT_EQ(flight->getHeightTolerance(), 2.0f);
  EXPECT_EQ(flight->getValue(), 3.0f);
  EXPECT_EQ(flight->getMode(), 1);
  EXPECT_EQ(flight->getWaypoints(), (std::vector<tes2::Pos3>{{10, 0, 20}}));
  // Five arguments: the third point is the origin; the radius is at least 5.
  typed("AI.botSetWaypoints_Patrol 0 1 5 1/0/1 2/0/2");
  auto* patrol = dynamic_cast<const PatrolOrder3d*>(walker.getOrder());
  ASSERT_NE(patrol, nullptr);
  EXPECT_EQ(patrol->getRange(), 5.0f);
  EXPECT_EQ(patrol->getWaypoints(), (std::vector<tes2::Pos3>{{1, 0, 1}, {2, 0, 2}, {0, 0, 0}}));

  // The bot logs the behaviour order it takes, at the debug level the
  // launcher's build keeps; an unknown behaviour or set gives none.
  tes2::setBuildProfile(tes2::BuildProfile::Launcher);
  tes2::setDebugHandler(tes2::DTDebug, recordDebugLine);
  g_debugLines.clear();
  typed("AI.botGiveOrder 0 Idle Normal");
  typed("AI.botGiveOrder 0 Sleep Normal");
  typed("AI.botGiveOrder 0 Idle Brave");
  tes2::setDebugHandler(tes2::DTDebug, nullptr);
  tes2::setBuildProfile(tes2::BuildProfile::Game);
  tes2::consoleDictionary().unregisterCommands(aiCommandList());
  EXPECT_EQ(g_debugLines, std::vector<std::string>{"Bot 0 recieved new order for behaviour 0."});
  ASSERT_NE(walker.getBehaviourOrder(), nullptr);
  EXPECT_EQ(walker.getBehaviourOrder()->behaviourId, 0);
}

TEST(StrategicAI, StrategiesHeatAndThreshold) {
  AISettings settings;
  settings.setNSides(2);
  AIConsole console;
  EXPECT_EQ(console.getThresholdSpeed(), -1.0f);
  EXPECT_EQ(console.listSAIStrategies(1), "0");
  EXPECT_EQ(console.getActiveStrategy(1), "0");
  test::CallLog log;
  test::FakeCounter counter;
  auto made = std::make_unique<test::RecordingParts>(log, counter);
  test::RecordingParts* parts = made.get();
  console.setAIMain(std::make_unique<AIMain>(std::move(made), counter));
  console.getAIMain()->createSAI();
  ASSERT_NE(parts->sai[0], nullptr);
  ASSERT_NE(parts->sai[1], nullptr);
  getStrategyManager().createStrategy("Rush");
  console.addSAIStrategy(1, "Rush");
  console.addSAIStrategy(1, "Unknown");
  console.addSAIStrategy(3, "Rush");
  EXPECT_EQ(console.listSAIStrategies(1), "0 Rush\n");
  // An empty slot keeps its number in the list.
  parts->sai[0]->addStrategy(nullptr);
  console.addSAIStrategy(1, "Rush");
  EXPECT_EQ(console.listSAIStrategies(1), "0 Rush\n1 \n2 Rush\n");
  parts->sai[0]->setStrategyHeat(0, {2, 3});
  EXPECT_EQ(console.getStrategyHeat(0, 1).y, 3.0f);
  EXPECT_EQ(console.getStrategyHeat(1, 1).x, 0.0f);
  parts->sai[0]->setCurrentStrategy(parts->sai[0]->getStrategies()[0]);
  EXPECT_EQ(console.getActiveStrategy(1), "Rush");
  console.setThresholdSpeed(12.5f);
  EXPECT_EQ(console.getThresholdSpeed(), 12.5f);
  EXPECT_EQ(parts->sai[1]->getMap().getThresholdSpeed(), 12.5f);
  getStrategyManager().reset();
}

TEST(CameraQueries, WithoutPlayersTheOrigin) {
  AIConsole console;
  ASSERT_EQ(world::g_playerManager, nullptr);
  EXPECT_EQ(text(console.getRendCameraPosition()), "0 0 0");
  EXPECT_EQ(text(console.getRendCameraRotation()), "0 0 0");
}

TEST(AreaUnits, AllowedExpelledAndLandingUnits) {
  AISettings settings;
  AIConsole console;
  settings.setNVehiclesTypes(2);
  settings.setVehicle(0, "Tank");
  settings.setVehicle(1, "Boat");
  settings.createVehicleGroup("Land");
  settings.createVehicleGroup("Sea");
  settings.addVehicleToVehicleGroup(1, "Sea");
  console.addAllowedUnit("Boat");  // no active area: nothing
  console.createStrategicArea("Port", {}, {}, 10, "");
  StrategicArea* area = getStrategicAreaManager().getAreaByName("Port");
  console.addAllowedUnit("Boat");
  EXPECT_EQ(area->allowedGroups, 2);  // exactly the boat's group
  console.addAllowedUnit("Nothing");
  console.addExpelledUnit("Boat");
  console.addLandingZoneUnit("Tank");
  EXPECT_EQ(area->expelledTypes, 2u);
  EXPECT_TRUE(area->isLandingZoneType(0));
  getStrategicAreaManager().clearAll();
}

TEST(LODManagerCreation, SecondKeepsTheFirst) {
  AIConsole console;
  ASSERT_EQ(AILODManager::instance(), nullptr);
  EXPECT_EQ(console.createLODManager(40.0f, 2.0f), "LODManager created.");
  EXPECT_EQ(console.createLODManager(80.0f, 3.0f), "LODManager already created.");
  ASSERT_NE(AILODManager::instance(), nullptr);
  EXPECT_EQ(AILODManager::instance()->getBasicLODDistance(), 40.0f);
  EXPECT_EQ(AILODManager::instance()->getReachFactor(), 2.0f);
  delete AILODManager::instance();
}

TEST(AIBitSet, SetAnswersTheWord) {
  BitSet bits(2);
  uint32_t* word = bits.set(33);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(*word, 2u);
  EXPECT_EQ(bits.word(0), 0u);
  EXPECT_TRUE(bits.test(33));
  EXPECT_EQ(bits.set(64), nullptr);  // beyond the words: nothing
  EXPECT_EQ(bits.word(1), 2u);
}

// The cheat command's world: tickets per team, recorded score events, a game
// server with the god-mode switch, kills, gravity.
class CheatWorld final : public AICheatHost {
 public:
  world::IPlayer* local = nullptr;
  int32_t tickets = 100;
  int32_t scoreEvents = 0;
  int32_t lastKind = -1;
  int32_t status = world::GSPlaying;
  bool hasServer = true;
  test::TestGameServer server;
  std::vector<int32_t> kills;
  float gravity = -14.73f;

  world::IPlayer* getLocalPlayer() override { return local; }
  int32_t getTickets(int32_t) override { return tickets; }
  void setTickets(int32_t, int32_t n) override { tickets = n < 0 ? 0 : n; }
  void recordScore(world::IPlayer*, int32_t kind) override {
    ++scoreEvents;
    lastKind = kind;
  }
  world::IGameServer* getGameServer() override { return hasServer ? &server : nullptr; }
  int32_t getGameStatus() override { return status; }
  void killPlayer(int32_t id) override { kills.push_back(id); }
  void setGravity(float g) override { gravity = g; }
};

class Cheats : public ::testing::Test {
 protected:
  Cheats() {
    host.local = player;
    setAICheatHost(&host);
  }
  ~Cheats() override {
    setAICheatHost(nullptr);
    player->release();
  }
  std::string cheat(const std::string& word, int32_t tickets = 100) {
    host.tickets = tickets;
    host.scoreEvents = 0;
    return console.cheatCode(word);
  }

  world::Player* player = new world::Player();
  CheatWorld host;
  AIConsole console;
};

TEST_F(Cheats, TicketsPaidPerWord) {
  struct Case {
    std::string word;
    int32_t left;
    std::string reply;
  };
  const Case cases[] = {
      {"Orla.Brightwater", 25, "Turning GOD MODE 1"},
      {"orla.BRIGHTWATER", 25, "Turning GOD MODE 0"},
      {"Tamsin.Grovehall", 33, "Turning SAI 0"},
      {"TAMSIN.GR\xC3\x96VEHALL", 33, "Turning SAI 0"},
      {"PurpleWombatsDanceBeneathBridges", 50, "AI STATS are turned on. Behold the inner workings of the AI."},
      {"CatsMayJumpHigh", 75, "The bots are CHEATING now, be aware."},
      {"SwimmingOnLakesFeelsFun", 80,
       "SPAWNING AT CAMERA position is enabled. Let's have a nice gathering - right HERE!"},
      {"StarDrift", 50, "GRAVITY set to SPACE. Better hold on tight!"},
      {"klomp", 100, "ZXCVBN!"},
      {"nothing", 1, "Trying to cheat? \nShame on you! \n Feel my Wrath."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cheat(c.word), c.reply) << c.word;
    EXPECT_EQ(host.tickets, c.left) << c.word;
    EXPECT_EQ(host.scoreEvents, 100 - c.left) << c.word;
  }
  EXPECT_EQ(host.lastKind, 6);
  // Nothing to pay from: nothing recorded.
  EXPECT_EQ(cheat("nothing", 0), "Trying to cheat? \nShame on you! \n Feel my Wrath.");
  EXPECT_EQ(host.tickets, 0);
  EXPECT_EQ(host.scoreEvents, 0);
  cheat("Orla.Brightwater", 0);
  EXPECT_EQ(host.scoreEvents, 0);
}

TEST_F(Cheats, GravityWords) {
  EXPECT_EQ(cheat("rockypath"), "GRAVITY set to EARTH. Home sweet home.");
  EXPECT_EQ(host.tickets, 100);
  EXPECT_EQ(host.gravity, -10.0f);
  cheat("RockyPath");
  EXPECT_EQ(cheat("SunGlide", host.tickets), "GRAVITY set to MOON. Let's dance!");
  EXPECT_EQ(host.gravity, -1.67f);
  EXPECT_EQ(host.tickets, 75);
}

TEST_F(Cheats, KillingEnemyBotsAndErrors) {
  host.status = world::GSPlaying + 1;
  EXPECT_EQ(cheat("Fenwick.Stonebridge"), "Error, game must be running for this command.");
  EXPECT_EQ(host.tickets, 100);
  host.status = world::GSPlaying;
  EXPECT_EQ(cheat("Fenwick.Stonebridge"), "Error, no active BotManager found.");
  EXPECT_EQ(host.tickets, 100);
  {
    PoolBotManager bots;
    bots.add(21).setTeam(0);
    bots.add(22).setTeam(2);
    EXPECT_EQ(cheat("fenwick.stonebridge"), "All ENEMY BOTS KILLED. Have a nice day.");
    EXPECT_EQ(host.kills, std::vector<int32_t>{22});
    EXPECT_EQ(host.tickets, 50);
  }
  host.hasServer = false;
  EXPECT_EQ(cheat("Orla.Brightwater"), "Error, no game server active.");
  EXPECT_EQ(host.tickets, 25);
  host.local = nullptr;
  EXPECT_EQ(cheat("KLOMP"), "Error, could not find local player.");
  EXPECT_EQ(host.scoreEvents, 0);
}

TEST_F(Cheats, SwitchesOfTheAIAndLODManager) {
  test::CallLog log;
  test::FakeCounter counter;
  console.setAIMain(std::make_unique<AIMain>(std::make_unique<test::RecordingParts>(log, counter), counter));
  AIMain& aiMain = *console.getAIMain();
  EXPECT_EQ(cheat("Tamsin.Grovehall"), "Turning SAI 1");
  EXPECT_TRUE(aiMain.isSAIEnabled());
  aiMain.setShowSAIStats(true);
  cheat("PurpleWombatsDanceBeneathBridges");
  EXPECT_TRUE(aiMain.getShowBotUrgencies());
  EXPECT_FALSE(aiMain.getShowSAIStats());
  EXPECT_EQ(cheat("PurpleWombatsDanceBeneathBridges"), "AI STATS are turned off.");
  AILODManager* lod = new AILODManager(40.0f, 2.0f);
  cheat("CatsMayJumpHigh");
  EXPECT_EQ(lod->getBasicLODDistance(), 0.5f);
  EXPECT_EQ(cheat("DefendTheRiverPlain"), "There goes the FRAME RATE.");
  EXPECT_FALSE(lod->isEnabled());
  delete lod;
}

}  // namespace
