#pragma once
// The points each kind of score event is worth, the two team records, the
// winner and the victory type of the round. Replicated to every client.
#include <cstdint>

#include "engine/core/IBase.h"
#include "game/log/EventLogSources.h"
#include "game/objects/ObjectiveServices.h"

namespace orka::tes2 {
class IModule;
}
namespace orka::tes2::world {
class IPlayer;
}

namespace orka::ks {

constexpr tes2::InterfaceId IID_IScoreManager = 50360;
constexpr tes2::ClassId CLSID_ScoreManager = 50361;
constexpr const char* c_scoreManagerClassName = "orka.tes2.world.ScoreManager";

// The numbers travel in score messages and the event log.
enum ScoreType : int32_t {
  FlagCapture = 0,
  Attack = 1,
  Defence = 2,
  Kill = 3,
  Death = 4,
  DeathNoMsg = 5,
  TK = 6,
  Spawned = 7,
  Objective = 8,
  ObjectiveTK = 9,
};

constexpr uint8_t c_victoryUndecided = 4;

// What one team achieved in the current round; roundsWon outlives the round.
struct TeamRecord {
  int32_t deaths = 0;
  int32_t kills = 0;
  int32_t captures = 0;
  int32_t defences = 0;
  int32_t objectives = 0;
  int32_t objectiveTKs = 0;
  int32_t attacks = 0;
  int32_t teamKills = 0;
  int32_t score = 0;
  int32_t tickets = 0;
  int32_t roundsWon = 0;

  // Tickets never go below 0.
  void setTickets(int32_t n) { tickets = n < 0 ? 0 : n; }
  void removeTickets(int32_t n);
  int32_t getTickets() const { return tickets; }
};

class ScoreNetworkable;

class ScoreManager final : public tes2::IBase, public IScoreManager, public IRoundScores {
 public:
  ScoreManager();
  ScoreManager(const ScoreManager&) = delete;
  ScoreManager& operator=(const ScoreManager&) = delete;

  uint32_t addRef() override { return static_cast<uint32_t>(++m_refCount); }
  uint32_t release() override;
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override;

  void recordScore(tes2::world::IPlayer* player, int32_t type);
  // Teams 1 and 2; any other number is logged and answers a scratch record.
  TeamRecord& getTeam(int32_t team);

  int32_t getDeath() const { return m_death; }
  void setDeath(int32_t v) { m_death = v; }
  int32_t getKill() const { return m_kill; }
  void setKill(int32_t v) { m_kill = v; }
  int32_t getCapture() const { return m_capture; }
  void setCapture(int32_t v) { m_capture = v; }
  int32_t getTK() const { return m_tk; }
  void setTK(int32_t v) { m_tk = v; }
  int32_t getAttack() const { return m_attack; }
  void setAttack(int32_t v) { m_attack = v; }
  int32_t getDefence() const { return m_defence; }
  void setDefence(int32_t v) { m_defence = v; }
  int32_t getObjective() const { return m_objective; }
  void setObjective(int32_t v) { m_objective = v; }
  int32_t getObjectiveTK() const { return m_objectiveTK; }
  void setObjectiveTK(int32_t v) { m_objectiveTK = v; }

  // Ignored once the round has ended; teams 1 and 2 count a round won.
  void setWinner(int32_t team);
  int32_t getWinner() const { return m_winner; }
  void setVictoryType(uint8_t type) { m_victoryType = type; }
  int32_t getVictoryType() const { return m_victoryType; }
  void resetRound();

  // What the event log's round statistics read.
  int32_t getWinningTeam() override { return m_winner; }
  int32_t getVictoryType() override { return m_victoryType; }
  int32_t getTeamTickets(int32_t team) override { return getTeam(team).getTickets(); }

  // What objectives call.
  void setWinningTeam(int32_t team) override { setWinner(team); }
  void setVictoryType(int32_t type) override { setVictoryType(static_cast<uint8_t>(type)); }
  void addScore(tes2::world::IPlayer* player, int32_t scoreType) override { recordScore(player, scoreType); }

  // Client: stores a received value as it came, winner and victory type unchecked.
  void setWinnerRaw(uint8_t team) { m_winner = team; }

  ScoreNetworkable* networkable() { return m_networkable; }

 private:
  ~ScoreManager();
  friend class ScoreNetworkable;

  int32_t m_refCount = 1;
  int32_t m_death = -1;
  int32_t m_kill = 3;
  int32_t m_tk = -3;
  int32_t m_capture = 20;
  int32_t m_attack = 5;
  int32_t m_defence = 5;
  int32_t m_objective = 5;
  int32_t m_objectiveTK = -15;
  TeamRecord m_teams[2];
  TeamRecord m_scratch;
  uint8_t m_winner = 0;
  uint8_t m_victoryType = c_victoryUndecided;
  ScoreNetworkable* m_networkable = nullptr;
};

// The process-wide score manager; null until start-up creates one.
ScoreManager* scoreManager();
// Start-up: releases any previous one and creates a new one through the
// class registry by interface id 50360; it also serves objectives.
ScoreManager* createScoreManager();
void releaseScoreManager();

// Files the score manager and KsPlayer classes; binds "KsPlayer" at init.
tes2::IModule* createScoreManagerModule();

}  // namespace orka::ks
