// The skirmish screen: its data, level list and functions, and the start of a
// skirmish in place or through a restart.
#include "menus/SkirmishPage.h"

#include <cstdio>

#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/HostPage.h"
#include "menus/HostPageHosts.h"
#include "menus/KsListBoxData.h"
#include "menus/LevelList.h"
#include "menus/SinglePlayerPage.h"

namespace orka::menus {

namespace {

constexpr float c_white[4] = {1, 1, 1, 1};
// Level icons sit left of the name, a little lower.
constexpr float c_iconSize = 16, c_iconX = -5, c_iconY = 14;

bool hasSinglePlayerSide(const LevelInfo& level) { return level.hasSinglePlayerAllied || level.hasSinglePlayerAxis; }

}  // namespace

int32_t SkirmishPage::overallDifficultyOf(int32_t aiSkill, int32_t botRatio, int32_t nrOfLives) {
  // The single-precision third, not an exact one: a sum of 1 gives 8.
  return static_cast<int32_t>(static_cast<float>(aiSkill + botRatio + nrOfLives) * 0.33333334f * 25.0f);
}

bool SkirmishPage::registerData() {
  glyx::System* system = getSystem();
  if (!system) return false;
  mapData = registerStringData(*system, mapText, "SkirmishMap", c_path);
  registerIntData(*system, &aiSkill, "SkirmishAiSkill", c_path);
  registerIntData(*system, &botRatio, "SkirmishBotRatio", c_path);
  registerIntData(*system, &ticketRatio, "SkirmishTicketRatio", c_path);
  registerIntData(*system, &nrOfLives, "SkirmishNrOfLives", c_path);
  registerIntData(*system, &overallDifficulty, "SkirmishOverallDifficulty", c_path);
  registerIntData(*system, &difficultyLevel, "SkirmishDifficultyLevel", c_path);
  registerBoolData(*system, &custom, "SkirmishCustom", c_path);
  registerIntData(*system, &showDisconnectConfirm, "ShowSkirmishDisconnectConfirm", c_path);
  if (!(levelsList = registerListModel(*system, "SkirmishLevelsList", c_path))) return false;
  levelsList->addRow(8);      // the localised name
  levelsList->addRow(200);    // not filled
  levelsList->addEmptyRow();  // hidden: the level's name, which selection reads
  return true;
}

bool SkirmishPage::registerFunctions() {
  glyx::System* system = getSystem();
  if (!system) return true;
  auto add = [&](const char* name, bool (SkirmishPage::*operation)()) {
    registerPageFunction<SkirmishPage>(*system, name, this, operation, c_path);
  };
  add("ScrollUpSkirmishLevelsList", &SkirmishPage::scrollUpSkirmishLevelsList);
  add("ScrollDownSkirmishLevelsList", &SkirmishPage::scrollDownSkirmishLevelsList);
  add("InitSkirmish", &SkirmishPage::initSkirmish);
  add("StartSkirmish", &SkirmishPage::startSkirmish);
  registerRootFunction<SkirmishPage>(*system, "ReplaySkirmish", this, &SkirmishPage::replaySkirmish);
  registerRootFunction<SkirmishPage>(*system, "DoneSkirmish", this, &SkirmishPage::doneSkirmish);
  registerRootFunction<SkirmishPage>(*system, "NextSkirmish", this, &SkirmishPage::doneSkirmish);
  add("SelectSkirmishLevel", &SkirmishPage::selectSkirmishLevel);
  return true;
}

bool SkirmishPage::scrollUpSkirmishLevelsList() {
  if (levelsList) levelsList->scrollUp();
  return true;
}

bool SkirmishPage::scrollDownSkirmishLevelsList() {
  if (levelsList) levelsList->scrollDown();
  return true;
}

void SkirmishPage::showLevel(LevelInfo& level) {
  // The level's picture; the list model is given no map text of its own.
  mapText = level.thumbnail;
  if (glyx::System* system = getSystem()) setDataString(*system, mapData, mapText);
}

bool SkirmishPage::initSkirmish() {
  m_owner.loadSettings();
  LevelList* levels = levelList();
  if (levelsList) levelsList->clear();
  int selectedRow = 0;
  int row = 0;
  if (levels) {
    for (const auto& entry : levels->getLevels()) {
      LevelInfo& level = *entry;
      if (!hasSinglePlayerSide(level)) continue;
      if (!levels->getSelected()) levels->setSelected(&level);
      if (levels->getSelected() == &level) selectedRow = row;
      if (levelsList) {
        if (level.serverInfoIcon.empty()) {
          levelsList->addTextCell(0, "", c_white[0], c_white[1], c_white[2], c_white[3]);
        } else {
          glyx::PictureHandle icon =
              getSystem() ? levelsList->getTexture(*getSystem(), level.serverInfoIcon.c_str()) : nullptr;
          levelsList->addPictureCell(0, icon, c_iconSize, c_iconSize, c_iconX, c_iconY);
        }
        const std::u16string name = tes2::localization().lookupWide(level.displayName);
        levelsList->addWideTextCell(1, name.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
        levelsList->addTextCell(3, level.displayName.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
      }
      ++row;
    }
    if (LevelInfo* selected = levels->getSelected()) {
      levels->setCurrent(selected);
      showLevel(*selected);
      if (levelsList) {
        levelsList->setSelected(selectedRow);
        levelsList->setSelectedRow(selectedRow);
      }
    }
  }
  return true;
}

bool SkirmishPage::selectSkirmishLevel() {
  LevelList* levels = levelList();
  if (levels && levelsList) {
    const std::string key = levelsList->getKeyText(3);
    for (const auto& entry : levels->getLevels()) {
      if (!tes2::equalsNoCase(entry->displayName, key)) continue;
      levels->setCurrent(entry.get());
      levels->setSelected(entry.get());
      showLevel(*entry);
      break;
    }
  }
  if (ISinglePlayerMenu* menu = m_owner.getLinks().menu) menu->playMenuHighLight();
  return true;
}

bool SkirmishPage::startSkirmish() {
  LevelList* levels = levelList();
  if (!levels || !levels->getCurrent()) return false;
  const SinglePlayerLinks& links = m_owner.getLinks();
  const int32_t sessionKind = links.menu ? links.menu->getSessionKind() : -1;
  const int32_t loadState = links.joinPage ? links.joinPage->getLoadState() : 0;
  if (sessionKind != -1 && loadState != 0 && showDisconnectConfirm == 0) {
    // The menu files ask while the value is 1 and call again with 2 once answered.
    showDisconnectConfirm = 1;
    if (links.menu) links.menu->playMenuCancel();
    return true;
  }
  if (showDisconnectConfirm == 2) showDisconnectConfirm = 0;
  m_owner.saveSettings();
  if (links.generalOptions) links.generalOptions->save();
  if (links.menu) links.menu->playMenuOk();
  if (links.game && links.game->gameExists()) {
    if (links.application) links.application->restartKestalexe("+continueSkirmish 1", "");
  } else {
    launchSkirmish();
  }
  return true;
}

void SkirmishPage::launchSkirmish() {
  const SinglePlayerLinks& links = m_owner.getLinks();
  if (links.application && links.application->isRestarted()) initSkirmish();
  if (links.generalOptions) links.generalOptions->loadOptions();
  LevelList* levels = levelList();
  if (!levels) return;
  LevelInfo* level = nullptr;
  for (const auto& entry : levels->getLevels()) {
    if (entry->folderName == savedMap) {
      level = entry.get();
      break;
    }
  }
  if (!level) return;
  levels->setCurrent(level);
  if (links.starts) links.starts->setLevelPath(level->levelsPath + level->folderName + "/");
  if (links.menu) {
    links.menu->setLevelName(level->displayName);
    links.menu->setRequestedMode(3);
    links.menu->setSessionKind(0);
  }
  if (ISinglePlayerJoinPage* join = links.joinPage) {
    join->setLoadState(1);
    join->setLoadingText(level->folderName);
    join->setServerAddress(level->folderName);
    join->setLoadingMode(2);
    join->setInfoText(tes2::localization().lookupWide("LOADING_PRESS_ESCAPE_TO_CANCEL"));
  }
  startSkirmishGame();
}

void SkirmishPage::startSkirmishGame() {
  LevelList* levels = levelList();
  if (!levels || !levels->getCurrent()) return;
  const SinglePlayerLinks& links = m_owner.getLinks();
  const SinglePlayerValues values = m_owner.getSinglePlayerValues(false);
  const int32_t team = m_owner.getTeam();
  const bool first = team == 1;
  if (links.starts)
    links.starts->startSinglePlayer(team, 1, first ? values.ratioA : values.ratioB,
                                    first ? values.ratioB : values.ratioA, values.lives, values.aiSkill);
  SkirmishServerValues server;
  if (links.starts && links.starts->getServerValues(server)) {
    const int32_t friendlyFire = static_cast<int32_t>(server.friendlyFireFactor * 100.0f);
    if (HostPage* host = links.hostPage) {
      host->tickets = static_cast<int32_t>(server.ticketRatio * 100.0f);
      host->scoreLimit = server.scoreLimit;
      host->friendlyFire = friendlyFire;
      host->gameTime = server.gameTime;
    }
    if (links.infoPage) links.infoPage->setGameValues(friendlyFire, nrOfLives, server.information);
  }
  if (links.starts) links.starts->resumeGame();
  if (links.infoPage) links.infoPage->updateBriefing();
  if (links.starts) links.starts->setReturnToMenu(false);
}

bool SkirmishPage::replaySkirmish() {
  const SinglePlayerLinks& links = m_owner.getLinks();
  if (links.starts) links.starts->restartMap();
  if (links.menu) links.menu->clearMessages();
  if (links.changeTeamPage) links.changeTeamPage->setActive(true);
  return true;
}

bool SkirmishPage::doneSkirmish() {
  char options[32];
  std::snprintf(options, sizeof options, "+goToInterface %d", 0);
  if (IMenuApplication* application = m_owner.getLinks().application) application->restartKestalexe(options, "");
  return true;
}

void SkirmishPage::updateOverallDifficulty() { overallDifficulty = overallDifficultyOf(aiSkill, botRatio, nrOfLives); }

void SkirmishPage::setTeam(int32_t team) { m_owner.setTeam(team); }

void SkirmishPage::setListRowHeight(int32_t height) {
  if (levelsList) levelsList->lineSpacing = static_cast<float>(height);
}

}  // namespace orka::menus
