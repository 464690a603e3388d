#pragma once
// A player as the game's messages and rules see him: an id, a team, a name
// and whether he lives; no scores.
#include <cstdint>
#include <string>

#include "engine/world/IPlayer.h"
#include "engine/world/Player.h"

namespace orka::tes2::test {

class TeamPlayer final : public world::Player, public world::IGamePlayerValues {
 public:
  TeamPlayer(int32_t id, int32_t team, const std::string& name = {}, bool alive = true)
      : m_team(team), m_alive(alive) {
    setId(id);
    if (!name.empty()) setName(name);
  }
  int32_t getTeam() override { return m_team; }
  int32_t getScore() override { return 0; }
  int32_t getKills() override { return 0; }
  int32_t getDeaths() override { return 0; }
  double getTimeStamp() override { return 0.0; }
  bool isAlive() override { return m_alive; }

 private:
  ~TeamPlayer() override = default;
  int32_t m_team;
  bool m_alive;
};

}  // namespace orka::tes2::test
