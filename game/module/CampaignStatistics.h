#pragma once
// A player's statistics carried from one campaign level to the next: the
// menu keeps the record, the campaign save writes it as playerStats lines and
// running those lines fills it again.
#include <cstdint>
#include <map>
#include <string>

namespace orka::ks {

struct CampaignStatistics {
  // The last round's figures.
  int32_t deaths = 0;
  int32_t kills = 0;
  int32_t captures = 0;
  int32_t defences = 0;
  int32_t attacks = 0;
  int32_t tks = 0;
  int32_t score = 0;
  std::map<std::string, int32_t> vehicleDestroyed;
  std::map<std::string, int32_t> bulletsFired;
  std::map<std::string, int32_t> bulletsGivingDamage;
  int32_t victoryType = 0;
  int32_t winner = 0;
  // The campaign's places and running totals.
  int32_t firstPlace = 0;
  int32_t secondPlace = 0;
  int32_t thirdPlace = 0;
  int32_t totDeaths = 0;
  int32_t totKills = 0;
  int32_t totCaptures = 0;
  int32_t totDefences = 0;
  int32_t totAttacks = 0;
  int32_t totTKs = 0;
  int32_t totScore = 0;
  std::map<std::string, int32_t> totVehicleDestroyed;
  std::map<std::string, int32_t> totBulletsFired;
  std::map<std::string, int32_t> totBulletsGivingDamage;
  // The campaign state lines of the per-player round file.
  std::string currentLevel;
  int32_t campaignScores = 0;
  int32_t missionNr = 0;
  int32_t objectives = 0;
  int32_t objectiveTKs = 0;

  bool operator==(const CampaignStatistics&) const = default;
};

}  // namespace orka::ks
