// The debriefing's result, campaign grade, end-of-round step and toggle.
#include "menus/DebriefingPage.h"

#include <cmath>
#include <limits>

#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/KsListBoxData.h"
#include "menus/LevelList.h"
#include "menus/MenuPage.h"

namespace orka::ks {

namespace {

// The game's play mode whose result ignores the victory's degree.
constexpr int32_t GPM_OBJECTIVEMODE = 5;
constexpr int32_t c_draw = 0, c_undecided = 4;
// Music numbers of the menu host.
constexpr int32_t c_winMusic = 3, c_loseMusic = 5, c_debriefingMusic = 6;
constexpr int32_t c_inGameMenu = 1, c_loadingMenu = 3, c_frontEnd = 0;

const CampaignGrade c_totalVictory{1, 4, "DEBRIEFING_ALLIED_TOTAL_VICTORY", "DEBRIEFING_AXIS_TOTAL_VICTORY"};
const CampaignGrade c_majorVictory{2, 5, "DEBRIEFING_ALLIED_MAJOR_VICTORY", "DEBRIEFING_AXIS_MAJOR_VICTORY"};
const CampaignGrade c_minorVictory{3, 6, "DEBRIEFING_ALLIED_MINOR_VICTORY", "DEBRIEFING_AXIS_MINOR_VICTORY"};
const CampaignGrade c_totalDefeat{7, 10, "DEBRIEFING_ALLIED_TOTAL_DEFEAT", "DEBRIEFING_AXIS_TOTAL_DEFEAT"};
const CampaignGrade c_majorDefeat{8, 11, "DEBRIEFING_ALLIED_MAJOR_DEFEAT", "DEBRIEFING_AXIS_MAJOR_DEFEAT"};
const CampaignGrade c_minorDefeat{9, 12, "DEBRIEFING_ALLIED_MINOR_DEFEAT", "DEBRIEFING_AXIS_MINOR_DEFEAT"};

// Progress comes from the server as a float: kept within int range before the cut.
int32_t percentOf(float progress) {
  const double percent = static_cast<double>(progress) * 100.0;
  if (std::isnan(percent)) return 0;
  if (percent >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (percent <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(percent);
}

std::u16string widen(const std::string& text) {
  std::u16string wide;
  for (char c : text) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return wide;
}

}  // namespace

DebriefingPage::DebriefingPage(const DebriefingLinks& links) : m_links(links) {}

DebriefingPage::~DebriefingPage() = default;

bool DebriefingPage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  menus::registerIntData(system, &showDebriefing, "ShowDebriefing", "");
  headingData = menus::registerWstringData(system, resultHeading, "DebriefingHeading", c_path);
  textData = menus::registerWstringData(system, resultText, "DebriefingText", c_path);
  menus::registerIntData(system, &campaignScore, "CampaignScore", "");
  menus::registerIntData(system, &maxCampaignScore, "MaxCampaignScore", "");
  if (!(statisticsList = menus::registerListModel(system, "DebriefingStatisticsList", c_path))) return false;
  statisticsList->addRow(200);
  statisticsList->addEmptyRow();
  statisticsList->showScrollbar = false;
  if (!(rankingList = menus::registerListModel(system, "DebriefingList", c_path))) return false;
  for (int position : {25, 45, 220, 270, 320, 370, 420, 450}) rankingList->addRow(position);
  rankingList->showScrollbar = false;
  return true;
}

bool DebriefingPage::registerFunctions() {
  if (!m_system) return true;
  menus::registerPageFunction(*m_system, "ToggleDebriefing", this, &DebriefingPage::toggleDebriefing, c_path);
  return true;
}

// ---- links ----

int32_t DebriefingPage::sessionKind() const { return m_links.menu ? m_links.menu->getSessionKind() : -1; }

bool DebriefingPage::isSinglePlayer() const {
  const int32_t kind = sessionKind();
  return kind == 0 || kind == 1 || kind == 4;
}

bool DebriefingPage::isMultiplayer() const {
  const int32_t kind = sessionKind();
  return kind == 2 || kind == 3;
}

std::u16string DebriefingPage::lookup(const std::string& key) const {
  return m_links.menu ? m_links.menu->lookupText(key) : widen(key);
}

menus::InGameManager* DebriefingPage::pages() const {
  return m_links.pages ? m_links.pages : menus::inGameManager();
}

// ---- texts ----

void DebriefingPage::setHeading(const std::u16string& text) {
  resultHeading = text;
  if (m_system) menus::setDataWstring(*m_system, headingData, resultHeading);
}

void DebriefingPage::setText(const std::u16string& text) {
  resultText = text;
  if (m_system) menus::setDataWstring(*m_system, textData, resultText);
}

// ---- the result ----

void DebriefingPage::playResultMusic(int32_t music) {
  IDebriefingMenu* menu = m_links.menu;
  if (!menu) return;
  const int32_t kind = menu->getSessionKind();
  // The flag is spent only where the music plays.
  if ((kind == 0 || kind == 2 || kind == 3) && menu->takePreGameMusic()) menu->playMenuMusic(music);
}

void DebriefingPage::writeResult(int32_t winningTeam, int32_t localTeam, int32_t victoryType) {
  if (victoryType == c_draw) {
    resultHeading = lookup("DEBRIEFING_DRAW");
    return;
  }
  const menus::LevelList* levels = m_links.levels ? m_links.levels : menus::levelList();
  const menus::LevelInfo* level = levels ? levels->getCurrent() : nullptr;
  if (!level) return;
  const bool won = winningTeam == localTeam;
  const bool allied = localTeam == 2;
  using L = menus::LevelInfo;
  if (m_links.game && m_links.game->getGamePlayMode() == GPM_OBJECTIVEMODE) {
    const int32_t index = allied ? (won ? L::AlliedVictory : L::AlliedDefeat) : (won ? L::AxisVictory : L::AxisDefeat);
    resultText = lookup(level->objectiveTexts[static_cast<size_t>(index)]);
    resultHeading = lookup(won ? "VICTORY" : "DEFEAT");
  } else {
    const auto& texts = allied ? level->alliedDebriefing : level->axisDebriefing;
    // The level has two texts a side: a total victory tells its major one, the lesser two its minor one.
    struct Line {
      int32_t text;
      const char* heading;
    };
    static const Line victories[] = {{L::MinorVictory, "DEBRIEFING_MINOR_VICTORY"},
                                     {L::MinorVictory, "DEBRIEFING_MAJOR_VICTORY"},
                                     {L::MajorVictory, "DEBRIEFING_TOTAL_VICTORY"}};
    static const Line defeats[] = {{L::MinorDefeat, "DEBRIEFING_MINOR_DEFEAT"},
                                   {L::MinorDefeat, "DEBRIEFING_MAJOR_DEFEAT"},
                                   {L::MajorDefeat, "DEBRIEFING_TOTAL_DEFEAT"}};
    const Line& line = (won ? victories : defeats)[victoryType - 1];
    resultText = lookup(texts[static_cast<size_t>(line.text)]);
    resultHeading = lookup(line.heading);
  }
  playResultMusic(won ? c_winMusic : c_loseMusic);
}

const CampaignGrade& DebriefingPage::gradeOf(int32_t score) {
  if (score < -3) return c_totalDefeat;
  if (score <= 3) return c_majorDefeat;
  if (score <= 9) return c_minorDefeat;
  if (score <= 18) return c_minorVictory;
  if (score <= 23) return c_majorVictory;
  return c_totalVictory;
}

const CampaignGrade& DebriefingPage::totalDefeat() { return c_totalDefeat; }

void DebriefingPage::gradeCampaign(int32_t localTeam) {
  DebriefingCampaign campaign;
  if (!m_links.game || !m_links.game->getCampaign(campaign)) return;
  campaignScore = percentOf(campaign.progress);
  maxCampaignScore = 100;
  const CampaignGrade* grade = nullptr;
  if (!m_links.game->getNextLevelName().empty()) {
    if (campaign.lost) {
      grade = &c_totalDefeat;
    } else if (m_links.menu && m_links.menu->takePreGameMusic()) {
      m_links.menu->playMenuMusic(c_debriefingMusic);
    }
  } else {
    grade = &gradeOf(campaign.score);
  }
  if (!grade) return;
  const bool allied = localTeam == 2;
  if (m_links.menu) m_links.menu->setCampaignOutcome(allied ? grade->alliedCode : grade->axisCode);
  setText(lookup(allied ? grade->alliedKey : grade->axisKey));
  showDebriefing = c_gradeGiven;
}

void DebriefingPage::closeHud() {
  if (menus::InGameManager* inGame = pages()) {
    if (menus::IHudPage* soldier = inGame->getSoldierPage()) soldier->hide();
    if (menus::IHudPage* vehicle = inGame->getVehiclePage()) vehicle->hide();
    if (menus::IHudPage* weapon = inGame->getWeaponPage()) weapon->hide();
    if (menus::ITicketPage* ticket = inGame->getTicketPage()) ticket->setShowMap(false);
  }
  if (IDebriefingSpawnScreen* spawn = m_links.spawnScreen) {
    spawn->setShowKit(0);
    spawn->setActive(false);
  }
}

void DebriefingPage::update(int32_t winningTeam) {
  IDebriefingGame* game = m_links.game;
  DebriefingPlayer local;
  if (!game || !game->getLocalPlayer(local)) return;
  const menus::LevelList* levels = m_links.levels ? m_links.levels : menus::levelList();
  if (!levels || !levels->getCurrent()) return;
  const int32_t victoryType = game->getVictoryType();
  // Undecided, and any type the score manager does not give, leave the page as it is.
  if (victoryType < c_draw || victoryType >= c_undecided) return;

  if (m_links.menu) m_links.menu->stopHeartbeat();
  if (showDebriefing == c_noResult) showDebriefing = c_resultUp;
  if (showDebriefing == c_campaignResult) return;

  writeResult(winningTeam, local.team, victoryType);
  setHeading(resultHeading);
  setText(resultText);

  const int32_t kind = sessionKind();
  if (isSinglePlayer()) {
    fillStatisticsList();
    if ((kind == 1 || kind == 4) && showDebriefing == c_resultUp) gradeCampaign(local.team);
  }

  if (IDebriefingMenu* menu = m_links.menu) menu->setMenuMode(menu->isSinglePlayerGameOver() ? c_frontEnd : c_loadingMenu);
  closeHud();
}

// ---- the end of a round ----

void DebriefingPage::endOfRound(float frameTime) {
  if (isMultiplayer() && !toggledByPlayer) {
    if (debriefingTime > c_scoreboardDelay)
      scoreboardShown = true;
    else if (!scoreboardShown)
      debriefingTime += frameTime;
  }
  IDebriefingMenu* menu = m_links.menu;
  IDebriefingSpawnScreen* spawn = m_links.spawnScreen;
  if (spawn) spawn->setActive(false);
  if (menu) menu->setWasAlive();

  int32_t mode = c_loadingMenu;
  if (menu && (menu->isSinglePlayerGameOver() || menu->isMenuOpen()))
    mode = c_frontEnd;
  else if (scoreboardShown && !isSinglePlayer())
    mode = c_inGameMenu;
  if (menu) menu->setMenuMode(mode);
  if (mode == c_loadingMenu) fillRankingList();

  menus::InGameManager* inGame = pages();
  menus::ITicketPage* ticket = inGame ? inGame->getTicketPage() : nullptr;
  if (menu) menu->refreshMusicVolume();
  if (ticket) ticket->updateScores();

  if (menu) menu->clearRestartMessageShown();
  if (spawn) spawn->setReopenAfterRespawnDelay();
  if (ticket) ticket->setShowMap(false);
  if (menu) {
    menu->hideStatusMessage();
    menu->resetTimer();
  }
  if (spawn) spawn->clearSpawnText();

  if (mode == c_inGameMenu && inGame) inGame->setScoreboardState(1);
}

bool DebriefingPage::toggleDebriefing() {
  if (isMultiplayer()) {
    if (scoreboardShown) {
      debriefingTime = 0.0f;
      scoreboardShown = false;
    } else {
      scoreboardShown = true;
    }
  }
  toggledByPlayer = true;
  return true;
}

void DebriefingPage::resetRound() {
  scoreboardShown = false;
  debriefingTime = 0.0f;
  toggledByPlayer = false;
  showDebriefing = c_noResult;
}

}  // namespace orka::ks
