// Replication end to end (label "run"): the dedicated server on the sample
// level, a game client in this process whose player walks by injected input,
// a second game program joined on a virtual display that watches him, and a
// raw client that joins late. Positions come from each program's own world.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/io/InputMaps.h"
#include "engine/rend/RendModule.h"
#include "engine/world/IObject.h"
#include "game/events/GameEventTypes.h"
#include "game/events/ObjectEvents.h"
#include "game/events/ScoreEvents.h"
#include "game/events/SessionEvents.h"
#include "game/players/KsPlayer.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/app/ReportedObjects.h"
#include "tests/app/RunDrive.h"
#include "tests/app/sessioncommands/ConsoleJoin.h"
#include "tests/common/TempDir.h"
#include "tests/game/server/LoopbackClient.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;
using test::ReportedObject;

constexpr float c_step = 1.0f / 30.0f;

float distance(const Vec3& a, const ReportedObject& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }
float distance(const ReportedObject& a, const ReportedObject& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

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
    static const bool rendRegistered = [] {
      tes2::IModule* rend = tes2::createRendModule();
      tes2::g_classManager->registerModule(rend);
      rend->release();
      return true;
    }();
    (void)rendRegistered;
    setup.modInitFinished = false;
    run("game.addModPath \"mods/Kestal/\"");
    setup.modInitFinished = true;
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
      return ::testing::AssertionFailure() << "not spawned\n" << serverOut();
    return ::testing::AssertionSuccess();
  }
  // The local player's soldier on this client.
  IObject* ownSoldier() { return client->getLocalPlayer() ? client->getLocalPlayer()->getVehicle() : nullptr; }
  // The server's position of the axis soldier (the only one here).
  ::testing::AssertionResult serverSoldier(ReportedObject& out) {
    const std::vector<ReportedObject> soldiers = serverObjects("GermanSoldier");
    if (soldiers.size() != 1) return ::testing::AssertionFailure() << soldiers.size() << " axis soldiers\n" << serverOut();
    out = soldiers[0];
    return ::testing::AssertionSuccess();
  }

  test::TempDir dir{"run-replication"};
  std::optional<InFolder> here;
  std::optional<FolderFileManager> files;
  pid_t server = -1;
  std::optional<ks::test::LoopbackClient> raw;
};

// A second game program joined to the server on a virtual display: it only
// watches; its own world is read from its state report.
class WatchingClient {
 public:
  ~WatchingClient() { stop(); }
  ::testing::AssertionResult start() {
    if (!m_dir.ok() || !copyModWithLevels(m_dir, "")) return ::testing::AssertionFailure() << "mod copy";
    m_dir.write("drive.sh", "'" ORKA_KESTAL_PATH "' +game Kestal +restart 1 +joinServer 127.0.0.1:14567 "
                            "+playerName Watcher >out.txt 2>&1 &\nwait $!\n");
    m_shell = ::fork();
    if (m_shell < 0) return ::testing::AssertionFailure() << "fork";
    if (m_shell == 0) {
      ::setpgid(0, 0);
      ::_exit(runDriveScriptOnXvfb(m_dir) == 0 ? 0 : 1);
    }
    return ::testing::AssertionSuccess();
  }
  bool joined() const { return out().find("Client game on") != std::string::npos && pid() > 0; }
  std::string out() const { return test::readWholeFile(m_dir.at("out.txt")); }
  pid_t pid() const { return pid_t(std::atoi(test::readWholeFile(m_dir.at("Kestal.pid")).c_str())); }
  std::vector<ReportedObject> objects(const std::string& kind) {
    return test::objectsOf(test::reportedObjects(pid(), m_dir.at("out.txt")), kind);
  }
  void stop() {
    if (m_shell <= 0) return;
    if (pid() > 0) ::kill(pid(), SIGTERM);
    for (int i = 0; i < 300 && ::waitpid(m_shell, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(50ms);
    if (::waitpid(m_shell, nullptr, WNOHANG) == 0) {
      ::kill(-m_shell, SIGKILL);
      ::waitpid(m_shell, nullptr, 0);
    }
    m_shell = -1;
  }

 private:
  test::TempDir m_dir{"run-replication-watcher"};
  pid_t m_shell = -1;
};

// The player walks forward for 3 s: the server moves his soldier, his own
// machine's soldier ends where the server's is, and a second client sees
// the soldier move to the same place.
TEST_F(Replication, AWalkingSoldierEndsAtTheServersPositionOnHisOwnAndAnotherClient) {
  if (!haveTool("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(joinAndSpawn());
  WatchingClient watcher;
  ASSERT_TRUE(watcher.start());
  ASSERT_TRUE(stepUntil([&] { return watcher.joined(); }, 180s)) << watcher.out() << serverOut();
  ReportedObject before;
  ASSERT_TRUE(serverSoldier(before));
  // The watcher sees the soldier where the server has him, before he walks.
  std::vector<ReportedObject> seen;
  EXPECT_TRUE(stepUntil([&] {
    seen = watcher.objects("GermanSoldier");
    return seen.size() == 1 && distance(seen[0], before) < 0.5f;
  }, 20s)) << watcher.out();

  holdInput(test::pressed({{tes2::io::c_PIThrottle, 1.0f}}), 90);
  holdInput(tes2::io::PlayerInputState{}, 30);
  ReportedObject after;
  ASSERT_TRUE(serverSoldier(after));
  EXPECT_GT(distance(after, before), 3.0f) << "the soldier walked on the server";
  ASSERT_NE(ownSoldier(), nullptr);
  EXPECT_LT(distance(ownSoldier()->getPosition(), after), 0.5f)
      << "own " << ownSoldier()->getPosition().x << "/" << ownSoldier()->getPosition().z << " server " << after.x
      << "/" << after.z;
  EXPECT_TRUE(stepUntil([&] {
    seen = watcher.objects("GermanSoldier");
    return seen.size() == 1 && distance(seen[0], after) < 0.5f;
  }, 10s)) << (seen.empty() ? std::string("not seen") : std::to_string(seen[0].x) + "/" + std::to_string(seen[0].z))
           << " server " << after.x << "/" << after.z << "\n" << watcher.out();
  watcher.stop();
  run("game.disconnect");
}

// Moved 3 units off on his own machine only, the player's soldier is back at
// the server's position within a second.
TEST_F(Replication, AnOwnSoldierMovedOffOnTheClientIsCorrectedByTheServerWithinASecond) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(joinAndSpawn());
  holdInput(tes2::io::PlayerInputState{}, 30);
  ReportedObject truth;
  ASSERT_TRUE(serverSoldier(truth));
  IObject* soldier = ownSoldier();
  ASSERT_NE(soldier, nullptr);
  ASSERT_LT(distance(soldier->getPosition(), truth), 0.5f);

  Vec3 off = soldier->getPosition();
  off.x += 3.0f;
  soldier->setPosition(off);
  ASSERT_GT(distance(soldier->getPosition(), truth), 2.5f);
  holdInput(tes2::io::PlayerInputState{}, 30);
  EXPECT_LT(distance(soldier->getPosition(), truth), 0.5f)
      << soldier->getPosition().x << "/" << soldier->getPosition().z << " server " << truth.x << "/" << truth.z;
  run("game.disconnect");
}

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

}  // namespace
}  // namespace orka::ks
