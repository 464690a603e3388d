#pragma once
// What the matchmaking manager reads of the running program: the server
// settings and level its host answers carry, and the language, frame rate,
// processor, mods and server pictures of the lists.
#include <string>

#include "matchmaking/MatchmakingHosts.h"

namespace orka::ks {

class Setup;

class SetupMatchmaking final : public matchmaking::IMatchmakingSetup {
 public:
  explicit SetupMatchmaking(Setup& setup) : m_setup(setup) {}

  const ServerSettings& getServerSettings() override;
  std::string getModId() override;
  std::string getActiveModName() override;
  std::string getCurrentLevelName() override;
  std::string getLanguageName() override;
  // A dedicated server and a program without a window have none.
  bool hasDisplay() override;
  float getAverageFps() override;
  int32_t getCpuSpeedMhz() override;
  std::string getServerInfoPicture(const std::string& modId) override;
  bool hasMod(const std::string& modId, const std::string& mapModName) override;

 private:
  Setup& m_setup;
};

}  // namespace orka::ks
