// Replication end to end (label "run"): the dedicated server on the sample
// level, a game client in this process whose player spawns, a raw client
// that joins late, a client of the datagram protocol written from its wire
// description alone, and the program itself joining on a virtual display.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/world/IObject.h"
#include "game/events/GameEventTypes.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "engine/io/InputMaps.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/net/ReplicationSession.h"
#include "game/players/KsPlayer.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/app/ReportedObjects.h"
#include "tests/app/RunDrive.h"
#include "tests/app/WireClient.h"
#include "tests/app/sessioncommands/ConsoleJoin.h"
#include "tests/common/TempDir.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/server/LoopbackClient.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;
using test::ReportedObject;

constexpr float c_step = 1.0f / 30.0f;

bool portTaken() {
  return commandOutput("ss -Huln 'sport = :14567'").find(":14567") != std::string::npos;
}

// The server on a test copy of the sample mod (127.0.0.1 only, a spawn wave
// every second), the console's game client joining it as the axis player
// "Tester", who spawns.
class Replication : public ks::test::JoinThroughTheConsole {
 protected:
  void SetUp() override {
    if (!haveTool("ss")) GTEST_SKIP() << "ss (iproute2) is not installed";
    if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(copyModWithLevels(dir, ""));
    const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
    dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverIP \"127.0.0.1\"\ngame.serverSpawnTime 1\n");
    here.emplace(dir.str());
    files.emplace();
    ks::test::JoinThroughTheConsole::SetUp();
    startAsTheProgramDoes();
  }
  void TearDown() override {
    raw.reset();
    if (server > 0) {
      const int status = test::stopDedicatedServer(server);
      EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << serverOut();
    }
    if (!here) return;
    ks::test::JoinThroughTheConsole::TearDown();
    files.reset();
    here.reset();
  }

  ::testing::AssertionResult startServer() {
    server = test::startDedicatedServer(dir, dir.at("out.txt"));
    if (server < 0) return ::testing::AssertionFailure() << "fork";
    for (int i = 0; i < 300; ++i) {
      if (portTaken()) return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(100ms);
    }
    return ::testing::AssertionFailure() << "no UDP port 14567\n" << serverOut();
  }
  std::string clientLog() const {
    std::string text;
    for (const std::string& line : logs.texts()) text += line + "\n";
    return text;
  }
  std::string serverOut() const { return test::readWholeFile(dir.at("out.txt")); }
  std::vector<ReportedObject> serverObjects(const std::string& kind) {
    return test::objectsOf(test::reportedObjects(server, dir.at("out.txt")), kind);
  }

  // Steps this process's clients (no player input) until the check holds, up to the time.
  bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - start < limit) {
      client->update(0, c_step);
      if (raw) raw->pump();
      std::this_thread::sleep_for(20ms);
    }
    return done();
  }
  // Steps the console's client with the same player input each step.
  void holdInput(const tes2::io::PlayerInputState& input, int steps) {
    const int32_t id = client->getLocalPlayer()->getId();
    for (int i = 0; i < steps; ++i) {
      client->addPlayerInput(id, input);
      client->update(1, c_step);
      if (raw) raw->pump();
      std::this_thread::sleep_for(33ms);
    }
  }
  ::testing::AssertionResult joinAndSpawn() {
    run("game.gameMode GMClient");
    if (run("game.connectToServer 127.0.0.1:14567 Tester") != "1") return ::testing::AssertionFailure() << serverOut();
    if (!stepUntil([&] { return client->getLocalPlayer() != nullptr; }, 20s))
      return ::testing::AssertionFailure() << "no local player\n" << serverOut();
    KsPlayer* me = client->getLocalPlayer();
    client->setTeam(1);
    client->requestKit(me, 0);
    stepUntil([&] { return me->getTeam() == 1; }, 10s);
    client->setSpawnGroup(me, 1);
    if (!stepUntil([&] { return me->isAlive(); }))
      return ::testing::AssertionFailure() << "not spawned: alive " << me->isAlive() << "\n" << clientLog();
    return ::testing::AssertionSuccess();
  }
  tes2::test::LogCapture logs;
  test::TempDir dir{"run-replication"};
  std::optional<InFolder> here;
  std::optional<FolderFileManager> files;
  pid_t server = -1;
  std::optional<ks::test::LoopbackClient> raw;
};

// A client that joins while a player is in the game hears of him, his team,
// his score and his soldier within two seconds of its join.
TEST_F(Replication, ALateJoinerHearsOfThePlayersAndTheirSoldiersWithinTwoSeconds) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(joinAndSpawn());
  holdInput(tes2::io::PlayerInputState{}, 10);
  const int32_t testerId = client->getLocalPlayer()->getId();

  raw.emplace();
  ASSERT_TRUE(raw->start(14567));
  ASSERT_TRUE(stepUntil([&] { return raw->connectStep(); }, 20s)) << serverOut();
  const auto joined = std::chrono::steady_clock::now();
  raw->send(GECreatePlayer("Late", 2));
  raw->send(GEAckEvent(0));
  raw->send(GEDatabaseCompleteAck());
  const GECreatePlayer* tester = nullptr;
  const GECreateObject* soldier = nullptr;
  bool team = false, score = false;
  ASSERT_TRUE(stepUntil([&] {
    for (tes2::net::GameEvent* event : raw->events) {
      if (auto* created = dynamic_cast<GECreatePlayer*>(event); created && created->playerId == testerId)
        tester = created;
      if (auto* set = dynamic_cast<GESetTeam*>(event); set && set->playerId == testerId) team = set->team == 1;
      if (auto* scored = dynamic_cast<GEScoreMsg*>(event); scored && scored->playerId == testerId) score = true;
    }
    for (tes2::net::GameEvent* event : raw->events)
      if (auto* object = dynamic_cast<GECreateObject*>(event); tester && object && object->networkId == tester->soldierNetworkId)
        soldier = object;
    return tester && soldier && team && score;
  }, 20s)) << serverOut();
  EXPECT_LT(std::chrono::steady_clock::now() - joined, 2s);
  EXPECT_EQ(std::string(tester->name), "Tester");
  EXPECT_EQ(tester->team, 1);
  EXPECT_NE(tester->soldierNetworkId, 0);
  run("game.disconnect");
}

// The player's own soldier is left out of scoping: its server state comes
// as his control object, with the number of his newest action the server
// applied, from which his machine replays the rest. While he walks, that
// number follows his actions within a second.
TEST_F(Replication, TheServerAcknowledgesThePlayersActionsThroughHisControlObject) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(joinAndSpawn());
  tes2::net::IReplicationSession& session = client->replicationSession();
  holdInput(tes2::io::PlayerInputState{}, 30);
  const int32_t first = session.actionSequence(nullptr);
  EXPECT_GE(first, 0) << "no control object reached the client\n" << clientLog();
  holdInput(test::pressed({{tes2::io::c_PIThrottle, 1.0f}}), 60);
  const int32_t sent = client->getLocalPlayer()->getActionBuffer()->sequenceCounter();
  const int32_t acknowledged = session.actionSequence(nullptr);
  EXPECT_GT(acknowledged, first + 30);
  EXPECT_LE(sent - acknowledged, 30) << "sent " << sent << ", acknowledged " << acknowledged;
  run("game.disconnect");
}

// A client that knows only the wire reads the server's name from its info
// reply (the settings' "Kestal_Server", "_" read as a blank), is refused with
// another version key than the game's, and with 1450 completes the
// handshake: the server's game then speaks to it.
TEST_F(Replication, AnIndependentClientReadsTheServersNameAndJoinsWithTheGamesVersionKey) {
  ASSERT_TRUE(startServer());
  test::WireClient older(14567);
  EXPECT_EQ(older.serverName(), "Kestal Server");
  EXPECT_EQ(older.connect(1449), 23);
  test::WireClient newer(14567);
  EXPECT_EQ(newer.connect(1451), 24);
  test::WireClient wire(14567);
  ASSERT_EQ(wire.connect(1450), 0) << serverOut();
  EXPECT_GE(wire.id(), 0);
  EXPECT_TRUE(wire.dataArrives(5000)) << serverOut();
  wire.disconnect();
}


// The client's half: the program joins, the briefing is clicked away, the
// spawn screen's map is clicked on the player's group (where the program's
// report says it drew it) and the screen is closed with the done key
// ("asked"). Once the test has seen the soldier on the server ("go"), the
// client reports its own objects ("reported") and ends when the test says "done".
constexpr const char* c_spawnDrive =
    "'" ORKA_KESTAL_PATH "' +game Kestal +restart 1 +playerName Walker +joinServer 127.0.0.1:14567 >out.txt 2>&1 &\n"
    "start=$(date +%s); step() { echo \"$(( $(date +%s) - start )) $1\" >>steps.txt; }\n"
    "waitFile() { i=0; until [ -f $1 ] || [ $i -ge 1500 ]; do sleep 0.2; i=$((i + 1)); done; }\n"
    "report() { n=$(grep -c '^State end' out.txt); kill -USR1 $(head -1 Kestal.pid); i=0\n"
    "  while [ $(grep -c '^State end' out.txt) -le $n ] && [ $i -lt 150 ]; do sleep 0.2; i=$((i + 1)); done; }\n"
    "until grep -q 'Client game on' out.txt || [ $(( $(date +%s) - start )) -ge 300 ]; do sleep 0.2; done\n"
    "step joined; sleep 1; point 400 300; " HOLD_OK "; sleep 1\n"
    "i=0; until grep -q 'Spawn screen opened' out.txt || [ $i -ge 300 ]; do sleep 0.2; i=$((i + 1)); done\n"
    "step screen; sleep 2\n"
    "dot=''; i=0; while [ -z \"$dot\" ] && [ $i -lt 20 ]; do report\n"
    "  dot=$(awk '/^State begin/{d=\"\"} /^State spawnGroupDot/{if (d == \"\") d = $0} END{print d}' out.txt)\n"
    "  [ -z \"$dot\" ] && sleep 1; i=$((i + 1)); done\n"
    "step \"dot $dot\"\n"
    "point $(echo $dot | cut -d' ' -f4) $(echo $dot | cut -d' ' -f5); " HOLD_OK "; sleep 1; " HOLD_DONE "\n"
    "step asked; touch asked\n"
    "waitFile go; sleep 2; report; step reported; touch reported\n"
    "waitFile done; step done\n" STOP_GAME_LINES;

// A player who joins the dedicated server with the program picks his team's
// spawn point on the spawn screen's map and closes the screen with its done
// key: his soldier appears on the server at one of that team's spawn points
// (the sample level's axis points lie at x 440, the allied ones at x 584), and
// his own machine shows it within 0.5 units of where the server has it.
TEST(ReplicationClient, AJoinedPlayerPicksASpawnPointOnTheMapAndHisSoldierAppearsOnTheServer) {
  for (const char* tool : {"ss", "xvfb-run", "import", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir serverDir("run-spawn-server");
  ASSERT_TRUE(serverDir.ok());
  ASSERT_TRUE(copyModWithLevels(serverDir, ""));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  serverDir.write(settings, test::readWholeFile(serverDir.at(settings)) +
                                "game.serverIP \"127.0.0.1\"\ngame.serverSpawnTime 1\n");
  const std::string serverOutFile = serverDir.at("out.txt");
  const pid_t server = test::startDedicatedServer(serverDir, serverOutFile);
  ASSERT_GT(server, 0);
  auto serverOut = [&] { return test::readWholeFile(serverOutFile); };
  for (int i = 0; i < 300 && !portTaken(); ++i) std::this_thread::sleep_for(100ms);
  auto soldiers = [](const std::vector<ReportedObject>& objects) {
    std::vector<ReportedObject> found = test::objectsOf(objects, "GermanSoldier");
    for (const ReportedObject& each : test::objectsOf(objects, "USSoldier")) found.push_back(each);
    return found;
  };

  test::TempDir clientDir("run-spawn-client");
  ASSERT_TRUE(clientDir.ok());
  ASSERT_TRUE(copyModWithLevels(clientDir, ""));
  writeShotScript(clientDir);
  clientDir.write("drive.sh", std::string(c_pointFunction) + c_spawnDrive);
  int driveStatus = -1;
  std::thread drive([&] { driveStatus = runDriveScriptOnXvfb(clientDir); });
  auto waitFile = [&](const char* name, std::chrono::seconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (!std::filesystem::exists(clientDir.at(name)) && std::chrono::steady_clock::now() - start < limit)
      std::this_thread::sleep_for(200ms);
    return std::filesystem::exists(clientDir.at(name));
  };
  auto clientOut = [&] {
    return test::readWholeFile(clientDir.at("steps.txt")) + test::readWholeFile(clientDir.at("out.txt"));
  };
  const bool asked = waitFile("asked", 400s);
  std::vector<ReportedObject> onServer;
  for (int i = 0; asked && i < 30 && onServer.empty(); ++i) {
    onServer = soldiers(test::reportedObjects(server, serverOutFile));
    if (onServer.empty()) std::this_thread::sleep_for(1s);
  }
  clientDir.write("go", "");
  const bool reported = !onServer.empty() && waitFile("reported", 120s);
  clientDir.write("done", "");
  drive.join();
  const int status = test::stopDedicatedServer(server);
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  ASSERT_TRUE(asked) << clientOut();
  ASSERT_EQ(onServer.size(), 1u) << clientOut() << serverOut();
  const ReportedObject& soldier = onServer[0];
  EXPECT_NEAR(soldier.x, soldier.kind == "GermanSoldier" ? 440.0f : 584.0f, 2.0f) << soldier.kind;
  ASSERT_TRUE(reported) << clientOut();
  EXPECT_EQ(driveStatus, 0) << clientOut();
  EXPECT_EQ(commandOutput("cat '" + clientDir.at("status.txt") + "'"), "0") << clientOut();
  const std::vector<ReportedObject> mine =
      test::objectsOf(test::reportedObjectsIn(test::readWholeFile(clientDir.at("out.txt"))), soldier.kind);
  ASSERT_EQ(mine.size(), 1u) << clientOut();
  EXPECT_LT(std::hypot(mine[0].x - soldier.x, mine[0].y - soldier.y, mine[0].z - soldier.z), 0.5f)
      << "server " << soldier.x << "/" << soldier.y << "/" << soldier.z << ", client " << mine[0].x << "/"
      << mine[0].y << "/" << mine[0].z;
}

// The joined player holds forward for three seconds: his soldier walks on the
// server at a soldier's pace, not a few steps.
TEST_F(Replication, AJoinedPlayersSoldierWalksForwardOnTheServer) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(joinAndSpawn());
  holdInput(tes2::io::PlayerInputState{}, 30);
  auto soldierOnServer = [&]() -> std::optional<ReportedObject> {
    std::vector<ReportedObject> found = serverObjects("GermanSoldier");
    for (const ReportedObject& each : serverObjects("USSoldier")) found.push_back(each);
    if (found.size() != 1) return std::nullopt;
    return found[0];
  };
  const std::optional<ReportedObject> before = soldierOnServer();
  ASSERT_TRUE(before) << serverOut();
  holdInput(test::pressed({{tes2::io::c_PIThrottle, 1.0f}}), 90);
  holdInput(tes2::io::PlayerInputState{}, 45);
  const std::optional<ReportedObject> after = soldierOnServer();
  ASSERT_TRUE(after) << serverOut();
  const float walked = std::hypot(after->x - before->x, after->z - before->z);
  EXPECT_GT(walked, 6.0f) << "server " << before->x << "/" << before->z << " to " << after->x << "/" << after->z;

  run("game.disconnect");
}

}  // namespace
}  // namespace orka::ks
