#include "app/SetupStartupHost.h"

#include "app/Setup.h"
#include "engine/net/RemoteConsoleServices.h"

namespace orka::ks {

SetupStartupHost::SetupStartupHost(Setup& setup) : m_setup(setup) { g_startupCommandHost = this; }

SetupStartupHost::~SetupStartupHost() {
  if (g_startupCommandHost == this) g_startupCommandHost = nullptr;
}

std::string& SetupStartupHost::startupText(StartupText which) {
  Setup& s = m_setup;
  switch (which) {
    case StartupText::MenuMusic: return s.menuMusicFilename;
    case StartupText::LoadMusic: return s.loadMusicFilename;
    case StartupText::WinMusic: return s.winMusicFilename;
    case StartupText::LoseMusic: return s.loseMusicFilename;
    case StartupText::CampaignLoseMusic: return s.campaignLoseMusicFilename;
    case StartupText::DebriefingMusic: return s.debriefingMusicFilename;
    case StartupText::JoinServer: return s.joinServer;
    case StartupText::CampaignProfile: return s.campaignProfile;
    case StartupText::RentAServerUrl: return s.rentAServerUrl;
    case StartupText::GameLevelPath: return s.gameLevelPath;
    // The scan fills activeMod per mod and puts the active mod's record back after it.
    case StartupText::CustomGameName: return s.activeMod.customGameName;
    case StartupText::CustomGameVersion: return s.activeMod.customGameVersion;
    case StartupText::CustomGameUrl: return s.activeMod.customGameUrl;
    case StartupText::CustomGameInfo: break;
  }
  return s.activeMod.customGameInfo;
}

bool& SetupStartupHost::startupFlag(StartupFlag which) {
  Setup& s = m_setup;
  switch (which) {
    case StartupFlag::JoinServerPending: return s.joinServerPending;
    case StartupFlag::IsInternet: return s.isInternet;
    case StartupFlag::HostServer: return s.hostServer;
    case StartupFlag::ContinueSkirmish: return s.continueSkirmish;
    case StartupFlag::ContinueCampaign: return s.continueCampaignPending;
    case StartupFlag::NewCampaign: return s.newCampaign;
    case StartupFlag::Dedicated: return s.dedicated;
    case StartupFlag::DisplayActive: return s.displayActive;
    case StartupFlag::ExitAtRestart: return s.exitAtRestart;
    case StartupFlag::UseMenu: break;
  }
  return s.useMenu;
}

int32_t& SetupStartupHost::startupNumber(StartupNumber which) {
  return which == StartupNumber::CampaignId ? m_setup.campaignId : m_setup.goToInterface;
}

int32_t SetupStartupHost::getGameMode() { return m_setup.gameMode; }
void SetupStartupHost::setGameMode(int32_t mode) {
  m_setup.gameMode = mode >= GMSingle && mode <= GMClientServer ? static_cast<KsGameMode>(mode) : GMInvalid;
}

void SetupStartupHost::restartKestalexe() { m_setup.restartKestalexe({}, {}); }

void SetupStartupHost::addLevel(const std::string& name) { m_setup.mapList.push_back(name); }

void SetupStartupHost::setCurrentLevel(const std::string& name) { m_setup.setCurrentLevel(name); }

void SetupStartupHost::addModServerInfoIcon(const std::string& modName, const std::string& picturePath) {
  m_setup.addModServerInfoIcon(modName, picturePath);
}

std::string SetupStartupHost::getSettingsPath() { return m_setup.settingsPath; }

void SetupStartupHost::setSettingsPath(const std::string& path) {
  if (!m_setup.scanningMods) m_setup.setSettingsPath(path);
}

bool SetupStartupHost::enableRemoteConsole(const std::string& user, const std::string& password, int32_t port) {
  return m_setup.enableRemoteConsole(user, password, port);
}

void SetupStartupHost::disableRemoteConsole() { m_setup.disableRemoteConsole(); }

bool SetupStartupHost::getRemoteConsoleEnabled() { return m_setup.remoteConsoleEnabled; }

// The switch also turns the "ConsoleInfo" service itself, so operators get the game's messages.
void SetupStartupHost::setConsoleInfoServer(bool on) {
  m_setup.consoleInfoServer = on;
  if (m_setup.consoleInfoListener) m_setup.consoleInfoListener->enabled = on;
}

}  // namespace orka::ks
