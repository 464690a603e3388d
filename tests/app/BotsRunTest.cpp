// Bots in the running program: the dedicated server on a test copy of the
// sample mod in the co-operative mode, whose AI script (run at the co-operative
// start) makes the AI for two sides and four bots. The server fills both
// teams with bots; a test client that joins over 127.0.0.1 is told of each,
// with its team and its bot flag, as a player's game is. (The event log
// records "createPlayer" only for players that clients ask for, so bots show
// there only in the round's statistics at its end.) The AI script also works
// the AI's bot commands before the server has made its bots, and shows their
// answers on the server's console.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "engine/iofile/FlatArchiveWriter.h"
#include "game/events/ObjectEvents.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/app/sessioncommands/ConsoleJoin.h"
#include "tests/common/TempDir.h"
#include "tests/game/server/LoopbackClient.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks::botsrun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

// The AI set-up a level with bots gives: two sides, four bots, the level's size.
constexpr const char* c_aiScript =
    "AI.init 0\n"
    "aiSettings.setNSides 2\n"
    "aiSettings.setMaxNBots 4\n"
    "aiSettings.setWorldMapSize 1024 1024\n"
    "game.isAiLevel 1\n"
    "AI.killBotId 0 -> v_kill\n"
    "AI.killBotName nobody -> v_name\n"
    "AI.addBot Nobody 1 default Normal NoEquipment -> v_add\n"
    "AI.getBotKit 9999 -> v_kit\n"
    "AI.getBotBehaviourList 9999 -> v_list\n"
    "AI.deactivateBot 1 -> v_off\n"
    "AI.showAll 0\n"
    "AI.attachCamera 1\n"
    "AI.attachCamera -> v_camera\n"
    "AIBotManager.getLodLevelFullTicks -> v_ticks\n"
    "AIBotManager.setSensingQuotient 3 1\n"
    "AIBotManager.getSensingQuotient -> v_sensing\n"
    "AIBotManager.getMemoryUpdateQuotient -> v_memory\n"
    "AIBotManager.setSystemQuotient 1 1 2\n"
    "AIBotManager.getSystemSensingQuotient -> v_system\n"
    "AIRadio.subscribeToMessage RMLocalMedic\n"
    "AIRadio.subscribeToMessage RMNumberOfRadioMessages\n"
    // Each value named twice as a template plug-in: the second refusal
    // shows it on the server's console.
    "AITemplatePlugIn.create Cover v_kill\nAITemplatePlugIn.create Cover v_kill\n"
    "AITemplatePlugIn.create Cover v_name\nAITemplatePlugIn.create Cover v_name\n"
    "AITemplatePlugIn.create Cover v_add\nAITemplatePlugIn.create Cover v_add\n"
    "AITemplatePlugIn.create Cover v_kit\nAITemplatePlugIn.create Cover v_kit\n"
    "AITemplatePlugIn.create Cover v_list\nAITemplatePlugIn.create Cover v_list\n"
    "AITemplatePlugIn.create Cover v_off\nAITemplatePlugIn.create Cover v_off\n"
    "AITemplatePlugIn.create Cover v_camera\nAITemplatePlugIn.create Cover v_camera\n"
    "AITemplatePlugIn.create Cover v_ticks\nAITemplatePlugIn.create Cover v_ticks\n"
    "AITemplatePlugIn.create Cover v_sensing\nAITemplatePlugIn.create Cover v_sensing\n"
    "AITemplatePlugIn.create Cover v_memory\nAITemplatePlugIn.create Cover v_memory\n"
    "AITemplatePlugIn.create Cover v_system\nAITemplatePlugIn.create Cover v_system\n";

// The co-operative copy with the bots' AI script, the server's event log in plain text.
::testing::AssertionResult copyBotMod(test::TempDir& dir) {
  return test::copyCoopModWithAIScript(dir, c_aiScript, "game.serverEventLogging 1\ngame.serverEventLogCompression 0\n");
}

// The sample level's own bot script makes a bot of the level's before any a
// test's script makes. The tests below read the bot table their scripts fill,
// so their level goes without it.
::testing::AssertionResult dropTheLevelsBotScript(const std::string& level) {
  const std::string line = "run /kestal/levels/Harbour/AI/BotScripts.con\n";
  for (const char* script : {"/SinglePlayer/Skirmish.con", "/SinglePlayer/Bots.con"}) {
    std::string text = test::readWholeFile(level + script);
    const size_t at = text.find(line);
    if (at == std::string::npos) return ::testing::AssertionFailure() << "no bot script run in " << script;
    text.erase(at, line.size());
    std::ofstream(level + script, std::ios::binary) << text;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult packTheLevel(const test::TempDir& dir, const std::string& level) {
  if (!tes2::io::packFolder(level, dir.at("mods/Kestal/Archives/Kestal/Levels/Harbour.tsa"),
                            "Kestal/Levels/Harbour/", true))
    return ::testing::AssertionFailure() << "packing the level";
  return ::testing::AssertionSuccess();
}

// The sample level again in the test's mod without its bot script: its
// scripts, terrain and lightmaps packed anew.
::testing::AssertionResult leaveOutTheLevelsBots(const test::TempDir& dir) {
  const std::string level = dir.at("level");
  if (::testing::AssertionResult copied = test::copySampleLevelFolder(level); !copied) return copied;
  if (::testing::AssertionResult dropped = dropTheLevelsBotScript(level); !dropped) return dropped;
  return packTheLevel(dir, level);
}

// The bots the client was told of, by name: each one's team.
std::map<std::string, int> announcedBots(const ks::test::LoopbackClient& client) {
  std::map<std::string, int> bots;
  for (tes2::net::GameEvent* event : client.events) {
    if (event->getType() != GECreatePlayer::c_type) continue;
    const auto* created = static_cast<const GECreatePlayer*>(event);
    if (created->bot) bots[std::string(created->playerName())] = created->team;
  }
  return bots;
}

// The network, socket and game-class set-up a test client needs.
class BotsRun : public ks::test::JoinThroughTheConsole {};

TEST_F(BotsRun, TheCooperativeServerFillsBothTeamsWithBots) {
  test::TempDir dir("run-bots");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyBotMod(dir));
  test::ServerProcess server;
  server.pid = test::startDedicatedServer(dir, "out.txt");
  ASSERT_GT(server.pid, 0);
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "Server game on", 120s)) << test::readWholeFile(dir.at("out.txt"));

  ks::test::LoopbackClient watcher;
  ASSERT_TRUE(watcher.start(14567));
  auto until = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - start < limit) {
      watcher.pump();
      std::this_thread::sleep_for(20ms);
    }
    return done();
  };
  EXPECT_TRUE(until([&] { return watcher.connectStep(); }, 20s));
  watcher.send(GECreatePlayer("Watcher", 1));
  // Four bots, at least one on each team.
  auto bothTeams = [&] {
    int teams[3] = {0, 0, 0};
    for (const auto& [name, team] : announcedBots(watcher))
      if (team >= 1 && team <= 2) ++teams[team];
    return announcedBots(watcher).size() == 4 && teams[1] > 0 && teams[2] > 0;
  };
  const bool filled = until(bothTeams, 60s);
  std::string told;
  for (const auto& [name, team] : announcedBots(watcher)) told += name + " team " + std::to_string(team) + "\n";

  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_TRUE(filled) << "bots told of:\n" << told << out;
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  EXPECT_EQ(test::countOf(out, "Unknown object or method"), 0) << "every line of the AI script ran\n" << out;
  // The bot commands' answers before the bots, as the server's console shows them.
  for (const char* value : {"Failed to find bot with id: 0.", "Failed to find bot with name: nobody. Check caps.", "-1",
                            "KTScout", "NoBot", "0", "3", "0.75", "0.25", "0.5"})
    EXPECT_GT(test::countOf(out, std::string("TemplatePlugIn '") + value + "' already exists"), 0) << value << "\n"
                                                                                                   << out;
  EXPECT_EQ(test::countOf(out, "AddressSanitizer"), 0) << out;
  EXPECT_EQ(test::countOf(out, "LeakSanitizer"), 0) << out;
}

// An operator's debug orders, from the server's start-up script once the
// level is loaded: a bot is made as the server makes its bots, sent to a
// point, set on a patrol, and each time asked where its order leads. The
// orders name the bot by its index at the bot manager, the first column of
// AI.getAllBots: the script's bot is the first one made. Each value named
// twice as a template plug-in: the second refusal shows it on the server's
// console.
constexpr const char* c_orderScript =
    "aiSettings.setNBehaviours 1\n"
    "game.createUnspawnedAIPlayer Walker 1\n"
    "AI.getAllBots -> v_bots\n"
    "AI.getBotGoalPosition 0 -> v_start\n"
    "AI.botMoveTo 3 500/0/600 0\n"
    "AI.getBotGoalPosition 0 -> v_goal\n"
    "AI.botSetWaypoints_Patrol 0 1 2 20/0/30 40/0/50\n"
    "AI.getBotGoalPosition 0 -> v_patrol\n"
    "AITemplatePlugIn.create Cover v_bots\nAITemplatePlugIn.create Cover v_bots\n"
    "AITemplatePlugIn.create Cover v_start\nAITemplatePlugIn.create Cover v_start\n"
    "AITemplatePlugIn.create Cover v_goal\nAITemplatePlugIn.create Cover v_goal\n"
    "AITemplatePlugIn.create Cover v_patrol\nAITemplatePlugIn.create Cover v_patrol\n"
    "AITemplatePlugIn.create Cover done\nAITemplatePlugIn.create Cover done\n";

// Starts the dedicated server on the folder and waits until its start-up
// script has run to its end (whose last line makes the plug-in "done" a second
// time); the bots play on with their orders for three seconds, then the server
// stops, in order. Its output.
std::string runServerThroughItsScript(const test::TempDir& dir) {
  test::ServerProcess server;
  if (const ::testing::AssertionResult started = server.startThroughScript(dir, "done"); !started) {
    ADD_FAILURE() << started.message();
    return "";
  }
  std::this_thread::sleep_for(3s);
  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  return out;
}

TEST(BotOrdersRun, ABotSentByTheConsoleReportsItsOrdersTarget) {
  test::TempDir dir("run-bot-orders");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyBotMod(dir));
  ASSERT_TRUE(leaveOutTheLevelsBots(dir));
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", c_orderScript);
  const std::string out = runServerThroughItsScript(dir);
  ASSERT_FALSE(out.empty());
  // The script's bot is bot 0; no order before the bot has a soldier, then
  // the move's point, then the patrol's first point.
  EXPECT_EQ(test::countOf(out, "Error: world: TemplatePlugIn '0 Walker"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Error: world: TemplatePlugIn '0/0/0' already exists"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Error: world: TemplatePlugIn '500/0/600' already exists"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Error: world: TemplatePlugIn '20/0/30' already exists"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Unknown object or method"), 0) << "every line of the AI script ran\n" << out;
  EXPECT_EQ(test::countOf(out, "AddressSanitizer"), 0) << out;
  EXPECT_EQ(test::countOf(out, "LeakSanitizer"), 0) << out;
}

// A placement the operator's script queues for side 2 spawns through the
// mod's "ai/spawnBot" script: the bot it makes is the AI's bot 0, under the
// game's name for its side, not the placement's; a second spawn of the side
// finds the queue empty.
constexpr const char* c_placementScript =
    "game.autoSpawnBots 0\n"
    "AI.addPlacement Placed 584/12/512 0/0/0 KTAssault 2 none -> v_queued\n"
    "AI.spawnBot 2 -> v_spawned\n"
    "AI.spawnBot 2 -> v_again\n"
    "AI.getBotCount -> v_count\n"
    "AI.killBotName Placed -> v_byPlacementName\n"
    "AI.getBotSide 0 -> v_side\n"
    // Each value after its name, both made twice: the second of each is refused.
    "AITemplatePlugIn.create Cover ?queued\nAITemplatePlugIn.create Cover ?queued\n"
    "AITemplatePlugIn.create Cover v_queued\nAITemplatePlugIn.create Cover v_queued\n"
    "AITemplatePlugIn.create Cover ?spawned\nAITemplatePlugIn.create Cover ?spawned\n"
    "AITemplatePlugIn.create Cover v_spawned\nAITemplatePlugIn.create Cover v_spawned\n"
    "AITemplatePlugIn.create Cover ?again\nAITemplatePlugIn.create Cover ?again\n"
    "AITemplatePlugIn.create Cover v_again\nAITemplatePlugIn.create Cover v_again\n"
    "AITemplatePlugIn.create Cover ?count\nAITemplatePlugIn.create Cover ?count\n"
    "AITemplatePlugIn.create Cover v_count\nAITemplatePlugIn.create Cover v_count\n"
    "AITemplatePlugIn.create Cover ?side\nAITemplatePlugIn.create Cover ?side\n"
    "AITemplatePlugIn.create Cover v_side\nAITemplatePlugIn.create Cover v_side\n"
    "AITemplatePlugIn.create Cover v_byPlacementName\nAITemplatePlugIn.create Cover v_byPlacementName\n"
    "AITemplatePlugIn.create Cover done\nAITemplatePlugIn.create Cover done\n";

// The sample level again in the test's mod, without its bot script and its
// soldiers of both teams with an AI object each: its scripts, terrain and
// lightmaps packed anew.
::testing::AssertionResult giveSoldiersAnAIObject(const test::TempDir& dir) {
  const std::string level = dir.at("level");
  if (::testing::AssertionResult copied = test::copySampleLevelFolder(level); !copied) return copied;
  if (::testing::AssertionResult dropped = dropTheLevelsBotScript(level); !dropped) return dropped;
  const std::string file = level + "/objects/Players.con";
  std::string players = test::readWholeFile(file);
  for (const char* soldier : {"USSoldier", "GermanSoldier"}) {
    const std::string created = std::string("ObjectTemplate.create KsSoldier ") + soldier + "\n";
    const size_t at = players.find(created);
    if (at == std::string::npos) return ::testing::AssertionFailure() << "no " << soldier;
    players.insert(at + created.size(), "ObjectTemplate.aiTemplate SoldierAI\n");
  }
  // A soldier's unit part: its bot sets up the soldier's behaviours.
  std::ofstream(file, std::ios::binary) << "AITemplate.create SoldierAI\nAITemplate.addType ITSoldier\n"
                                           "AITemplatePlugIn.create Mobile SoldierMobile\n"
                                           "AITemplatePlugIn.vehicleNumber 0\nAITemplate.addPlugIn SoldierMobile\n"
                                           "AITemplatePlugIn.create Unit SoldierUnit\n"
                                           "AITemplatePlugIn.equipmentType 0\nAITemplate.addPlugIn SoldierUnit\n"
                                        << players;
  return packTheLevel(dir, level);
}

struct Answer {
  const char* name;
  const char* statement;
  const char* expected;
};

// In the order they run.
const Answer c_botAnswers[] = {
    {"p1Alive", "player.isAlive", "1"},
    {"addP1", "AI.addBot P1 1 default Normal NoEquipment", "0"},
    {"addP2", "AI.addBot P2 1 default Normal NoEquipment", "1"},
    {"addP3", "AI.addBot P3 2 default Normal NoEquipment", "2"},
    {"addP1Again", "AI.addBot P1 1 default Normal NoEquipment", "-1"},
    // The refusals, each for one wrong argument of a player without a bot.
    {"side3", "AI.addBot P4 3 default Normal NoEquipment", "-1"},
    {"unknownPlayer", "AI.addBot Nobody 1 default Normal NoEquipment", "-1"},
    {"veteran", "AI.addBot P4 1 veteran Normal NoEquipment", "-1"},
    {"unknownSet", "AI.addBot P4 1 default Brave NoEquipment", "-1"},
    {"unknownEquipment", "AI.addBot P4 1 default Normal NoSuchCrate", "-1"},
    {"unspawnedSide3", "AI.addUnspawnedBot P4 3 default Normal", "-1"},
    {"killName", "AI.killBotName p1", "Failed to find bot with name: p1. Check caps."},
    {"killId3", "AI.killBotId 3", "Failed to find bot with id: 3."},
    {"deactivate", "AI.deactivateBot 1", "1"},
    {"deactivateAgain", "AI.deactivateBot 1", "0"},
    {"count", "AI.getBotCount", "3"},
    {"active", "AI.getNumberOfActiveBots", "2"},
    {"deactivated", "AI.getNumberOfDeactivedBots", "1"},
    {"all", "AI.getAllBots", "0 P1\n2 P3\n"},
    {"sides", "AI.getBotSide 2", "2"},
    {"vitals", "AI.getBotVitals 0", "1"},
    {"vehicle", "AI.getBotVehicle 0", "NoVehicle"},
    {"emptyKit", "AI.getBotKit 9999", "KTScout"},
    // A soldier walks: the move is his goal, a flight is not for him, and a
    // patrol leads first to its first point.
    {"moved", "AI.getBotGoalPosition 0", "10/0/20"},
    {"notFlown", "AI.getBotGoalPosition 0", "10/0/20"},
    {"patrol", "AI.getBotGoalPosition 2", "1/0/1"},
    // Its behaviours made again, the bot starts over where it stands: the
    // patrol is gone (the answer is checked on its own).
    {"rebuilt", "AI.getBotGoalPosition 2", nullptr},
    {"camera", "AI.attachCamera", "1"},
    {"killId0", "AI.killBotId 0", "Bot P1 id: 0 has been killed."},
    {"p1Dead", "player.isAlive", "0"},
    {"addP4", "AI.addBot P4 2 default Normal NoEquipment", "3"},
};

// What runs between the answers, before the answer of that name.
const std::map<std::string, std::string> c_botSteps = {
    {"p1Alive", "player.active P1\n"},
    {"moved", "AI.botMoveTo 7 10/0/20 0\n"},
    {"notFlown", "AI.botFlyTo 0 1 2 3 30/0/40\n"},
    {"patrol", "AI.botSetWaypoints_Patrol 2 1 5 1/0/1 2/0/2\n"},
    {"rebuilt", "AI.updateBot 9999\nAI.updateBot 2\n"},
    {"camera", "AI.attachCamera 1\nAI.attachCameraCycle\nAI.attachCameraCycle\nAI.attachCameraCycle\n"},
    {"p1Dead", "player.active P1\n"},
};

std::string botCommandScript() {
  std::string script =
      "game.autoSpawnBots 0\n"
      "aiSettings.setMaxNBots 0\n"
      // The round's tickets come with its first step; the players spawn now.
      "game.setCurrentNumberOfTickets 1 100\ngame.setCurrentNumberOfTickets 2 100\n"
      "game.createAIPlayer P1 1 KTAssault\n"
      "game.createAIPlayer P2 1 KTAssault\n"
      "game.createAIPlayer P3 2 KTAssault\n"
      "game.createAIPlayer P4 2 KTAssault\n"
      "aiSettings.setMaxNBots 4\n"
      "aiSettings.createBehaviourModifiers Normal\n";
  for (const Answer& answer : c_botAnswers) {
    if (auto step = c_botSteps.find(answer.name); step != c_botSteps.end()) script += step->second;
    script += std::string(answer.statement) + " -> v_" + answer.name + "\n";
  }
  // The answer's name, then its value: the value's second create is refused
  // whether or not an earlier answer made it already.
  for (const Answer& answer : c_botAnswers)
    for (const std::string& shown : {std::string("?") + answer.name, "v_" + std::string(answer.name)})
      script += "AITemplatePlugIn.create Cover " + shown + "\nAITemplatePlugIn.create Cover " + shown + "\n";
  return script + "AITemplatePlugIn.create Cover done\nAITemplatePlugIn.create Cover done\n";
}

// The value the console showed after the answer's name ("<none>" without
// one); each refusal also shows again in its assertion box.
std::string shownAnswer(const std::string& out, const std::string& name) {
  const std::string refused = "TemplatePlugIn '", exists = "' already exists", marker = "?" + name;
  size_t at = out.find(refused + marker + exists);
  while (at != std::string::npos) {
    at = out.find(refused, at + 1);
    const size_t end = at == std::string::npos ? at : out.find(exists, at);
    if (end == std::string::npos) break;
    const std::string value = out.substr(at + refused.size(), end - at - refused.size());
    if (value != marker) return value;
  }
  return "<none>";
}

// Bots an operator puts on players of the running co-operative server. The
// server's start-up script, once the level is loaded, makes the players P1 to
// P4 with soldiers that have AI objects (the AI is full while they are made, so
// none of them gets a bot of its own), then works the AI's bot commands on
// them with the AI settings' counts set. The answers show on the server's
// console as refused template plug-ins. (Lines typed at the remote console or
// sent by a remote administrator run with end-user access, and the AI's
// commands need full access: only the server's scripts reach them.)
TEST(BotConsoleRun, TheOperatorsBotCommandsWorkOnPlayersOfTheRunningServer) {
  test::TempDir dir("run-bot-console");
  ASSERT_TRUE(dir.ok());
  std::string aiScript = test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Game/AIDefault.con");
  aiScript += "aiSettings.setNSides 2\naiSettings.setMaxNBots 4\naiSettings.setWorldMapSize 1024 1024\n"
              // Each side's strategic AI chooses where its players spawn.
              "AI.init 0\ngame.isAiLevel 1\nAI.createSAI\n";
  ASSERT_TRUE(test::copyCoopModWithAIScript(dir, aiScript));
  ASSERT_TRUE(giveSoldiersAnAIObject(dir));
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", botCommandScript());
  const std::string out = runServerThroughItsScript(dir);
  ASSERT_FALSE(out.empty());
  for (const Answer& answer : c_botAnswers) {
    if (!answer.expected) continue;
    EXPECT_EQ(shownAnswer(out, answer.name), answer.expected) << answer.statement;
  }
  const std::string rebuilt = shownAnswer(out, "rebuilt");
  EXPECT_NE(rebuilt, "<none>");
  EXPECT_NE(rebuilt, "1/0/1") << "AI.updateBot left the bot's patrol";
  EXPECT_EQ(test::countOf(out, "Unknown object or method"), 0) << "every line of the script ran\n" << out;
  EXPECT_EQ(test::countOf(out, "AddressSanitizer"), 0) << out;
  EXPECT_EQ(test::countOf(out, "LeakSanitizer"), 0) << out;
  if (HasFailure()) ADD_FAILURE() << out;
}

TEST(BotPlacementRun, AQueuedPlacementSpawnsThroughTheModsSpawnScript) {
  test::TempDir dir("run-bot-placement");
  ASSERT_TRUE(dir.ok());
  // Any free port: the test needs no client.
  ASSERT_TRUE(test::copyCoopModWithAIScript(dir, c_aiScript, "game.serverPort 0\n"));
  ASSERT_TRUE(leaveOutTheLevelsBots(dir));
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", c_placementScript);
  const std::string out = runServerThroughItsScript(dir);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(shownAnswer(out, "queued"), "1") << out;
  EXPECT_EQ(shownAnswer(out, "spawned"), "1") << "the mod's spawn script made no bot\n" << out;
  EXPECT_EQ(shownAnswer(out, "again"), "0") << out;
  EXPECT_EQ(shownAnswer(out, "count"), "1") << out;
  EXPECT_EQ(shownAnswer(out, "side"), "2") << out;
  EXPECT_EQ(test::countOf(out, "Failed to find bot with name: Placed. Check caps."), 2)
      << "the bot carries the game's name, not the placement's\n" << out;
  EXPECT_EQ(test::countOf(out, "Unknown object or method"), 0) << out;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
}

}  // namespace
}  // namespace orka::ks::botsrun
