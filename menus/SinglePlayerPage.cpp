// The single-player screen: its two sub-pages, the team, the loading
// screen's functions, the settings file and the start values.
#include "menus/SinglePlayerPage.h"

#include <algorithm>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "menus/LevelList.h"
#include "menus/SettingsFiles.h"
#include "menus/SkirmishPage.h"

namespace orka::menus {

namespace {

bool isCampaignKind(int32_t kind) { return kind == 1 || kind == 4; }

bool hasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// The level folder as one argument the console reads back unchanged: quoted
// when it holds a blank. The console substitutes a word starting with "v_" or
// "c_" even when quoted and has no escape for a quote, and a control character
// would end the line: such names have no form, nothing is returned.
std::optional<std::string> savedMapArgument(const std::string& folder) {
  if (folder.empty() || hasControlCharacter(folder) || folder.find('"') != std::string::npos ||
      tes2::startsWithNoCase(folder, "v_", 2) || tes2::startsWithNoCase(folder, "c_", 2))
    return std::nullopt;
  if (folder.find(' ') != std::string::npos) return "\"" + folder + "\"";
  return folder;
}

}  // namespace

SinglePlayerPage::SinglePlayerPage(const SinglePlayerLinks& links, const CampaignLinks& campaignLinks)
    : m_links(links) {
  m_campaign = std::make_unique<CampaignPage>(this, campaignLinks);
  m_skirmish = std::make_unique<SkirmishPage>(*this);
}

SinglePlayerPage::~SinglePlayerPage() {
  m_campaign.reset();
  m_skirmish.reset();
}

void SinglePlayerPage::setSystem(glyx::System* system) {
  m_system = system;
  m_campaign->setSystem(system);
  m_skirmish->setSystem(system);
}

bool SinglePlayerPage::registerData() {
  m_campaign->registerData();
  m_skirmish->registerData();
  // Under the campaign's path, although the skirmish uses it too.
  if (m_system) registerIntData(*m_system, &team, "Team", CampaignPage::c_path);
  return true;
}

bool SinglePlayerPage::registerFunctions() {
  m_campaign->registerFunctions();
  m_skirmish->registerFunctions();
  if (m_system) {
    registerRootFunction<SinglePlayerPage>(*m_system, "LoadSinglePlayer", this, &SinglePlayerPage::loadSinglePlayer);
    registerRootFunction<SinglePlayerPage>(*m_system, "StartSinglePlayer", this, &SinglePlayerPage::startSinglePlayer);
    registerRootFunction<SinglePlayerPage>(*m_system, "CancelSinglePlayer", this,
                                           &SinglePlayerPage::cancelSinglePlayer);
  }
  return true;
}

IMenuLevelPage* SinglePlayerPage::getCampaignPage() { return m_campaign.get(); }
IMenuLevelPage* SinglePlayerPage::getSkirmishPage() { return m_skirmish.get(); }

void SinglePlayerPage::continueSkirmish() { m_skirmish->launchSkirmish(); }

void SinglePlayerPage::continueCampaign(const std::string& profile, int32_t campaignId, bool newCampaign) {
  m_campaign->launchCampaign(profile, campaignId, newCampaign);
}

std::array<int32_t, 4> SinglePlayerPage::getStartValues() {
  const SinglePlayerValues values = getSinglePlayerValues(true);
  return {values.ratioB, values.ratioA, values.lives, static_cast<int32_t>(values.aiSkill * 100.0f)};
}

bool SinglePlayerPage::getSelectedLevel(std::string& levelName, bool& campaign) {
  LevelList* levels = levelList();
  if (!levels || !levels->getCurrent()) return false;
  levelName = levels->getCurrent()->folderName;
  campaign = m_links.menu && isCampaignKind(m_links.menu->getSessionKind());
  return true;
}

// ---- the settings file ----

std::string SinglePlayerPage::currentProfile() const {
  if (m_links.profiles) return m_links.profiles->getProfileName();
  return FrontEndProfileHost::current().getProfileName();
}

std::string SinglePlayerPage::settingsPath() const {
  return SettingsFiles::profilePath(currentProfile(), c_settingsFile);
}

std::string SinglePlayerPage::settingsText() {
  SkirmishPage& skirmish = *m_skirmish;
  CampaignPage& campaign = *m_campaign;
  SettingsText text;
  text.line("rem *** SinglePlayerSettings ***").line("");
  text.format("Game.setSkirmishAiSkill %d", skirmish.aiSkill);
  text.format("Game.setSkirmishBotRatio %d", skirmish.botRatio);
  text.format("Game.setSkirmishNrOfLives %d", skirmish.nrOfLives);
  text.format("Game.setSkirmishTeam %d", team);
  // Without a current level the line is left out and the saved map stays.
  LevelList* levels = levelList();
  if (levels && levels->getCurrent()) {
    skirmish.savedMap = levels->getCurrent()->folderName;
    // A folder name that would end the line could add lines of its own to the script.
    if (std::optional<std::string> argument = savedMapArgument(skirmish.savedMap))
      text.format("Game.setSavedSkirmishMap %s", argument->c_str());
    else
      ORKA_LOG(tes2::DTError) << "Level folder that cannot be read back not saved in " << c_settingsFile;
  }
  text.format("Game.setSkirmishDifficulty %d", skirmish.difficultyLevel).line("");
  text.format("Game.setCampaignAiSkill %d", campaign.getAiSkill());
  text.format("Game.setCampaignBotRatio %d", campaign.getBotRatio());
  text.format("Game.setCampaignNrOfLives %d", campaign.getNrOfLives());
  // Read back, this line reaches the game's command of that name.
  text.format("Game.setCampaignDifficulty %d", campaign.getDifficultyLevel());
  return text.text();
}

void SinglePlayerPage::saveSettings() {
  // "Default" is the template no page rewrites: the save goes to "Custom", which becomes current.
  std::string profile = currentProfile();
  if (profile == c_defaultProfile) {
    if (m_links.profiles) m_links.profiles->selectProfile(c_customProfile);
    else FrontEndProfileHost::current().selectProfile(c_customProfile);
    profile = c_customProfile;
  }
  // A file that cannot be created is silently not written.
  SettingsFiles(m_links.application).writeFile(SettingsFiles::profilePath(profile, c_settingsFile), settingsText());
}

void SinglePlayerPage::loadSettings() {
  SkirmishPage& skirmish = *m_skirmish;
  LevelList* levels = levelList();
  struct Kept {
    int aiSkill, botRatio, ticketRatio, nrOfLives, difficultyLevel, team;
  };
  const bool keep = levels && levels->getSelected();
  const Kept kept{skirmish.aiSkill,   skirmish.botRatio,        skirmish.ticketRatio,
                  skirmish.nrOfLives, skirmish.difficultyLevel, team};
  SettingsFiles(m_links.application).runFile(settingsPath());
  skirmish.custom = skirmish.difficultyLevel == 1;
  m_campaign->setCustom(m_campaign->getDifficultyLevel() == 1);
  if (keep) {
    skirmish.aiSkill = kept.aiSkill;
    skirmish.botRatio = kept.botRatio;
    skirmish.ticketRatio = kept.ticketRatio;
    skirmish.nrOfLives = kept.nrOfLives;
    skirmish.difficultyLevel = kept.difficultyLevel;
    team = kept.team;
  }
}

// ---- start values ----

SinglePlayerValues SinglePlayerPage::getSinglePlayerValues(bool campaign) const {
  const int32_t aiSkill = campaign ? m_campaign->getAiSkill() : m_skirmish->aiSkill;
  const int32_t botRatio = campaign ? m_campaign->getBotRatio() : m_skirmish->botRatio;
  const int32_t nrOfLives = campaign ? m_campaign->getNrOfLives() : m_skirmish->nrOfLives;
  SinglePlayerValues values;
  switch (aiSkill) {
    case 1: values.aiSkill = 0.25f; break;
    case 3: values.aiSkill = 0.75f; break;
    case 4: values.aiSkill = 1.0f; break;
    default: values.aiSkill = 0.5f; break;
  }
  switch (botRatio) {
    case 2: values.ratioA = 3, values.ratioB = 4; break;
    case 3: values.ratioA = 1, values.ratioB = 2; break;
    case 4: values.ratioA = 1, values.ratioB = 3; break;
    default: values.ratioA = 1, values.ratioB = 1; break;
  }
  switch (nrOfLives) {
    case 1: values.lives = 1; break;
    case 3: values.lives = 10; break;
    case 4: values.lives = 20; break;
    default: values.lives = 5; break;
  }
  return values;
}

int32_t SinglePlayerPage::livesFromSetting(int32_t setting) {
  switch (setting) {
    case 1: return 1;
    case 2: return 5;
    case 3: return 10;
    case 4: return 20;
    default: return setting;
  }
}

void SinglePlayerPage::updateOverallDifficulties() {
  m_campaign->updateOverallDifficulty();
  m_skirmish->updateOverallDifficulty();
}

// ---- the loading screen ----

bool SinglePlayerPage::loadSinglePlayer() {
  // The loading screen shows again for the round's result over the game it
  // loaded: a second start would begin the campaign anew under the running
  // game, its score back at the start's before the save.
  if (m_links.game && m_links.game->gameExists()) return true;
  if (ISinglePlayerJoinPage* join = m_links.joinPage) {
    join->setLoadState(1);
    LevelList* levels = levelList();
    if (levels && levels->getCurrent()) {
      join->setLoadingText(levels->getCurrent()->folderName);
      join->setServerAddress(levels->getCurrent()->folderName);
    }
  }
  if (m_links.menu && isCampaignKind(m_links.menu->getSessionKind())) m_links.menu->setPendingCampaignStart();
  return true;
}

bool SinglePlayerPage::startSinglePlayer() {
  if (m_links.starts && m_links.starts->isDisplayBusy()) return true;
  if (m_links.menu) {
    m_links.menu->setRequestedMode(1);
    m_links.menu->playMenuStartGame();
  }
  if (m_links.starts) m_links.starts->setReturnToMenu(false);
  if (m_links.changeTeamPage) m_links.changeTeamPage->setActive(true);
  if (m_links.joinPage) m_links.joinPage->setLoadState(3);
  if (m_links.starts) m_links.starts->resumeGame();
  if (m_links.menu) m_links.menu->hidePauseMessage();
  return true;
}

bool SinglePlayerPage::cancelSinglePlayer() {
  if (m_links.menu) {
    m_links.menu->leaveGame();
    m_links.menu->setSessionKind(-1);
    m_links.menu->setRequestedMode(0);
    m_links.menu->stopMenuMusic();
    m_links.menu->playMenuMusic(1);
  }
  if (m_links.starts) m_links.starts->setReturnToMenu(true);
  return true;
}

}  // namespace orka::menus
