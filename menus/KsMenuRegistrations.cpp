// The menu host's own registered functions and data, and the bodies of its
// simple functions and menu sounds.
#include <string>

#include "engine/menu/Tes2System.h"
#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "menus/KsEditData.h"
#include "menus/KsListBoxData.h"
#include "menus/KsLocaleData.h"
#include "menus/KsMenu.h"
#include "menus/MenuPage.h"

namespace orka::menus {

namespace {
KsMenu::CreationCheck& creationCheck() {
  static KsMenu::CreationCheck check = nullptr;
  return check;
}
}  // namespace

void KsMenu::setCreationCheck(CreationCheck check) { creationCheck() = check; }

bool KsMenu::createAllowed(const std::string& name) const {
  return creationCheck() == nullptr || creationCheck()(name);
}

// The registry's answer is not examined: a refusal is the GUI log's line.
// What it refused stays with the menu host, which may still hold it.
#define ORKA_KSMENU_REGISTER(object, path)                                  \
  do {                                                                      \
    if (m_system->registerObject((object), (path)) == nullptr)              \
      m_refused.push_back(object);                                          \
  } while (0)

bool KsMenu::addFunction(const char* name, bool (KsMenu::*operation)(), const char* path) {
  // A function that cannot be made is handed to the registry as none, which logs it.
  glyx::Function* function = createAllowed(name) ? new PageFunction<KsMenu>(name, this, operation) : nullptr;
  if (function == nullptr) {
    m_system->registerObject(nullptr, path);
    return false;
  }
  ORKA_KSMENU_REGISTER(function, path);
  return true;
}

bool KsMenu::addInt(int32_t* target, const char* name, const char* path) {
  if (!createAllowed(name)) return false;
  glyx::Object* data = new glyx::IntData(target, name);
  ORKA_KSMENU_REGISTER(data, path);
  return true;
}

bool KsMenu::addBool(bool* target, const char* name, const char* path) {
  if (!createAllowed(name)) return false;
  glyx::Object* data = new glyx::BoolData(target, name);
  ORKA_KSMENU_REGISTER(data, path);
  return true;
}

bool KsMenu::addFloat(float* target, const char* name, const char* path) {
  if (!createAllowed(name)) return false;
  glyx::Object* data = new glyx::FloatRefData(target, name);
  ORKA_KSMENU_REGISTER(data, path);
  return true;
}

bool KsMenu::addString(glyx::StringData*& data, const char* name, const char* path) {
  if (!createAllowed(name)) return false;
  data = new glyx::StringData("", name);
  glyx::Object* object = data;
  ORKA_KSMENU_REGISTER(object, path);
  return true;
}

bool KsMenu::addWstring(glyx::WstringData*& data, const char* name, const char* path) {
  if (!createAllowed(name)) return false;
  data = new glyx::WstringData(u"", name);
  glyx::Object* object = data;
  ORKA_KSMENU_REGISTER(object, path);
  return true;
}

bool KsMenu::addEdit(glyx::KsEditData*& data, const char* name, const char* path) {
  if (!createAllowed(name)) return false;
  data = new glyx::KsEditData(name);
  glyx::Object* object = data;
  ORKA_KSMENU_REGISTER(object, path);
  return true;
}

bool KsMenu::addList(glyx::KsListBoxData*& data, const char* name, const char* path) {
  if (!createAllowed(name)) return false;
  data = new glyx::KsListBoxData(name);
  glyx::Object* object = data;
  ORKA_KSMENU_REGISTER(object, path);
  return true;
}

#undef ORKA_KSMENU_REGISTER

bool KsMenu::registerFunctionsAndData() {
  if (!m_system) return false;
  const char* root = "";

  addFunction("Exit", &KsMenu::exit, "Exit");
  addFunction("ExitWhenError", &KsMenu::exitWhenError, "Error");
  addFunction("Disconnect", &KsMenu::disconnect, "Join/Disconnect");
  addFunction("StartChat", &KsMenu::startChat, "Join");
  addFunction("SendChat", &KsMenu::sendChat, "Chat");
  addFunction("PostShowEvent", &KsMenu::postShowEvent, root);
  addFunction("ScrollUpChatList", &KsMenu::scrollUpChatList, "Chat");
  addFunction("ScrollDownChatList", &KsMenu::scrollDownChatList, "Chat");
  addFunction("ScrollUpUserList", &KsMenu::scrollUpUserList, "Chat");
  addFunction("ScrollDownUserList", &KsMenu::scrollDownUserList, "Chat");
  addFunction("PlayMenuOk", &KsMenu::playMenuOkSound, "Sound");
  addFunction("PlayMenuCancel", &KsMenu::playMenuCancelSound, "Sound");
  addFunction("PlayMenuCheck", &KsMenu::playMenuCheckSound, "Sound");
  addFunction("PlayMenuHighLight", &KsMenu::playMenuHighLightSound, "Sound");
  addFunction("PlayMenuInvalid", &KsMenu::playMenuInvalidSound, "Sound");
  addFunction("PlayMenuUnCheck", &KsMenu::playMenuUnCheckSound, "Sound");
  addFunction("PlayMenuStartGame", &KsMenu::playMenuStartGameSound, "Sound");
  addFunction("PlayLoadMenuOk", &KsMenu::playLoadMenuOkSound, "Sound");
  addFunction("PlayLoadMenuCancel", &KsMenu::playLoadMenuCancelSound, "Sound");
  addFunction("PlayLoadMenuHighLight", &KsMenu::playLoadMenuHighLightSound, "Sound");
  addFunction("PlayLoadMenuStartGame", &KsMenu::playLoadMenuStartGameSound, "Sound");
  addFunction("PlayIntro", &KsMenu::playIntro, root);
  addFunction("SayAll", &KsMenu::sayAll, "Chat");
  addFunction("SayTeam", &KsMenu::sayTeam, "Chat");
  addFunction("TimeOutServerMessage", &KsMenu::timeOutServerMessage, "ServerMessage");
  addFunction("RentAServer", &KsMenu::rentAServer, root);
  addFunction("SplashscreenURL", &KsMenu::splashscreenUrl, "Splashscreen");

  if (!addInt(&inhibitMenuBehavior, "InhibitMenuBehavior", root)) return false;
  inhibitMenuBehavior = 0;
  if (!addBool(&isSplashscreen, "IsSplashscreen", "Splashscreen")) return false;
  if (!createAllowed("Locale")) return false;
  m_localeData = new glyx::KsLocaleData();
  m_localeData->setName("Locale");
  if (m_system->registerObject(m_localeData, "Locale") == nullptr) m_refused.push_back(m_localeData);
  if (!createAllowed("Valid")) return false;
  m_validData = new glyx::BoolData(&localeValid, "Valid");
  if (m_system->registerObject(m_validData, "Locale") == nullptr) m_refused.push_back(m_validData);
  if (!addInt(&initEffect, "InitEffect", root)) return false;
  if (!addBool(&showBackground, "ShowBackground", "FocusEffect/Init")) return false;
  if (!addBool(&isMainMenu, "IsMainMenu", root)) return false;
  if (!addInt(&navigate, "Navigate", root)) return false;
  if (!addString(versionData, "Version", root)) return false;
  if (!addEdit(confirmEditPlayerName, "ConfirmEditPlayerName", "ConfirmEdit")) return false;
  if (!addEdit(confirmEditProfileName, "ConfirmEditProfileName", "ConfirmEdit")) return false;
  if (!addEdit(confirmEditJoinServerIp, "ConfirmEditJoinServerIp", "ConfirmEdit")) return false;
  if (!addEdit(confirmEditJoinServerPort, "ConfirmEditJoinServerPort", "ConfirmEdit")) return false;
  if (!addEdit(playerNameEditData, "PlayerNameEditData", "ConfirmEdit")) return false;
  if (!addEdit(serverNameEditData, "ServerNameEditData", "ConfirmEdit")) return false;
  if (!addEdit(passwordEditData, "PasswordEditData", "ConfirmEdit")) return false;
  if (!addEdit(editDataInt, "EditDataInt", "ConfirmEdit")) return false;
  if (!addInt(&showConfirmTextValue, "ShowConfirmText", "Options")) return false;
  if (!addInt(&showErrorTextValue, "ShowErrorText", "InfoErrorMessage")) return false;
  if (!addWstring(errorTextData, "ErrorText", "InfoErrorMessage")) return false;
  if (!addInt(&showInfoTextValue, "ShowInfoText", "InfoErrorMessage")) return false;
  if (!addWstring(infoTextData, "InfoText", "InfoErrorMessage")) return false;
  if (!addInt(&isInMultiplayerMenu, "IsInMultiplayerMenu", "Join")) return false;
  if (!addInt(&showDisconnect, "ShowDisconnect", "Join/Disconnect")) return false;
  if (!addList(serverChatList, "ServerChatList", "Chat")) return false;
  serverChatList->addRow(100);
  if (!addList(userOnlineList, "UserOnlineList", "Chat")) return false;
  userOnlineList->addRow(200);
  if (!addString(serverChatData, "ServerChat", "Chat")) return false;
  if (!addEdit(serverChatEdit, "ServerChatEdit", "Chat")) return false;
  if (!addInt(&guiIndex, "GUIIndex", root)) return false;
  if (!addFloat(&iconLookRotation, "IconLookRotation", root)) return false;
  if (!addBool(&showTime, "ShowTime", "Time")) return false;
  if (!addString(timeData, "Time", "Time")) return false;
  if (!addInt(&outsideTime, "OutsideTime", "Outside")) return false;
  if (!addWstring(outsideTextData, "OutsideText", "Outside")) return false;
  if (!addInt(&hitFromDir, "HitFromDir", "HitFromDir")) return false;
  if (!addFloat(&hitFromDirAlpha, "HitFromDirAlpha", "HitFromDir")) return false;
  if (!addBool(&axisFlagIcon, "AxisFlagIcon", root)) return false;
  if (!addBool(&alliedFlagIcon, "AlliedFlagIcon", root)) return false;
  if (!addString(alliedCtfFlagData, "AlliedCtfFlag", root)) return false;
  if (!addString(axisCtfFlagData, "AxisCtfFlag", root)) return false;
  if (!addString(alliedTeamFlagData, "AlliedTeamFlag", "ChangeTeam")) return false;
  if (!addString(axisTeamFlagData, "AxisTeamFlag", "ChangeTeam")) return false;
  if (!addBool(&showChaseCamera, "ShowChaseCamera", "ChaseCamera")) return false;
  if (!addWstring(chaseCameraPlayerNameData, "ChaseCameraPlayerName", "ChaseCamera")) return false;
  if (!addWstring(chaseCameraToggleData, "ChaseCameraToggle", "ChaseCamera")) return false;
  if (!addInt(&cameraFade, "CameraFade", "Camera")) return false;
  if (!addFloat(&hitIndicationTime, "HitIndicationTime", "CrossHair")) return false;
  if (!addBool(&showIngameChat, "ShowIngameChat", "Chat")) return false;
  if (!addString(chatBoxData, "ChatBox", "Chat")) return false;
  if (!addBool(&chatBoxSayAll, "ChatBoxSayAll", "Chat")) return false;
  if (!addBool(&chatBoxSayTeam, "ChatBoxSayTeam", "Chat")) return false;
  if (!addEdit(sayAllData, "SayAllData", "Chat")) return false;
  if (!addEdit(sayTeamData, "SayTeamData", "Chat")) return false;
  if (!addList(m_chatMessages, "ChatMessages", "Chat")) return false;
  if (!addInt(&rowHeights[0], "TopRowHeight", "Chat/Divider")) return false;
  if (!addInt(&rowHeights[1], "MiddleRowHeight", "Chat/Divider")) return false;
  if (!addInt(&rowHeights[2], "BottomRowHeight", "Chat/Divider")) return false;
  if (!addInt(&rowYs[0], "TopRowY", "Chat/Divider")) return false;
  if (!addInt(&rowYs[1], "MiddleRowY", "Chat/Divider")) return false;
  if (!addInt(&rowYs[2], "BottomRowY", "Chat/Divider")) return false;
  sayAllData->setHideText(true);
  sayTeamData->setHideText(true);
  m_chatMessages->addRow(30);
  m_chatMessages->addRow(600);
  m_chatMessages->setOutlined(false);
  if (!addBool(&showStatusMessageFlag, "ShowStatusMessage", "StatusMessage")) return false;
  if (!addWstring(statusMessageData, "StatusMessage", "StatusMessage")) return false;
  if (!addBool(&showPauseMessageFlag, "ShowPauseMessage", "Pause")) return false;
  if (!addWstring(pauseMessageData, "PauseStatusMessage", "Pause")) return false;
  if (!addBool(&showDisconnectMessageFlag, "ShowDisconnectMessage", "DisconnectMessage")) return false;
  if (!addWstring(disconnectMessageData, "DisconnectMessage", "DisconnectMessage")) return false;
  if (!addBool(&showServerMessageFlag, "ShowServerMessage", "ServerMessage")) return false;
  if (!addString(serverMessageData, "ServerMessage", "ServerMessage")) return false;
  if (!addBool(&showKillMessageFlag, "ShowKillMessage", "KillMessage")) return false;
  if (!addWstring(killMessageData, "KillMessage", "KillMessage")) return false;
  if (!addBool(&showTicket, "ShowTicket", root)) return false;
  if (!addString(axisTicketFlagData, "AxisTicketFlag", root)) return false;
  if (!addString(axisTicketFlagLoadData, "AxisTicketFlagLoad", root)) return false;
  if (!addString(axisTicketData, "AxisTicket", root)) return false;
  if (!addString(alliedTicketFlagData, "AlliedTicketFlag", root)) return false;
  if (!addString(alliedTicketFlagLoadData, "AlliedTicketFlagLoad", root)) return false;
  if (!addString(alliedTicketData, "AlliedTicket", root)) return false;
  if (!addInt(&timer, "Timer", root)) return false;
  if (!addWstring(timerTextData, "TimerText", root)) return false;
  if (!addInt(&cameraTimer, "CameraTimer", "Camera")) return false;
  if (!addWstring(cameraTimerTextData, "CameraTimerText", "Camera")) return false;
  if (!addInt(&sessionKind, "StartingGame", root)) return false;
  // The menus opened over a game lead back into it.
  addFunction("ResumeGame", &KsMenu::resumeGame, root);

  // A menu host without a HUD (a dedicated server's) has no node to make.
  if (!m_links.createHudNode) return true;
  m_hudNode = m_links.createHudNode(*m_system, *this);
  return m_hudNode != nullptr;
}

// ---- the simple functions ----

bool KsMenu::exit() {
  if (m_pages.internetJoin) m_pages.internetJoin->saveServerList();
  if (m_links.application) m_links.application->setQuitRequest();
  return true;
}

bool KsMenu::resumeGame() {
  if (m_links.application) m_links.application->resumeGame();
  return true;
}

bool KsMenu::exitWhenError() {
  if (m_links.application) m_links.application->setQuitRequest();
  return true;
}

bool KsMenu::startChat() { return true; }
bool KsMenu::sendChat() { return true; }

bool KsMenu::postShowEvent() {
  if (splashTime == 0.0f && !isMainMenu) splashTime = 2.0f;
  return true;
}

bool KsMenu::scrollUpChatList() {
  if (serverChatList) serverChatList->scrollUp();
  return true;
}

bool KsMenu::scrollDownChatList() {
  if (serverChatList) serverChatList->scrollDown();
  return true;
}

bool KsMenu::scrollUpUserList() {
  if (userOnlineList) userOnlineList->scrollUp();
  return true;
}

bool KsMenu::scrollDownUserList() {
  if (userOnlineList) userOnlineList->scrollDown();
  return true;
}

// ---- menu sounds ----

void KsMenu::playMenuSound(int32_t trigger, bool loadingMenu) {
  IMenuSoundObject* sound = getSoundObject(c_menuSound);
  if (!sound || movieRunning) return;
  if (!loadingMenu && requestedMode != c_frontEnd) return;
  sound->fireTrigger(trigger);
}

bool KsMenu::playMenuOkSound() {
  playMenuSound(5, false);
  return true;
}
bool KsMenu::playMenuCancelSound() {
  playMenuSound(6, false);
  return true;
}
bool KsMenu::playMenuCheckSound() {
  playMenuSound(7, false);
  return true;
}
bool KsMenu::playMenuHighLightSound() {
  playMenuSound(8, false);
  return true;
}
bool KsMenu::playMenuInvalidSound() {
  playMenuSound(9, false);
  return true;
}
bool KsMenu::playMenuUnCheckSound() {
  playMenuSound(10, false);
  return true;
}
bool KsMenu::playMenuStartGameSound() {
  playMenuSound(11, false);
  return true;
}
bool KsMenu::playLoadMenuOkSound() {
  playMenuSound(5, true);
  return true;
}
bool KsMenu::playLoadMenuCancelSound() {
  playMenuSound(6, true);
  return true;
}
bool KsMenu::playLoadMenuHighLightSound() {
  playMenuSound(8, true);
  return true;
}
bool KsMenu::playLoadMenuStartGameSound() {
  playMenuSound(11, true);
  return true;
}

}  // namespace orka::menus
