#include "menus/ScoreboardPage.h"

#include <cstdio>

#include "engine/core/Localization.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "menus/HostPage.h"
#include "menus/KsListBoxData.h"
#include "menus/KsMenu.h"
#include "menus/LevelList.h"
#include "menus/MenuPage.h"

namespace orka::ks {

namespace {

using menus::numbered;

struct Colour {
  float red, green, blue;
};

constexpr Colour c_alliedAlive{0.33204f, 0.69141f, 0.85938f};
// The dead rows' shades are lighter than (0.16406, 0.39453, 0.50781) and
// (0.60156, 0.18360, 0.18360), a quarter and three tenths of the way to white:
// those read at under 2:1 on the board's panel, these at over 3:1 and still
// paler than the living rows' full colours.
constexpr Colour c_alliedDead{0.37305f, 0.54590f, 0.63086f};
constexpr Colour c_axisAlive{0.85938f, 0.33204f, 0.33204f};
constexpr Colour c_axisDead{0.72109f, 0.42852f, 0.42852f};
constexpr Colour c_alliedFlag{0.03906f, 0.24610f, 0.34375f};
constexpr Colour c_axisFlag{0.35156f, 0.05079f, 0.05079f};

constexpr int c_columnStops[] = {25, 175, 210, 245, 280, 310, 355, 370, 385, 400, 415, 450};
constexpr const char* c_emptyMedal = "Debriefing/medals/empty_8x8.tga";

const char* classIcon(int32_t kit, bool computer) {
  static constexpr const char* c_human[] = {
      "Debriefing/classes/class_scout_16x16.tga",    "Debriefing/classes/class_assault_16x16.tga",
      "Debriefing/classes/class_at_16x16.tga",       "Debriefing/classes/class_medic_16x16.tga",
      "Debriefing/classes/class_engineer_16x16.tga", "Debriefing/classes/class_jetpack_16x16.dds"};
  static constexpr const char* c_computer[] = {
      "Debriefing/classes/class_bot_scout_16x16.tga",    "Debriefing/classes/class_bot_assault_16x16.tga",
      "Debriefing/classes/class_bot_at_16x16.tga",       "Debriefing/classes/class_bot_medic_16x16.tga",
      "Debriefing/classes/class_bot_engineer_16x16.tga", "Debriefing/classes/class_bot_jetpack_16x16.dds"};
  if (kit < 0 || kit > 5) return c_emptyMedal;
  return computer ? c_computer[kit] : c_human[kit];
}

const char* deadIcon(bool computer) {
  return computer ? "Debriefing/classes/bot_dead_16x16.tga" : "Debriefing/classes/dead_16x16.tga";
}

// Slot 1 to 3: gold first, then silver, then bronze, then empty.
std::string medal(int32_t slot, const ScoreboardPlayer& player) {
  const std::string side = player.team == 1 ? "axis" : "allied";
  if (slot <= player.gold) return "Debriefing/medals/" + side + "_gold_8x8.tga";
  if (slot <= player.gold + player.silver) return "Debriefing/medals/" + side + "_silver_8x8.tga";
  if (slot <= player.gold + player.silver + player.bronze) return "Debriefing/medals/" + side + "_bronze_8x8.tga";
  return c_emptyMedal;
}

}  // namespace

ScoreboardPage::ScoreboardPage(const ScoreboardPageLinks& links) : m_links(links) {}

ScoreboardPage::~ScoreboardPage() = default;

bool ScoreboardPage::registerData() {
  if (!m_system) return false;
  glyx::System& system = *m_system;
  menus::registerBoolData(system, &m_visible, "ScoreBoard", c_path);
  menus::registerIntData(system, &m_axisRoundWon, "AxisRoundWon", c_path);
  menus::registerIntData(system, &m_axis.players, "AxisPlayerTotal", c_path);
  menus::registerIntData(system, &m_axis.score, "AxisScoreTotal", c_path);
  menus::registerIntData(system, &m_axis.kills, "AxisKillsTotal", c_path);
  menus::registerIntData(system, &m_axis.deaths, "AxisDeathsTotal", c_path);
  menus::registerIntData(system, &m_axis.ping, "AxisPingTotal", c_path);
  menus::registerIntData(system, &m_alliedRoundWon, "AlliedRoundWon", c_path);
  menus::registerIntData(system, &m_allied.players, "AlliedPlayerTotal", c_path);
  menus::registerIntData(system, &m_allied.score, "AlliedScoreTotal", c_path);
  menus::registerIntData(system, &m_allied.kills, "AlliedKillsTotal", c_path);
  menus::registerIntData(system, &m_allied.deaths, "AlliedDeathsTotal", c_path);
  menus::registerIntData(system, &m_allied.ping, "AlliedPingTotal", c_path);
  // An in-game page reports a list it cannot make like any other data item;
  // the Axis list is only tried once the Allied one exists.
  m_alliedList = menus::registerListModel(system, "AlliedScoreboardList", c_path);
  if (!m_alliedList) menus::showRegisterError("AlliedScoreboardList", c_path);
  if (m_alliedList) {
    m_axisList = menus::registerListModel(system, "AxisScoreboardList", c_path);
    if (!m_axisList) menus::showRegisterError("AxisScoreboardList", c_path);
  }
  if (!m_alliedList || !m_axisList) return false;
  for (glyx::KsListBoxData* list : {m_alliedList, m_axisList}) {
    // The model starts with one column at 0: the icon's; the stops follow it.
    for (int stop : c_columnStops) list->addRow(stop);
    list->maxVisibleLines = 25;
    // At most 24 rows: the board never scrolls.
    list->showScrollbar = false;
  }
  m_serverNameData = menus::registerStringData(system, m_serverName, "ServerName", c_path);
  m_mapNameData = menus::registerStringData(system, m_mapName, "MapName", c_path);
  m_serverAddressData = menus::registerStringData(system, m_serverAddress, "ServerIp", c_path);
  return true;
}

std::array<int32_t, 5> ScoreboardPage::getTotals(int32_t team) const {
  const Totals& totals = team == 2 ? m_allied : m_axis;
  return {totals.players, totals.score, totals.kills, totals.deaths, totals.ping};
}

// ---- links ----

int32_t ScoreboardPage::debriefingState() const {
  if (m_links.debriefingState) return m_links.debriefingState();
  menus::InGameManager* inGame = menus::inGameManager();
  menus::IDebriefingPage* debriefing = inGame ? inGame->getDebriefingPage() : nullptr;
  return debriefing ? debriefing->getShowDebriefing() : 0;
}

bool ScoreboardPage::singlePlayer() const {
  if (m_links.singlePlayer) return m_links.singlePlayer();
  menus::KsMenu* host = menus::menu();
  return host && host->isSinglePlayer();
}

bool ScoreboardPage::serverTexts(ScoreboardServerTexts& texts) const {
  if (m_links.serverTexts) return m_links.serverTexts(texts);
  menus::LevelList* levels = menus::levelList();
  const menus::LevelInfo* level = levels ? levels->getCurrent() : nullptr;
  if (!level) return false;
  menus::FrontEndManager* frontEnd = menus::frontEndManager();
  if (const menus::HostPage* host = frontEnd ? frontEnd->getHostPage() : nullptr) {
    texts.serverName = host->serverName;
    texts.serverAddress = host->hostAddress;
  }
  texts.mapName = m_links.lookupText ? m_links.lookupText(level->displayName)
                                     : tes2::localization().lookup(level->displayName);
  return true;
}

// ---- the fill step ----

void ScoreboardPage::fill() {
  ScoreboardState state;
  if (!m_system || !m_alliedList || !m_axisList || !m_links.game || !m_links.game->readScoreboard(state)) return;
  const ScoreboardPlayer* local = nullptr;
  for (const ScoreboardPlayer& player : state.players)
    if (player.id == state.localPlayerId) local = &player;
  if (!local) return;

  m_alliedList->clear();
  m_axisList->clear();
  const bool roundOver = debriefingState() >= 1;
  const bool single = singlePlayer();
  std::array<int32_t, 3> rows{};
  std::array<int32_t, 3> pingSum{};
  int32_t visit = 0;
  bool localPlaced = false;
  for (const ScoreboardPlayer& visited : state.players) {
    if (!visited.computer && visited.waiting) continue;
    const bool isLocal = visited.id == local->id;
    const ScoreboardPlayer* shown = &visited;
    bool listed = true;
    if (isLocal) {
      // Already shown in a team mate's place: not a second time.
      listed = !localPlaced;
      localPlaced = true;
    } else if (!localPlaced && visited.team == local->team && local->team >= 1 && local->team <= 2 &&
               rows[static_cast<size_t>(local->team)] >= c_rowsBeforeLocal) {
      shown = local;
      localPlaced = true;
    }

    std::string icon;
    if (roundOver)
      icon = visit < 10 ? numbered("ToolTip/%d_16x16.tga", visit + 1) : deadIcon(shown->computer);
    else
      icon = shown->alive ? classIcon(shown->kit, shown->computer) : deadIcon(shown->computer);

    const int32_t team = shown->team;
    if (listed && (team == 1 || team == 2) && rows[static_cast<size_t>(team)] < c_rows) {
      glyx::KsListBoxData& list = team == 2 ? *m_alliedList : *m_axisList;
      addRow(list, rows[static_cast<size_t>(team)], *shown, icon, shown == local, single);
      ++rows[static_cast<size_t>(team)];
    }
    // Each player's own ping counts once towards his team's average.
    pingSum[visited.team == 2 ? 2 : 1] += visited.ping;
    ++visit;
  }

  for (int32_t team = 1; team <= 2; ++team) {
    Totals& totals = team == 2 ? m_allied : m_axis;
    const ScoreboardTeam& record = state.teams[static_cast<size_t>(team)];
    totals.players = record.players;
    totals.score = record.score;
    totals.kills = record.kills;
    totals.deaths = record.deaths;
    totals.ping = record.players > 0 ? pingSum[static_cast<size_t>(team)] / record.players : 0;
  }

  ScoreboardServerTexts texts;
  if (serverTexts(texts)) {
    m_serverName = menus::setDataString(*m_system, m_serverNameData, texts.serverName);
    m_mapName = menus::setDataString(*m_system, m_mapNameData, texts.mapName);
    m_serverAddress = menus::setDataString(*m_system, m_serverAddressData, texts.serverAddress);
  }
}

// Column c of the row goes into the list's column c.
void ScoreboardPage::addRow(glyx::KsListBoxData& list, int32_t entry, const ScoreboardPlayer& player,
                            const std::string& icon, bool local, bool singlePlayer) {
  glyx::System& system = *m_system;
  const bool allied = player.team == 2;
  const Colour colour = allied ? (player.alive ? c_alliedAlive : c_alliedDead)
                               : (player.alive ? c_axisAlive : c_axisDead);
  const auto text = [&](unsigned column, const std::string& value) {
    list.addTextCell(column, value.c_str(), colour.red, colour.green, colour.blue, 1.0f);
  };
  const auto white = [&](unsigned column, const std::string& value) {
    list.addTextCell(column, value.c_str(), 1.0f, 1.0f, 1.0f, 1.0f);
  };

  list.addPictureCell(0, list.getTexture(system, icon.c_str()), 16, 16, 0, 11);
  list.addWideTextCell(1, menus::KsMenu::toWideString(player.name).c_str(), colour.red, colour.green, colour.blue,
                       1.0f);
  text(2, numbered("%d", player.score));
  text(3, numbered("%d", player.kills));
  text(4, numbered("%d", player.deaths));
  text(5, numbered("%d", player.ping));
  if (player.computer || singlePlayer)
    white(6, "");
  else
    text(6, numbered("<%d>", player.id));
  for (unsigned column = 7; column <= 9; ++column) white(column, "");
  for (int32_t slot = 1; slot <= 3; ++slot) {
    list.addPictureCell(static_cast<unsigned>(9 + slot), list.getTexture(system, medal(slot, player).c_str()), 8, 8,
                        static_cast<float>(330 + 10 * slot), 6);
  }

  if (local)
    list.setLineBackground(static_cast<unsigned>(entry), 0.0f, 0.0f, 0.0f, 0.5f, 10, -11, 16);
  else if (player.carriesFlag) {
    const Colour flag = allied ? c_alliedFlag : c_axisFlag;
    list.setLineBackground(static_cast<unsigned>(entry), flag.red, flag.green, flag.blue, 0.5f, 10, -11, 16);
  }
}

}  // namespace orka::ks
