#pragma once
// What the event log reads of the rest of the server. The start-up object
// answers IEventLogSetup, the score manager IRoundScores and the game's player
// IPlayerRoundStats; a player without the last counts as team 0 with no score.
#include <cstdint>
#include <string>

#include "game/log/ServerSettings.h"

namespace orka::ks {

class IEventLogSetup {
 public:
  virtual const ServerSettings& getServerSettings() = 0;
  virtual std::string getModId() = 0;
  // Empty when no mod is active.
  virtual std::string getActiveModName() = 0;
  virtual std::string getCurrentLevelName() = 0;

 protected:
  ~IEventLogSetup() = default;
};

class IRoundScores {
 public:
  virtual int32_t getWinningTeam() = 0;
  virtual int32_t getVictoryType() = 0;
  // Teams 1 and 2.
  virtual int32_t getTeamTickets(int32_t team) = 0;

 protected:
  ~IRoundScores() = default;
};

// The team and the counts of the current round.
struct PlayerRoundStats {
  int32_t team = 0;
  int32_t score = 0;
  int32_t kills = 0;
  int32_t deaths = 0;
  int32_t teamKills = 0;
  int32_t captures = 0;
  int32_t attacks = 0;
  int32_t defences = 0;
  int32_t objectives = 0;
  int32_t objectiveTeamKills = 0;
};

class IPlayerRoundStats {
 public:
  virtual PlayerRoundStats getRoundStats() = 0;

 protected:
  ~IPlayerRoundStats() = default;
};

}  // namespace orka::ks
