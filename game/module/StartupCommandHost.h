#pragma once
// What the start-up, process-mode, music and mod-description commands reach
// of the application object: its members by name, and the few operations
// with rules of their own. Installed for the application object's life.
#include <cstdint>
#include <string>

#include "engine/core/Hook.h"

namespace orka::ks {

enum class StartupText : uint8_t {
  MenuMusic,
  LoadMusic,
  WinMusic,
  LoseMusic,
  CampaignLoseMusic,
  DebriefingMusic,
  JoinServer,
  CampaignProfile,
  RentAServerUrl,
  GameLevelPath,
  // The current mod record's texts: while the mod list scan runs a mod's
  // "init.con", that mod's record; else the active mod's.
  CustomGameName,
  CustomGameVersion,
  CustomGameUrl,
  CustomGameInfo,
};

enum class StartupFlag : uint8_t {
  JoinServerPending,
  IsInternet,
  HostServer,
  ContinueSkirmish,
  ContinueCampaign,
  NewCampaign,
  Dedicated,
  DisplayActive,
  UseMenu,
  ExitAtRestart,
};

enum class StartupNumber : uint8_t {
  CampaignId,
  GoToInterface,
};

class IStartupCommandHost {
 public:
  virtual ~IStartupCommandHost() = default;
  virtual std::string& startupText(StartupText which) = 0;
  virtual bool& startupFlag(StartupFlag which) = 0;
  virtual int32_t& startupNumber(StartupNumber which) = 0;
  virtual int32_t getGameMode() = 0;
  virtual void setGameMode(int32_t mode) = 0;
  // Appends to the map list; doubles and unknown levels included.
  virtual void addLevel(const std::string& name) = 0;
  // The current level (a level forced on the command line wins) and its path.
  virtual void setCurrentLevel(const std::string& /*name*/) {}
  virtual void addModServerInfoIcon(const std::string& modName, const std::string& picturePath) = 0;
  virtual std::string getSettingsPath() = 0;
  // Ignored while the mod list scan runs.
  virtual void setSettingsPath(const std::string& path) = 0;
  // The remote console: the settings are kept, the listener opens once a server runs.
  virtual bool enableRemoteConsole(const std::string& /*user*/, const std::string& /*password*/, int32_t /*port*/) {
    return false;
  }
  virtual void disableRemoteConsole() {}
  // True while the remote console's listener is open.
  virtual bool getRemoteConsoleEnabled() { return false; }
  // A flag that is only kept: nothing serves console information.
  virtual void setConsoleInfoServer(bool /*on*/) {}
  // Ends the program and starts it again in the current mod; does not return.
  virtual void restartKestalexe() {}
};

// Set while the application object lives.
extern tes2::Hook<IStartupCommandHost*> g_startupCommandHost;
bool startupHostExists();

}  // namespace orka::ks
