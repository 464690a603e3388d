// Scouting and healing in the running program: the dedicated server on a test
// copy of the sample mod in the co-operative mode, its bots fighting across
// the quay of the sample level. A bot with nothing better to do looks round:
// it chooses a sector and turns its view there. A medic (the medic kits carry
// the medical pack) goes to a wounded team mate and heals him. The server's
// report (SIGUSR1) shows each bot's behaviour in force and, while it scouts
// or heals, the sector and directions or the patient.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/events/ObjectEvents.h"
#include "game/events/SessionEvents.h"
#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/app/ReportedObjects.h"
#include "tests/app/RunDrive.h"
#include "tests/app/sessioncommands/ConsoleJoin.h"
#include "tests/game/server/LoopbackClient.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks::scoutmedicrun {
namespace {

namespace test = orka::test;
using namespace std::chrono_literals;

struct BotInReport {
  std::string behaviour;
  float x = 0, z = 0;  // where its soldier stands
  bool scouting = false;
  int sector = -1;
  float lookX = 0, lookY = 0, lookZ = 0, viewX = 0, viewY = 0, viewZ = 0;
  bool healing = false;
  int patient = -1;
  bool self = false;
  float health = 0, distance = 0;
};

// The bots of the last report in the output, by index.
std::map<unsigned, BotInReport> botsInLastReport(const std::string& out) {
  std::map<unsigned, BotInReport> bots;
  for (const std::string& line : test::lastReportLines(out)) {
    unsigned index = 0;
    char word[64] = {};
    float x = 0, y = 0, z = 0;
    if (std::sscanf(line.c_str(), "State botMind %u lod %*d behaviour %63s at %f/%f/%f", &index, word, &x, &y, &z) ==
        5) {
      bots[index].behaviour = word;
      bots[index].x = x, bots[index].z = z;
      continue;
    }
    BotInReport read;
    if (std::sscanf(line.c_str(), "State botScout %u sector %d look %f/%f/%f view %f/%f/%f", &index, &read.sector,
                    &read.lookX, &read.lookY, &read.lookZ, &read.viewX, &read.viewY, &read.viewZ) == 8 &&
        bots.count(index)) {
      BotInReport& bot = bots[index];
      bot.scouting = true;
      bot.sector = read.sector;
      bot.lookX = read.lookX, bot.lookY = read.lookY, bot.lookZ = read.lookZ;
      bot.viewX = read.viewX, bot.viewY = read.viewY, bot.viewZ = read.viewZ;
      continue;
    }
    int self = 0;
    if (std::sscanf(line.c_str(), "State botMedic %u patient %d self %d health %f distance %f", &index, &read.patient,
                    &self, &read.health, &read.distance) == 5 &&
        bots.count(index)) {
      BotInReport& bot = bots[index];
      bot.healing = true;
      bot.patient = read.patient;
      bot.self = self != 0;
      bot.health = read.health;
      bot.distance = read.distance;
    }
  }
  return bots;
}

// The sectors of a direction on the map plane: 0 +z, 1 -z, 2 +x, 3 -x (the
// quarters round the axes) and 4 +x+z, 5 -x-z, 6 +x-z, 7 -x+z (the quadrants).
bool inSector(float x, float z, int sector) {
  const float a = x + z, b = x - z;
  const int first = a >= 0 ? (b >= 0 ? 2 : 0) : (b >= 0 ? 1 : 3);
  const int second = z >= 0 ? (x >= 0 ? 4 : 7) : (x >= 0 ? 6 : 5);
  return sector == first || sector == second;
}

// The angle between two directions on the map plane, in degrees.
float flatAngle(float ax, float az, float bx, float bz) {
  const float la = std::hypot(ax, az), lb = std::hypot(bx, bz);
  if (la < 1e-4f || lb < 1e-4f) return 180.0f;
  const float c = std::clamp((ax * bx + az * bz) / (la * lb), -1.0f, 1.0f);
  return std::acos(c) * 180.0f / 3.14159265f;
}

// The server of the test, started in the co-operative mode on the sample
// level with the mod's own AI scripts; each report goes to `watch` (the
// bots, the objects and the whole output) until it answers true or the time is up.
// `autoexec` runs once the level has loaded. The server keeps its event log in
// plain text; `eventLog`, when given, receives it once the server has stopped.
// It listens on a port of the system's choice: another server on the usual
// port would keep it from starting.
template <class Watch>
bool watchServer(const char* name, std::chrono::seconds limit, const std::string& autoexec, Watch watch,
                 std::string* eventLog = nullptr) {
  test::TempDir dir(name);
  EXPECT_TRUE(dir.ok());
  EXPECT_TRUE(test::copyCoopModWithAIScript(dir, test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Game/AIDefault.con"),
                                            "game.serverGameStartDelay 1\ngame.serverEventLogging 1\n"
                                            "game.serverEventLogCompression 0\n"
                                            "game.serverPort 0\ngame.serverIP \"127.0.0.1\"\n"));
  if (!autoexec.empty()) dir.write("mods/Kestal/Settings/ServerAutoexec.con", autoexec);
  test::ServerProcess server;
  server.pid = test::startDedicatedServer(dir, "out.txt");
  EXPECT_GT(server.pid, 0);
  if (server.pid <= 0) return false;
  const bool on = test::waitForText(dir.at("out.txt"), "Server game on", 120s);
  EXPECT_TRUE(on) << test::readWholeFile(dir.at("out.txt"));
  bool satisfied = false;
  const auto start = std::chrono::steady_clock::now();
  while (on && !satisfied && std::chrono::steady_clock::now() - start < limit) {
    std::this_thread::sleep_for(2s);
    const std::vector<test::ReportedObject> objects = test::reportedObjects(server.pid, dir.at("out.txt"));
    satisfied = watch(botsInLastReport(test::readWholeFile(dir.at("out.txt"))), objects);
  }
  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
  if (eventLog) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir.at("mods/Kestal/Logs"), error))
      if (entry.path().filename().string().rfind("ev_", 0) == 0) *eventLog += test::readWholeFile(entry.path().string());
  }
  return satisfied;
}

// The heal sessions of an event log (its "beginMedPack" events), by medic,
// player healed and that player's life (his spawns so far): several medics
// may heal one patient, and a soldier who spawned again is another patient.
// Each session is its seconds from the log's first event to its begin and
// its end ("?" while open) and the rounds of the medic's pack at both: what
// a run with too many sessions shows of why they ended.
std::map<std::string, std::vector<std::string>> healSessions(const std::string& log) {
  std::map<std::string, std::vector<std::string>> sessions;
  std::map<std::string, int> lives;
  std::map<std::string, std::string*> open;  // by medic, his session in progress
  const std::regex event("<ks:event name=\"([A-Za-z]+)\" timestamp=\"([-0-9.e+]+)\""),
      param("name=\"([a-z_]+)\">([^<]*)<");
  std::istringstream lines(log);
  std::string name;
  double time = 0.0, first = -1.0;
  std::map<std::string, std::string> params;
  std::smatch match;
  auto seconds = [&] { return std::to_string(int(std::lround(time - first))); };
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, match, event)) {
      name = match[1].str();
      time = std::atof(match[2].str().c_str());
      if (first < 0.0) first = time;
      params.clear();
    } else if (std::regex_search(line, match, param)) {
      params[match[1].str()] = match[2].str();
    } else if (line.find("</ks:event>") != std::string::npos) {
      const std::string& medic = params["player_id"];
      if (name == "spawnEvent") ++lives[medic];
      if (name == "beginMedPack") {
        const std::string& healed = params["healed_player"];
        auto& list = sessions["medic " + medic + " heals " + healed + " in life " + std::to_string(lives[healed])];
        list.push_back(seconds() + "-? s (pack " + params["medpack_status"] + " to ?)");
        open[medic] = &list.back();
      }
      if (name == "endMedPack" && open[medic]) {
        std::string& session = *open[medic];
        session.replace(session.find('?'), 1, seconds());
        session.replace(session.find('?'), 1, params["medpack_status"]);
        open[medic] = nullptr;
      }
      name.clear();
    }
  }
  return sessions;
}

// A bot that looks round has chosen a sector, its plan looks along a
// direction in that sector, and its view has turned there (the plan senses
// once the view is within 10 degrees of it). Having looked one way for a
// while it chooses another sector: one bot is seen looking into two. Seven
// minutes at most: on two busy cores the server answered 18 scouting bot
// reports in three minutes, each bot seen in one sector only.
TEST(ScoutMedicRun, ABotScoutingTurnsItsViewToTheSectorItChose) {
  int scouting = 0;
  std::map<unsigned, std::map<int, std::string>> turned;  // by bot, then sector
  std::string seen, shown;
  const bool done = watchServer("run-scout", 420s, "", [&](const std::map<unsigned, BotInReport>& bots,
                                                           const std::vector<test::ReportedObject>&) {
    for (const auto& [index, bot] : bots) {
      if (!bot.scouting) continue;
      ++scouting;
      const float off = flatAngle(bot.lookX, bot.lookZ, bot.viewX, bot.viewZ);
      char line[200];
      std::snprintf(line, sizeof line, "bot %u sector %d look %.2f/%.2f view %.2f/%.2f (%.0f degrees off)\n", index,
                    bot.sector, bot.lookX, bot.lookZ, bot.viewX, bot.viewZ, off);
      seen += line;
      if (bot.sector >= 0 && inSector(bot.lookX, bot.lookZ, bot.sector) && off <= 15.0f) {
        turned[index][bot.sector] = line;
        if (turned[index].size() >= 2) {
          for (const auto& [sector, text] : turned[index]) shown += text;
          return true;
        }
      }
    }
    return false;
  });
  std::printf("scouting in %d bot reports; turned:\n%s", scouting, shown.c_str());
  EXPECT_GT(scouting, 0);
  EXPECT_TRUE(done) << seen;
}

// Between bots far from every player the AI decides the rifle's hits, and
// at the rifle's strength of 100 such a hit kills: wounded soldiers are rare.
// Here the AI reads the rifle at a tenth of that, so a hit takes 20 to 40 of
// a soldier's 100 hit points.
const char* const c_softRifle = "weaponTemplate.active Rifle\nweaponTemplate.setStrength Infantry 10\n";

// Every soldier spawns with 70 of his 100 hit points, as after a first wound,
// so that each spawn point holds wounded team mates beside the medics who
// spawn there: in free play a wounded soldier who is no medic healing himself
// was rarely by a medic (the heals of team mates came at 500 and 516 s).
const std::string c_woundedSpawns = std::string(c_softRifle) +
                                    "ObjectTemplate.active GermanSoldier\nObjectTemplate.hitPoints 70\n"
                                    "ObjectTemplate.active USSoldier\nObjectTemplate.hitPoints 70\n";

// Watches medics at work: once a medic's plan names a patient and the medic
// stands by him (within the pack's reach), the patient's hit points rise by
// the next report where he stands (a soldier who spawned again would stand
// elsewhere). `selfOnly` counts only medics healing themselves; otherwise
// only team mates, and a patient who is a medic healing himself in either
// report does not count.
void expectAMedicHeals(const char* name, bool selfOnly) {
  struct Patient {
    float hitPoints, x, z;
    bool selfHealing;
  };
  std::map<int, Patient> treated;  // by object id, as the last report showed them
  int healing = 0;
  std::string seen, healed;
  // Eleven minutes: on two busy cores the server answers a report in several
  // seconds, a medic may spend the first rounds on patients who are medics
  // healing themselves, which do not count, and medics under fire crouch or
  // lie, so they reach a wounded team mate 30 to 40 units off slowly (beside
  // other program tests, with the soldiers spawning wounded, a team mate's
  // heal came at 44 to 243 s; in free play at 500 s).
  const std::string autoexec = selfOnly ? std::string(c_softRifle) : c_woundedSpawns;
  const bool done = watchServer(name, 660s, autoexec, [&](const std::map<unsigned, BotInReport>& bots,
                                                          const std::vector<test::ReportedObject>& objects) {
    std::map<int, const test::ReportedObject*> byId;
    for (const test::ReportedObject& object : objects) byId[object.id] = &object;
    std::set<int> selfHealing;
    for (const auto& [index, bot] : bots)
      if (bot.healing && bot.self) selfHealing.insert(bot.patient);
    for (const auto& [id, before] : treated) {
      auto it = byId.find(id);
      if (it == byId.end()) continue;
      if (!selfOnly && (before.selfHealing || selfHealing.count(id))) continue;
      const test::ReportedObject& now = *it->second;
      if (now.hitPoints > before.hitPoints && std::hypot(now.x - before.x, now.z - before.z) < 5.0f) {
        char line[200];
        std::snprintf(line, sizeof line, "soldier %d from %.1f to %.1f hit points\n", id, before.hitPoints,
                      now.hitPoints);
        healed = line;
      }
    }
    treated.clear();
    for (const auto& [index, bot] : bots) {
      if (!bot.healing) continue;
      ++healing;
      char line[200];
      std::snprintf(line, sizeof line, "bot %u heals %d%s at health %.2f, %.1f away\n", index, bot.patient,
                    bot.self ? " (itself)" : "", bot.health, bot.distance);
      seen += line;
      auto it = byId.find(bot.patient);
      if (bot.self != selfOnly || bot.distance > 6.0f || it == byId.end() || it->second->hitPoints <= 0.0f) continue;
      treated[bot.patient] = {it->second->hitPoints, it->second->x, it->second->z, selfHealing.count(bot.patient) > 0};
    }
    return !healed.empty();
  });
  std::printf("healing in %d bot reports; healed: %s", healing, healed.c_str());
  EXPECT_GT(healing, 0);
  EXPECT_TRUE(done) << seen;
}

// A medic who stands by a wounded team mate (within 6) with his plan on him
// heals him within 30 s: a pair that stays together that long with the
// patient's hit points never rising fails the test, as the medics that froze
// beside their patients did. The medic holds the heal while the patient needs
// it, so the event log opens a few heal sessions per medic and team mate, not
// one a round (three medics at one patient open three sessions and more).
// Eleven minutes at most, as for the heal below: the soldiers spawn wounded,
// but a wounded soldier who is no medic healing himself is by a medic only
// now and then (beside other program tests a run saw its heal at 413 s).
// On two loaded cores a run saw four medics 3 to 5 units from patients at 22
// to 47 hit points for eleven minutes with no heal begun: the pack's
// selection key took up no item, so a medic with his rifle in hand pressed
// its trigger, and had his pack only when a fire plan's key for the rifle
// had taken it up instead.
TEST(ScoutMedicRun, AMedicByAWoundedTeamMateHealsHimWithinThirtySecondsInFewSessions) {
  struct Pair {
    std::chrono::steady_clock::time_point since;
    float hitPoints, x, z;
  };
  std::map<std::pair<unsigned, int>, Pair> pairs;  // by medic bot and patient object id
  std::string seen, healed, frozen, log;
  const bool done = watchServer(
      "run-medic-soon", 660s, c_woundedSpawns,
      [&](const std::map<unsigned, BotInReport>& bots, const std::vector<test::ReportedObject>& objects) {
        const auto now = std::chrono::steady_clock::now();
        std::map<int, const test::ReportedObject*> byId;
        for (const test::ReportedObject& object : objects) byId[object.id] = &object;
        std::set<int> selfHealing;
        for (const auto& [index, bot] : bots)
          if (bot.healing && bot.self) selfHealing.insert(bot.patient);
        std::map<std::pair<unsigned, int>, Pair> still;
        for (const auto& [index, bot] : bots) {
          if (!bot.healing || bot.self || bot.distance > 6.0f || selfHealing.count(bot.patient)) continue;
          auto it = byId.find(bot.patient);
          if (it == byId.end() || it->second->hitPoints <= 0.0f) continue;
          const test::ReportedObject& patient = *it->second;
          const auto key = std::make_pair(index, bot.patient);
          auto before = pairs.find(key);
          char line[200];
          std::snprintf(line, sizeof line, "bot %u by %d (%.1f away) at %.1f hit points\n", index, bot.patient,
                        bot.distance, patient.hitPoints);
          seen += line;
          // A patient who moved is another stand; one who respawned stands elsewhere.
          if (before == pairs.end() || std::hypot(patient.x - before->second.x, patient.z - before->second.z) > 5.0f) {
            still[key] = {now, patient.hitPoints, patient.x, patient.z};
            continue;
          }
          if (patient.hitPoints > before->second.hitPoints) {
            std::snprintf(line, sizeof line, "soldier %d from %.1f to %.1f hit points after %.0f s\n", bot.patient,
                          before->second.hitPoints, patient.hitPoints,
                          std::chrono::duration<double>(now - before->second.since).count());
            healed += line;
            continue;
          }
          if (now - before->second.since > 30s) frozen += line;
          still[key] = before->second;
        }
        pairs = std::move(still);
        return !healed.empty() || !frozen.empty();
      },
      &log);
  std::printf("healed: %s", healed.c_str());
  EXPECT_TRUE(done) << seen;
  EXPECT_FALSE(healed.empty()) << seen;
  EXPECT_TRUE(frozen.empty()) << "no heal within 30 s:\n" << frozen << seen;
  const std::map<std::string, std::vector<std::string>> sessions = healSessions(log);
  std::string counts;
  for (const auto& [pair, list] : sessions) {
    counts += pair + ": " + std::to_string(list.size());
    for (const std::string& session : list) counts += ", " + session;
    counts += "\n";
  }
  std::printf("heal sessions:\n%s", counts.c_str());
  EXPECT_FALSE(sessions.empty());
  // A medic healing himself between his own fire plans opens a session each
  // time he takes up his pack again: on twelve sample servers over ten
  // minutes, 198 such lives, 167 with one session and none with more than
  // five (an earlier run saw seven in one life under fire). A team mate's
  // heal held throughout ends wherever the pack pauses, at its reload after
  // 20 rounds at 300 a minute as a player's does, so a soldier healed from
  // low to full takes several sessions of a few seconds each: a run of the
  // whole program suite saw six for one healed from 12 hit points.
  for (const auto& [pair, list] : sessions) EXPECT_LE(list.size(), 8u) << counts;
}

// A wounded medic with nobody nearer to heal heals himself where he stands.
TEST(ScoutMedicRun, AWoundedMedicHealsHimself) { expectAMedicHeals("run-medic-self", true); }

// A medic walks to a wounded team mate who is not healing himself, stands by
// him and heals him: the mod's medic support keeps its weight while in force,
// so he does not turn away to scout or fire before he is there.
// The soldiers spawn wounded, so a spawn point holds wounded team mates by
// the medics who spawn there: in free play a wounded team mate beside a
// medic was rare, most of the sample's bots being medics who heal
// themselves, and the heal came at 500 and 516 s of the 660 allowed.
TEST(ScoutMedicRun, AMedicHealsAWoundedTeamMate) { expectAMedicHeals("run-medic", false); }

// The network, socket and game-class set-up the test client needs.
class MedicPlayerRun : public ks::test::JoinThroughTheConsole {};

// A human player's soldier is a patient as a bot's is: a test client joins
// the server as a player of the axis with the rifleman's kit and spawns
// (wounded, at 70 of his 100 hit points, as every soldier here) at his team's
// spawn point, where he stands and presses nothing. The bots of his team spawn
// there too, many of them medics: with a medic at work within 6 of him, his
// hit points rise by the next report. (The pack heals the first wounded team
// mate in its reach, so a medic at spawn healing himself may heal him first.)
// He never heals himself: his kit has no pack. Eight minutes at most; the
// soldier who dies spawns again by the choice he made. (The AI once read a
// soldier's health against what the first soldier of his template had when
// it was first asked: at 70 of 100 each spawned soldier read as whole, and
// the medics took only those the fighting had wounded further.)
TEST_F(MedicPlayerRun, ABotMedicHealsAWoundedHumanPlayerStandingByHim) {
  if (!haveTool("ss")) GTEST_SKIP() << "ss (iproute2) is not installed";
  if (udpPortListed(14567)) GTEST_SKIP() << "UDP port 14567 is already taken on this machine";
  test::TempDir dir("run-medic-player");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(test::copyCoopModWithAIScript(
      dir, test::readWholeFile(ORKA_SOURCE_DIR + "/mods/Kestal/Game/AIDefault.con"),
      "game.serverGameStartDelay 1\ngame.serverSpawnTime 1\ngame.serverIP \"127.0.0.1\"\n"));
  dir.write("mods/Kestal/Settings/ServerAutoexec.con", c_woundedSpawns);
  test::ServerProcess server;
  server.pid = test::startDedicatedServer(dir, "out.txt");
  ASSERT_GT(server.pid, 0);
  ASSERT_TRUE(test::waitForText(dir.at("out.txt"), "Server game on", 120s)) << test::readWholeFile(dir.at("out.txt"));

  ks::test::LoopbackClient player;
  ASSERT_TRUE(player.start(14567));
  auto until = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - start < limit) {
      player.pump();
      std::this_thread::sleep_for(20ms);
    }
    return done();
  };
  ASSERT_TRUE(until([&] { return player.connectStep(); }, 20s)) << test::readWholeFile(dir.at("out.txt"));
  player.send(GECreatePlayer("Tester", 1));
  player.send(GEAckEvent(0));
  player.send(GEDatabaseCompleteAck());
  int32_t playerId = -1;
  ASSERT_TRUE(until([&] {
    for (tes2::net::GameEvent* event : player.events)
      if (auto* created = dynamic_cast<GECreatePlayer*>(event); created && !created->remote)
        playerId = created->playerId;
    return playerId >= 0;
  }, 20s)) << test::readWholeFile(dir.at("out.txt"));
  player.send(GESpawnRequest(1, 0));
  // The client keeps its line open while the test watches the server.
  std::atomic<bool> stop{false};
  std::thread pumping([&] {
    while (!stop) {
      player.pump();
      std::this_thread::sleep_for(20ms);
    }
  });

  struct Stand {
    int id = -1;
    float hitPoints = 0, x = 0, z = 0;
    bool medic = false;  // a bot medic at work within 6 of him
  } last;
  std::string seen, healed;
  int spawned = 0;
  bool chosen = false;  // a medic's plan named him
  const auto start = std::chrono::steady_clock::now();
  while (healed.empty() && std::chrono::steady_clock::now() - start < 480s) {
    std::this_thread::sleep_for(2s);
    const std::vector<test::ReportedObject> objects = test::reportedObjects(server.pid, dir.at("out.txt"));
    const std::string out = test::readWholeFile(dir.at("out.txt"));
    int soldierId = -1;
    for (const std::string& line : test::lastReportLines(out)) {
      int id = -1, in = -1;
      char name[64] = {};
      if (std::sscanf(line.c_str(), "State humanPlayer %d %63s in %d", &id, name, &in) == 3 && id == playerId)
        soldierId = in;
    }
    const test::ReportedObject* soldier = nullptr;
    for (const test::ReportedObject& object : objects)
      if (object.id == soldierId && soldierId >= 0) soldier = &object;
    if (!soldier || soldier->hitPoints <= 0.0f) {
      last = {};
      continue;
    }
    bool byMedic = false;
    for (const auto& [index, bot] : botsInLastReport(out)) {
      const float away = std::hypot(bot.x - soldier->x, bot.z - soldier->z);
      if (!bot.healing || away > 6.0f) continue;
      char line[200];
      std::snprintf(line, sizeof line, "bot %u heals %s at %.1f from him\n", index,
                    bot.patient == soldierId ? "him" : bot.self ? "itself" : "another", away);
      seen += line;
      byMedic = true;
      chosen = chosen || bot.patient == soldierId;
    }
    if (last.id != soldierId) ++spawned;
    char line[200];
    std::snprintf(line, sizeof line, "his soldier %d at %.1f/%.1f, %.1f hit points\n", soldierId, soldier->x,
                  soldier->z, soldier->hitPoints);
    seen += line;
    if ((last.medic || byMedic) && last.id == soldierId && soldier->hitPoints > last.hitPoints &&
        std::hypot(soldier->x - last.x, soldier->z - last.z) < 5.0f)
      healed = line;
    last = {soldierId, soldier->hitPoints, soldier->x, soldier->z, byMedic};
  }
  stop = true;
  pumping.join();
  const int status = server.stop();
  const std::string out = test::readWholeFile(dir.at("out.txt"));
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(test::countOf(out, "Sanitizer"), 0) << out;
  std::printf("spawned %d times; %s; healed: %s", spawned, chosen ? "a medic chose him" : "healed in passing",
              healed.c_str());
  EXPECT_GT(spawned, 0) << out;
  EXPECT_FALSE(healed.empty()) << seen;
}

}  // namespace
}  // namespace orka::ks::scoutmedicrun
