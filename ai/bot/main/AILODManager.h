#pragma once
// The AI's level-of-detail manager: gives every bot a level (full, medium,
// light) from its distance to the human players. It keeps one record per
// human player, refreshes a few players and a few bots every AI frame, and
// raises a level at a shorter distance than it lowers it, so that a bot near
// a boundary does not flicker. The first manager made registers itself.
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IPlayer;
}

namespace orka::ks::ai {

class BotPlayerLink;
class Bot;
class ILODPlayers;

// One tracked human player.
struct PlayerLODRecord {
  tes2::Vec3 position{0.0f, 0.0f, 0.0f};
  std::unique_ptr<BotPlayerLink> player;
  float radius = 0.0f;
};

class AILODManager {
 public:
  // Players are read through players (which must outlive the manager); null
  // means there are none.
  AILODManager(float basicLODDistance, float reachFactor, ILODPlayers* players = nullptr);
  virtual ~AILODManager();
  AILODManager(const AILODManager&) = delete;
  AILODManager& operator=(const AILODManager&) = delete;

  // The registered manager, null before one is made.
  static AILODManager* instance() { return s_instance; }

  // One AI frame: refresh up to three players, then up to four bots.
  void updatePlayers();
  void updateBots();
  // Forgets the player. Null is ignored.
  void removePlayer(tes2::world::IPlayer* player);
  // The record of a player who goes, forgotten as the game frees him (through
  // the AI's removeBotOfPlayer): a later player may get his id before a pass
  // over the players would have dropped it.
  void removePlayerId(int32_t id);

  // Runs one player pass step, then forgets every player and switches on.
  virtual bool reset();

  bool isEnabled() const { return m_enabled; }
  bool setEnabled(bool enabled) { return m_enabled = enabled; }

  float getBasicLODDistance() const { return m_basicLODDistance; }
  void setBasicLODDistance(float distance) { m_basicLODDistance = distance; }
  float getCreatedLODDistance() const { return m_createdLODDistance; }
  float getReachFactor() const { return m_reachFactor; }

  // Refreshes one player's record; false when the player is not tracked (a
  // computer player, or one not in the game). True without change while off.
  bool updatePlayer(tes2::world::IPlayer& player);
  // Drops the records of players not seen during the current pass.
  void prune();
  // Sets the bot's level from the records; false when the bot was skipped
  // (inactive, or no AI object), which leaves it at light detail.
  bool assignBotLOD(Bot& bot);

  // For inspection.
  const std::map<int32_t, PlayerLODRecord>& getRecords() const { return m_records; }
  const std::set<int32_t>& getSeenPlayers() const { return m_seenPlayers; }
  int32_t getResumePlayerId() const { return m_resumePlayerId; }
  int32_t getBotCursor() const { return m_botCursor; }

 private:
  void updateRecord(PlayerLODRecord& record);
  void endPass();

  ILODPlayers* m_players;
  std::map<int32_t, PlayerLODRecord> m_records;
  std::set<int32_t> m_seenPlayers;
  float m_basicLODDistance;
  float m_createdLODDistance;
  float m_reachFactor;
  bool m_enabled = true;
  int32_t m_resumePlayerId = -1;
  int32_t m_botCursor = 0;
  static inline AILODManager* s_instance = nullptr;
};

}  // namespace orka::ks::ai
