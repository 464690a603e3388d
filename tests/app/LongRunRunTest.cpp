// A server left running (label "run"): the dedicated server on the sample
// co-operative level with its 16 bots plays for minutes while a game client
// in this process stays connected; the spent objects (bodies, dropped kits,
// the bullets of weapons that are gone) are freed in their time and the
// client never meets a shortage of ghost ids. The soak behind scripts/soak.sh
// is here too: a client that joins, spawns and leaves again and again, and a
// table of the server's memory, CPU, objects and ghost ids each minute.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/players/KsPlayer.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/app/ModCopy.h"
#include "tests/app/ReportedObjects.h"
#include "tests/app/RunDrive.h"
#include "tests/app/SampleLevelArchive.h"
#include "tests/app/sessioncommands/ConsoleJoin.h"
#include "tests/common/TempDir.h"
#include "tests/engine/input/LogCapture.h"

namespace orka::ks {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;
using test::ReportedObject;

constexpr float c_step = 1.0f / 30.0f;
// Game ports of their own: a server on the default one (./run.sh) may be
// running beside them, and the soak beside the ten-minute run.
constexpr int c_gamePort = 14580;
constexpr int c_soakGamePort = 14581;
constexpr int c_roundsGamePort = 14583;

// What the sample's templates give a spent object: a soldier's body lies for
// the simple objects' default time after death, a dropped kit for the kit
// templates' default, and a rifle's pool holds its rate of fire over its
// reload time times the bullet's life of 1 s plus one, and one more: 60 /
// 2.5 x 1 + 2.
// A plane's gun fires the bullet too: 600 / 8 x 1 + 1, and one more, its
// endless magazine of 100 being no bound.
constexpr double c_bodySeconds = 10.0;
constexpr double c_kitSeconds = 30.0;
constexpr int c_rifleBullets = 26;
constexpr int c_planeGunBullets = 77;
// A report comes every `c_reportEvery`; a spent object may be seen once more
// after its time, and the server's frames under the sanitizers are late.
constexpr auto c_reportEvery = 15s;
constexpr double c_lateness = 25.0;

// One report of the server: its objects, and the count of each kind with
// those at no hit points among them; per connection the ghost ids in use.
struct ServerReport {
  std::vector<ReportedObject> objects;
  std::map<std::string, std::pair<int, int>> kinds;  // live, dead
  std::map<int, int> ghostIds;
  int total = 0;
  int status = 0;  // the game's: 1 playing, 2 the round is over, 3 before the round, 5 restarting
  int live(const std::string& kind) const {
    auto it = kinds.find(kind);
    return it == kinds.end() ? 0 : it->second.first;
  }
  int dead(const std::string& kind) const {
    auto it = kinds.find(kind);
    return it == kinds.end() ? 0 : it->second.second;
  }
};

ServerReport parseReport(const std::string& out) {
  ServerReport report;
  report.objects = test::reportedObjectsIn(out);
  for (const std::string& line : test::lastReportLines(out)) {
    char kind[128] = {};
    int live = 0, dead = 0, connection = 0, used = 0, shortage = 0;
    if (std::sscanf(line.c_str(), "State objectKind %127s %d dead %d", kind, &live, &dead) == 3)
      report.kinds[kind] = {live, dead};
    else if (std::sscanf(line.c_str(), "State ghostIds %d used %d short %d", &connection, &used, &shortage) == 3)
      report.ghostIds[connection] = used;
    else if (std::sscanf(line.c_str(), "State round %d", &report.status) != 1)
      std::sscanf(line.c_str(), "State objects %d", &report.total);
  }
  return report;
}

// Resident memory in kB and CPU ticks of a process; -1 when it is gone.
long residentKb(pid_t pid) {
  const std::string status = test::readWholeFile("/proc/" + std::to_string(pid) + "/status");
  const size_t at = status.find("VmRSS:");
  return at == std::string::npos ? -1 : std::atol(status.c_str() + at + 6);
}

long cpuTicksOf(pid_t pid) {
  const std::string stat = test::readWholeFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  unsigned long user = 0, system = 0;
  // Fields 14 and 15 (utime, stime) follow the state, the 3rd field.
  if (std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
    return -1;
  return long(user + system);
}

// The test client's menus: a level change's drop asks them to join the
// server again (the program restarts into the join with the game's reconnect
// password); any other end of the session shows its reason.
class FollowingFrontEnd : public IClientFrontEnd {
 public:
  void rejoinServer(const std::string& address) override { rejoinAddress = address; }
  void showDisconnectReason(int32_t reason) override { reasons.push_back(reason); }
  std::string rejoinAddress;
  std::vector<int32_t> reasons;
};

// The test client's menus for as long as it lives.
class InstalledFrontEnd {
 public:
  InstalledFrontEnd() : m_previous(g_clientFrontEnd) { g_clientFrontEnd = &frontEnd; }
  ~InstalledFrontEnd() { g_clientFrontEnd = m_previous; }
  InstalledFrontEnd(const InstalledFrontEnd&) = delete;
  InstalledFrontEnd& operator=(const InstalledFrontEnd&) = delete;
  FollowingFrontEnd frontEnd;

 private:
  IClientFrontEnd* m_previous;
};

// The sample mod as the build packed it, its bots included, on 127.0.0.1;
// a game client of this process joins it as the program's would.
class LongRun : public ks::test::JoinThroughTheConsole {
 protected:
  void SetUp() override {
    if (!haveTool("ss")) GTEST_SKIP() << "ss (iproute2) is not installed";
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    port = name.find("Soak") != std::string::npos     ? c_soakGamePort
           : name.find("Rounds") != std::string::npos ? c_roundsGamePort
                                                      : c_gamePort;
    if (portTaken()) GTEST_SKIP() << "UDP port " << port << " is already taken on this machine";
    ASSERT_TRUE(dir.ok());
    ASSERT_TRUE(test::copyWholeMod(dir));
    const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
    dir.write(settings, test::readWholeFile(dir.at(settings)) + "game.serverIP \"127.0.0.1\"\ngame.serverPort " +
                            std::to_string(port) + "\n");
    here.emplace(dir.str());
    files.emplace();
    ks::test::JoinThroughTheConsole::SetUp();
    startAsTheProgramDoes();
    setup.mountArchives("");
  }
  void TearDown() override {
    if (server > 0) {
      const int status = test::stopDedicatedServer(server);
      EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << tail();
    }
    if (!here) return;
    ks::test::JoinThroughTheConsole::TearDown();
    files.reset();
    here.reset();
  }
  bool portTaken() const {
    const std::string at = ":" + std::to_string(port);
    return commandOutput("ss -Huln 'sport = " + at + "'").find(at) != std::string::npos;
  }

  // The server, and its 16 bots in the game.
  ::testing::AssertionResult startServer() {
    server = test::startDedicatedServer(dir, dir.at("out.txt"));
    if (server < 0) return ::testing::AssertionFailure() << "fork";
    // Up to five minutes for the level, the AI and its bots under the sanitizers.
    for (int i = 0; i < 60; ++i) {
      if (portTaken() && report().live("USSoldier") + report().live("GermanSoldier") > 0 &&
          serverOut().find("State players 0 bots 16") != std::string::npos)
        return ::testing::AssertionSuccess();
      std::this_thread::sleep_for(5s);
    }
    return ::testing::AssertionFailure() << "no 16 bots in the game\n" << tail();
  }
  // The sample's two levels in rotation, with the lines added to the server's settings.
  void rotateTheTwoLevels(const std::string& settingsLines) {
    const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
    dir.write(settings, test::readWholeFile(dir.at(settings)) + settingsLines);
    dir.write("mods/Kestal/Settings/maplist.con",
              "game.addLevel Harbour\ngame.addLevel Harbour_Convoy\ngame.setCurrentLevel Harbour\n");
  }
  std::string serverOut() const { return test::readWholeFile(dir.at("out.txt")); }
  std::string tail() const {
    const std::string out = serverOut();
    return out.size() > 20000 ? out.substr(out.size() - 20000) : out;
  }
  std::string clientLog() const {
    std::string text;
    for (const std::string& line : logs.texts()) text += line + "\n";
    return text;
  }
  // Steps the client of this process, when there is one, for the time.
  void stepFor(std::chrono::milliseconds time) {
    const auto start = std::chrono::steady_clock::now();
    do {
      if (client) client->update(0, c_step);
      std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() - start < time);
  }
  bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - start < limit) stepFor(20ms);
    return done();
  }
  // The server's next report, the client stepped while it comes.
  ServerReport report() {
    const int before = test::countOf(serverOut(), "State end");
    ::kill(server, SIGUSR1);
    stepUntil([&] { return test::countOf(serverOut(), "State end") > before; }, 20s);
    return parseReport(serverOut());
  }
  // The console's client joins under the name, takes a side and spawns.
  ::testing::AssertionResult joinAndSpawn(const std::string& name) {
    run("game.gameMode GMClient");
    if (run("game.connectToServer 127.0.0.1:" + std::to_string(port) + " " + name) != "1")
      return ::testing::AssertionFailure() << "no connect";
    // A level change may drop the client before its player comes.
    stepUntil([&] { return client->getLocalPlayer() || client->getConnectionState() == GameClient::CSNotConnected; },
              30s);
    if (!client->getLocalPlayer()) return ::testing::AssertionFailure() << "no local player\n" << clientLog();
    KsPlayer* me = client->getLocalPlayer();
    client->setTeam(1);
    client->requestKit(me, 0);
    stepUntil([&] { return me->getTeam() == 1; }, 10s);
    client->setSpawnGroup(me, 1);
    // A spawn wave every 20 s and a round's start delay.
    if (!stepUntil([&] { return me->isAlive(); }, 90s))
      return ::testing::AssertionFailure() << "not spawned\n" << clientLog();
    return ::testing::AssertionSuccess();
  }
  // Joins as the name and spawns (joinAndSpawn). True when the server made
  // the client's player, and when a level change came first and dropped the
  // client before its player or its spawn: it waits for the server, or the
  // server answered again and the menus were asked to join it anew, and it
  // follows the change like any other. Otherwise false, with the failure's
  // first line and the client's last log lines in `why`.
  bool enter(const std::string& name, FollowingFrontEnd& frontEnd, bool& spawned, std::string& why) {
    frontEnd = {};
    const ::testing::AssertionResult joined = joinAndSpawn(name);
    spawned = bool(joined);
    if (client->getLocalPlayer() || client->isWaitingForServer() || !frontEnd.rejoinAddress.empty()) return true;
    const std::string failure = joined.message();
    why = failure.substr(0, failure.find('\n'));
    const std::vector<std::string> lines = logs.texts();
    for (size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i) why += " | " + lines[i];
    // What the menus were told, and how far the connection got.
    why += " | menus told";
    for (int32_t reason : frontEnd.reasons) why += " " + std::to_string(reason);
    why += " | connection state " + std::to_string(int(client->getConnectionState()));
    return false;
  }

  tes2::test::LogCapture logs;
  test::TempDir dir{"run-long"};
  std::optional<InFolder> here;
  std::optional<FolderFileManager> files;
  pid_t server = -1;
  int port = c_gamePort;
};

// The sample level's world: 1024 units square from the origin.
constexpr float c_worldSize = 1024.0f;

// The aircraft of the report outside the world, each with the bot flying it:
// his behaviour, his flight (its phase, inputs and turn back) and, while he
// evades, his break. A plane whose pilot died in it goes apart, listed but
// not the bots' doing: shot in his seat, or killed with every player when the
// round ends (the level's clearing), he leaves it flying on as his controls
// stood, and it comes down where it will. So do wrecks, and whatever flies
// while no round is played. A plane whose pilot got out alive is still his.
class AircraftWatch {
 public:
  struct Found {
    std::vector<std::string> strays, left;
  };
  Found outside(const ServerReport& report, const std::map<unsigned, test::ReportedBot>& bots,
                const std::vector<std::string>& lines) {
    std::map<int, unsigned> pilots;  // vehicle id, bot
    for (const auto& [index, bot] : bots)
      if (bot.seat == 0 && bot.vehicle >= 0) pilots[bot.vehicle] = index;
    std::map<unsigned, std::string> flights;
    for (const std::string& line : lines) {
      unsigned index = 0;
      char word[64] = {};
      if (std::sscanf(line.c_str(), "State botFlight %u %63s", &index, word) == 2)
        flights[index] += line.substr(6);
      else if (line.rfind("State botEvade ", 0) == 0 && std::sscanf(line.c_str(), "State botEvade %u", &index) == 1)
        flights[index] += ", " + line.substr(6);
    }
    Found found;
    for (const ReportedObject& object : report.objects) {
      if (object.kind != "Plane" || object.off) continue;
      const auto pilot = pilots.find(object.id);
      if (object.driven && pilot != pilots.end()) m_lastPilot[object.id] = pilot->second;
      if (object.x >= 0.0f && object.x <= c_worldSize && object.z >= 0.0f && object.z <= c_worldSize) continue;
      char where[96];
      std::snprintf(where, sizeof where, "Plane %d at %g/%g/%g", object.id, object.x, object.y, object.z);
      std::string text = where;
      if (report.status == 2 || report.status == 3 || report.status == 5) {
        found.left.push_back(text + ", no round played (game status " + std::to_string(report.status) + ")");
        continue;
      }
      if (object.hitPoints == 0.0f) {
        found.left.push_back(text + ", a wreck");
        continue;
      }
      if (object.driven && pilot != pilots.end()) {
        found.strays.push_back(text + ", bot " + std::to_string(pilot->second) + " " +
                               bots.at(pilot->second).behaviour + " " + flights[pilot->second]);
        continue;
      }
      const auto last = m_lastPilot.find(object.id);
      if (last == m_lastPilot.end()) {
        found.strays.push_back(text + ", never flown");
        continue;
      }
      // Dead, a bot is out of the world (0/0/0) or still holds the seat he died in.
      const auto mind = bots.find(last->second);
      const bool outOfTheWorld = mind == bots.end() || (mind->second.x == 0.0f && mind->second.y == 0.0f &&
                                                        mind->second.z == 0.0f);
      const bool stillInIt = pilot != pilots.end() && pilot->second == last->second;
      const std::string who = "bot " + std::to_string(last->second);
      if (outOfTheWorld || stillInIt)
        found.left.push_back(text + ", its pilot " + who + " died in it");
      else
        found.strays.push_back(text + ", no pilot: " + who + " got out alive, " + mind->second.behaviour);
    }
    return found;
  }

 private:
  std::map<int, unsigned> m_lastPilot;  // plane id, the bot last seen flying it
};

// Where and when each spent object was first seen spent; one that is still
// there longer than its time (and a report's lateness) is a leak.
class SpentWatch {
 public:
  // The objects of the report that outlived their time; the report's time in seconds.
  std::vector<std::string> overdue(const ServerReport& report, double now) {
    std::vector<std::string> found;
    std::set<int> seen;
    for (const ReportedObject& object : report.objects) {
      double life = 0.0;
      if ((object.kind == "USSoldier" || object.kind == "GermanSoldier") && object.hitPoints == 0.0f)
        life = c_bodySeconds;
      else if (object.kind.find("Kit") != std::string::npos && !object.off)
        life = c_kitSeconds;  // a kit lying on the ground (a carried one is emptied and off)
      else
        continue;
      seen.insert(object.id);
      auto first = m_firstSeen.try_emplace(object.id, now).first;
      if (now - first->second > life + c_lateness)
        found.push_back(object.kind + " " + std::to_string(object.id) + " spent for " +
                        std::to_string(int(now - first->second)) + " s");
    }
    std::erase_if(m_firstSeen, [&](const auto& entry) { return !seen.count(entry.first); });
    return found;
  }

 private:
  std::map<int, double> m_firstSeen;
};

// A bot that stands where he is in a behaviour that takes him somewhere
// (a move, a change of vehicle or seat, getting in, a step out of another's
// way) for 90 s or more: each time one did, he was held by something his way
// never went round.
class StandWatch {
 public:
  // The bots of the report standing so; the report's time in seconds.
  std::vector<std::string> standing(const std::map<unsigned, test::ReportedBot>& bots, double now) {
    std::vector<std::string> found;
    for (const auto& [index, bot] : bots) {
      // A sentry walks his beat, and reports that come at its period find him
      // at one spot each time: patrols (kinds 2 and 7) are left out; so is
      // the lookout, whose standing order (kind 9) has him stand at its end,
      // facing along it (BotScriptsRun sees him get there).
      const bool patrols = bot.orderKind == 2 || bot.orderKind == 7 || bot.orderKind == 9;
      const bool going =
          !patrols && (bot.behaviour == "Move" || bot.behaviour == "Change" || bot.behaviour == "Enter" ||
                       bot.behaviour == "Avoid");
      auto since = m_since.find(index);
      if (going && since != m_since.end() && since->second.behaviour == bot.behaviour &&
          std::abs(since->second.x - bot.x) < 1.0f && std::abs(since->second.z - bot.z) < 1.0f) {
        if (now - since->second.time >= 90.0 && m_told.insert(index).second) {
          char text[160];
          std::snprintf(text, sizeof text, "bot %u in %s at %.1f/%.1f from %.0f s to %.0f s, lod %d", index,
                        bot.behaviour.c_str(), bot.x, bot.z, since->second.time, now, bot.lod);
          found.push_back(text);
        }
        continue;
      }
      m_since[index] = {now, bot.x, bot.z, bot.behaviour};
      m_told.erase(index);
    }
    return found;
  }

 private:
  struct Since {
    double time = 0.0;
    float x = 0.0f, z = 0.0f;
    std::string behaviour;
  };
  std::map<unsigned, Since> m_since;
  std::set<unsigned> m_told;
};

// The physics of the objects the bots control, by their level of detail
// (0 full, 1 medium, 2 light), from each report's "State botPhysics N
// LodLevel: LEVEL / Physics enabled|disabled|N/A" lines: below full detail
// a bot's move places its object and stops the object's physics meanwhile;
// at full detail the object moves by its physics and never stands stopped
// (a soldier left so would float where he was put, for good). And whether
// the bots moved at each level: a bot counts when two reports in a row find
// him at that level, 2 units or more apart.
class PhysicsWatch {
 public:
  void see(const std::vector<std::string>& lines, const std::map<unsigned, test::ReportedBot>& bots, double now) {
    for (const std::string& line : lines) {
      unsigned index = 0;
      char level[16] = {}, physics[16] = {};
      if (std::sscanf(line.c_str(), "State botPhysics %u LodLevel: %15s / Physics %15s", &index, level, physics) != 3)
        continue;
      const int lod = std::string(level) == "Full" ? 0 : std::string(level) == "Medium" ? 1 : 2;
      const std::string state = physics;
      if (state == "disabled") ++stopped[lod];
      if (state == "enabled") ++running[lod];
      if (lod == 0 && state == "disabled" && frozen.size() < 4000)
        frozen += std::to_string(int(now)) + " s: " + line + "\n";
    }
    for (const auto& [index, bot] : bots) {
      const bool placed = bot.x != 0.0f || bot.y != 0.0f || bot.z != 0.0f;
      auto last = m_last.find(index);
      if (placed && last != m_last.end() && last->second.lod == bot.lod && bot.lod >= 0 && bot.lod <= 2 &&
          std::hypot(bot.x - last->second.x, bot.z - last->second.z) >= 2.0f)
        ++moved[bot.lod];
      if (placed)
        m_last[index] = bot;
      else
        m_last.erase(index);
    }
  }
  std::string table() const {
    std::string text;
    for (int lod = 0; lod < 3; ++lod)
      text += "lod " + std::to_string(lod) + ": physics running " + std::to_string(running[lod]) + ", stopped " +
              std::to_string(stopped[lod]) + ", moved " + std::to_string(moved[lod]) + "\n";
    return text;
  }

  int running[3] = {0, 0, 0}, stopped[3] = {0, 0, 0}, moved[3] = {0, 0, 0};
  std::string frozen;  // full-detail bots seen with their physics stopped

 private:
  std::map<unsigned, test::ReportedBot> m_last;
};

// A bot in a behaviour whose every report for 60 s or more finds him without
// a plan: a fighter's pass at a ground target ended with the plan locked, and
// its pilot started none again, flying on his last inputs until he died.
class PlanlessWatch {
 public:
  // The bots of the report without a plan so long; the report's time in seconds.
  std::vector<std::string> planless(const std::map<unsigned, test::ReportedBot>& bots, double now) {
    std::vector<std::string> found;
    for (const auto& [index, bot] : bots) {
      // Not in the world (dead, or waiting to spawn): his last choice stands.
      const bool placed = bot.x != 0.0f || bot.y != 0.0f || bot.z != 0.0f;
      if (bot.plan != 0 || bot.behaviour == "-" || !placed) {
        m_since.erase(index);
        continue;
      }
      const double since = m_since.try_emplace(index, now).first->second;
      if (now - since >= 60.0 && m_told.insert(index).second) {
        char text[160];
        std::snprintf(text, sizeof text, "bot %u in %s without a plan from %.0f s to %.0f s, locked %d", index,
                      bot.behaviour.c_str(), since, now, bot.locked ? 1 : 0);
        found.push_back(text);
      }
    }
    return found;
  }

 private:
  std::map<unsigned, double> m_since;
  std::set<unsigned> m_told;
};

// A report's "State botFirePlan N lod L burst B rounds R lasted T interval I
// END next BEHAVIOUR target STATE steps S firing F other O ..." line: an
// infantry fire plan that ended since the last report, how it ended, its
// steps and those without its weapon in hand.
struct FirePlanLine {
  int lod = -1, burst = 0, rounds = 0;
  float lasted = 0.0f, interval = 0.0f;
  std::string end;  // empty when the line has no such part
  int steps = 0, other = 0;
};
bool parseFirePlan(const std::string& line, FirePlanLine& plan) {
  unsigned index = 0;
  char end[32] = {};
  const int read = std::sscanf(line.c_str(),
                               "State botFirePlan %u lod %d burst %d rounds %d lasted %f interval %f %31s next %*s "
                               "target %*s steps %d firing %*d other %d",
                               &index, &plan.lod, &plan.burst, &plan.rounds, &plan.lasted, &plan.interval, end,
                               &plan.steps, &plan.other);
  if (read == 9) plan.end = end;
  return read >= 6;
}

// The report's own lines of a bot ("State botX N ..."), for a failure to say
// what held him.
std::string botLines(const std::vector<std::string>& lines, const std::string& index) {
  std::string text;
  for (const std::string& line : lines) {
    std::istringstream words(line);
    std::string state, kind, who;
    words >> state >> kind >> who;
    if (kind.rfind("bot", 0) == 0 && who == index) text += "  " + line + "\n";
  }
  return text;
}

// 16 bots play for 10 minutes with a player connected throughout. Bodies go
// after their 10 s with what they carried, and dropped kits after their 30 s;
// bullets are pooled by the guns that fire them, so at most one rifle's
// pool for each soldier, alive or a body, and each kit lying there, and one
// for each plane's gun; and the connected client is never refused a ghost id.
// And no aircraft the bots fly is ever outside the world at a report: each
// one seen there is listed with its pilot's behaviour and flight (planes whose
// pilots died in them are listed apart); and no bot stands 90 s in a move, or
// goes a minute in a behaviour without a plan; and near the player few fire
// plans are replaced by another behaviour within two of the bots' choices.
TEST_F(LongRun, SixteenBotsPlayTenMinutesAndSpentObjectsGoInTheirTime) {
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(joinAndSpawn("Watcher")) << tail();
  SpentWatch spent;
  StandWatch stands;
  PlanlessWatch planless;
  AircraftWatch aircraft;
  PhysicsWatch physics;
  const auto start = std::chrono::steady_clock::now();
  int reports = 0, mostBullets = 0, mostBodies = 0, mostGhosts = 0, foundDead = 0;
  std::string table, strays, left, stood, idle;
  while (std::chrono::steady_clock::now() - start < 10min) {
    stepFor(c_reportEvery);
    const ServerReport report = this->report();
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++reports;
    const int bodies = report.dead("USSoldier") + report.dead("GermanSoldier");
    const int soldiers = report.live("USSoldier") + report.live("GermanSoldier");
    // Kits lying on the ground, and the emptied kits the soldiers took their weapons from.
    int kits = 0, carriedKits = 0;
    for (const ReportedObject& object : report.objects)
      if (object.kind.find("Kit") != std::string::npos) (object.off ? carriedKits : kits) += 1;
    const int bullets = report.live("Bullet");
    const int ghosts = report.ghostIds.empty() ? -1 : report.ghostIds.begin()->second;
    mostBullets = std::max(mostBullets, bullets);
    mostBodies = std::max(mostBodies, bodies);
    mostGhosts = std::max(mostGhosts, ghosts);
    char row[160];
    std::snprintf(row, sizeof row,
                  "%5.0f s: %d objects, %d soldiers (%d bodies), %d kits carried, %d lying, %d bullets, %d ghost ids\n",
                  now, report.total, soldiers, bodies, carriedKits, kits, bullets, ghosts);
    table += row;
    // 17 players, each of whom leaves a body that lies 10 s and respawns
    // after 3 s at the soonest: two bodies each at most.
    EXPECT_LE(bodies, 2 * 17) << row << tail();
    // Every soldier, alive or a body, took one kit and carries one rifle;
    // a kit lying on the ground holds one; each rifle and each plane's gun
    // holds one pool.
    EXPECT_LE(carriedKits, soldiers) << row << tail();
    EXPECT_LE(bullets, c_rifleBullets * (soldiers + kits) + c_planeGunBullets * report.live("PlaneGun"))
        << row << tail();
    // Every aircraft the bots fly, or got out of alive, stays over the world at each report.
    const std::string out = serverOut();
    const std::vector<std::string> lines = test::lastReportLines(out);
    const std::map<unsigned, test::ReportedBot> bots = test::reportedBots(out);
    physics.see(lines, bots, now);
    const AircraftWatch::Found outside = aircraft.outside(report, bots, lines);
    for (const std::string& stray : outside.strays) strays += std::to_string(int(now)) + " s: " + stray + "\n";
    for (const std::string& plane : outside.left) left += std::to_string(int(now)) + " s: " + plane + "\n";
    // What held each one, for the failure to say: his own lines of the report
    // (his seat, order, path and choices).
    auto indexOf = [](const std::string& found) { return found.substr(4, found.find(' ', 4) - 4); };  // "bot N ..."
    for (const std::string& stand : stands.standing(bots, now)) stood += stand + "\n" + botLines(lines, indexOf(stand));
    for (const std::string& bot : planless.planless(bots, now)) idle += bot + "\n" + botLines(lines, indexOf(bot));
    const std::vector<std::string> overdue = spent.overdue(report, now);
    EXPECT_TRUE(overdue.empty()) << overdue.front() << "\n" << table;
    ASSERT_NE(client->getLocalPlayer(), nullptr) << "the client lost its player\n" << clientLog() << tail();
    // Shot, he takes his spawn again as a player would: a dead player's
    // place is no soldier's, and no bot plays at full detail near it.
    if (KsPlayer* me = client->getLocalPlayer(); !me->isAlive()) {
      client->setSpawnGroup(me, 1);
      ++foundDead;
    }
    if (::testing::Test::HasFailure()) break;
  }
  std::printf("%s most: %d bullets, %d bodies, %d ghost ids of one connection; the player found dead at %d reports\n",
              table.c_str(), mostBullets,
              mostBodies, mostGhosts, foundDead);
  EXPECT_GE(reports, 30) << table;
  std::printf("aircraft outside the world:\n%s", strays.empty() ? "none\n" : strays.c_str());
  EXPECT_TRUE(strays.empty()) << strays;
  std::printf("aircraft outside the world that nobody flew (not counted):\n%s", left.empty() ? "none\n" : left.c_str());
  std::printf("bots that stood 90 s in a move:\n%s", stood.empty() ? "none\n" : stood.c_str());
  EXPECT_TRUE(stood.empty()) << stood;
  std::printf("bots a minute without a plan:\n%s", idle.empty() ? "none\n" : idle.c_str());
  EXPECT_TRUE(idle.empty()) << idle;
  // Away from the player the bots' moves stop their objects' physics; near
  // him it runs, and no bot at full detail stands with it stopped. The bots
  // move near him and away from him.
  std::printf("the bots' physics by level of detail:\n%s", physics.table().c_str());
  EXPECT_GT(physics.stopped[1] + physics.stopped[2], 0) << physics.table();
  const std::string out = serverOut();
  const size_t lastHuman = out.rfind("State humanPlayer ");
  const std::string human = lastHuman == std::string::npos ? "no player in the report"
                                                           : out.substr(lastHuman, out.find('\n', lastHuman) - lastHuman);
  EXPECT_GT(physics.running[0], 0) << physics.table() << human << ", found dead at " << foundDead << " reports";
  EXPECT_TRUE(physics.frozen.empty()) << "at full detail with their physics stopped:\n" << physics.frozen;
  EXPECT_GT(physics.moved[0], 0) << physics.table();
  EXPECT_GT(physics.moved[1] + physics.moved[2], 0) << physics.table();
  // Near the player the bots are at full detail and choose every half
  // second: few of their fire plans are replaced by another behaviour within
  // two of those choices. When a soldier's move weighed half at the choice
  // after its own, his fire and his move took turns, and 62 to 91 % of the
  // plans were replaced within a second, firing nothing (since, 0 to 8 %).
  // Plans that end sooner on their own (their target fell, or went out of
  // sight) are no fault, and bots that hit end them sooner still.
  size_t nearPlans = 0, replacedSoon = 0;
  {
    std::istringstream all(serverOut());
    for (std::string line; std::getline(all, line);)
      if (FirePlanLine plan; parseFirePlan(line, plan) && plan.lod == 0) {
        ++nearPlans;
        if (plan.end == "replaced" && plan.lasted < 1.0f) ++replacedSoon;
      }
  }
  std::printf("%zu full-detail fire plans, %zu of them replaced within a second\n", nearPlans, replacedSoon);
  // Some runs' bots fought away from the player (one had a single plan near
  // him): fewer than 10 plans say nothing.
  if (nearPlans >= 10) {
    EXPECT_LT(replacedSoon * 4, nearPlans);
  }
  // Bodies were there to free: the bots fought.
  EXPECT_GT(mostBodies, 0) << table;
  EXPECT_EQ(test::countOf(serverOut(), "Out of ghost ids"), 0) << table << tail();
  EXPECT_EQ(test::countOf(serverOut(), "Out of network ids"), 0) << table << tail();
  EXPECT_EQ(test::countOf(serverOut(), "Sanitizer"), 0) << tail();
}

// Near a player the bots are at full detail and fire real rounds, at him as
// at the bots around him: each round a bot launches at its target counts as
// damage sent to that target, so the damage its rounds sent at the player's
// soldier grows above 0 (before, only the shots the AI decided between bots
// counted, and nothing was ever sent at a player). The report's sum over the
// bot's run counts it: a bot's memory of the player goes when he dies, and one
// burst killed him between two reports.
// The player's side spawns between the enemy's spawn points, where each of
// the enemy's waves comes out beside him, and he fires now and then, as a
// player does. At his own side's spawn he stood, whole, until the front came
// to him (after 35 s to over 3 minutes, and once not in 8); 26 units off the
// enemy's spawn, behind his side's bots, which the enemy shot first, he went
// unshot for up to six. Killed, he picks his spawn again, as a player does on
// the map.
TEST_F(LongRun, TheRoundsTheBotsFireAtAPlayerCountAsDamageSentToHim) {
  ASSERT_TRUE(moveSpawnPoints(dir, {{"440/10/512", "587/10/518"}, {"440/10/500", "581/10/518"}}));
  ASSERT_TRUE(startServer());
  ASSERT_TRUE(joinAndSpawn("Watcher")) << tail();
  float most = 0.0f, remembered = 0.0f;
  std::string last;
  const auto start = std::chrono::steady_clock::now();
  while (most <= 0.0f && std::chrono::steady_clock::now() - start < 8min) {
    stepFor(5s);
    if (KsPlayer* me = client->getLocalPlayer(); me && !me->isAlive()) {
      client->setSpawnGroup(me, 1);
    } else if (me) {
      for (const bool fire : {true, true, true, false, false, false}) {
        client->addPlayerInput(me->getId(), fire ? test::pressed({{tes2::io::c_PIFire, 1.0f}})
                                                 : tes2::io::PlayerInputState{});
        client->update(1, c_step);
        std::this_thread::sleep_for(33ms);
      }
    }
    report();
    last.clear();
    for (const std::string& line : test::lastReportLines(serverOut())) {
      unsigned index = 0;
      float players = 0.0f, bots = 0.0f, inAll = 0.0f;
      if (std::sscanf(line.c_str(), "State botSent %u players %f bots %f playersInAll %f", &index, &players, &bots,
                      &inAll) != 4)
        continue;
      most = std::max(most, inAll);
      remembered = std::max(remembered, players);
      last += line + "\n";
    }
  }
  std::printf("most sent at the player: %g (at a report, by a bot that remembers him: %g)\n", most, remembered);
  EXPECT_GT(most, 0.0f) << last << tail();
}

// Away from every player the bots are at light detail. An infantry fire
// plan fires its burst round by round, a shot interval apart, and the median
// plan lasts at least from its first round to its last (a plan also ends
// when its target dies, or at the next decision while it walks at a target
// it remembers only). Some plans fire: their rounds are spent. With the
// rifle's round of a second, its magazine counted down at the end of each
// round's cycle was read as a second shot a round, the aim was solved along
// the hand's frame, which points back along the barrel, and a decided shot
// took the target's line of fire for good: no plan spent a round.
// A plan has its weapon in hand: the sample's weapons named selection keys
// one above their items', so a medic holding his pack pressed for the rifle
// and took the pack again, and his plan stood unarmed until the next
// decision replaced it (most light-detail plans; the rest ended at their
// first round, which killed).
TEST_F(LongRun, AtLightDetailTheMedianInfantryFirePlanLastsAsLongAsItsBurst) {
  ASSERT_TRUE(startServer());
  constexpr size_t c_plans = 30;
  constexpr int c_firing = 2;
  std::vector<float> spare;  // a plan's length less its burst's
  int firing = 0;
  std::string seen, unarmed;
  std::map<std::string, int> ends;  // how the plans ended
  const auto start = std::chrono::steady_clock::now();
  while ((spare.size() < c_plans || firing < c_firing) && std::chrono::steady_clock::now() - start < 10min) {
    stepFor(5s);
    report();
    for (const std::string& line : test::lastReportLines(serverOut())) {
      FirePlanLine plan;
      if (!parseFirePlan(line, plan) || plan.lod != 2 || plan.burst < 1) continue;
      spare.push_back(plan.lasted - float(plan.burst - 1) * plan.interval);
      if (plan.rounds > 0) ++firing;
      if (seen.size() < 8000) seen += line + "\n";
      if (!plan.end.empty()) {
        ++ends[plan.end];
        // A second of steps without the plan's weapon in hand.
        if (plan.steps >= 30 && plan.other == plan.steps) unarmed += line + "\n";
      }
    }
  }
  ASSERT_GE(spare.size(), c_plans) << "light-detail fire plans seen:\n" << seen << tail();
  std::vector<float> sorted = spare;
  std::sort(sorted.begin(), sorted.end());
  const float median = sorted[sorted.size() / 2];
  std::printf("%zu light-detail fire plans, %d of them spent rounds; median length less the burst's %g s\n%s",
              spare.size(), firing, median, seen.c_str());
  for (const auto& [end, count] : ends) std::printf("%s: %d\n", end.c_str(), count);
  // A plan that fires its first round at once lasts exactly its burst: the
  // weapon's own timing sums the same steps in floats, so a difference
  // within a millisecond is rounding, not a plan cut short.
  EXPECT_GE(median, -0.001f) << seen;
  EXPECT_GE(firing, c_firing) << seen;
  EXPECT_TRUE(unarmed.empty()) << "plans that never had their weapon in hand:\n" << unarmed;
}

// One-minute rounds with the 16 bots: each round's end takes out every
// player alive, and a death while the round is over kills nobody, so each
// bot left a soldier standing without him, with his rifle and its pool, for
// good, and those that sat in a tank, plane or jeep stayed in its seat. They
// go now at the end of the step; the seats let go of them, so the next
// round's blasts and checks near those vehicles read no freed soldier.
TEST_F(LongRun, OneMinuteRoundsEndWithoutLeavingSoldiersStandingAndTheServerPlaysOn) {
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, test::readWholeFile(dir.at(settings)) +
                          "game.serverGameTime 1\ngame.serverNumberOfRounds 50\ngame.serverGameStartDelay 1\n"
                          "game.serverGameRoundStartDelay 1\ngame.serverSpawnTime 1\n");
  // The round stays over for 12 s, long enough for the reports to see it.
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", "admin.timeBeforeRestartMap 12\n");
  ASSERT_TRUE(startServer());
  constexpr int c_rounds = 4;
  const auto start = std::chrono::steady_clock::now();
  int restarts = 0, previous = 0, mostStanding = 0;
  std::string table;
  while (restarts < c_rounds && std::chrono::steady_clock::now() - start < 15min) {
    stepFor(2s);
    ASSERT_NE(::waitpid(server, nullptr, WNOHANG), server) << table << tail();
    const ServerReport report = this->report();
    // A round that was over (or waiting to begin) plays again.
    if (report.status == 1 && previous != 1 && previous != 0) ++restarts;
    previous = report.status;
    const int standing = report.live("USSoldier") + report.live("GermanSoldier") - report.dead("USSoldier") -
                         report.dead("GermanSoldier");
    mostStanding = std::max(mostStanding, standing);
    char row[120];
    std::snprintf(row, sizeof row, "%5.0f s: status %d, round %d, %d soldiers standing, %d objects\n",
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), report.status,
                  restarts + 1, standing, report.total);
    table += row;
    // One soldier for each bot, alive; the round's end left none besides.
    EXPECT_LE(standing, 16) << row << table;
    if (::testing::Test::HasFailure()) break;
  }
  std::printf("%s most standing: %d\n", table.c_str(), mostStanding);
  EXPECT_GE(restarts, c_rounds) << table;
  EXPECT_EQ(test::countOf(serverOut(), "runtime error"), 0) << tail();
  EXPECT_EQ(test::countOf(serverOut(), "Sanitizer"), 0) << tail();
}

// scripts/soak.sh MINUTES: a client joins, spawns, plays a few seconds and
// leaves, over and over, while the table gets a row each minute: the server's
// resident memory, its CPU that minute, the objects by kind and the ghost ids
// of each connection. Not run by the test suite.
TEST_F(LongRun, DISABLED_Soak) {
  const char* given = std::getenv("KESTAL_SOAK_MINUTES");
  const int minutes = given ? std::max(1, std::atoi(given)) : 20;
  ASSERT_TRUE(startServer());
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  std::printf("minute  rss_kB  cpu_%%  objects  soldiers  bodies  kits  bullets  ghost_ids  joins  spawned\n");
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  long ticks = cpuTicksOf(server);
  auto minuteStart = start;
  int joins = 0, spawned = 0, cycle = 0;
  for (int minute = 1; minute <= minutes; ++minute) {
    const auto end = start + std::chrono::minutes(minute);
    std::optional<ServerReport> taken;
    while (std::chrono::steady_clock::now() < end) {
      // Joins, spawns, plays 5 s and leaves; the minute's report comes while
      // the last one of the minute plays, so that his ghost ids show.
      ASSERT_TRUE(newClient());
      ++joins;
      if (joinAndSpawn("Soak" + std::to_string(++cycle))) {
        ++spawned;
        stepFor(5s);
        if (std::chrono::steady_clock::now() + 20s >= end) taken = this->report();
      }
      endClient();
      std::this_thread::sleep_for(2s);
      if (::waitpid(server, nullptr, WNOHANG) == server) {
        server = -1;
        FAIL() << "the server ended\n" << tail();
      }
    }
    const ServerReport report = taken ? *taken : this->report();
    const long now = cpuTicksOf(server);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - minuteStart).count();
    const double cpu = 100.0 * double(now - ticks) / double(ticksPerSecond) / seconds;
    ticks = now;
    minuteStart = std::chrono::steady_clock::now();
    int kits = 0;
    for (const ReportedObject& object : report.objects) kits += object.kind.find("Kit") != std::string::npos;
    std::string ghosts;
    for (const auto& [connection, used] : report.ghostIds) ghosts += (ghosts.empty() ? "" : ",") + std::to_string(used);
    std::printf("%6d  %6ld  %5.1f  %7d  %8d  %6d  %4d  %7d  %9s  %5d  %7d\n", minute, residentKb(server), cpu,
                report.total, report.live("USSoldier") + report.live("GermanSoldier"),
                report.dead("USSoldier") + report.dead("GermanSoldier"), kits, report.live("Bullet"),
                ghosts.empty() ? "-" : ghosts.c_str(), joins, spawned);
    std::fflush(stdout);
    joins = spawned = 0;
  }
  std::printf("\"Out of ghost ids\" lines: %d\n", test::countOf(serverOut(), "Out of ghost ids"));
  EXPECT_EQ(test::countOf(serverOut(), "Out of ghost ids"), 0);
}

// The game program itself as a player starts it, on a virtual display of its
// own (640 x 480, drawn at 10 frames a second so that two of them cost little
// beside the server): joins, spawns, stays one to four minutes, is ended
// (SIGTERM) and joins again, until the soak ends. It follows a level change
// by itself, as a player's program does. "steps.txt" of its folder says what
// each join came to.
class RealClientLoop {
 public:
  struct Counts {
    int joins = 0, in = 0, spawned = 0, followed = 0;
  };
  RealClientLoop(const std::string& name, int port, int display) : m_name(name), m_port(port), m_display(display) {}
  RealClientLoop(const RealClientLoop&) = delete;
  RealClientLoop& operator=(const RealClientLoop&) = delete;
  ~RealClientLoop() { stop(); }

  ::testing::AssertionResult start() {
    if (!m_dir.ok() || !copyModWithLevels(m_dir, "")) return ::testing::AssertionFailure() << "no mod copy";
    const std::string program = programInItsOwnFolder(m_dir);
    std::error_code error;
    // A level change restarts the program through the restarter beside it.
    if (!program.empty())
      std::filesystem::copy_file(ORKA_BUILD_DIR + "/app/Umbrit", m_dir.at("game/Umbrit"), error);
    if (program.empty() || error) return ::testing::AssertionFailure() << "no program folder " << error.message();
    const std::string settings = "mods/Kestal/Settings/";
    // The window's size comes from the profile the start finds beside the program's folder.
    m_dir.write("Settings/Profile.con", "rem ** Soak **\ngame.setProfile \"Soak\"\n");
    m_dir.write("Settings/Profiles/Soak/Video.con",
                test::readWholeFile(m_dir.at(settings + "Default/VideoLow.con")) +
                    "\ngame.setGameDisplayMode 640 480 32 0\n");
    m_dir.write(settings + "VideoDefault.con",
                test::readWholeFile(m_dir.at(settings + "VideoDefault.con")) + "\nrenderer.lockFps 10\n");
    m_dir.write("loop.sh", loopScript(program));
    const pid_t test = ::getpid();
    m_shell = ::fork();
    if (m_shell < 0) return ::testing::AssertionFailure() << "fork";
    if (m_shell == 0) {
      // A group of its own: the soak's end takes the display, the program and
      // whatever the program restarted into with it.
      ::setpgid(0, 0);
      if (::chdir(m_dir.str().c_str()) != 0) ::_exit(126);
      std::freopen("/dev/null", "r", stdin);
      std::freopen("loop.txt", "w", stdout);
      ::dup2(::fileno(stdout), 2);
      ::setenv("ALSOFT_DRIVERS", "null", 1);
      ::setenv("KESTAL_ERROR_REPORTS", "stderr", 1);
      ::setenv("LP_NUM_THREADS", "0", 1);
      const std::string parent = std::to_string(test), display = std::to_string(m_display);
      ::execlp("xvfb-run", "xvfb-run", "-a", "-n", display.c_str(), "-s", "-screen 0 640x480x24", "-e", "xvfb.txt",
               "sh", "loop.sh", parent.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::setpgid(m_shell, m_shell);
    return ::testing::AssertionSuccess();
  }
  Counts counts() const {
    Counts counts;
    std::istringstream steps(test::readWholeFile(m_dir.at("steps.txt")));
    std::string line;
    while (std::getline(steps, line)) {
      int seconds = 0, value = 0;
      char word[32] = {};
      if (std::sscanf(line.c_str(), "%d %31s %d", &seconds, word, &value) < 2) continue;
      const std::string what = word;
      counts.joins += what == "join";
      counts.in += what == "joined";
      counts.spawned += what == "spawned";
      if (what == "levels" && value > 1) counts.followed += value - 1;
    }
    return counts;
  }
  bool running() {
    if (m_shell > 0 && !m_ended) m_ended = ::waitpid(m_shell, nullptr, WNOHANG) == m_shell;
    return m_shell > 0 && !m_ended;
  }
  std::string what() const {
    return m_name + ":\n" + test::readWholeFile(m_dir.at("steps.txt")) + test::readWholeFile(m_dir.at("loop.txt"));
  }
  // Asks the loop to end its program in order, then ends what is left of its group.
  void stop() {
    if (m_shell <= 0) return;
    m_dir.write("stop", "");
    for (int i = 0; i < 900 && running(); ++i) std::this_thread::sleep_for(100ms);
    // The group outlives its first process while anything of it is left.
    ::kill(-m_shell, SIGTERM);
    std::this_thread::sleep_for(2s);
    ::kill(-m_shell, SIGKILL);
    if (!m_ended) ::waitpid(m_shell, nullptr, 0);
    m_shell = -1;
  }

 private:
  std::string loopScript(const std::string& program) const {
    const int seed = int(std::hash<std::string>{}(m_name) % 1000);
    return "parent=$1\n"
           "stopped() { [ -e stop ] || ! kill -0 $parent 2>/dev/null; }\n" +
           std::string(c_stepAndReportFunctions) +
           // The reports and the drive count the pixels of an 800 x 600 window
           // about the same centre; this one is 640 x 480 at the screen's corner.
           "point() { xdotool mousemove $(($1 - 80)) $(($2 - 60)); sleep 0.5; }\n"
           // Every wait of the drive ends with the soak.
           "alive() { ! stopped && [ ! -s boxes.txt ] && { [ -z \"$game\" ] || kill -0 $game 2>/dev/null; }; }\n"
           // (The drive's functions keep their own counters in n, r, b, c and i.)
           "joinNo=0\n"
           "while ! stopped; do\n"
           "joinNo=$((joinNo + 1)); game=''; rm -f Kestal.pid; step \"join $joinNo\"\n" +
           joinServerLines(m_name, m_port, program) + "if alive; then\n" + c_spawnLines + "fi\n" +
           "stay=$(( 60 + (joinNo * 7919 + " + std::to_string(seed) + ") % 181 ))\n"
           "s=0; while [ $s -lt $stay ] && alive; do sleep 1; s=$((s + 1)); done\n"
           "step \"levels $(grep -c 'Client game on' out.txt)\"\n" STOP_GAME_LINES
           "step \"left $(cat status.txt)\"\n"
           "mv out.txt out.last.txt\n"
           "s=0; while [ $s -lt 10 ] && ! stopped; do sleep 1; s=$((s + 1)); done\n"
           "done\n";
  }

  std::string m_name;
  int m_port;
  int m_display;
  test::TempDir m_dir{"run-soak-player"};
  pid_t m_shell = -1;
  bool m_ended = false;  // the shell ended and was waited for
};

// scripts/soak.sh MINUTES rotation: the sample's two levels in rotation with
// five-minute rounds and the 16 bots; a client of the test process joins at a
// minute's start when none is in, stays one to five minutes (drawn from a
// fixed seed) and leaves; a level change meanwhile it follows as a player's
// program does, and one it does not follow counts as lost. Two programs as
// players start them join, stay and leave again and again beside it (without
// xvfb-run and xdotool, none). A row every KESTAL_SOAK_EVERY minutes (15): the
// server's resident memory, its processor share since the last row, its log's
// size, the test client's ghost ids, the players and the level, and the joins
// of both kinds with those admitted. Not run by the test suite.
TEST_F(LongRun, DISABLED_RotationSoak) {
  const char* given = std::getenv("KESTAL_SOAK_MINUTES");
  const int minutes = given ? std::max(1, std::atoi(given)) : 60;
  const char* every = std::getenv("KESTAL_SOAK_EVERY");
  const int rowEvery = every ? std::max(1, std::atoi(every)) : 15;
  rotateTheTwoLevels("game.serverGameTime 5\ngame.serverNumberOfRounds 1\n");
  InstalledFrontEnd installed;
  FollowingFrontEnd& frontEnd = installed.frontEnd;
  ASSERT_TRUE(startServer());
  std::vector<std::unique_ptr<RealClientLoop>> players;
  const bool withPlayers = haveTool("xvfb-run") && haveTool("xdotool") && haveTool("xwininfo");
  if (!withPlayers) std::printf("no xvfb-run, xdotool or xwininfo: the soak runs without the two programs\n");
  for (int i = 0; withPlayers && i < 2; ++i) {
    players.push_back(std::make_unique<RealClientLoop>("Player" + std::to_string(i + 1), port,
                                                       100 + (::getpid() + 300 * (i + 1)) % 800));
    ASSERT_TRUE(players.back()->start());
    // Not both loading their level at once.
    if (i == 0) stepFor(40s);
  }
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  const auto logSize = [&] {
    long size = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.at("mods/Kestal/Logs")))
      if (entry.path().extension() == ".log") size += long(entry.file_size());
    return size;
  };
  const auto levelOf = [&] {
    const std::string out = serverOut();
    const std::string on = "Server game on ";
    const size_t at = out.rfind(on);
    if (at == std::string::npos) return std::string("-");
    return out.substr(at + on.size(), out.find(", port", at) - (at + on.size()));
  };
  std::printf("minute  rss_kB  cpu_%%  log_B  objects  ghost_ids  players  joins  admitted  spawned  changes  followed  "
              "lost  "
              "p_joins  p_in  p_spawned  p_followed  refused  levels  level\n");
  std::fflush(stdout);
  std::mt19937 draw(231);
  const auto start = std::chrono::steady_clock::now();
  long ticks = cpuTicksOf(server);
  auto rowStart = start;
  // Joins at a minute's start, those the server admitted (it made their
  // player) and those that spawned; level changes met while in, those
  // followed back into the game and sessions lost otherwise.
  int joins = 0, admitted = 0, spawned = 0, changes = 0, followed = 0, lost = 0, cycle = 0;
  std::string name;
  auto leaveAt = start;
  const auto inGame = [&] {
    return client && client->getLocalPlayer() && client->getConnectionState() != GameClient::CSNotConnected;
  };
  // Joins as `name` and spawns; a client the server did not admit goes. One
  // whose player or spawn a level change came before stays and follows it.
  const auto enter = [&] {
    bool joinedAndSpawned = false;
    std::string why;
    const bool in = this->enter(name, frontEnd, joinedAndSpawned, why);
    spawned += joinedAndSpawned ? 1 : 0;
    if (in) return true;
    std::printf("%.0f s: %s not admitted: %s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), name.c_str(),
                why.c_str());
    std::fflush(stdout);
    endClient();
    return false;
  };
  endClient();  // the fixture's, which never joined
  for (int minute = 1; minute <= minutes; ++minute) {
    const auto end = start + std::chrono::minutes(minute);
    if (!client) {
      ASSERT_TRUE(newClient());
      ++joins;
      name = "Soak" + std::to_string(++cycle);
      if (enter()) {
        ++admitted;
        leaveAt = std::chrono::steady_clock::now() + std::chrono::minutes(std::uniform_int_distribution(1, 5)(draw));
      }
    }
    while (std::chrono::steady_clock::now() < end) {
      stepFor(1s);
      if (client && std::chrono::steady_clock::now() >= leaveAt) {
        endClient();
      } else if (client && !inGame()) {
        if (!frontEnd.rejoinAddress.empty()) {
          // The server answers again: the client joins it anew with the
          // game's reconnect password, as the restarted program does.
          ++changes;
          const std::string password = client->getReconnectPassword();
          ASSERT_TRUE(newClient());
          client->setReconnectPassword(password);
          if (enter()) {
            ++followed;
          } else {
            ++lost;
          }
        } else if (!client->isWaitingForServer() || !frontEnd.reasons.empty()) {
          ++lost;  // dropped with a reason, or the wait for the server gave up
          endClient();
        }
      }
      if (::waitpid(server, nullptr, WNOHANG) == server) {
        server = -1;
        FAIL() << "the server ended\n" << tail();
      }
    }
    if (minute % rowEvery != 0 && minute != 1) continue;
    const ServerReport report = this->report();
    const long now = cpuTicksOf(server);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - rowStart).count();
    const double cpu = 100.0 * double(now - ticks) / double(ticksPerSecond) / seconds;
    ticks = now;
    rowStart = std::chrono::steady_clock::now();
    std::string ghosts;
    for (const auto& [connection, used] : report.ghostIds) ghosts += (ghosts.empty() ? "" : ",") + std::to_string(used);
    int humans = 0, bots = 0;
    for (const std::string& line : test::lastReportLines(serverOut()))
      std::sscanf(line.c_str(), "State players %d bots %d", &humans, &bots);
    RealClientLoop::Counts real;
    for (const auto& player : players) {
      const RealClientLoop::Counts one = player->counts();
      real.joins += one.joins;
      real.in += one.in;
      real.spawned += one.spawned;
      real.followed += one.followed;
    }
    const std::string out = serverOut();
    std::printf(
        "%6d  %6ld  %5.1f  %8ld  %7d  %9s  %4d+%-2d  %5d  %8d  %7d  %7d  %8d  %4d  %7d  %4d  %9d  %10d  %7d  %6d  %s\n",
        minute, residentKb(server), cpu, logSize(), report.total, ghosts.empty() ? "-" : ghosts.c_str(), humans, bots,
        joins, admitted, spawned, changes, followed, lost, real.joins, real.in, real.spawned, real.followed,
        test::countOf(out, "Join refused"), test::countOf(out, "Server game on"), levelOf().c_str());
    std::fflush(stdout);
    for (const auto& player : players)
      if (!player->running()) ADD_FAILURE() << "a player's loop ended\n" << player->what();
    if (::testing::Test::HasFailure()) break;
  }
  endClient();
  for (const auto& player : players) player->stop();
  std::printf("\"Out of ghost ids\" lines: %d\n", test::countOf(serverOut(), "Out of ghost ids"));
  EXPECT_EQ(test::countOf(serverOut(), "Out of ghost ids"), 0);
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(test::countOf(serverOut(), "Join refused"), 0);
}

// One-minute rounds of the sample's two levels in rotation, the next level two
// seconds after a round's end. From each round's end, later by 0.8 s each
// time, until the next level has played ten seconds, test clients join one
// after another as the soak's client does, each leaving half a second after
// it spawned, so that the joins fall on each moment of the change: the round
// over, the drop of its players, the next level's load and its start. Each
// join is admitted (its player made) or, dropped by the change before its
// player came, waits for the server and follows the change into the next level.
TEST_F(LongRun, JoinsAroundTheLevelChangesOfOneMinuteRoundsAreEachAdmitted) {
  rotateTheTwoLevels(
      "game.serverGameTime 1\ngame.serverNumberOfRounds 1\ngame.serverGameStartDelay 1\n"
      "game.serverGameRoundStartDelay 1\ngame.serverSpawnTime 1\n");
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", "admin.timeBeforeRestartMap 2\n");
  InstalledFrontEnd installed;
  FollowingFrontEnd& frontEnd = installed.frontEnd;
  ASSERT_TRUE(startServer());
  endClient();  // the fixture's, which never joined
  const auto levels = [&] { return test::countOf(serverOut(), "Server game on"); };
  const auto start = std::chrono::steady_clock::now();
  // Joins as the name until the server admits it, following up to two level
  // changes as the program does: it joins anew with the game's reconnect
  // password once the server answers again. `how` tells the way in.
  const auto join = [&](const std::string& name, std::string& how) {
    for (int change = 0; change <= 2; ++change) {
      bool spawned = false;
      std::string why;
      if (!enter(name, frontEnd, spawned, why)) {
        how += "not admitted: " + why;
        return false;
      }
      if (client->getLocalPlayer()) return true;
      if (!stepUntil([&] { return !frontEnd.rejoinAddress.empty() || !frontEnd.reasons.empty(); }, 240s) ||
          frontEnd.rejoinAddress.empty()) {
        how += "waited for the server in vain";
        return false;
      }
      how += "followed the change, ";
      const std::string password = client->getReconnectPassword();
      if (!newClient()) return false;
      client->setReconnectPassword(password);
    }
    how += "met a third change";
    return false;
  };
  constexpr int c_changes = 4;
  int joins = 0, admitted = 0;
  std::string table;
  for (int change = 1; change <= c_changes; ++change) {
    const auto waitStart = std::chrono::steady_clock::now();
    while (report().status != 2 && std::chrono::steady_clock::now() - waitStart < 5min) stepFor(250ms);
    ASSERT_EQ(report().status, 2) << "the round did not end\n" << tail();
    stepFor(std::chrono::milliseconds(800 * (change - 1)));
    const int before = levels();
    std::optional<std::chrono::steady_clock::time_point> newLevel;
    while (!newLevel || std::chrono::steady_clock::now() - *newLevel < 10s) {
      ASSERT_TRUE(newClient());
      const std::string name = "Joiner" + std::to_string(++joins);
      const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::string how;
      const bool in = join(name, how);
      admitted += in ? 1 : 0;
      char row[400];
      std::snprintf(row, sizeof row, "%6.1f s: %s (%d levels started): %s\n", at, name.c_str(), levels(),
                    in ? (how + "admitted").c_str() : how.c_str());
      table += row;
      EXPECT_TRUE(in) << row;
      if (in) stepFor(500ms);
      endClient();
      if (!newLevel && levels() > before) newLevel = std::chrono::steady_clock::now();
      if (::testing::Test::HasFailure()) break;
      ASSERT_NE(::waitpid(server, nullptr, WNOHANG), server) << table << tail();
    }
    if (::testing::Test::HasFailure()) break;
  }
  std::printf("%sjoins %d, admitted %d\n", table.c_str(), joins, admitted);
  EXPECT_EQ(test::countOf(serverOut(), "Join refused"), 0) << tail();
}

}  // namespace
}  // namespace orka::ks
