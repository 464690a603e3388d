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
#include <map>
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
#include "engine/net/ConnectionRate.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/net/ReplicationSession.h"
#include "game/players/KsPlayer.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/app/LossyLink.h"
#include "tests/app/ReportedObjects.h"
#include "tests/app/RunDrive.h"
#include "tests/app/WireClient.h"
#include "tests/app/sessioncommands/ConsoleJoin.h"
#include "tests/common/TempDir.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/server/LoopbackClient.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;
using test::ReportedObject;

constexpr float c_step = 1.0f / 30.0f;

bool portTaken() {
  return commandOutput("ss -Huln 'sport = :14567'").find(":14567") != std::string::npos;
}

std::string at(const ReportedObject& object) {
  return std::to_string(object.x) + "/" + std::to_string(object.y) + "/" + std::to_string(object.z);
}
float distance(const ReportedObject& a, const ReportedObject& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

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
    // The program mounts its mod's archives at start; the level's own files
    // (its Init.con) are found only through them.
    setup.mountArchives("");
  }
  void TearDown() override {
    late.reset();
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
  // The one soldier on the server, of either side.
  std::optional<ReportedObject> soldierOnServer() {
    std::vector<ReportedObject> found = serverObjects("GermanSoldier");
    for (const ReportedObject& each : serverObjects("USSoldier")) found.push_back(each);
    if (found.size() != 1) return std::nullopt;
    return found[0];
  }

  void pumpRaw() {
    if (raw) raw->pump();
    if (late) late->pump();
  }
  // Steps this process's clients (no player input) until the check holds, up to the time.
  bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - start < limit) {
      client->update(0, c_step);
      pumpRaw();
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
      pumpRaw();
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
  std::optional<ks::test::LoopbackClient> late;  // a client joining after the others
};

// What a raw client heard of one player: his creation (name, team and his
// soldier's network id), his team, his score and his soldier's creation.
struct HeardOfPlayer {
  const GECreatePlayer* created = nullptr;
  int team = -1;
  bool scored = false;
  bool soldier = false;
  bool complete() const { return created && created->soldierNetworkId != 0 && team != -1 && scored && soldier; }
};

HeardOfPlayer heardOf(const ks::test::LoopbackClient& client, int32_t playerId) {
  HeardOfPlayer heard;
  for (tes2::net::GameEvent* event : client.events) {
    if (auto* created = dynamic_cast<GECreatePlayer*>(event); created && created->playerId == playerId)
      heard.created = created;
    if (auto* set = dynamic_cast<GESetTeam*>(event); set && set->playerId == playerId) heard.team = set->team;
    if (auto* scored = dynamic_cast<GEScoreMsg*>(event); scored && scored->playerId == playerId) heard.scored = true;
  }
  for (tes2::net::GameEvent* event : client.events)
    if (auto* object = dynamic_cast<GECreateObject*>(event);
        object && heard.created && heard.created->soldierNetworkId != 0 &&
        object->networkId == heard.created->soldierNetworkId)
      heard.soldier = true;
  return heard;
}

// The kinds of events a raw client received and how many of each ("7x40").
std::string eventCounts(const ks::test::LoopbackClient& client) {
  std::map<uint32_t, int> counts;
  for (uint32_t type : client.types) ++counts[type];
  std::string text;
  for (const auto& [type, count] : counts) text += " " + std::to_string(type) + "x" + std::to_string(count);
  return text;
}

// A client that joins while two players are in the game, one of each side,
// each with his soldier, hears of both, their names, teams and scores and
// their soldiers and kits within two seconds of its join at the joining rate: the
// server queues all of it at the join and sends a joining line its packets at
// the connecting line type's rate, so it takes no more of the server's
// packets than that rate sends in two seconds. Counted in packets, a loaded
// machine's slow frames or late reads do not count against the server. (Each
// soldier's rifle holds a pool of projectiles: announced one object an event,
// two soldiers' pools once took ten packets.)
TEST_F(Replication, ALateJoinerHearsOfThePlayersAndTheirSoldiersWithinTwoSeconds) {
  // One player opens the round: the second's join would otherwise restart
  // the map under the first, as the minimum-players rule does.
  const std::string autoexec = "mods/Kestal/Settings/ServerAutoexec.con";
  dir.write(autoexec, test::readWholeFile(dir.at(autoexec)) + "game.setMinNrOfPlayers 1\n");
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(joinAndSpawn());
  const int32_t testerId = client->getLocalPlayer()->getId();
  // The second player, of the allies, joins as a raw client and spawns.
  raw.emplace();
  ASSERT_TRUE(raw->start(14567));
  ASSERT_TRUE(stepUntil([&] { return raw->connectStep(); }, 20s)) << serverOut();
  raw->send(GECreatePlayer("Second", 2));
  raw->send(GEAckEvent(0));
  raw->send(GEDatabaseCompleteAck());
  const GECreatePlayer* second = nullptr;
  ASSERT_TRUE(stepUntil([&] {
    for (tes2::net::GameEvent* event : raw->events)
      if (auto* created = dynamic_cast<GECreatePlayer*>(event); created && !created->remote) second = created;
    return second != nullptr;
  }, 20s)) << serverOut();
  const int32_t secondId = second->playerId;
  raw->send(GESpawnRequest(2, 0));
  ASSERT_TRUE(stepUntil([&] { return serverObjects("USSoldier").size() == 1; })) << serverOut();
  ASSERT_TRUE(client->getLocalPlayer()->isAlive()) << clientLog() << serverOut();
  holdInput(tes2::io::PlayerInputState{}, 10);
  tes2::net::ConnectionRate joining;
  ASSERT_TRUE(tes2::net::connectionRate(tes2::net::CTConnecting, joining));
  const uint32_t twoSeconds = uint32_t(2 * joining.serverPacketsPerSecond);

  late.emplace();
  ASSERT_TRUE(late->start(14567));
  ASSERT_TRUE(stepUntil([&] { return late->connectStep(); }, 20s)) << serverOut();
  const auto joined = std::chrono::steady_clock::now();
  late->send(GECreatePlayer("Late", 2));
  late->send(GEAckEvent(0));
  late->send(GEDatabaseCompleteAck());
  HeardOfPlayer tester, other;
  const bool heard = stepUntil([&] {
    tester = heardOf(*late, testerId);
    other = heardOf(*late, secondId);
    return tester.complete() && other.complete();
  }, 20s);
  const std::string what = "the Tester: " + std::to_string(tester.complete()) + ", the second player: " +
                           std::to_string(other.complete()) + "; " + std::to_string(late->receivedBytes) +
                           " bytes in " + std::to_string(late->receivedPackets) + " packets, " +
                           std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - joined)
                                              .count()) +
                           " ms of wall time; events by type:" + eventCounts(*late);
  ASSERT_TRUE(heard) << what << "\n" << serverOut();
  EXPECT_LE(late->receivedPackets, twoSeconds) << what;
  EXPECT_EQ(std::string(tester.created->playerName()), "Tester");
  EXPECT_EQ(tester.created->team, 1);
  EXPECT_EQ(tester.team, 1);
  EXPECT_EQ(std::string(other.created->playerName()), "Second");
  EXPECT_EQ(other.created->team, 2);
  EXPECT_EQ(other.team, 2);
  EXPECT_NE(tester.created->soldierNetworkId, other.created->soldierNetworkId);
  // Each soldier's kit, for the joiner to hand it to the soldier.
  EXPECT_NE(tester.created->kitNetworkId, 0);
  EXPECT_NE(other.created->kitNetworkId, 0);
  EXPECT_NE(tester.created->kitNetworkId, other.created->kitNetworkId);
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


// The client's half: the program joins, the briefing is clicked away (again
// while the spawn screen does not open), the
// spawn screen's map is clicked on the player's group (where the program's
// report says it drew it) until the program has it chosen, and the screen is
// closed with the done key ("asked"). Once the test has seen the soldier on the server ("go") and the
// player's own machine has him alive, the client reports its own objects
// ("reported") and ends when the test says "done". With walkSeconds, the
// player holds the forward key that long once he is alive on his machine, and
// on until his machine shows him 8 units from where he stood (on a loaded
// machine three seconds once walked him under a unit), stops, and two
// seconds later the client reports.
std::string spawnDrive(int port, int walkSeconds) {
  return "'" + ORKA_KESTAL_PATH + "' +game Kestal +restart 1 +playerName Walker +joinServer 127.0.0.1:" +
         std::to_string(port) + " >out.txt 2>&1 &\n" + std::string(
    "start=$(date +%s); step() { echo \"$(( $(date +%s) - start )) $1\" >>steps.txt; }\n"
    // The briefing's clicks go on while no error box stops the program.
    "alive() { [ ! -s boxes.txt ]; }\n"
    "waitFile() { i=0; until [ -f $1 ] || [ $i -ge 1500 ]; do sleep 0.2; i=$((i + 1)); done; }\n"
    "report() { n=$(grep -c '^State end' out.txt); " SIGNAL_REPORT "; i=0\n"
    "  while [ $(grep -c '^State end' out.txt) -le $n ] && [ $i -lt 150 ]; do sleep 0.2; i=$((i + 1)); done; }\n"
    "until grep -q 'Client game on' out.txt || [ $(( $(date +%s) - start )) -ge 300 ]; do sleep 0.2; done\n"
    "step joined\n" CLICK_BRIEFING_UNTIL_SPAWN_SCREEN
    "step \"screen after $b briefing clicks\"; sleep 2\n"
    "lastDot() { awk '/^State begin/{d=\"\"} /^State spawnGroupDot/{if (d == \"\") d = $0} END{print d}' out.txt; }\n"
    "dot=''; i=0; while [ -z \"$dot\" ] && [ $i -lt 20 ]; do report; dot=$(lastDot)\n"
    "  [ -z \"$dot\" ] && sleep 1; i=$((i + 1)); done\n"
    "step \"dot $dot\"\n"
    // The map follows the player's camera, which a round restart (a second
    // player's join) moves: each click goes where the last report drew the
    // group, until the program has it chosen.
    "chosen=0; c=0; while [ \"$chosen\" = 0 ] && [ $c -lt 10 ]; do\n"
    "  dot=$(lastDot); point $(echo $dot | cut -d' ' -f4) $(echo $dot | cut -d' ' -f5); " HOLD_OK "; sleep 1; report\n"
    "  chosen=$(grep '^State spawnChoice' out.txt | tail -1 | awk '{print $4}'); chosen=${chosen:-0}; c=$((c + 1)); done\n"
    "step \"chosen $chosen after $c clicks, last at $dot\"; " HOLD_DONE "\n"
    "step asked; touch asked; report; step \"$(grep '^State spawnChoice' out.txt | tail -1)\"\n"
    "waitFile go; a=0\n"
    "until grep '^State spawnChoice' out.txt | tail -1 | grep -q 'alive 1' || [ $a -ge 30 ]; do report; a=$((a + 1)); done\n"
    "step \"own machine: $(grep '^State spawnChoice' out.txt | tail -1)\"; sleep 2\n") +
         (walkSeconds > 0
              ? "walked() { awk '/^State object (German|US)Soldier/ { split($4, p, \"/\"); if (!n++) { x = p[1]; z = p[3] }\n"
                "  lx = p[1]; lz = p[3] } END { exit !(n && (lx - x)^2 + (lz - z)^2 > 64) }' out.txt; }\n"
                "report; xdotool keydown w; sleep " + std::to_string(walkSeconds) + "; report; w=0\n"
                "until walked || [ $w -ge 30 ]; do sleep 1; report; w=$((w + 1)); done\n"
                "xdotool keyup w; step \"walked for $w more seconds\"; sleep 2\n"
              : std::string()) +
         "report; step reported; touch reported\n"
         "waitFile done; step done\n" STOP_GAME_LINES;
}

// A second player's machine, the program on a virtual display: it joins
// ("joined" once its level is on) and, when the test says "go", reports the
// objects it shows ("reported"); it ends when the test says "done".
const std::string c_watchDrive =
    "'" + ORKA_KESTAL_PATH + "' +game Kestal +restart 1 +playerName Watcher +joinServer 127.0.0.1:14567 >out.txt 2>&1 &\n"
    "start=$(date +%s)\n"
    "waitFile() { i=0; until [ -f $1 ] || [ $i -ge 1500 ]; do sleep 0.2; i=$((i + 1)); done; }\n"
    "until grep -q 'Client game on' out.txt || [ $(( $(date +%s) - start )) -ge 300 ]; do sleep 0.2; done\n"
    "sleep 2; touch joined\n"
    "waitFile go; n=$(grep -c '^State end' out.txt); " SIGNAL_REPORT "; i=0\n"
    "while [ $(grep -c '^State end' out.txt) -le $n ] && [ $i -lt 150 ]; do sleep 0.2; i=$((i + 1)); done\n"
    "touch reported; waitFile done\n" STOP_GAME_LINES;

// A program's drive on a virtual display in a test folder of its own.
struct DrivenProgram {
  explicit DrivenProgram(const char* name) : dir(name) {}
  ~DrivenProgram() { finish(); }
  ::testing::AssertionResult start(const std::string& script) {
    if (!dir.ok()) return ::testing::AssertionFailure() << "no folder";
    if (!copyModWithLevels(dir, "")) return ::testing::AssertionFailure() << "no mod copy";
    writeShotScript(dir);
    dir.write("drive.sh", script);
    drive = std::thread([this] { status = runDriveScriptOnXvfb(dir); });
    return ::testing::AssertionSuccess();
  }
  bool waitFile(const char* name, std::chrono::seconds limit) const {
    const auto start = std::chrono::steady_clock::now();
    while (!std::filesystem::exists(dir.at(name)) && std::chrono::steady_clock::now() - start < limit)
      std::this_thread::sleep_for(200ms);
    return std::filesystem::exists(dir.at(name));
  }
  void say(const char* word) { dir.write(word, ""); }
  // Ends the drive whatever step it waits at.
  void finish() {
    say("go");
    say("done");
    if (drive.joinable()) drive.join();
  }
  // With the virtual display's own words: a drive that never began says nothing else.
  std::string out() const {
    return test::readWholeFile(dir.at("steps.txt")) + test::readWholeFile(dir.at("out.txt")) +
           "the virtual display's server wrote:\n" + test::readWholeFile(dir.at("xvfb.txt"));
  }
  std::vector<ReportedObject> reported(const std::string& kind) const {
    return test::objectsOf(test::reportedObjectsIn(test::readWholeFile(dir.at("out.txt"))), kind);
  }
  bool endedWell() const { return status == 0 && commandOutput("cat '" + dir.at("status.txt") + "'") == "0"; }

  test::TempDir dir;
  std::thread drive;
  int status = -1;
};

struct ProgramPlay {
  int clientPort = 14567;  // another port: through a slow, lossy link to the server's
  int walkSeconds = 0;
  bool watcher = false;
  float tolerance = 0.5f;
};

// The dedicated server, the walking player's program and, when asked, a
// watching player's program; the walker spawns (at one of his team's spawn
// points: the sample level's axis points lie at x 440, the allied ones at
// x 584), walks, stops and reports what his machine shows, then the watcher
// reports; both must show his soldier where the server has it.
void playOnThePrograms(const ProgramPlay& play) {
  for (const char* tool : {"ss", "xvfb-run", "import", "xwininfo", "xdotool"})
    if (!haveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  if (portTaken()) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir serverDir("run-spawn-server");
  ASSERT_TRUE(serverDir.ok());
  ASSERT_TRUE(copyModWithLevels(serverDir, ""));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  // The round's pre-game waits are short, so the soldier comes while the test looks.
  serverDir.write(settings, test::readWholeFile(serverDir.at(settings)) +
                                "game.serverIP \"127.0.0.1\"\ngame.serverSpawnTime 1\n"
                                "game.serverGameStartDelay 1\ngame.serverGameRoundStartDelay 1\n");
  // With a watcher, one player opens the round: the second's join would
  // otherwise restart the map under the first, as the minimum-players rule
  // does. The watcher's join still restarts it once.
  if (play.watcher) serverDir.write("mods/Kestal/Settings/ServerAutoexec.con", "game.setMinNrOfPlayers 1\n");
  const std::string serverOutFile = serverDir.at("out.txt");
  const pid_t server = test::startDedicatedServer(serverDir, serverOutFile);
  ASSERT_GT(server, 0);
  struct Stop {
    pid_t pid;
    ~Stop() {
      const int status = test::stopDedicatedServer(pid);
      EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
  } stop{server};
  auto serverOut = [&] { return test::readWholeFile(serverOutFile); };
  for (int i = 0; i < 300 && !portTaken(); ++i) std::this_thread::sleep_for(100ms);
  auto soldiers = [&] {
    const std::vector<ReportedObject> objects = test::reportedObjects(server, serverOutFile);
    std::vector<ReportedObject> found = test::objectsOf(objects, "GermanSoldier");
    for (const ReportedObject& each : test::objectsOf(objects, "USSoldier")) found.push_back(each);
    return found;
  };

  std::optional<test::LossyLink> link;
  if (play.clientPort != 14567) {
    link.emplace(uint16_t(play.clientPort), uint16_t(14567), 150ms, 0.05);
    ASSERT_TRUE(link->ok());
  }
  DrivenProgram watcher("run-spawn-watcher");
  if (play.watcher) {
    ASSERT_TRUE(watcher.start(c_watchDrive));
    ASSERT_TRUE(watcher.waitFile("joined", 400s)) << watcher.out();
  }
  DrivenProgram walker("run-spawn-client");
  ASSERT_TRUE(walker.start(std::string(c_pointFunction) + spawnDrive(play.clientPort, play.walkSeconds)));
  ASSERT_TRUE(walker.waitFile("asked", 400s)) << walker.out();
  std::vector<ReportedObject> onServer;
  for (int i = 0; i < 30 && onServer.empty(); ++i) {
    onServer = soldiers();
    if (onServer.empty()) std::this_thread::sleep_for(1s);
  }
  ASSERT_EQ(onServer.size(), 1u) << walker.out() << serverOut();
  const ReportedObject spawned = onServer[0];
  EXPECT_NEAR(spawned.x, spawned.kind == "GermanSoldier" ? 440.0f : 584.0f, 2.0f) << spawned.kind;
  walker.say("go");
  ASSERT_TRUE(walker.waitFile("reported", 120s)) << walker.out();
  onServer = soldiers();
  ASSERT_EQ(onServer.size(), 1u) << serverOut();
  const ReportedObject there = onServer[0];
  if (play.watcher) {
    watcher.say("go");
    ASSERT_TRUE(watcher.waitFile("reported", 60s)) << watcher.out();
  }
  walker.finish();
  watcher.finish();

  if (play.walkSeconds > 0) {
    EXPECT_GT(std::hypot(there.x - spawned.x, there.z - spawned.z), 6.0f) << at(spawned) << " to " << at(there);
  }
  const std::vector<ReportedObject> mine = walker.reported(there.kind);
  ASSERT_EQ(mine.size(), 1u) << walker.out();
  EXPECT_LT(distance(mine[0], there), play.tolerance) << "server " << at(there) << ", own machine " << at(mine[0]);
  EXPECT_TRUE(walker.endedWell()) << walker.out();
  EXPECT_EQ(walker.out().find("Duplicate descriptor"), std::string::npos) << walker.out();
  if (!play.watcher) return;
  const std::vector<ReportedObject> seen = watcher.reported(there.kind);
  ASSERT_EQ(seen.size(), 1u) << watcher.out();
  EXPECT_LT(distance(seen[0], there), play.tolerance) << "server " << at(there) << ", watcher " << at(seen[0]);
  EXPECT_TRUE(watcher.endedWell()) << watcher.out();
}

// A player who joins the dedicated server with the program picks his team's
// spawn point on the spawn screen's map and closes the screen with its done
// key: his soldier appears on the server at one of that team's spawn points,
// and his own machine shows it within 0.5 units of where the server has it.
TEST(ReplicationClient, AJoinedPlayerPicksASpawnPointOnTheMapAndHisSoldierAppearsOnTheServer) {
  playOnThePrograms({});
}

// The spawned player holds the forward key for three seconds while another
// player watches: once he stops, his own machine and the watcher's both show
// his soldier within 0.5 units of where the server has it.
TEST(ReplicationClient, AWalkingPlayersSoldierEndsWhereTheServerHasItOnHisAndAnotherPlayersMachine) {
  playOnThePrograms({.walkSeconds = 3, .watcher = true});
}

// The same walk over a link that holds each datagram 150 ms each way and
// drops one in twenty: once he stops, both machines show his soldier within a
// unit of the server's place.
TEST(ReplicationClient, OverASlowLossyLinkTheWalkingSoldierStillEndsWithinAUnitOfTheServers) {
  playOnThePrograms({.clientPort = 14568, .walkSeconds = 3, .watcher = true, .tolerance = 1.0f});
}

// The joined player holds forward for three seconds: his soldier runs on the
// server at a man's pace (6 units a second), neither a few steps nor a
// vehicle's speed.
TEST_F(Replication, AJoinedPlayersSoldierWalksForwardOnTheServer) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(joinAndSpawn());
  holdInput(tes2::io::PlayerInputState{}, 30);
  const std::optional<ReportedObject> before = soldierOnServer();
  ASSERT_TRUE(before) << serverOut();
  holdInput(test::pressed({{tes2::io::c_PIThrottle, 1.0f}}), 90);
  holdInput(tes2::io::PlayerInputState{}, 45);
  const std::optional<ReportedObject> after = soldierOnServer();
  ASSERT_TRUE(after) << serverOut();
  const float walked = std::hypot(after->x - before->x, after->z - before->z);
  EXPECT_GT(walked, 6.0f) << "server " << before->x << "/" << before->z << " to " << after->x << "/" << after->z;
  EXPECT_LT(walked, 30.0f) << "server " << before->x << "/" << before->z << " to " << after->x << "/" << after->z;

  run("game.disconnect");
}

}  // namespace
}  // namespace orka::ks
