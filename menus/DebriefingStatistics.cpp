// The debriefing's two lists: the local player's statistics of the round and
// the ranking of up to three players with their place icons and medals.
#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "glyx/System.h"
#include "menus/DebriefingPage.h"
#include "menus/KsListBoxData.h"

namespace orka::ks {

namespace {

constexpr float c_white[4] = {1, 1, 1, 1};
constexpr const char* c_emptyMedal = "Debriefing/medals/empty_8x8.tga";

// The vehicle types and the air category the destroyed vehicles are sorted by.
enum : int32_t {
  VTHeavyTank = 0,
  VTLightTank = 1,
  VTArtillery = 2,
  VTApc = 3,
  VTScoutCar = 4,
  VTAAGun = 8,
  VTStationaryMG = 9,
  VTDestroyer = 10,
  VTBattleship = 11,
  VTCarrier = 12,
  VTSubmarine = 13,
  VTLcvp = 14,
  VTDefGun = 15,
};
constexpr int32_t VCAir = 2;

// The destruction groups in the order they are tested and listed.
enum Group { Tanks, Airplanes, Support, Stationary, Carriers, Destroyers, Battleships, Submarines, c_groups };
constexpr std::array<const char*, c_groups> c_groupKeys = {
    "DEBRIEFING_TANKS_DESTROYED",        "DEBRIEFING_AIRPLANES_DESTROYED",
    "DEBRIEFING_SUPPORT_VEHICLES_DESTROYED", "DEBRIEFING_STATIONARY_WEAPONS_DESTROYED",
    "DEBRIEFING_CARRIERS_DESTROYED",     "DEBRIEFING_DESTROYERS_DESTROYED",
    "DEBRIEFING_BATTLESHIPS_DESTROYED",  "DEBRIEFING_SUBMARINES_DESTROYED"};

// The first group a vehicle belongs to; c_groups for none.
int groupOf(int32_t type, int32_t category) {
  if (type == VTHeavyTank || type == VTLightTank) return Tanks;
  if (category == VCAir) return Airplanes;
  if (type == VTApc || type == VTLcvp || type == VTScoutCar || type == VTArtillery) return Support;
  if (type == VTStationaryMG || type == VTDefGun || type == VTAAGun) return Stationary;
  if (type == VTCarrier) return Carriers;
  if (type == VTDestroyer) return Destroyers;
  if (type == VTBattleship) return Battleships;
  if (type == VTSubmarine) return Submarines;
  return c_groups;
}

bool isKnife(const std::string& name) { return name == "KnifeAllies" || name == "KnifeAxis"; }

std::string number(int64_t value) { return std::to_string(value); }

// hits x 100 / shots, cut toward zero; 0 without shots. In whole numbers:
// dividing first in floating point puts 29 of 100 at 28%.
std::string hitRatio(int64_t hits, int64_t shots) {
  const int64_t ratio = shots > 0 ? hits * 100 / shots : 0;
  return std::to_string(std::clamp<int64_t>(ratio, 0, std::numeric_limits<int32_t>::max())) + "%";
}

void addTextRow(glyx::KsListBoxData& list, const std::u16string& label, const std::string& value) {
  list.addWideTextCell(0, label.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  list.addTextCell(1, value.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
}

void addEmptyRow(glyx::KsListBoxData& list) {
  list.addTextCell(0, "", c_white[0], c_white[1], c_white[2], c_white[3]);
  list.addTextCell(1, "", c_white[0], c_white[1], c_white[2], c_white[3]);
}

}  // namespace

const char* DebriefingPage::getPlaceIcon(int32_t place) {
  switch (place) {
    case 1: return "ToolTip/1_16x16.tga";
    case 2: return "ToolTip/2_16x16.tga";
    case 3: return "ToolTip/3_16x16.tga";
    default: return c_emptyMedal;
  }
}

const char* DebriefingPage::getMedalPicture(int32_t place, int32_t team) {
  static const char* const axis[] = {"Debriefing/medals/axis_XL_gold_32x32.tga",
                                     "Debriefing/medals/axis_XL_silver_32x32.tga",
                                     "Debriefing/medals/axis_XL_bronze_32x32.tga"};
  static const char* const allied[] = {"Debriefing/medals/allied_XL_gold_32x32.tga",
                                       "Debriefing/medals/allied_XL_silver_32x32.tga",
                                       "Debriefing/medals/allied_XL_bronze_32x32.tga"};
  if (place < 1 || place > 3 || (team != 1 && team != 2)) return c_emptyMedal;
  return (team == 1 ? axis : allied)[place - 1];
}

void DebriefingPage::fillStatisticsList() {
  glyx::KsListBoxData* list = statisticsList;
  if (!list) return;
  list->clear();
  DebriefingCounts counts;
  IDebriefingGame* game = m_links.game;
  // Without the player's counts the list shows zeros, never an earlier round.
  if (game) game->getLocalCounts(counts);

  auto sumOf = [game](const std::map<int32_t, uint16_t>& map) {
    int64_t sum = 0;
    DebriefingTemplate found;
    for (const auto& [id, count] : map)
      if (game && game->findTemplate(id, found) && !isKnife(found.name)) sum += count;
    return sum;
  };
  const int64_t fired = sumOf(counts.fired);
  const int64_t hits = sumOf(counts.hits);
  addTextRow(*list, lookup("DEBRIEFING_BULLETS_FIRED"), number(fired));
  addTextRow(*list, lookup("DEBRIEFING_BULLETS_HIT"), number(hits));
  addTextRow(*list, lookup("DEBRIEFING_HIT_RATIO"), hitRatio(hits, fired));

  std::array<int64_t, c_groups> destroyed{};
  int64_t overall = 0;
  DebriefingTemplate found;
  for (const auto& [id, count] : counts.destroyed) {
    if (!game || !game->findTemplate(id, found) || !found.vehicle) continue;
    const int group = groupOf(found.vehicleType, found.vehicleCategory);
    if (group == c_groups) continue;
    destroyed[static_cast<size_t>(group)] += count;
    overall += count;
  }
  addEmptyRow(*list);
  addTextRow(*list, lookup("DEBRIEFING_OVERALL_VEHICLES_DESTROYED"), number(overall));
  addEmptyRow(*list);
  for (size_t group = 0; group < c_groups; ++group)
    if (destroyed[group] > 0) addTextRow(*list, lookup(c_groupKeys[group]), number(destroyed[group]));
}

void DebriefingPage::addRankingRow(const DebriefingPlayer& player, int32_t place) {
  glyx::KsListBoxData& list = *rankingList;
  glyx::System* system = m_system;
  auto texture = [&list, system](const std::string& name) {
    return system ? list.getTexture(*system, name.c_str()) : nullptr;
  };
  const std::string ticketIcon =
      m_links.menu && (player.team == 1 || player.team == 2) ? m_links.menu->getTicketIcon(player.team) : "";
  list.addPictureCell(0, texture(getPlaceIcon(place)), 16, 16, 0, 11);
  list.addPictureCell(1, texture(ticketIcon), 16, 16, 16, 11);
  list.addTextCell(2, player.name.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  list.addTextCell(3, number(player.score).c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  list.addTextCell(4, number(player.kills).c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  list.addTextCell(5, number(player.deaths).c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  const std::string ping = isSinglePlayer() ? std::string() : number(player.ping);
  list.addTextCell(6, ping.c_str(), c_white[0], c_white[1], c_white[2], c_white[3]);
  list.addPictureCell(7, texture(getMedalPicture(place, player.team)), 32, 32, 420, 11);
}

void DebriefingPage::fillRankingList() {
  IDebriefingGame* game = m_links.game;
  DebriefingPlayer local;
  if (!rankingList || !game || !game->getLocalPlayer(local)) return;
  // The campaign page has written this list itself.
  if (showDebriefing == c_campaignResult) return;
  rankingList->clear();
  const std::vector<DebriefingPlayer> sorted = game->getSortedPlayers();
  const size_t shown = std::min<size_t>(sorted.size(), 3);
  if (isSinglePlayer()) {
    int32_t place = 0;
    for (size_t i = 0; i < shown; ++i)
      if (sorted[i].local) place = static_cast<int32_t>(i) + 1;
    addRankingRow(local, place);
  } else if (isMultiplayer()) {
    for (size_t i = 0; i < shown; ++i) addRankingRow(sorted[i], static_cast<int32_t>(i) + 1);
  }
}

}  // namespace orka::ks
