// The campaign screen: the save slot read into the levels list, a played
// level's statistics, new and continued campaigns, the level start in this
// process or through a restart, and the debriefing's two ways out.
#include "menus/CampaignPage.h"

#include <algorithm>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/KsListBoxData.h"
#include "menus/LevelList.h"
#include "menus/SettingsFiles.h"

namespace orka::menus {

namespace {

constexpr float c_white[4] = {1, 1, 1, 1};
// Victories are the classes below this one.
constexpr int32_t c_firstDefeat = 7;
constexpr int32_t c_resultShown = 3, c_resultWaiting = 2;
// Music numbers of the menu host.
constexpr int32_t c_menuMusic = 1, c_loadMusic = 2, c_winMusic = 3, c_campaignLoseMusic = 4;

// The vehicle types and categories the debriefing sorts destroyed templates by.
enum : int32_t {
  c_heavyTank = 0,
  c_lightTank = 1,
  c_artillery = 2,
  c_apc = 3,
  c_scoutCar = 4,
  c_aaGun = 8,
  c_stationaryMg = 9,
  c_destroyer = 10,
  c_battleship = 11,
  c_carrier = 12,
  c_submarine = 13,
  c_lcvp = 14,
  c_defGun = 15,
};
constexpr int32_t c_airCategory = 2;

std::string formatNumber(int64_t value) { return std::to_string(value); }

// hits x 100 / shots, truncated; 0 without shots. Counts come from files, so
// the quotient is kept within 32 bits before it is cast.
std::string formatRatio(int64_t hits, int64_t shots) {
  double ratio = shots > 0 ? static_cast<double>(hits) * 100.0 / static_cast<double>(shots) : 0.0;
  ratio = std::clamp(ratio, static_cast<double>(std::numeric_limits<int32_t>::min()),
                     static_cast<double>(std::numeric_limits<int32_t>::max()));
  return std::to_string(static_cast<int32_t>(ratio)) + "%";
}

// The start-up's option parser begins an option at every "+" and ends a quoted
// value at the next quote, so a profile with either cannot pass a restart.
bool isRestartableProfile(const std::string& profile) {
  if (!checkProfileName(profile, "campaign restart")) return false;
  if (profile.find_first_of("+\"") == std::string::npos) return true;
  ORKA_LOG(tes2::DTError) << "campaign restart: profile name \"" << profile
                          << "\" holds '+' or a quote and cannot be passed on; no restart";
  return false;
}

// The restart options with which the start-up continues the campaign; the
// profile is quoted, as a profile name may hold blanks.
std::string continueOptions(const std::string& profile, int32_t id, bool isNew) {
  return "+continueCampaign 1 +campaignProfile \"" + profile + "\" +campaignId " + std::to_string(id) +
         " +newCampaign " + (isNew ? "1" : "0");
}

std::u16string widen(const std::string& text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (char c : text) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return wide;
}

std::string withBlanks(std::string name) {
  for (char& c : name)
    if (c == '_') c = ' ';
  return name;
}

void addLabelRow(glyx::KsListBoxData& list, const std::u16string& label, const std::string& value) {
  list.addWideTextCell(0, label.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  list.addTextCell(1, value.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
}

}  // namespace

CampaignPage::CampaignPage(ICampaignOwner* owner, const CampaignLinks& links) : m_owner(owner), m_links(links) {}

CampaignPage::~CampaignPage() = default;

LevelList* CampaignPage::levels() const { return m_links.levels ? m_links.levels : levelList(); }

std::string CampaignPage::profileName() const { return m_links.menu ? m_links.menu->getProfileName() : std::string(); }

int32_t CampaignPage::team() const { return m_owner ? m_owner->getTeam() : 2; }

std::u16string CampaignPage::lookup(const std::string& key) const {
  if (key.empty()) return {};
  return m_links.menu ? m_links.menu->lookupText(key) : widen(key);
}

std::string CampaignPage::slotPath(const std::string& profile, int32_t id, const std::string& file) const {
  // The profile names a folder, and the slot's files are run and deleted.
  if (!checkProfileName(profile, "campaign save")) return {};
  const std::string path = "save/" + profile + "/" + std::to_string(id) + "/" + file;
  return m_links.application ? m_links.application->getReadableSettingsFile(path) : path;
}

bool CampaignPage::runSave(const std::string& profile, int32_t id) {
  const std::string path = slotPath(profile, id, "campaign.con");
  return !path.empty() && m_links.application && m_links.application->runScript(path);
}

// ---- registration ----

bool CampaignPage::registerData() {
  glyx::System* system = getSystem();
  if (!system) return false;
  mapData = registerStringData(*system, mapText, "CampaignMap", c_path);
  registerIntData(*system, &aiSkill, "CampaignAiSkill", c_path);
  registerIntData(*system, &botRatio, "CampaignBotRatio", c_path);
  registerIntData(*system, &ticketRatio, "CampaignTicketRatio", c_path);
  registerIntData(*system, &nrOfLives, "CampaignNrOfLives", c_path);
  registerIntData(*system, &overallDifficulty, "CampaignOverallDifficulty", c_path);
  registerIntData(*system, &difficultyLevel, "CampaignDifficultyLevel", c_path);
  registerBoolData(*system, &custom, "CampaignCustom", c_path);
  if (!(levelsList = registerListModel(*system, "CampaignLevelsList", c_path))) return false;
  levelsList->addRow(200);
  levelsList->addEmptyRow();  // the level's name, which selection reads
  registerBoolData(*system, &newCampaignFlag, "NewCampaignFlag", c_path);
  registerBoolData(*system, &disableContinue, "DisableContinueCampaign", c_path);
  registerBoolData(*system, &finished, "FinishedCampaign", c_path);
  registerIntData(*system, &showDisconnectConfirm, "ShowCampaignDisconnectConfirm", c_path);
  registerIntData(*system, &showCampaignConfirm, "ShowCampaignConfirm", c_path);
  if (!(statisticsList = registerListModel(*system, "CampaignStatisticsList", c_path))) return false;
  statisticsList->addRow(120);
  statisticsList->addRow(300);
  registerIntData(*system, &campaignVictory, "CampaignVictory", "");
  return true;
}

bool CampaignPage::registerFunctions() {
  glyx::System* system = getSystem();
  if (!system) return true;
  auto add = [&](const char* name, bool (CampaignPage::*operation)()) {
    registerPageFunction<CampaignPage>(*system, name, this, operation, c_path);
  };
  add("ScrollUpCampaignLevelsList", &CampaignPage::scrollUpLevelsList);
  add("ScrollDownCampaignLevelsList", &CampaignPage::scrollDownLevelsList);
  add("ScrollUpCampaignStatisticsList", &CampaignPage::scrollUpStatisticsList);
  add("ScrollDownCampaignStatisticsList", &CampaignPage::scrollDownStatisticsList);
  add("InitCampaign", &CampaignPage::initCampaign);
  add("StartCampaign", &CampaignPage::startCampaign);
  registerRootFunction<CampaignPage>(*system, "ReplayCampaign", this, &CampaignPage::replayCampaign);
  registerRootFunction<CampaignPage>(*system, "DoneCampaign", this, &CampaignPage::doneCampaign);
  registerRootFunction<CampaignPage>(*system, "NextCampaign", this, &CampaignPage::nextCampaign);
  add("SelectCampaignLevel", &CampaignPage::selectCampaignLevel);
  add("SelectCampaign", &CampaignPage::selectCampaign);
  add("NewCampaign", &CampaignPage::newCampaign);
  add("ContinueCampaign", &CampaignPage::continueCampaign);
  return true;
}

void CampaignPage::show() { initCampaign(); }

void CampaignPage::setListLineSpacing(int32_t spacing) {
  if (levelsList) levelsList->lineSpacing = static_cast<float>(spacing);
}

void CampaignPage::reloadSavedCampaigns() { selectCampaign(); }

// ---- the screen's functions ----

bool CampaignPage::scrollUpLevelsList() {
  if (levelsList) levelsList->scrollUp();
  return true;
}

bool CampaignPage::scrollDownLevelsList() {
  if (levelsList) levelsList->scrollDown();
  return true;
}

bool CampaignPage::scrollUpStatisticsList() {
  if (statisticsList) statisticsList->scrollUp();
  return true;
}

bool CampaignPage::scrollDownStatisticsList() {
  if (statisticsList) statisticsList->scrollDown();
  return true;
}

bool CampaignPage::initCampaign() {
  if (m_owner) m_owner->loadSettings();
  if (m_links.application) {
    m_links.application->clearMapList();
    m_links.application->runScript(c_mapListScript);
  }
  selectCampaign();
  return true;
}

bool CampaignPage::selectCampaign() {
  ICampaignApplication* app = m_links.application;
  const bool saveRan = runSave(profileName(), team());
  newCampaignFlag = false;
  if (!saveRan) {
    if (app) app->setCurrentLevel("");
    newCampaignFlag = true;
  }
  if (levelsList) levelsList->clear();
  currentLevelName = app ? app->getCurrentLevelName() : std::string();
  finished = false;
  float alpha = 1.0f;
  const std::vector<std::string> mapList = app ? app->getMapList() : std::vector<std::string>();
  if (currentLevelName.empty()) {
    if (newCampaignFlag) {
      if (app) {
        app->setCurrentLevel(app->getNextLevelName(true));
        currentLevelName = app->getCurrentLevelName();
      }
    } else {
      finished = true;
      alpha = 0.5f;
      if (!mapList.empty()) currentLevelName = mapList.back();
    }
  }

  LevelList* list = levels();
  LevelInfo* level = nullptr;
  if (list) {
    for (const auto& entry : list->getLevels())
      if (tes2::equalsNoCase(entry->folderName, currentLevelName)) {
        level = entry.get();
        break;
      }
    list->setCurrent(level);
  }
  if (level) {
    levelTitle = lookup(level->displayName);
    if (levelsList) {
      for (const std::string& entry : mapList) {
        if (tes2::equalsNoCase(entry, level->folderName)) break;
        const std::u16string title = lookup(withBlanks(entry));
        levelsList->addWideTextCell(0, title.c_str(), 1, 1, 1, 0.5f);
        levelsList->addTextCell(2, entry.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
      }
    }
    if (glyx::System* system = getSystem()) mapText = setDataString(*system, mapData, level->thumbnail);
    else mapText = level->thumbnail;
    if (levelsList) {
      levelsList->addWideTextCell(0, levelTitle.c_str(), 1, 1, 1, alpha);
      levelsList->addTextCell(2, level->displayName.c_str(), 1, 1, 1, alpha);
      const int last = levelsList->getColumnCount() - 1;
      levelsList->setSelected(last);
      levelsList->setSelectedRow(last);
    }
  }
  if (!saveRan) selectCampaignLevel();
  disableContinue = levelsList && levelsList->getColumnCount() == 1;
  return true;
}

bool CampaignPage::selectCampaignLevel() {
  LevelList* list = levels();
  LevelInfo* level = nullptr;
  if (list && levelsList) {
    const std::string name = levelsList->getKeyText(2);
    if (!name.empty()) level = list->findLevel(name);
  }
  if (level) {
    list->setCurrent(level);
    if (glyx::System* system = getSystem()) mapText = setDataString(*system, mapData, level->thumbnail);
    else mapText = level->thumbnail;
    if (statisticsList) statisticsList->clear();
    LevelStatistics statistics;
    const std::string profile = profileName();
    // The profile names a folder of the statistics file.
    if (m_links.menu && checkProfileName(profile, "campaign statistics") &&
        m_links.menu->loadLevelStatistics(profile, team(), level->folderName, statistics)) {
      const std::string playing = m_links.application ? m_links.application->getCurrentLevelName() : std::string();
      // The level to be played next shows none, even from an older file.
      if (level->folderName != playing) fillLevelStatistics(statistics);
    }
  }
  if (m_links.menu) m_links.menu->playMenuHighLight();
  return true;
}

void CampaignPage::fillLevelStatistics(const LevelStatistics& statistics) {
  if (!statisticsList) return;
  static constexpr const char* c_won[4] = {"DEBRIEFING_DRAW", "DEBRIEFING_MINOR_VICTORY", "DEBRIEFING_MAJOR_VICTORY",
                                           "DEBRIEFING_TOTAL_VICTORY"};
  static constexpr const char* c_lost[4] = {"DEBRIEFING_DRAW", "DEBRIEFING_MINOR_DEFEAT", "DEBRIEFING_MAJOR_DEFEAT",
                                            "DEBRIEFING_TOTAL_DEFEAT"};
  std::string result;
  if (statistics.victoryType >= 0 && statistics.victoryType <= 3)
    result = (statistics.winner == team() ? c_won : c_lost)[statistics.victoryType];
  addLabelRow(*statisticsList, lookup(result), "");
  addLabelRow(*statisticsList, lookup("STATISTICS_SCORE"), formatNumber(statistics.score));
  addLabelRow(*statisticsList, lookup("STATISTICS_KILLS"), formatNumber(statistics.kills));
  addLabelRow(*statisticsList, lookup("STATISTICS_DEATHS"), formatNumber(statistics.deaths));
  int64_t shots = 0, hits = 0, vehicles = 0;
  for (const auto& [name, count] : statistics.bulletsFired) shots += count;
  for (const auto& [name, count] : statistics.bulletsGivingDamage) hits += count;
  for (const auto& [name, count] : statistics.vehiclesDestroyed) vehicles += count;
  addLabelRow(*statisticsList, lookup("STATISTICS_SHOTS_FIRD"), formatNumber(shots));
  addLabelRow(*statisticsList, lookup("STATISTICS_HITS"), formatNumber(hits));
  addLabelRow(*statisticsList, lookup("STATISTICS_HITRATIO"), formatRatio(hits, shots));
  addLabelRow(*statisticsList, lookup("STATISTICS_VEHICLES_DESTROYED"), formatNumber(vehicles));
}

bool CampaignPage::newCampaign() {
  const int32_t keptTeam = team();
  const std::string profile = profileName();
  ICampaignApplication* app = m_links.application;
  const std::string save = slotPath(profile, keptTeam, "campaign.con");
  if (!save.empty() && app && app->fileExists(save) && showCampaignConfirm != 1) {
    showCampaignConfirm = 1;
    return true;
  }
  showCampaignConfirm = 0;
  const std::string folder = slotPath(profile, keptTeam, "");
  if (!folder.empty() && app) {
    for (const std::string& file : app->listFiles(folder)) {
      if (file.empty() || file == "." || file == ".." || file.find_first_of("/\\") != std::string::npos) continue;
      app->deleteFile(folder + file);
    }
  }
  if (m_owner) m_owner->loadSettings();
  if (m_links.options) m_links.options->loadOptions();
  const bool wasFinished = finished;
  selectCampaign();
  if (wasFinished) {
    if (m_owner) m_owner->setTeam(keptTeam);
    startCampaign();
  }
  return true;
}

bool CampaignPage::continueCampaign() {
  const bool before = newCampaignFlag;
  selectCampaign();
  if (m_links.menu) {
    if (newCampaignFlag == before) m_links.menu->playMenuOk();
    else m_links.menu->playMenuCancel();
  }
  return true;
}

bool CampaignPage::startCampaign() {
  LevelList* list = levels();
  if (!list || !list->getCurrent()) return false;
  ICampaignMenu* menu = m_links.menu;
  const int32_t sessionKind = menu ? menu->getSessionKind() : -1;
  const int32_t loadState = m_links.join ? m_links.join->getLoadState() : 0;
  if (sessionKind != -1 && loadState != 0 && showDisconnectConfirm == 0) {
    showDisconnectConfirm = 1;
    if (menu) menu->playMenuCancel();
    return true;
  }
  if (showDisconnectConfirm == 2) showDisconnectConfirm = 0;
  if (finished) {
    showCampaignConfirm = 1;
    if (menu) menu->playMenuCancel();
    return true;
  }
  if (m_owner) m_owner->saveSettings();
  if (m_links.options) m_links.options->saveWithoutConfirmation();
  if (menu) menu->playMenuOk();
  campaignId = team();
  const std::string profile = profileName();
  if (!m_links.application || !m_links.application->gameExists()) {
    launchCampaign(profile, campaignId, newCampaignFlag);
    return true;
  }
  if (!isRestartableProfile(profile)) return true;
  // The page's own flag: a saved campaign keeps its save through the restart.
  m_links.application->restartKestalexe(continueOptions(profile, campaignId, newCampaignFlag), "");
  return true;
}

void CampaignPage::launchCampaign(const std::string& profile, int32_t id, bool isNew) {
  ICampaignMenu* menu = m_links.menu;
  ICampaignApplication* app = m_links.application;
  if (menu) menu->setInterface(1);
  newCampaignFlag = isNew;
  campaignId = id;
  runSave(profile, id);
  if (app && app->isRestarted()) {
    initCampaign();
    if (m_links.options) m_links.options->loadOptions();
  }
  if (levelsList) {
    const int last = levelsList->getColumnCount() - 1;
    levelsList->setSelected(last);
    levelsList->setSelectedRow(last);
  }
  selectCampaignLevel();
  if (app) app->setReturnToMenu(false);
  if (menu) {
    menu->playMenuMusic(c_loadMusic);
    menu->showLoadingMenu();
  }
  LevelList* list = levels();
  LevelInfo* level = list ? list->getCurrent() : nullptr;
  if (menu) menu->setSessionKind(1);
  if (!level) return;
  const std::array<std::string, 4>& texts = campaignId == 2 ? level->alliedTexts : level->axisTexts;
  if (m_links.info) {
    auto text = [&](const std::string& t) { return level->localized ? lookup(t) : widen(t); };
    m_links.info->setBriefingTexts(text(texts[LevelInfo::Campaign]), text(texts[LevelInfo::Objectives]),
                                   text(texts[LevelInfo::Hints]));
    m_links.info->setBriefingPicture(level->briefingPicture);
  }
  if (menu) menu->setLevelName(level->displayName);
  if (m_links.join) {
    m_links.join->setInfoText(lookup("LOADING_PRESS_ESCAPE_TO_CANCEL"));
    m_links.join->setLoadState(0);
    m_links.join->setLoadMode(3);
  }
}

bool CampaignPage::replayCampaign() {
  if (m_links.debriefing) m_links.debriefing->setState(0);
  if (m_links.game && m_links.game->isGameServer()) m_links.game->restartMap();
  if (m_links.menu) m_links.menu->clearMessages();
  if (m_links.changeTeam) m_links.changeTeam->setActive(true);
  return true;
}

void CampaignPage::updateOverallDifficulty() {
  overallDifficulty = static_cast<int32_t>(static_cast<float>(aiSkill + botRatio + nrOfLives) * 0.33333334f * 25.0f);
}

// ---- the debriefing ----

std::pair<const char*, const char*> CampaignPage::resultKeys(int32_t victory) {
  if (victory < c_firstDefeat) {
    if (victory > 3) {
      const char* title = victory == 4   ? "DEBRIEFING_AXIS_TOTAL_VICTORY"
                          : victory == 5 ? "DEBRIEFING_AXIS_MAJOR_VICTORY"
                                         : "DEBRIEFING_AXIS_MINOR_VICTORY";
      return {title, "DEBRIEFING_AXIS_VICTORY"};
    }
    const char* title = victory == 1   ? "DEBRIEFING_ALLIED_TOTAL_VICTORY"
                        : victory == 2 ? "DEBRIEFING_ALLIED_MAJOR_VICTORY"
                                       : "DEBRIEFING_ALLIED_MINOR_VICTORY";
    return {title, "DEBRIEFING_ALLIED_VICTORY"};
  }
  if (victory < 10) {
    const char* title = victory == 7   ? "DEBRIEFING_ALLIED_TOTAL_DEFEAT"
                        : victory == 8 ? "DEBRIEFING_ALLIED_MAJOR_DEFEAT"
                                       : "DEBRIEFING_ALLIED_MINOR_DEFEAT";
    return {title, "DEBRIEFING_ALLIED_DEFEAT"};
  }
  const char* title = victory == 10   ? "DEBRIEFING_AXIS_TOTAL_DEFEAT"
                      : victory == 11 ? "DEBRIEFING_AXIS_MAJOR_DEFEAT"
                                      : "DEBRIEFING_AXIS_MINOR_DEFEAT";
  return {title, "DEBRIEFING_AXIS_DEFEAT"};
}

void CampaignPage::showResult() {
  if (ICampaignMenu* menu = m_links.menu) {
    // A victory plays the win music, a defeat the campaign's lose music.
    if (menu->takeDebriefingMusic())
      menu->playMenuMusic(campaignVictory < c_firstDefeat ? c_winMusic : c_campaignLoseMusic);
  }
  const auto [title, subtitle] = resultKeys(campaignVictory);
  if (m_links.debriefing) {
    m_links.debriefing->setResultTitle(lookup(title));
    m_links.debriefing->setResultSubtitle(lookup(subtitle));
    m_links.debriefing->setState(c_resultShown);
  }
  fillDebriefingStatistics();
}

void CampaignPage::saveCampaign() {
  if (!m_links.game || !m_links.game->isGameServer()) return;
  const std::string profile = profileName();
  // The profile names the folder the server writes the slot into.
  if (!checkProfileName(profile, "campaign save")) return;
  if (!m_links.game->saveCampaign(profile))
    ORKA_LOG(tes2::DTError) << "campaign save: the game server did not save profile \"" << profile << "\"";
}

bool CampaignPage::doneCampaign() {
  const int32_t state = m_links.debriefing ? m_links.debriefing->getState() : 0;
  if (state == c_resultWaiting) {
    showResult();
    return true;
  }
  // A defeat the player has seen is played again: nothing is saved.
  if (state != c_resultShown || campaignVictory < c_firstDefeat) saveCampaign();
  if (m_links.application) m_links.application->restartKestalexe("+goToInterface 1", "");
  return true;
}

bool CampaignPage::nextCampaign() {
  LevelList* list = levels();
  if (!list || !list->getCurrent()) return false;
  const int32_t state = m_links.debriefing ? m_links.debriefing->getState() : 0;
  ICampaignMenu* menu = m_links.menu;
  ICampaignApplication* app = m_links.application;
  if (state == c_resultShown) {
    if (menu) {
      menu->showFrontEnd();
      menu->setSessionKind(-1);
    }
    backToFrontEnd = 1;
    if (menu) {
      menu->stopMenuMusic();
      menu->playMenuMusic(c_menuMusic);
    }
    if (app) {
      app->togglePause(false);
      app->setReturnToMenu(true);
      app->setCurrentLevel("");
    }
    selectCampaign();
    return true;
  }
  if (state == c_resultWaiting) {
    showResult();
    return true;
  }
  saveCampaign();
  const std::string profile = profileName();
  if (app && isRestartableProfile(profile)) app->restartKestalexe(continueOptions(profile, campaignId, false), "");
  return true;
}

void CampaignPage::fillDebriefingStatistics() {
  glyx::KsListBoxData* statistics = m_links.debriefing ? m_links.debriefing->getStatisticsList() : nullptr;
  glyx::KsListBoxData* players = m_links.debriefing ? m_links.debriefing->getPlayerList() : nullptr;
  // Without a local player the lists show nothing, not an earlier round.
  if (statistics) statistics->clear();
  if (players) players->clear();
  CampaignTotals totals;
  if (!m_links.game || !m_links.game->getLocalPlayerTotals(totals)) return;
  if (statistics) {
    auto isKnife = [](const std::string& name) { return name == "KnifeAllies" || name == "KnifeAxis"; };
    int64_t fired = 0, hit = 0;
    for (const auto& [name, count] : totals.bulletsFired)
      if (!isKnife(name)) fired += count;
    for (const auto& [name, count] : totals.bulletsGivingDamage)
      if (!isKnife(name)) hit += count;
    addLabelRow(*statistics, lookup("DEBRIEFING_BULLETS_FIRED"), formatNumber(fired));
    addLabelRow(*statistics, lookup("DEBRIEFING_BULLETS_HIT"), formatNumber(hit));
    addLabelRow(*statistics, lookup("DEBRIEFING_HIT_RATIO"), formatRatio(hit, fired));
    statistics->addTextCell(0, "", c_white[0], c_white[1], c_white[2], c_white[3]);
    statistics->addTextCell(1, "", c_white[0], c_white[1], c_white[2], c_white[3]);

    // Summed wide: counts come from files.
    int64_t tanks = 0, airplanes = 0, support = 0, stationary = 0, carriers = 0, destroyers = 0, battleships = 0,
            submarines = 0;
    for (const auto& [name, count] : totals.vehiclesDestroyed) {
      int32_t type = -1, category = -1;
      if (!m_links.game->getVehicleKind(name, type, category)) continue;
      if (type == c_heavyTank || type == c_lightTank) tanks += count;
      else if (category == c_airCategory) airplanes += count;
      else if (type == c_apc || type == c_lcvp || type == c_scoutCar || type == c_artillery) support += count;
      else if (type == c_stationaryMg || type == c_aaGun || type == c_defGun) stationary += count;
      else if (type == c_carrier) carriers += count;
      else if (type == c_destroyer) destroyers += count;
      else if (type == c_battleship) battleships += count;
      else if (type == c_submarine) submarines += count;
    }
    const int64_t overall = tanks + airplanes + support + stationary + carriers + destroyers + battleships + submarines;
    addLabelRow(*statistics, lookup("DEBRIEFING_OVERALL_VEHICLES_DESTROYED"), formatNumber(overall));
    addLabelRow(*statistics, lookup("DEBRIEFING_TANKS_DESTROYED"), formatNumber(tanks));
    addLabelRow(*statistics, lookup("DEBRIEFING_AIRPLANES_DESTROYED"), formatNumber(airplanes));
    addLabelRow(*statistics, lookup("DEBRIEFING_SUPPORT_VEHICLES_DESTROYED"), formatNumber(support));
    addLabelRow(*statistics, lookup("DEBRIEFING_STATIONARY_WEAPONS_DESTROYED"), formatNumber(stationary));
    addLabelRow(*statistics, lookup("DEBRIEFING_CARRIERS_DESTROYED"), formatNumber(carriers));
    addLabelRow(*statistics, lookup("DEBRIEFING_DESTROYERS_DESTROYED"), formatNumber(destroyers));
    if (battleships > 0)
      addLabelRow(*statistics, lookup("DEBRIEFING_BATTLESHIPS_DESTROYED"), formatNumber(battleships));
    if (submarines > 0) addLabelRow(*statistics, lookup("DEBRIEFING_SUBMARINES_DESTROYED"), formatNumber(submarines));
  }

  if (!players) return;
  const std::string picture = m_links.menu && (totals.team == 1 || totals.team == 2)
                                  ? m_links.menu->getTeamPicture(totals.team)
                                  : std::string();
  glyx::PictureHandle texture = nullptr;
  if (!picture.empty())
    if (glyx::System* system = getSystem()) texture = players->getTexture(*system, picture.c_str());
  players->addTextCell(0, "", c_white[0], c_white[1], c_white[2], c_white[3]);
  players->addPictureCell(1, texture, 16, 16, 16, 11);
  players->addTextCell(2, totals.name.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  players->addTextCell(3, formatNumber(totals.score).c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  players->addTextCell(4, formatNumber(totals.kills).c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  players->addTextCell(5, formatNumber(totals.deaths).c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  players->addTextCell(6, "", c_white[0], c_white[1], c_white[2], c_white[3]);
}

}  // namespace orka::menus
