#pragma once
// The application as the team, level, connection and campaign commands see
// it: keeps the values they set and lists the operations they start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IGame.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/GameHosts.h"
#include "tests/game/module/SetupDouble.h"

namespace orka::ks::test {

class SessionSetup final : public SetupDouble {
 public:

  int32_t getTeam() override { return team; }
  void setTeam(int32_t side) override { team = side; }
  bool runLevel(const std::string& name) override {
    calls.push_back("runLevel [" + name + "]");
    return false;
  }
  void restartServer() override { calls.push_back("restartServer"); }
  int32_t connectToServer(const std::string& address, const std::string& playerName, int32_t side,
                          const std::string& password) override {
    calls.push_back("connect [" + address + "] [" + playerName + "] " + std::to_string(side) + " [" + password +
                    "]");
    return connectResult;
  }
  bool reconnect(const std::string& password) override {
    calls.push_back("reconnect [" + password + "]");
    return false;
  }
  void setCampaignScores(int32_t score) override { campaignScores = score; }
  void setCampaignDifficulty(float difficulty) override { campaignDifficulty = difficulty; }
  void setMissionNr(uint32_t number) override { missionNr = number; }

  std::vector<std::string> calls;
  int32_t team = 0;
  int32_t connectResult = 0;
  int32_t campaignScores = 0;
  float campaignDifficulty = 0.0f;
  uint32_t missionNr = 0;
};

// The game commands registered, this double as the application; lines run
// with full access, as a script's do.
class SessionConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    tes2::consoleDictionary().registerCommands(gameCommandList());
    g_gameSetup = &setup;
  }
  void TearDown() override {
    tes2::world::g_game = nullptr;
    g_gameSetup = nullptr;
    tes2::consoleDictionary().unregisterCommands(gameCommandList());
  }
  std::string run(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  }

  SessionSetup setup;
  tes2::io::OldConsole console;
};

}  // namespace orka::ks::test
