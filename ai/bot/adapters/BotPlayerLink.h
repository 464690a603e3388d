#pragma once
// The AI's link to one game player: what a bot reads and sets of the player
// it plays, and what the level-of-detail manager reads of a human player. The
// owner of a link destroys it; a bot owns its own. Any player can be linked;
// the choices kept for a spawn (team, spawn group, kit) need the game's player.
// The queries stay virtual, so tests can stand in for a player.
#include <cstdint>
#include <string>

#include "engine/core/Mat4.h"

namespace orka::tes2::io {
class PlayerInputState;
}

namespace orka::tes2::world {
class IPlayer;
}

namespace orka::ks {
class KsPlayer;
}

namespace orka::ks::ai {

class AIObjectAdapter;

class BotPlayerLink {
 public:
  BotPlayerLink() = default;
  // A link that plays the player (the player is told a bot took it over).
  explicit BotPlayerLink(tes2::world::IPlayer* player) { setPlayer(player); }
  // A link that only watches the player: a human player stays human.
  static BotPlayerLink* watching(tes2::world::IPlayer* player);
  virtual ~BotPlayerLink() = default;
  BotPlayerLink(const BotPlayerLink&) = delete;
  BotPlayerLink& operator=(const BotPlayerLink&) = delete;

  // Tells a non-null player that a bot plays it, then keeps it; null unlinks.
  void setPlayer(tes2::world::IPlayer* player);
  tes2::world::IPlayer* getPlayer() const { return m_player; }
  // The same player as the game's own player; null for any other.
  KsPlayer* getGamePlayer() const { return m_gamePlayer; }

  // The transform of what the player controls; the identity when it controls nothing.
  virtual tes2::Mat4 getControlledTransform() const;
  // The frame of the camera the player looks through (its position the eye,
  // pitched as the look inputs turn it); false when the player has none.
  virtual bool getViewTransform(tes2::Mat4& out) const;
  void copyControlledTransform(tes2::Mat4& out) const { out = getControlledTransform(); }
  // False without a player; a player without the game's standing counts as alive.
  virtual bool isPlayerAlive() const;
  virtual int32_t getTeam() const;
  void setTeam(int32_t team);
  // The AI object of what the player controls (vehicle or soldier), or null.
  virtual AIObjectAdapter* getAIComponent() const;
  // The AI object of the player's own soldier, or null.
  virtual AIObjectAdapter* getAIComponentViaLink() const;
  // The factor on the player's level-of-detail radius: 1 (players carry no
  // view object of their own).
  virtual float getLODScale() const { return 1.0f; }

  int32_t getPlayerId() const;
  void setName(const std::string& name);
  // The choices kept on the player for its next spawn.
  virtual void setSpawnGroup(int32_t group);
  virtual int32_t getSpawnGroup() const;
  virtual void setKit(int32_t kit);
  virtual int32_t getKit() const;
  // The bot's controls, handed to the game as the player's sampled input.
  void sendInputs(const tes2::io::PlayerInputState& input);
  // Unlinks the player and has the game server take it out of the game
  // (its vehicle left, its objects destroyed, off every list). A bot that goes
  // takes its player with it.
  void removePlayerFromGame();

 private:
  void link(tes2::world::IPlayer* player);

  tes2::world::IPlayer* m_player = nullptr;
  KsPlayer* m_gamePlayer = nullptr;
};

}  // namespace orka::ks::ai
