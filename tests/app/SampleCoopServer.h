#pragma once
// The sample co-operative server on a test copy of the whole mod as the build
// packed it (its AI scripts, the level's AI templates and pathfinding maps),
// its state reports watched; for the program tests (label "run").
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/DedicatedServerProcess.h"
#include "tests/app/ModCopy.h"
#include "tests/app/ReportedObjects.h"
#include "tests/common/TempDir.h"

namespace orka::test {

// Starts the server in a folder of the name, hands each of its reports (the
// objects, and the output so far) to `watch` until it answers true or the time
// is up (bounded: the bots spawn, walk to a vehicle and get in first), stops
// it and checks its output and exit status. Answers whether `watch` was
// satisfied; the server's output is left in `out`. A level named plays that
// level of the mod in place of the map list's; `autoexec` holds further lines
// of the server's start-up script; `prepare` may change the copy before the
// server starts.
template <class Watch>
bool watchSampleCoopServer(const std::string& name, Watch watch, std::chrono::seconds limit, std::string& out,
                           const std::string& level = "", const std::string& autoexec = "",
                           const std::function<void(TempDir&)>& prepare = {}) {
  using namespace std::chrono_literals;
  TempDir dir(name);
  EXPECT_TRUE(dir.ok());
  EXPECT_TRUE(copyWholeMod(dir));
  const std::string settings = "mods/Kestal/Settings/ServerSettings.con";
  dir.write(settings, readWholeFile(dir.at(settings)) + "game.serverPort 0\ngame.serverIP \"127.0.0.1\"\n");
  if (!level.empty())
    dir.write("mods/Kestal/Settings/maplist.con", "game.addLevel " + level + "\ngame.setCurrentLevel " + level + "\n");
  dir.write("mods/Kestal/Settings/ServerAutoexec.con",
            autoexec + "AITemplatePlugIn.create Cover ready\nAITemplatePlugIn.create Cover ready\n");
  if (prepare) prepare(dir);
  ServerProcess server;
  const ::testing::AssertionResult started = server.startThroughScript(dir, "ready", 300s, 60s);
  EXPECT_TRUE(started);
  if (!started) return false;
  bool satisfied = false;
  const auto start = std::chrono::steady_clock::now();
  while (!satisfied && std::chrono::steady_clock::now() - start < limit) {
    const std::vector<ReportedObject> objects = reportedObjects(server.pid, dir.at("out.txt"));
    satisfied = watch(objects, readWholeFile(dir.at("out.txt")));
    if (!satisfied) std::this_thread::sleep_for(2s);
  }
  const int status = server.stop();
  out = readWholeFile(dir.at("out.txt"));
  EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
  EXPECT_EQ(countOf(out, "Unknown object or method"), 0) << out;
  // Every search type's maps loaded: a missing grid leaves its vehicles without paths.
  EXPECT_EQ(countOf(out, "Pathfinding maps"), 0) << out;
  EXPECT_EQ(countOf(out, "Sanitizer"), 0) << out;
  return satisfied;
}

}  // namespace orka::test
