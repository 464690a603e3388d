#pragma once
// The world's top-level objects as a running game program lists them in the
// report it writes on SIGUSR1, and player input for the test clients; for the
// program tests (label "run").
#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/io/InputState.h"
#include "tests/app/ModCopy.h"
#include "tests/common/TempDir.h"

namespace orka::test {

struct ReportedObject {
  std::string kind;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  int id = -1;              // the reporting machine's object id
  float hitPoints = -1.0f;  // -1: no armour
  bool off = false;         // out of the world (a pooled projectile between flights)
  bool driven = false;      // a vehicle with a soldier in its driver's place
  int fired = 0;            // rounds its weapons fired
  std::string inside;       // a portal passer's cell (the template's name), empty outside
  float steered = 0.0f;     // a guided shot: degrees its flight turned to follow the sight
};

// The objects of the report that starts at or after the offset of the output.
inline std::vector<ReportedObject> reportedObjectsFrom(const std::string& out, size_t at) {
  std::vector<ReportedObject> objects;
  std::istringstream lines(out.substr(std::min(at, out.size())));
  for (std::string line; std::getline(lines, line) && line != "State end";) {
    if (line.rfind("State object ", 0) != 0) continue;
    std::istringstream words(line.substr(13));
    ReportedObject object;
    std::string position, word;
    words >> object.kind >> position;
    std::sscanf(position.c_str(), "%f/%f/%f", &object.x, &object.y, &object.z);
    while (words >> word) {
      if (word == "hp") words >> object.hitPoints;
      if (word == "id") words >> object.id;
      if (word == "fired") words >> object.fired;
      if (word == "inside") words >> object.inside;
      if (word == "steered") words >> object.steered;
      object.off = object.off || word == "off";
      object.driven = object.driven || word == "driven";
    }
    objects.push_back(object);
  }
  return objects;
}

// The lines of the last report in a program's output, up to its end.
inline std::vector<std::string> lastReportLines(const std::string& out) {
  std::vector<std::string> result;
  const size_t at = out.rfind("State begin");
  if (at == std::string::npos) return result;
  std::istringstream lines(out.substr(at));
  for (std::string line; std::getline(lines, line) && line != "State end";) result.push_back(line);
  return result;
}

// A bot of the report: its behaviour in force and where it is (a bot in a
// vehicle is where the vehicle is) and, while it takes cover, its cover line:
// the object, where the plan leads and, after those, the plan's arrival
// radius, what the bot is in, the threat and the cover point behind the object.
struct ReportedBot {
  std::string behaviour;
  int lod = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
  bool covering = false;
  std::string coverKind, by;
  float coverX = 0.0f, coverZ = 0.0f, coverRadius = 0.0f, toX = 0.0f, toZ = 0.0f, within = 0.0f;
  float threatX = 0.0f, threatZ = 0.0f, pointX = 0.0f, pointZ = 0.0f;
  int step = -1;  // the cover plan's step that runs; -1 between plans
  float fromX = 0.0f, fromZ = 0.0f;  // where it was when it made for this cover
  std::vector<std::pair<float, float>> coverOutline;  // x and z of each point; empty for "-"
  int pose = 0;  // 1 standing, 2 crouching, 3 lying; 0 unreported
  float danger = 0.0f;
  float memory = 0.0f;  // the things it remembers
  // The smoothed levels its move and fire behaviours feed, and what it targets ("-": nothing).
  float moveLevel = 0.0f, fireLevel = 0.0f;
  std::string target;
  int orderKind = -1;  // its move order's kind; -1 for none
  int plan = -1;       // 1 while it runs a plan, 0 without one; -1 unreported
  bool locked = false;  // its plan lock
  std::string seatKind;  // the template of the vehicle it sits in ("" on foot)
  int seat = -1;         // its place there (0 drives or flies); -1 on foot
  int vehicle = -1;      // that vehicle's object id; -1 on foot
};

// The bots of the last report in a program's output, by index.
inline std::map<unsigned, ReportedBot> reportedBots(const std::string& out) {
  std::map<unsigned, ReportedBot> bots;
  for (const std::string& line : lastReportLines(out)) {
    unsigned index = 0;
    char word[64] = {}, by[64] = {};
    float y = 0.0f;
    ReportedBot bot;
    if (std::sscanf(line.c_str(), "State botMind %u lod %d behaviour %63s at %f/%f/%f", &index, &bot.lod, word,
                    &bot.x, &bot.y, &bot.z) == 6) {
      bot.behaviour = word;
      bots[index] = bot;
      continue;
    }
    int pose = 0;
    float danger = 0.0f, memory = 0.0f;
    if (std::sscanf(line.c_str(), "State botPose %u %d danger %f memory %f", &index, &pose, &danger, &memory) >= 3) {
      if (auto known = bots.find(index); known != bots.end())
        known->second.pose = pose, known->second.danger = danger, known->second.memory = memory;
      continue;
    }
    int plan = 0, locked = 0;
    if (std::sscanf(line.c_str(), "State botPlan %u plan %d locked %d", &index, &plan, &locked) == 3) {
      if (auto known = bots.find(index); known != bots.end()) known->second.plan = plan, known->second.locked = locked;
      continue;
    }
    int place = -1, vehicle = -1;
    if (std::sscanf(line.c_str(), "State botSeat %u %63s %d of %d", &index, word, &place, &vehicle) >= 3) {
      if (auto known = bots.find(index); known != bots.end())
        known->second.seatKind = word, known->second.seat = place, known->second.vehicle = vehicle;
      continue;
    }
    int kind = -1;
    if (std::sscanf(line.c_str(), "State botOrder %u kind %d", &index, &kind) == 2) {
      if (auto known = bots.find(index); known != bots.end()) known->second.orderKind = kind;
      continue;
    }
    float moveLevel = 0.0f, fireLevel = 0.0f;
    if (std::sscanf(line.c_str(), "State botLevels %u move %f fire %f target %63s", &index, &moveLevel, &fireLevel,
                    word) == 4) {
      if (auto known = bots.find(index); known != bots.end())
        known->second.moveLevel = moveLevel, known->second.fireLevel = fireLevel, known->second.target = word;
      continue;
    }
    const int read = std::sscanf(
        line.c_str(), "State botCover %u %63s %f/%f/%f radius %f to %f/%f within %f by %63s threat %f/%f/%f point %f/%f step %d "
        "from %f/%f",
        &index, word, &bot.coverX, &y, &bot.coverZ, &bot.coverRadius, &bot.toX, &bot.toZ, &bot.within, by,
        &bot.threatX, &y, &bot.threatZ, &bot.pointX, &bot.pointZ, &bot.step, &bot.fromX, &bot.fromZ);
    auto known = bots.find(index);
    if (read < 8 || known == bots.end()) continue;
    ReportedBot& mind = known->second;
    mind.covering = true;
    mind.coverKind = word;
    mind.by = by;
    mind.coverX = bot.coverX, mind.coverZ = bot.coverZ, mind.coverRadius = bot.coverRadius;
    mind.toX = bot.toX, mind.toZ = bot.toZ, mind.within = bot.within;
    mind.threatX = bot.threatX, mind.threatZ = bot.threatZ, mind.pointX = bot.pointX, mind.pointZ = bot.pointZ;
    mind.step = bot.step;
    mind.fromX = bot.fromX, mind.fromZ = bot.fromZ;
    mind.coverOutline.clear();
    if (const size_t at = line.find(" outline "); at != std::string::npos) {
      std::istringstream points(line.substr(at + 9));
      for (std::string point; points >> point;) {
        float x = 0.0f, z = 0.0f;
        if (std::sscanf(point.c_str(), "%f/%f", &x, &z) == 2) mind.coverOutline.emplace_back(x, z);
      }
    }
  }
  return bots;
}

// The objects of the last report in a program's output.
inline std::vector<ReportedObject> reportedObjectsIn(const std::string& out) {
  const size_t at = out.rfind("State begin");
  return at == std::string::npos ? std::vector<ReportedObject>{} : reportedObjectsFrom(out, at);
}

// Asks the program of the pid for its report, which it writes to the output
// file, and returns its objects; empty when no report came within 20 s.
inline std::vector<ReportedObject> reportedObjects(pid_t pid, const std::string& outFile) {
  const int before = countOf(readWholeFile(outFile), "State end");
  ::kill(pid, SIGUSR1);
  std::string out;
  for (int i = 0; i < 200 && countOf(out = readWholeFile(outFile), "State end") <= before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  size_t at = 0;
  for (int n = 0; n < before; ++n) at = out.find("State end", at) + 1;
  return reportedObjectsFrom(out, at);
}

inline std::vector<ReportedObject> objectsOf(const std::vector<ReportedObject>& objects, const std::string& kind) {
  std::vector<ReportedObject> found;
  std::copy_if(objects.begin(), objects.end(), std::back_inserter(found),
               [&](const ReportedObject& object) { return object.kind == kind; });
  return found;
}

// A player's input with the given inputs held at their values.
inline tes2::io::PlayerInputState pressed(std::initializer_list<std::pair<int, float>> inputs) {
  tes2::io::PlayerInputState input;
  for (const auto& [id, value] : inputs) {
    input.setHasInput(id, true);
    input.setInput(id, value);
  }
  return input;
}

}  // namespace orka::test
