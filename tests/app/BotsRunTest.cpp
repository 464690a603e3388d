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
#include <map>
#include <string>
#include <thread>

#include "game/events/ObjectEvents.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/app/sessioncommands/ConsoleJoin.h"
#include "tests/common/TempDir.h"
#include "tests/game/server/LoopbackClient.h"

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
// orders go to the ids the server gives its first players (an id without a
// bot takes none). Each value named twice as a template plug-in: the second
// refusal shows it on the server's console.
constexpr const char* c_orderScript =
    "aiSettings.setNBehaviours 1\n"
    "game.createUnspawnedAIPlayer Walker 1\n"
    "AI.getBotGoalPosition 0 -> v_start\n"
    "AI.botMoveTo 3 500/0/600 0\n"
    "AI.botMoveTo 3 500/0/600 1\n"
    "AI.botMoveTo 3 500/0/600 2\n"
    "AI.botMoveTo 3 500/0/600 3\n"
    "AI.botMoveTo 3 500/0/600 252\n"
    "AI.botMoveTo 3 500/0/600 253\n"
    "AI.botMoveTo 3 500/0/600 254\n"
    "AI.botMoveTo 3 500/0/600 255\n"
    "AI.getBotGoalPosition 0 -> v_goal\n"
    "AI.botSetWaypoints_Patrol 0 1 2 20/0/30 40/0/50\n"
    "AI.botSetWaypoints_Patrol 1 1 2 20/0/30 40/0/50\n"
    "AI.botSetWaypoints_Patrol 2 1 2 20/0/30 40/0/50\n"
    "AI.botSetWaypoints_Patrol 3 1 2 20/0/30 40/0/50\n"
    "AI.botSetWaypoints_Patrol 252 1 2 20/0/30 40/0/50\n"
    "AI.botSetWaypoints_Patrol 253 1 2 20/0/30 40/0/50\n"
    "AI.botSetWaypoints_Patrol 254 1 2 20/0/30 40/0/50\n"
    "AI.botSetWaypoints_Patrol 255 1 2 20/0/30 40/0/50\n"
    "AI.getBotGoalPosition 0 -> v_patrol\n"
    "AITemplatePlugIn.create Cover v_start\nAITemplatePlugIn.create Cover v_start\n"
    "AITemplatePlugIn.create Cover v_goal\nAITemplatePlugIn.create Cover v_goal\n"
    "AITemplatePlugIn.create Cover v_patrol\nAITemplatePlugIn.create Cover v_patrol\n"
    "AITemplatePlugIn.create Cover done\nAITemplatePlugIn.create Cover done\n";

TEST(BotOrdersRun, ABotSentByTheConsoleReportsItsOrdersTarget) {
  test::TempDir dir("run-bot-orders");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(copyBotMod(dir));
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", c_orderScript);
  test::ServerProcess server;
  server.pid = test::startDedicatedServer(dir, "out.txt");
  ASSERT_GT(server.pid, 0);
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "Server game on", 120s)) << test::readWholeFile(dir.at("out.txt"));
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "TemplatePlugIn 'done' already exists", 60s))
      << test::readWholeFile(dir.at("out.txt"));
  // The bots run with their orders while the server serves.
  std::this_thread::sleep_for(3s);
  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  // No order before the bot has a soldier, then the move's point, then the
  // patrol's first point.
  EXPECT_EQ(test::countOf(out, "Error: : TemplatePlugIn '0/0/0' already exists"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Error: : TemplatePlugIn '500/0/600' already exists"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Error: : TemplatePlugIn '20/0/30' already exists"), 1) << out;
  EXPECT_EQ(test::countOf(out, "Unknown object or method"), 0) << "every line of the AI script ran\n" << out;
  EXPECT_EQ(test::countOf(out, "AddressSanitizer"), 0) << out;
  EXPECT_EQ(test::countOf(out, "LeakSanitizer"), 0) << out;
}

}  // namespace
}  // namespace orka::ks::botsrun
