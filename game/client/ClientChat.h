#pragma once
// The texts of chat lines and vote announcements and the player-marker
// range test, kept apart from the client so that they read without a
// connection.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "game/server/ChatLine.h"

namespace orka::ks {

// The echo of the local player's own line.
std::string composeEchoLine(const std::string& name, int32_t team, const std::string& text, bool toAll);

struct VoteNotice {
  int32_t kind = 0;      // 0 map, 1 kick player, 2 kick team player
  uint8_t target = 0;    // map index or player id
  uint8_t castByte = 0;  // top bit: a new poll; low 7 bits: votes cast
  uint8_t needed = 0;
};

// The three 256-entry vote tables of the game.
struct VoteTables {
  uint8_t* maps = nullptr;
  uint8_t* kickPlayer = nullptr;
  uint8_t* kickTeamPlayer = nullptr;
};

// Updates the table of the vote's kind and answers the line to show
// (empty when nothing is shown).
std::string applyVoteNotice(const VoteNotice& vote, const VoteTables& tables,
                            const std::vector<std::string>& mapList);

// True when a marker over the object is worth projecting: within 600 m of
// the view and not further off its direction than minCos allows.
bool markerInView(const tes2::Vec3& viewPosition, const tes2::Vec3& viewDirection, const tes2::Vec3& objectPosition,
                  float minCos);

}  // namespace orka::ks
