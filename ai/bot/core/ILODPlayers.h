#pragma once
// What the AI's level-of-detail manager reads of the players: the player
// manager that lists them by id, whether the game tracks a player as a human
// in the game, and the AI's link to it.
#include <memory>

namespace orka::tes2::world {
class IPlayer;
class IPlayerManager;
}  // namespace orka::tes2::world

namespace orka::ks::ai {

class BotPlayerLink;

class ILODPlayers {
 public:
  virtual ~ILODPlayers() = default;

  // Null when there is no player manager (no players then).
  virtual tes2::world::IPlayerManager* getPlayerManager() = 0;
  // A computer-controlled player.
  virtual bool isAIPlayer(tes2::world::IPlayer& player) = 0;
  // Set once the player has entered the game.
  virtual bool isInGame(tes2::world::IPlayer& player) = 0;
  // A new link that watches the player, or null when none can be made.
  virtual std::unique_ptr<BotPlayerLink> makePlayerRef(tes2::world::IPlayer& player) = 0;
};

// The game's answers: the program's player manager, a player's AI flag (or
// bot mark) and in-game flag, links to the game's players only.
ILODPlayers& gameLODPlayers();

}  // namespace orka::ks::ai
