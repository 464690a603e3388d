#pragma once
// The application object as the start-up, process-mode, music and mod
// commands see it: installed for the application object's life.
#include "game/module/StartupCommandHost.h"

namespace orka::ks {

class Setup;

class SetupStartupHost final : public IStartupCommandHost {
 public:
  explicit SetupStartupHost(Setup& setup);
  ~SetupStartupHost() override;
  SetupStartupHost(const SetupStartupHost&) = delete;
  SetupStartupHost& operator=(const SetupStartupHost&) = delete;

  std::string& startupText(StartupText which) override;
  bool& startupFlag(StartupFlag which) override;
  void restartKestalexe() override;
  int32_t& startupNumber(StartupNumber which) override;
  int32_t getGameMode() override;
  void setGameMode(int32_t mode) override;
  void addLevel(const std::string& name) override;
  void setCurrentLevel(const std::string& name) override;
  void addModServerInfoIcon(const std::string& modName, const std::string& picturePath) override;
  std::string getSettingsPath() override;
  void setSettingsPath(const std::string& path) override;
  bool enableRemoteConsole(const std::string& user, const std::string& password, int32_t port) override;
  void disableRemoteConsole() override;
  bool getRemoteConsoleEnabled() override;
  void setConsoleInfoServer(bool on) override;

 private:
  Setup& m_setup;
};

}  // namespace orka::ks
