#include "menus/JoinPage.h"

#include <array>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/IBase.h"
#include "engine/core/StringUtil.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/IoGlobals.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/LevelList.h"
#include "menus/OptionsPageHosts.h"

namespace orka::ks {

bool isServerAddress(const std::string& host, const std::string& port) {
  return !host.empty() && host.size() <= 255 &&
         host.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-") ==
             std::string::npos &&
         !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos &&
         std::stoi(port) <= 65535;
}

namespace {

constexpr const char* c_passwordPath = "Password";
constexpr const char* c_joinPath = "Join";
constexpr const char* c_loadPath = "Load";
constexpr const char* c_briefingPath = "Briefing";
constexpr const char* c_loadingPath = "Loading";
constexpr const char* c_rootPath = "";

// "host:port", split at the last colon.
bool isServerAddress(const std::string& address) {
  const size_t colon = address.rfind(':');
  return colon != std::string::npos && ks::isServerAddress(address.substr(0, colon), address.substr(colon + 1));
}

// The text without its control characters, for the log.
std::string printable(const std::string& text) {
  std::string out;
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) out += c;
  }
  return out;
}

// A value the next process's parser would split into further options.
bool splitsOptions(const std::string& value) {
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '+' || c == '"' || u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

// A password as one quoted value: the next process's parser keeps its blanks.
std::string passwordOption(const char* name, const std::string& value) {
  return std::string(" +") + name + " \"" + value + "\"";
}

// The level is loaded once the briefing is reached.
bool isPastLoading(int32_t state) {
  return state == JoinPage::c_loadBriefingDismissed || state == JoinPage::c_loadBriefingUp ||
         state == JoinPage::c_loadBriefingFilled;
}

bool levelFolderIs(const menus::LevelInfo& level, const std::string& path) {
  return tes2::equalsNoCase(level.levelsPath + level.folderName + "/", path);
}

}  // namespace

JoinPage::JoinPage(const JoinLoadingLinks& links) : m_links(links) {}

JoinPage::~JoinPage() = default;

bool JoinPage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  menus::registerIntData(system, &m_showPassword, "ShowPassword", c_passwordPath);
  m_passwordData = menus::registerStringData(system, m_password, "NewPassword", c_passwordPath);
  menus::registerIntData(system, &m_showFailedToJoin, "ShowFailedToJoin", c_joinPath);
  menus::registerFloatData(system, &m_loadPercent, "LoadPercent", c_loadPath);
  menus::registerIntData(system, &m_loadState, "LoadState", c_loadPath);
  m_levelNameData = menus::registerWstringData(system, m_levelNameText, "LevelName", c_loadPath);
  m_escapeData = menus::registerWstringData(system, m_escapeText, "EscapeToCancel", c_briefingPath);
  menus::registerIntData(system, &m_transitionEffect, "TransitionEffect", c_rootPath);
  m_loadPictureData = menus::registerStringData(system, m_loadPicture, "LoadPicture", c_rootPath);
  menus::registerBoolData(system, &m_showDefaultLoadingPicture, "ShowDefaultLoadingPicture", c_rootPath);
  menus::registerBoolData(system, &m_showLoadingText, "ShowLoadingText", c_loadingPath);
  return true;
}

bool JoinPage::registerFunctions() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  menus::registerPageFunction(system, "JoinPassword", this, &JoinPage::joinPassword, c_passwordPath);
  menus::registerPageFunction(system, "CancelPassword", this, &JoinPage::cancelPassword, c_passwordPath);
  menus::registerRootFunction(system, "ContinueLoading", this, &JoinPage::continueLoading);
  menus::registerRootFunction(system, "CancelLoading", this, &JoinPage::cancelLoading);
  menus::registerPageFunction(system, "FailedToJoin", this, &JoinPage::failedToJoin, c_joinPath);
  menus::registerPageFunction(system, "UpdateVersion", this, &JoinPage::updateVersion, c_joinPath);
  return true;
}

menus::LevelList* JoinPage::levels() const { return m_links.levels ? m_links.levels : menus::levelList(); }

// ---- functions ----

void JoinPage::setPassword(const std::string& password) {
  m_password = password;
  if (m_system && m_passwordData) menus::setDataString(*m_system, m_passwordData, password);
}

bool JoinPage::joinPassword() {
  if (m_system && m_passwordData) m_password = menus::getDataString(*m_system, *m_passwordData);
  m_showPassword = 0;
  ++m_passwordAttempts;
  if (m_passwordAttempts > c_passwordTries) cancelJoin();
  else m_passwordEntered = true;
  return true;
}

bool JoinPage::cancelPassword() { return cancelJoin(); }

bool JoinPage::continueLoading() {
  IJoinPageMenu* menu = m_links.menu;
  if (menu && menu->isInternet() && menu->getSessionKind() == 2) menu->continueInternetJoin();
  return true;
}

bool JoinPage::cancelLoading() { return cancelJoin(); }

bool JoinPage::failedToJoin() {
  m_showFailedToJoin = 0;
  m_transitionEffect = 4;
  return true;
}

bool JoinPage::updateVersion() {
  if (m_links.game) m_links.game->checkForPatch();
  return true;
}

// ---- joining and loading ----

menus::IMenuApplication* JoinPage::application() const {
  return m_links.application ? m_links.application : menus::processMenuApplication();
}

void JoinPage::restart(const std::string& options) {
  menus::IMenuApplication* app = application();
  if (!app) {
    // The options may hold passwords: not logged.
    ORKA_LOG(tes2::DTError) << "Join: no application to restart the program with; nothing happens";
    return;
  }
  app->restartKestalexe(options, std::string());
}

void JoinPage::join(const std::string& address) {
  if (!isServerAddress(address)) {
    ORKA_LOG(tes2::DTError) << "Join: \"" << printable(address) << "\" is not a server address; not joined";
    return;
  }
  IJoinPageMenu* menu = m_links.menu;
  if (menu) menu->setSessionKind(2);
  const bool internet = menu && menu->isInternet();
  std::string options = tes2::formatString("+joinServer %s +isInternet %d", address.c_str(), internet ? 1 : 0);
  // The restart hands both passwords on outside the command line; a value
  // that would split into options is left out.
  if (!m_password.empty()) {
    if (splitsOptions(m_password)) ORKA_LOG(tes2::DTError) << "Join: the password holds '+', '\"' or a control character; left out";
    else options += passwordOption("password", m_password);
  }
  std::string reconnect = m_links.game ? m_links.game->getReconnectPassword() : std::string();
  if (splitsOptions(reconnect)) {
    ORKA_LOG(tes2::DTError) << "Join: the reconnect password holds '+', '\"' or a control character; left out";
    reconnect.clear();
  }
  options += passwordOption("reconnectPassword", reconnect);
  restart(options);
}

void JoinPage::updateLoading(float percent, float frameTime) {
  menus::LevelList* list = levels();
  IJoinPageMenu* menu = m_links.menu;
  menus::LevelInfo* matching = nullptr;
  if (list) {
    const std::string path = m_links.game ? m_links.game->getCurrentLevelPath() : std::string();
    for (const auto& level : list->getLevels())
      if (!matching && levelFolderIs(*level, path)) matching = level.get();
  }
  if (list && !list->getCurrent()) {
    menus::LevelInfo* found = matching;
    if (!found && list->getLevelCount() > 0) found = list->getLevel(list->getLevelCount() - 1);
    list->setCurrent(found);
  } else if (list && matching && matching != list->getCurrent()) {
    // A joining client learns its server's level only after the first
    // loading frames: the entry guessed before then gives way to it.
    list->setCurrent(matching);
  } else if (list && menu && !isPastLoading(m_loadState) && !menu->isLoadingMusicPlaying() &&
             !list->getCurrent()->backgroundMusic.empty()) {
    menus::IMenuApplication* app = application();
    const std::string modPath = app ? app->getModPath() : std::string();
    menu->playLoadingMusic(modPath + list->getCurrent()->backgroundMusic);
  }

  if (tes2::io::IInputDeviceManager* devices = tes2::io::g_inputDeviceManager) {
    devices->update(frameTime);
    auto* keyboard = tes2::queryAs<tes2::io::IKeyboardDevice>(devices->getDevice(tes2::io::IDFKeyboard),
                                                              tes2::io::IID_IKeyboardDevice);
    if (keyboard && keyboard->isKeyDown(c_escapeKey)) {
      int32_t interfaceId = menu ? menu->getSessionKind() : -1;
      if (interfaceId == 2) interfaceId = menu->isInternet() ? 6 : 7;
      restart(tes2::formatString("+goToInterface %d", static_cast<int>(interfaceId)));
      return;
    }
  }

  if (menu) menu->showLoadingLook();
  m_loadingStarted = true;
  m_loadPercent = percent;
  if (menu) menu->playMenuMusic(2);
  if (m_system) m_system->update(frameTime);
}

void JoinPage::reportDisconnect(int32_t reason) {
  if (!m_errorsSuppressed) showConnectionError(reason);
}

void JoinPage::showConnectionError(int32_t reason) {
  if (m_errorShown) return;
  IJoinPageMenu* menu = m_links.menu;
  // The menu look comes back before the text: clearing "ShowInfoText"
  // afterwards would hide the map download question at once.
  leaveForMenu();
  m_errorShown = true;
  if (menu) {
    menu->playMenuInvalid();
    switch (reason) {
      case 4: menu->showErrorText("ERROR_KICKED_FROM_SERVER"); break;
      case 5: menu->showErrorText("ERROR_BANNED_FROM_SERVER"); break;
      case 7: menu->showUpdateErrorText("ERROR_MESSAGE_CORRUPT_DATA"); break;
      case 8: menu->showErrorText("ERROR_MESSAGE_CORRUPT_DATA"); break;
      case 10: menu->showErrorText("ERROR_MESSAGE_DATA_DIFFERS"); break;
      case 11: menu->showErrorText("INFO_MESSAGE_MAP_NOT_FOUND"); break;
      case 12: menu->showQuestionText("INFO_MESSAGE_MAP_NOT_FOUND_DOWNLOAD_QUESTION"); break;
      case 13: menu->showErrorText(menu->getStoredMessageText()); break;
      default: menu->showErrorText("ERROR_DISCONNECT_FROM_SERVER"); break;
    }
  }
  stopLoading();
}

void JoinPage::showWaitingForServer() {
  if (m_waitingShown) return;
  m_waitingShown = true;
  if (m_links.game) m_links.game->setMenuOnly(true);
  if (m_links.menu) m_links.menu->showQuestionText("INFO_MESSAGE_PLEASE_WAIT");
}

bool JoinPage::cancelJoin() {
  leaveForMenu();
  stopLoading();
  return true;
}

// The application and the menu host back to the menus.
void JoinPage::leaveForMenu() {
  if (m_links.game) m_links.game->setMenuOnly(true);
  if (IJoinPageMenu* menu = m_links.menu) {
    menu->returnToMenuLook();
    menu->stopMenuMusic();
    menu->playMenuMusic(1);
  }
}

void JoinPage::setLoadState(int32_t state) {
  m_loadState = state;
  if (isPastLoading(state) && m_links.menu) m_links.menu->stopLoadingMusic();
}

// The page and the session out of loading.
void JoinPage::stopLoading() {
  m_loadState = c_loadNone;
  m_loadingStarted = false;
  if (m_links.menu) {
    m_links.menu->stopLoadingMusic();
    m_links.menu->setSessionKind(-1);
  }
  if (m_links.sound) m_links.sound->setSoundGroupVolume("Default", 0.0f);
  m_showLoadingText = false;
}

// ---- texts ----

void JoinPage::setLevelName(const std::u16string& text) {
  std::u16string shown = text;
  for (char16_t& c : shown)
    if (c == u'_') c = u' ';
  setLevelNameText(shown);
  menus::LevelList* list = levels();
  if (list && list->getCurrent()) setLoadPicture(list->getCurrent()->loadPicture);
  m_transitionEffect = 6;
  if (m_links.game) {
    m_links.game->refreshLoadCounter(0);
    m_links.game->refreshLoadCounter(1);
  }
}

std::u16string JoinPage::getLoadingText(const std::string& levelPath, const std::string& levelName) {
  std::u16string text = m_links.menu ? m_links.menu->lookupText("BRIEFING_LOADING") : u"BRIEFING_LOADING";
  menus::LevelList* list = levels();
  if (!list) return text;
  for (const auto& level : list->getLevels()) {
    if (levelFolderIs(*level, levelPath) || level->folderName == levelName) {
      list->setCurrent(level.get());
      const std::u16string name = m_links.menu ? m_links.menu->lookupText(level->displayName)
                                               : std::u16string(level->displayName.begin(), level->displayName.end());
      return text + u" " + name;
    }
  }
  return text;
}

void JoinPage::setLevelNameText(const std::u16string& text) {
  m_levelNameText = text;
  if (m_system) menus::setDataWstring(*m_system, m_levelNameData, text);
}

void JoinPage::setEscapeText(const std::u16string& text) {
  m_escapeText = text;
  if (m_system) menus::setDataWstring(*m_system, m_escapeData, text);
}

void JoinPage::setLoadPicture(const std::string& picture) {
  m_loadPicture = picture;
  if (m_system) menus::setDataString(*m_system, m_loadPictureData, picture);
}

void JoinPage::setShowLoadingText(bool on) {
  m_showLoadingText = on;
  if (on && m_links.markScoreboardShown) m_links.markScoreboardShown();
}

}  // namespace orka::ks
