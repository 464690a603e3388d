#include "menus/TicketPage.h"

#include <algorithm>
#include <cstdio>

#include "glyx/StringData.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/JoinPage.h"
#include "menus/KsHudNode.h"
#include "menus/KsMenu.h"
#include "menus/MenuPage.h"
#include "menus/ToolTipPage.h"

namespace orka::ks {

namespace {

// The game's play modes and its playing status, as it numbers them.
constexpr int32_t GPM_CTF = 1, GPM_CONQUEST = 2, GPM_TDM = 3, GPM_COOP = 4, GPM_OBJECTIVEMODE = 5;
constexpr int32_t GSPlaying = 1;

bool countsTickets(int32_t mode) { return mode == GPM_CONQUEST || mode == GPM_COOP || mode == GPM_OBJECTIVEMODE; }

using menus::numbered;

// The heartbeat's loudness for a ratio of tickets left below 0.05; 0 where it stops.
float heartbeatVolume(float ratio) {
  if (ratio >= 0.04f && ratio < 0.05f) return 0.4f;
  if (ratio >= 0.03f && ratio < 0.04f) return 0.6f;
  if (ratio >= 0.02f && ratio < 0.03f) return 0.7f;
  if (ratio >= 0.01f && ratio < 0.02f) return 0.8f;
  if (ratio > 0.0f && ratio < 0.01f) return 1.0f;
  return 0.0f;
}

}  // namespace

TicketPage::TicketPage(const TicketPageLinks& links) : m_links(links) {}

TicketPage::~TicketPage() = default;

bool TicketPage::registerData() {
  if (!m_system) return true;
  glyx::System& system = *m_system;
  menus::registerBoolData(system, &m_alliedTicketBlink, "ShowAlliedTicketBlink", c_path);
  menus::registerBoolData(system, &m_axisTicketBlink, "ShowAxisTicketBlink", c_path);
  menus::registerBoolData(system, &m_showMap, "ShowMap", c_path);
  menus::registerBoolData(system, &m_hudMap, "HudMap", c_path);
  menus::registerBoolData(system, &m_showParachute, "ShowParachute", c_path);
  menus::registerIntData(system, &m_medicNeeded, "MedicNeeded", c_path);
  menus::registerIntData(system, &m_engineerNeeded, "EngineerNeeded", c_path);
  menus::registerIntData(system, &m_cameraPlaced, "CameraPlaced", c_path);
  menus::registerBoolData(system, &m_showFlagIcon, "ShowFlagIcon", c_path);
  menus::registerBoolData(system, &m_showRepairIcon, "ShowRepairIcon", c_path);
  menus::registerBoolData(system, &m_showHealIcon, "ShowHealIcon", c_path);
  menus::registerBoolData(system, &m_showReloadIcon, "ShowReloadIcon", c_path);
  menus::registerBoolData(system, &m_showNonTakeableFlagIcon, "ShowNonTakeableFlagIcon", c_path);
  menus::registerBoolData(system, &m_showControlPoints, "ShowControlPoints", c_controlPointPath);
  for (int32_t place = 1; place <= c_stripPlaces; ++place)
    menus::registerIntData(system, &m_controlPoint[static_cast<size_t>(place - 1)], numbered("ControlPoint%d", place),
                           c_controlPointPath);
  menus::registerBoolData(system, &m_showMapCoordinates, "ShowMapCoordinates", c_coordinatesPath);
  m_mapCoordinateData = menus::registerStringData(system, m_mapCoordinate, "MapCoordinate", c_coordinatesPath);
  return true;
}

// ---- links ----

menus::KsMenu* TicketPage::menu() const { return m_links.menu ? m_links.menu : menus::menu(); }

menus::IRadioPage* TicketPage::radio() const {
  if (m_links.radio) return m_links.radio;
  menus::InGameManager* inGame = menus::inGameManager();
  return inGame ? inGame->getRadioPage() : nullptr;
}

ToolTipPage* TicketPage::toolTip() const { return m_links.toolTip ? m_links.toolTip : toolTipPage(); }

// The front-end pages are made after the in-game ones, so they are looked up when asked.
bool TicketPage::toolTipsOn() const {
  if (m_links.toolTipsOn) return m_links.toolTipsOn();
  menus::FrontEndManager* frontEnd = menus::frontEndManager();
  auto* options = frontEnd ? dynamic_cast<menus::GeneralOptionsPage*>(frontEnd->getGeneralOptionsPage()) : nullptr;
  return options && options->toolTip;
}

bool TicketPage::loadingTextShown() const {
  if (m_links.loadingTextShown) return m_links.loadingTextShown();
  menus::FrontEndManager* frontEnd = menus::frontEndManager();
  auto* join = frontEnd ? dynamic_cast<JoinPage*>(frontEnd->getJoinPage()) : nullptr;
  return join && join->getShowLoadingText();
}

bool TicketPage::debriefingShown() const {
  if (m_links.debriefingShown) return m_links.debriefingShown();
  menus::KsMenu* host = menu();
  return host && host->getPages().debriefing && host->getPages().debriefing->isShown();
}

bool TicketPage::mapMode() const {
  if (m_links.mapMode) return m_links.mapMode();
  menus::KsMenu* host = menu();
  auto* node = host ? dynamic_cast<KsHudNode*>(host->getHudNode()) : nullptr;
  return node && node->isMapMode();
}

// ---- the score line ----

void TicketPage::setTicketText(int32_t team, int32_t value) {
  menus::KsMenu* host = menu();
  if (!host || !m_system) return;
  menus::setDataString(*m_system, team == 2 ? host->alliedTicketData : host->axisTicketData, numbered("%d", value));
}

void TicketPage::updateScores() {
  ITicketGame* game = m_links.game;
  TicketTeamScores allies, axis;
  if (!game || !game->getTeamScores(2, allies) || !game->getTeamScores(1, axis)) return;
  const int32_t mode = game->getGamePlayMode();
  const int32_t localTeam = game->getLocalPlayerTeam();
  menus::IRadioPage* radioPage = radio();

  if (mode == GPM_CTF) {
    if (radioPage) radioPage->setRadioGameMode(2);
    m_showControlPoints = false;
    setTicketText(2, allies.ctfScore);
    setTicketText(1, axis.ctfScore);
  } else if (mode == GPM_TDM) {
    if (radioPage) radioPage->setRadioGameMode(1);
    m_showControlPoints = false;
    setTicketText(2, allies.tdmScore);
    setTicketText(1, axis.tdmScore);
  } else if (countsTickets(mode)) {
    m_showControlPoints = true;
    menus::KsMenu* host = menu();
    if (radioPage) radioPage->setRadioGameMode(mode == GPM_COOP || (host && host->isSinglePlayer()) ? 3 : 1);
    const int32_t alliedTickets = std::max(allies.tickets, 0);
    setTicketText(2, alliedTickets);
    if (localTeam == 2)
      warnLowTickets(static_cast<float>(alliedTickets), static_cast<float>(game->getStartingTickets(2)));
    const int32_t axisTickets = std::max(axis.tickets, 0);
    setTicketText(1, axisTickets);
    if (localTeam == 1)
      warnLowTickets(static_cast<float>(axisTickets), static_cast<float>(game->getStartingTickets(1)));
    fillStrip();
  }

  if (m_links.setRoundsWon) {
    m_links.setRoundsWon(allies.roundsWon, axis.roundsWon);
  } else if (menus::InGameManager* inGame = menus::inGameManager()) {
    if (menus::IScoreboardPage* scoreboard = inGame->getScoreboardPage())
      scoreboard->setRoundsWon(allies.roundsWon, axis.roundsWon);
  }

  if (mapMode()) {
    m_showControlPoints = false;
    m_showMapCoordinates = false;
  } else {
    m_showMapCoordinates = true;
  }
}

// The Allies fill the strip from the left, the Axis from the right; neutral
// points leave the middle empty. The radio page's count of the level's points
// decides how many places there are; a count that is not the current level's
// still keeps within the seven places, and the Axis never take a place the
// Allies hold. Every place is cleared first, so a level with fewer points (or
// none counted yet) shows no owners of the previous one.
void TicketPage::fillStrip() {
  menus::IRadioPage* radioPage = radio();
  const int32_t places = std::clamp(radioPage ? radioPage->getNumberOfControlPoints() : -1, 0, c_stripPlaces);
  int32_t allied = 0, axis = 0;
  for (int32_t owner : m_links.game->getControlPointOwners()) {
    if (owner == 2) ++allied;
    if (owner == 1) ++axis;
  }
  m_controlPoint.fill(0);
  const int32_t alliedPlaces = std::min(allied, places);
  for (int32_t place = 1; place <= alliedPlaces; ++place) m_controlPoint[static_cast<size_t>(place - 1)] = 2;
  for (int32_t place = places; place > alliedPlaces && axis > 0; --place, --axis)
    m_controlPoint[static_cast<size_t>(place - 1)] = 1;
}

int32_t TicketPage::getControlPoint(int32_t place) const {
  return place >= 1 && place <= c_stripPlaces ? m_controlPoint[static_cast<size_t>(place - 1)] : 0;
}

void TicketPage::setMapCoordinate(const std::string& text) {
  if (m_system) menus::setDataString(*m_system, m_mapCoordinateData, text);
  m_mapCoordinate = text;
}

// ---- warnings ----

void TicketPage::playGamePlaySound(int32_t trigger) {
  menus::KsMenu* host = menu();
  if (!host || !host->gameSoundsReady) return;
  if (menus::IMenuSoundObject* sound = host->getSoundObject(menus::KsMenu::c_gamePlaySound))
    sound->fireTrigger(trigger);
}

void TicketPage::playHeartbeat(float volume) {
  menus::KsMenu* host = menu();
  menus::IMenuSoundObject* heartbeat = host ? host->getSoundObject(menus::KsMenu::c_heartbeatSound) : nullptr;
  if (!heartbeat) return;
  heartbeat->startAll();
  heartbeat->setParameter(0, volume);
  heartbeat->setParameter(1, volume);
}

void TicketPage::stopHeartbeat() {
  menus::KsMenu* host = menu();
  if (menus::IMenuSoundObject* heartbeat = host ? host->getSoundObject(menus::KsMenu::c_heartbeatSound) : nullptr)
    heartbeat->stopAll();
}

void TicketPage::warnLowTickets(float tickets, float startingTickets) {
  menus::KsMenu* host = menu();
  if (loadingTextShown() || (host && host->currentMode == menus::KsMenu::c_loading)) {
    stopHeartbeat();
    return;
  }
  ITicketGame* game = m_links.game;
  if (!game || !game->gameExists() || game->getGameStatus() != GSPlaying) return;

  if (game->getGamePlayMode() == GPM_OBJECTIVEMODE) {
    if (tickets > 10.0f)
      stopHeartbeat();
    else
      playHeartbeat(1.0f - 0.1f * tickets);
    return;
  }
  // No starting tickets form no ratio.
  if (startingTickets <= 0.0f) {
    stopHeartbeat();
    return;
  }

  const float ratio = tickets / startingTickets;
  if (ratio > 0.2f) {
    m_lowTicketWarned = false;
    stopHeartbeat();
  } else if (ratio > 0.05f) {
    if (!m_lowTicketWarned && host && host->gameSoundsReady && host->getSoundObject(menus::KsMenu::c_gamePlaySound)) {
      playGamePlaySound(c_lowTicketTrigger);
      m_lowTicketWarned = true;
    }
    stopHeartbeat();
  } else {
    const float volume = heartbeatVolume(ratio);
    if (volume <= 0.0f) {
      stopHeartbeat();
      setAlliedTicketBlink(false);
      setAxisTicketBlink(false);
      return;
    }
    playHeartbeat(volume);
  }

  if (ratio < 0.2f && toolTipsOn()) {
    if (ToolTipPage* tips = toolTip())
      tips->showToolTip(ToolTipInfo(c_lowTicketToolTip, "TOOLTIP_TICKETLOW", 15.0f, false, 0, 2, true));
  }
}

void TicketPage::setTicketBlink(int32_t team, bool blink) {
  bool& flag = team == 2 ? m_alliedTicketBlink : m_axisTicketBlink;
  if (loadingTextShown() || debriefingShown()) {
    flag = false;
    return;
  }
  ITicketGame* game = m_links.game;
  const int32_t localTeam = game ? game->getLocalPlayerTeam() : 0;
  if (localTeam == 0 || !countsTickets(game->getGamePlayMode())) return;
  flag = blink;
  if (localTeam != team) return;
  if (!blink) {
    m_blinkWarned = false;
  } else if (!m_blinkWarned) {
    playGamePlaySound(c_blinkTrigger);
    m_blinkWarned = true;
  }
}

}  // namespace orka::ks
