#pragma once
// Events that carry scores, a player's round statistics, votes and polls,
// team-kill decisions and radio messages.
#include <cstdint>

#include "game/events/EventCoding.h"

namespace orka::ks {

class GEVote final : public GameEventOf<18> {
 public:
  static constexpr uint32_t c_maxKind = 3;
  GEVote() = default;
  GEVote(uint8_t opt, uint8_t cast, uint8_t need, uint32_t k) : option(opt), votes(cast), needed(need), kind(k) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint8_t option = 0;
  // From the server: bit 7 set when this vote opened the poll.
  uint8_t votes = 0;
  uint8_t needed = 0;
  uint32_t kind = 0;
};

class GETeamKill final : public GameEventOf<39> {
 public:
  GETeamKill() = default;
  explicit GETeamKill(uint32_t c) : code(c) {}
  bool read(BitStream& stream) override;
  // Only the low 2 bits of the code go.
  bool write(BitStream& stream) override;
  uint32_t code = 0;
};

class GEScoreMsg final : public GameEventOf<42> {
 public:
  static constexpr uint32_t c_maxKind = 10;
  static constexpr uint32_t c_kill = 3;
  static constexpr uint32_t c_teamKill = 6;
  GEScoreMsg() = default;
  GEScoreMsg(uint32_t k, uint8_t player, uint8_t other = 0, uint32_t weapon = 0, int32_t d = 0)
      : kind(k), playerId(player), otherPlayerId(other), weaponTemplateId(weapon), detail(d) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint32_t kind = 0;
  uint8_t playerId = 0;
  uint8_t otherPlayerId = 0;
  uint32_t weaponTemplateId = 0;
  // Only its low 8 bits go.
  int32_t detail = 0;
};

// Up to ten (template id, count) entries of a player's round counters.
struct StatsEntries {
  static constexpr uint32_t c_entries = 10;
  // The number of valid entries minus one.
  uint8_t lastIndex = 0;
  uint8_t playerId = 0;
  uint32_t keys[c_entries] = {};
  uint16_t counts[c_entries] = {};
};

namespace coding {
// Both refuse a last index above 9.
bool writeStats(BitStream& stream, uint32_t type, const StatsEntries& stats);
bool readStats(BitStream& stream, StatsEntries& stats);
}  // namespace coding

template <uint32_t Type>
class GEStatsEvent final : public GameEventOf<Type> {
 public:
  bool read(BitStream& stream) override {
    if (!coding::readStats(stream, stats)) return coding::refuse(stream);
    return coding::finish(stream);
  }
  bool write(BitStream& stream) override {
    if (!coding::writeStats(stream, Type, stats)) return coding::refuse(stream);
    return coding::finish(stream);
  }
  StatsEntries stats;
};
// Vehicles destroyed, bullets fired and bullets that did damage.
using GEStatsKills = GEStatsEvent<48>;
using GEStatsShots = GEStatsEvent<49>;
using GEStatsHits = GEStatsEvent<50>;

class GERadioMessage final : public GameEventOf<58> {
 public:
  GERadioMessage() = default;
  GERadioMessage(uint16_t number, bool team, uint8_t player) : message(number), teamFlag(team), playerId(player) {}
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  uint16_t message = 0;
  uint8_t teamFlag = 0;
  uint8_t playerId = 0;
};

}  // namespace orka::ks
