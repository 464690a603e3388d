#pragma once
// The menu host's view of the application with every answer a quiet default:
// tests derive from it and override only what they look at.

#include <array>
#include <cstdint>
#include <string>

#include "menus/KsMenuHosts.h"

namespace orka::menus::testing {

class MenuApplicationStub : public IMenuApplication {
 public:
  void setQuitRequest() override {}
  bool isMenuActive() override { return true; }
  void setMenuActive(bool) override {}
  void restartKestalexe(const std::string&, const std::string&) override {}
  int32_t getBuildNumber() override { return 0; }
  std::string getVersionTitle() override { return {}; }
  std::string getLanguageName() override { return "English"; }
  std::string getModPath() override { return {}; }
  std::string getCurrentLevelName() override { return {}; }
  bool reconnect(const std::string&, const std::string&) override { return false; }
  void startCampaignLevel(const std::string&, const std::string&, const std::string&,
                          const std::array<int32_t, 4>&) override {}
  void startSinglePlayerLevel(const std::string&, const std::string&, const std::array<int32_t, 4>&) override {}
  void togglePause(bool) override {}
  float getFixedStepLength() override { return 0.01f; }
  bool hasRenderer() override { return false; }
  bool hasDisplay() override { return false; }
  bool isMoviePlaying() override { return false; }
  bool isDedicatedServer() override { return false; }
  MenuCharacterRing* getCharacterRing() override { return nullptr; }
  void runMenuConsole() override {}
};

}  // namespace orka::menus::testing
