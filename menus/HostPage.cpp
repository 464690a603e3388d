// The create-game screen: its data, lists and functions, the game type and
// level rotation lists, and the server settings it loads and saves.
#include "menus/HostPage.h"

#include <algorithm>

#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/KsListBoxData.h"
#include "menus/LevelList.h"
#include "menus/SettingsFiles.h"

namespace orka::menus {

namespace {

constexpr float c_white[4] = {1, 1, 1, 1};
// Level icons sit left of the name, a little lower.
constexpr float c_iconSize = 16, c_iconX = -5, c_iconY = 14;

LevelInfo* findByDisplayName(const std::string& name) {
  LevelList* levels = levelList();
  if (!levels) return nullptr;
  for (const auto& level : levels->getLevels())
    if (level->displayName == name) return level.get();
  return nullptr;
}

// Makes one list model and registers it; null (after the register error)
// when it cannot be made.
glyx::KsListBoxData* registerList(glyx::System& system, const char* name) {
  auto* list = new glyx::KsListBoxData(name);
  if (!list) {
    showRegisterError(name, HostPage::c_path);
    return nullptr;
  }
  system.registerObject(list, HostPage::c_path);
  return list;
}

void addLevelRows(glyx::KsListBoxData& list) {
  list.addRow(8);      // the localised name
  list.addRow(200);    // not filled
  list.addEmptyRow();  // hidden: the display name the page reads back
}

}  // namespace

int32_t HostPage::gameTypeMode(const std::string& name, bool keepObjectiveMode) {
  if (tes2::equalsNoCase(name, "CONQUEST")) return c_conquest;
  if (tes2::equalsNoCase(name, "CTF")) return c_ctf;
  if (tes2::equalsNoCase(name, "TDM")) return c_tdm;
  if (tes2::equalsNoCase(name, "COOP")) return c_coop;
  if (keepObjectiveMode && tes2::equalsNoCase(name, "OBJECTIVEMODE")) return c_objectiveMode;
  return c_conquest;
}

bool HostPage::registerData() {
  glyx::System* system = getSystem();
  if (!system) return false;
  levelPictureData = registerStringData(*system, levelPicture, "LevelPicture", c_path);
  serverNameData = registerStringData(*system, serverName, "ServerName", c_path);
  registerIntData(*system, &scoreLimit, "ScoreLimit", c_path);
  registerIntData(*system, &rotationTime, "RotationTime", c_path);
  registerIntData(*system, &numberOfRounds, "NrOfRounds", c_path);
  registerIntData(*system, &spawnTime, "SpawnTime", c_path);
  registerIntData(*system, &gameTime, "GameTime", c_path);
  registerIntData(*system, &maxPlayers, "MaxPlayers", c_path);
  registerBoolData(*system, &dedicated, "Dedicated", c_path);
  registerIntData(*system, &gameType, "GameType", c_path);
  passwordData = registerStringData(*system, password, "Password", c_path);
  registerIntData(*system, &friendlyFire, "FriendlyFire", c_path);
  registerIntData(*system, &tickets, "Tickets", c_path);
  registerIntData(*system, &attackerTicketsModifier, "AttackerTicketsModifier", c_path);
  registerIntData(*system, &gameStartDelay, "GameStartDelay", c_path);
  registerIntData(*system, &alliedTeamRatio, "AlliedTeamRatio", c_path);
  registerIntData(*system, &axisTeamRatio, "AxisTeamRatio", c_path);
  registerIntData(*system, &coopAiSkill, "CoopAiSkill", c_coopPath);
  registerIntData(*system, &coopCpu, "CoopCpu", c_coopPath);
  registerIntData(*system, &lanDisconnectConfirm, "ShowLanHostDisconnectConfirm", c_lanPath);
  registerIntData(*system, &internetDisconnectConfirm, "ShowInternetHostDisconnectConfirm", c_internetPath);

  if (!(levelsList = registerList(*system, "LevelsList"))) return false;
  if (!(selectedLevelsList = registerList(*system, "SelectedLevelsList"))) return false;
  if (!(gameTypeList = registerList(*system, "GameTypeList"))) return false;
  addLevelRows(*levelsList);
  addLevelRows(*selectedLevelsList);
  gameTypeList->addRow(200);    // not filled
  gameTypeList->addEmptyRow();  // hidden: the game type's name
  return true;
}

bool HostPage::registerFunctions() {
  glyx::System* system = getSystem();
  if (!system) return true;
  auto add = [&](const char* name, bool (HostPage::*operation)(), const char* path) {
    registerPageFunction<HostPage>(*system, name, this, operation, path);
  };
  add("HostInternetGame", &HostPage::hostInternetGame, c_internetPath);
  add("HostLanGame", &HostPage::hostLanGame, c_lanPath);
  add("ScrollUpLevelsList", &HostPage::scrollUpLevelsList, c_path);
  add("ScrollDownLevelsList", &HostPage::scrollDownLevelsList, c_path);
  add("ScrollUpSelectedLevelsList", &HostPage::scrollUpSelectedLevelsList, c_path);
  add("ScrollDownSelectedLevelsList", &HostPage::scrollDownSelectedLevelsList, c_path);
  add("InitCreateGame", &HostPage::initCreateGame, c_path);
  add("SelectGameType", &HostPage::selectGameType, c_path);
  add("SelectLevel", &HostPage::selectLevel, c_path);
  add("SelectSelectedLevel", &HostPage::selectSelectedLevel, c_path);
  add("AddLevel", &HostPage::addLevel, c_path);
  add("RemoveLevel", &HostPage::removeLevel, c_path);
  add("MoveUpLevelsList", &HostPage::moveUpLevelsList, c_path);
  add("MoveDownLevelsList", &HostPage::moveDownLevelsList, c_path);
  return true;
}

bool HostPage::scrollUpLevelsList() {
  if (levelsList) levelsList->scrollUp();
  return true;
}

bool HostPage::scrollDownLevelsList() {
  if (levelsList) levelsList->scrollDown();
  return true;
}

bool HostPage::scrollUpSelectedLevelsList() {
  if (selectedLevelsList) selectedLevelsList->scrollUp();
  return true;
}

bool HostPage::scrollDownSelectedLevelsList() {
  if (selectedLevelsList) selectedLevelsList->scrollDown();
  return true;
}

bool HostPage::initCreateGame() {
  if (!levelsList || !selectedLevelsList || !gameTypeList) return true;
  if (!initialised) {
    levelsList->clear();
    selectedLevelsList->clear();
    gameTypeList->clear();
    std::vector<std::string> types;
    if (LevelList* levels = levelList()) types = levels->getGameTypes();
    int count = 0;
    for (const std::string& name : types) {
      if (name == "Conquest") gameTypeList->setSelected(count);
      std::u16string text = tes2::localization().lookupWide(name);
      std::replace(text.begin(), text.end(), u'_', u' ');
      gameTypeList->addWideTextCell(0, text.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
      gameTypeList->addTextCell(2, name.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
      ++count;
    }
    selectGameType();
    loadSettings();
    // The fields show what the player hosted with last; later loads leave his typing alone.
    if (glyx::System* system = getSystem()) {
      if (serverNameData) serverNameData->setString(*system, serverName.c_str());
      if (passwordData) passwordData->setString(*system, password.c_str());
    }
    dedicated = false;
    initialised = true;
  }
  lastLevelsSelection = levelsList->getKeyText(3);
  lastSelectedLevelsSelection = selectedLevelsList->getKeyText(3);
  return true;
}

bool HostPage::selectGameType() {
  if (!levelsList || !selectedLevelsList || !gameTypeList) return true;
  levelsList->clear();
  selectedLevelsList->clear();
  const std::string key = gameTypeList->getKeyText(2);
  if (LevelList* levels = levelList()) {
    for (const auto& level : levels->getLevels()) {
      for (const std::string& type : level->gameTypes) {
        if (type != key) continue;
        glyx::PictureHandle icon =
            getSystem() ? levelsList->getTexture(*getSystem(), level->serverInfoIcon.c_str()) : nullptr;
        levelsList->addPictureCell(0, icon, c_iconSize, c_iconSize, c_iconX, c_iconY);
        const std::u16string name = tes2::localization().lookupWide(level->displayName);
        levelsList->addWideTextCell(1, name.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
        levelsList->addTextCell(3, level->displayName.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
      }
    }
  }
  levelsList->setSelected(0);
  gameType = gameTypeMode(key, true);
  if (m_links.menu) m_links.menu->playMenuHighLight();
  selectLevel();
  return true;
}

void HostPage::showLevelPicture(const LevelInfo& level) {
  levelPicture = level.thumbnail;
  if (levelPictureData && getSystem()) levelPictureData->setString(*getSystem(), levelPicture.c_str());
}

bool HostPage::selectLevel() {
  if (!levelsList || !selectedLevelsList) return true;
  if (selectedListActive) {
    selectedListActive = false;
    return true;
  }
  std::string name = levelsList->getKeyText(3);
  if (name == lastLevelsSelection) return true;
  lastLevelsSelection = name;
  if (name.empty()) {
    levelsList->setSelected(0);
    name = levelsList->getKeyText(3);
    if (name.empty()) return true;
  }
  if (const LevelInfo* level = findByDisplayName(name)) {
    showLevelPicture(*level);
    selectedLevelsList->setSelected(selectedLevelsList->getColumnCount());
  }
  if (m_links.menu) m_links.menu->playMenuHighLight();
  selectedListActive = true;
  return true;
}

bool HostPage::selectSelectedLevel() {
  if (!levelsList || !selectedLevelsList) return true;
  if (!selectedListActive) {
    selectedListActive = true;
    return true;
  }
  std::string name = selectedLevelsList->getKeyText(3);
  if (name == lastSelectedLevelsSelection) return true;
  lastSelectedLevelsSelection = name;
  if (name.empty()) {
    selectedLevelsList->setSelected(0);
    name = selectedLevelsList->getKeyText(3);
    if (name.empty()) return true;
  }
  if (const LevelInfo* level = findByDisplayName(name)) {
    showLevelPicture(*level);
    levelsList->setSelected(levelsList->getColumnCount());
  }
  if (m_links.menu) m_links.menu->playMenuHighLight();
  selectedListActive = false;
  return true;
}

void HostPage::refreshLevelPicture() {
  auto inRange = [](const glyx::KsListBoxData* list) {
    return list && list->selected >= 0 && list->selected < list->getColumnCount();
  };
  if (inRange(levelsList))
    selectLevel();
  else if (inRange(selectedLevelsList))
    selectSelectedLevel();
}

bool HostPage::moveEntry(glyx::KsListBoxData& from, glyx::KsListBoxData& to) {
  const int s = from.selected;
  const std::u16string wide = from.getWideKeyText(1);
  if (s < 0 || wide.empty()) return false;
  glyx::PictureHandle texture = from.getCellPicture(0, static_cast<unsigned>(s));
  const std::string name = from.getKeyText(3);
  to.addPictureCell(0, texture, c_iconSize, c_iconSize, c_iconX, c_iconY);
  to.addWideTextCell(1, wide.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  to.addTextCell(3, name.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  to.setSelected(to.getColumnCount() - 1);
  from.removeColumn(static_cast<unsigned>(s));
  const int n = from.getColumnCount();
  if (s == n) {
    from.setSelected(n - 1);
    from.scrollUp();
  } else {
    from.setSelected(s - 1);
  }
  return true;
}

bool HostPage::addLevel() {
  if (!levelsList || !selectedLevelsList || !moveEntry(*levelsList, *selectedLevelsList)) return true;
  selectedListActive = true;
  if (m_links.menu) m_links.menu->playMenuOk();
  return true;
}

bool HostPage::removeLevel() {
  if (!levelsList || !selectedLevelsList || !moveEntry(*selectedLevelsList, *levelsList)) return true;
  selectedListActive = false;
  if (m_links.menu) m_links.menu->playMenuOk();
  return true;
}

bool HostPage::moveUpLevelsList() {
  glyx::KsListBoxData* list = selectedLevelsList;
  if (!list) return true;
  const int s = list->selected;
  if (s <= 0 || s >= list->getColumnCount()) return true;
  const unsigned at = static_cast<unsigned>(s);
  glyx::PictureHandle texture = list->getCellPicture(0, at);
  const std::u16string wide = list->getWideCellText(1, at);
  const std::string name = list->getCellText(3, at);
  list->removeColumn(at);
  list->insertPictureCell(0, at - 1, texture, c_iconSize, c_iconSize, c_iconX, c_iconY);
  list->insertWideTextCell(1, at - 1, wide.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  list->insertTextCell(3, at - 1, name.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  list->setSelected(s - 1);
  return true;
}

bool HostPage::moveDownLevelsList() {
  glyx::KsListBoxData* list = selectedLevelsList;
  if (!list) return true;
  const int s = list->selected;
  if (s < 0 || s >= list->getColumnCount() - 1) return true;
  const unsigned at = static_cast<unsigned>(s);
  glyx::PictureHandle texture = list->getCellPicture(0, at);
  const std::u16string wide = list->getWideCellText(1, at);
  const std::string name = list->getCellText(3, at);
  list->removeColumn(at);
  if (s + 1 == list->getColumnCount()) {
    list->addPictureCell(0, texture, c_iconSize, c_iconSize, c_iconX, c_iconY);
    list->addWideTextCell(1, wide.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
    list->addTextCell(3, name.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  } else {
    list->insertPictureCell(0, at + 1, texture, c_iconSize, c_iconSize, c_iconX, c_iconY);
    list->insertWideTextCell(1, at + 1, wide.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
    list->insertTextCell(3, at + 1, name.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  }
  list->setSelected(s + 1);
  return true;
}

void HostPage::setListLineSpacing(float spacing) {
  for (glyx::KsListBoxData* list : {levelsList, selectedLevelsList, gameTypeList})
    if (list) list->lineSpacing = spacing;
}

std::string HostPage::hostSettingsFile() {
  return "Profiles/" + FrontEndProfileHost::current().getProfileName() + "/ServerSettings.con";
}

void HostPage::loadSettings() {
  if (m_links.application) showSettings(m_links.application->readServerSettings(hostSettingsFile()));
}

void HostPage::showSettings(const ks::ServerSettings& settings) {
  serverName = settings.serverName;
  dedicated = settings.dedicated;
  gameType = settings.gamePlayMode;
  gameTime = settings.gameTime;
  maxPlayers = settings.maxPlayers;
  scoreLimit = settings.scoreLimit;
  hostInternet = settings.internet;
  numberOfRounds = settings.numberOfRounds;
  spawnTime = settings.spawnTime;
  password = settings.password;
  friendlyFire = settings.soldierFriendlyFire;
  tickets = settings.ticketRatio;
  attackerTicketsModifier = settings.objectiveAttackerTicketsMod;
  gameStartDelay = settings.gameStartDelay;
  alliedTeamRatio = settings.alliedTeamRatio;
  axisTeamRatio = settings.axisTeamRatio;
  coopAiSkill = settings.coopAiSkill;
  coopCpu = settings.coopCpu;
  if (IHostInfoPage* info = m_links.infoPage) {
    info->setWelcomeLineCount(settings.welcomeLineCount);
    const int lines = std::clamp<int>(settings.welcomeLineCount, 0, static_cast<int>(settings.welcomeLines.size()));
    for (int i = 0; i < lines; ++i) info->setText(i, settings.welcomeLines[static_cast<size_t>(i)]);
  }
}

void HostPage::saveSettings() {
  if (!m_links.application) return;
  ks::ServerSettings settings = m_links.application->readServerSettings(hostSettingsFile());
  settings.serverName = serverName;
  settings.dedicated = dedicated;
  // Objective mode is hosted as conquest.
  settings.gamePlayMode = gameType >= c_ctf && gameType <= c_coop ? gameType : c_conquest;
  settings.gameTime = gameTime;
  settings.maxPlayers = maxPlayers;
  settings.scoreLimit = scoreLimit;
  settings.internet = hostInternet;
  settings.numberOfRounds = numberOfRounds == 0 ? -1 : numberOfRounds;
  settings.spawnTime = spawnTime;
  settings.password = password;
  settings.soldierFriendlyFire = friendlyFire;
  settings.vehicleFriendlyFire = friendlyFire;
  settings.ticketRatio = tickets;
  settings.objectiveAttackerTicketsMod = attackerTicketsModifier;
  settings.gameStartDelay = gameStartDelay;
  settings.alliedTeamRatio = alliedTeamRatio;
  settings.axisTeamRatio = axisTeamRatio;
  settings.coopAiSkill = coopAiSkill;
  settings.coopCpu = coopCpu;
  if (IHostInfoPage* info = m_links.infoPage) {
    const int count = std::clamp<int>(info->getWelcomeLineCount(), 0, static_cast<int>(settings.welcomeLines.size()));
    settings.welcomeLineCount = count;
    for (int i = 0; i < count; ++i) settings.welcomeLines[static_cast<size_t>(i)] = info->getWelcomeLine(i);
  }
  m_links.application->saveServerSettings(settings, hostSettingsFile());
}

}  // namespace orka::menus
