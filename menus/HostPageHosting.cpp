// Hosting from the create-game screen: the two host buttons, the checks, the
// map list and settings, the restart or the start in place, the server start
// and the host reporting services.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/HostPage.h"
#include "menus/KsListBoxData.h"
#include "menus/LevelList.h"
#include "platform/sys/ProcessInfo.h"

namespace orka::menus {

namespace {

LevelInfo* findLevelBy(const std::string& name, std::string LevelInfo::*field) {
  LevelList* levels = levelList();
  if (!levels) return nullptr;
  for (const auto& level : levels->getLevels())
    if (tes2::equalsNoCase((*level).*field, name)) return level.get();
  return nullptr;
}

// "<loading> <level>" from the lexicon.
std::u16string loadingLine(const std::string& levelKey) {
  return tes2::localization().lookupWide("BRIEFING_LOADING") + u" " + tes2::localization().lookupWide(levelKey);
}

const char* const c_internetServices[] = {"gamespy", "ase"};
const char* const c_lanService = "lan";

}  // namespace

bool HostPage::hostGame(int& confirm, bool internet) {
  const bool inSession = m_links.menu && m_links.menu->getSessionKind() != -1;
  const bool loading = m_links.joinPage && m_links.joinPage->getLoadState() != 0;
  if (inSession && loading && confirm == 0) {
    confirm = 1;  // the menu files ask the player to confirm
    if (m_links.menu) m_links.menu->playMenuCancel();
    return true;
  }
  if (confirm == 2) confirm = 0;
  hostInternet = internet;
  return startHosting();
}

bool HostPage::hostInternetGame() {
  hostGame(internetDisconnectConfirm, true);
  return true;
}

bool HostPage::hostLanGame() { return hostGame(lanDisconnectConfirm, false); }

bool HostPage::hostingError(const char* id) {
  ORKA_LOG(tes2::DTLog) << "Hosting refused: " << id;
  if (m_links.menu) {
    m_links.menu->showErrorText(id);
    m_links.menu->playMenuInvalid();
  }
  return false;
}

bool HostPage::startHosting() {
  glyx::System* system = getSystem();
  if (system && serverNameData) serverName = getDataString(*system, *serverNameData);
  if (system && passwordData) password = getDataString(*system, *passwordData);
  if (serverName.empty()) {
    std::string name;
    if (platform::computerName(name))
      serverName = name;
    else
      ORKA_LOG(tes2::DTError) << "Unable to retrive computername";
  }
  // A blank leading the password is allowed; one anywhere after it is not.
  if (password.find(' ', 1) != std::string::npos) return hostingError("ERROR_PASSWORD");
  if (maxPlayers < 1) return hostingError("ERROR_MAX_PLAYERS");
  IHostApplication* application = m_links.application;
  // A running game may hold the port itself: the restart frees it first.
  if (application && !application->gameExists()) {
    const ks::ServerSettings settings = application->readServerSettings(hostSettingsFile());
    if (!application->gamePortFree(settings.ip, settings.serverPort)) {
      ORKA_LOG(tes2::DTLog) << "The game port " << settings.serverPort << " is held by another program";
      return hostingError("ERROR_PORT_IN_USE");
    }
  }

  if (m_links.optionsPage) m_links.optionsPage->save();
  if (application) application->clearMapList();
  const int entries = selectedLevelsList ? selectedLevelsList->getColumnCount() : 0;
  if (entries == 0) return hostingError("ERROR_SERVER_LIST");
  for (int i = 0; i < entries; ++i) {
    const LevelInfo* level =
        findLevelBy(selectedLevelsList->getCellText(3, static_cast<unsigned>(i)), &LevelInfo::displayName);
    if (level && application) application->addToMapList(level->folderName);
  }
  // A rotation whose first level has gone from the level list hosts nothing.
  const LevelInfo* first = findLevelBy(selectedLevelsList->getCellText(3, 0), &LevelInfo::displayName);
  if (!first) return true;

  if (application) {
    application->saveMapList(first->folderName);
    application->setCurrentLevel(first->folderName);
    application->setDedicated(dedicated);
  }
  if (m_links.menu) m_links.menu->setLoadingTextKey(first->displayName);
  if (m_links.joinPage) m_links.joinPage->setErrorText(loadingLine(first->displayName));
  // Objective mode is hosted as conquest.
  const int32_t mode = gameTypeMode(gameTypeList ? gameTypeList->getKeyText(2) : std::string(), false);
  if (application) application->setServerGamePlayMode(mode);
  gameType = mode;
  if (m_links.menu) m_links.menu->setSessionKind(3);
  saveSettings();
  if (m_links.menu) m_links.menu->playMenuOk();
  if (application && (application->gameExists() || dedicated))
    application->restartKestalexe("+hostServer 1 +config " + hostSettingsFile(), "");
  else
    startHostedGame();
  return true;
}

void HostPage::startHostedGame() {
  loadSettings();
  if (m_links.optionsPage) m_links.optionsPage->loadOptions();
  IHostApplication* application = m_links.application;
  std::string key;
  if (application) {
    application->clearMapList();
    application->runScript(application->getReadableSettingsFile(application->mapListFile()));
    // The file names the level after this one for the next start.
    application->saveMapList(application->getNextLevelName(true));
    key = application->getCurrentLevelName();
  }
  if (m_links.menu) m_links.menu->setLoadingTextKey(key);
  IHostJoinPage* join = m_links.joinPage;
  if (join) {
    join->setInfoText(tes2::localization().lookupWide("LOADING_PRESS_ESCAPE_TO_CANCEL"));
    join->setErrorText(loadingLine(key));
  }
  if (LevelInfo* level = findLevelBy(key, &LevelInfo::folderName)) {
    levelList()->setCurrent(level);
    if (join) join->setLoadPicture(level->loadPicture);
  }
  if (m_links.menu) m_links.menu->setRequestedMode(3);
  if (join) join->setLoadState(1);
  if (m_links.menu) m_links.menu->setSessionKind(3);
  if (join) join->setTransitionEffect(2);
  startServer();
}

void HostPage::startServer() {
  // Per-cent values become fractions in single precision.
  constexpr float c_percent = 0.01f;
  if (IHostApplication* application = m_links.application) {
    const float delay = static_cast<float>(gameStartDelay);
    application->startServer(maxPlayers, scoreLimit, gameTime, delay, delay, friendlyFire * c_percent,
                             friendlyFire * c_percent, tickets * c_percent, attackerTicketsModifier * c_percent,
                             numberOfRounds, spawnTime, password, false);
  }
  if (m_links.infoPage) m_links.infoPage->updateBriefing();
  if (m_links.application) m_links.application->setMenuActive(false);
}

bool HostPage::startReporting(const std::string& address, int32_t port, bool internet) {
  hostAddress = address;
  IHostReporting* reporting = m_links.reporting;
  if (!reporting) return true;
  reporting->startHosting(address);
  reporting->setHostPort(port);
  if (internet) {
    for (const char* name : c_internetServices) reporting->startServices(name);
    reporting->stopServices(c_lanService);
  } else {
    reporting->startServices(c_lanService);
    for (const char* name : c_internetServices) reporting->stopServices(name);
  }
  return true;
}

void HostPage::stopReporting() {
  IHostReporting* reporting = m_links.reporting;
  if (!reporting || !reporting->hasHost()) return;
  for (const char* name : c_internetServices) reporting->stopServices(name);
  reporting->stopServices(c_lanService);
}

}  // namespace orka::menus
