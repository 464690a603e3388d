// The game's players as the AI's level-of-detail manager sees them.
#include <memory>

#include "ai/bot/adapters/BotPlayerLink.h"
#include "ai/bot/core/ILODPlayers.h"
#include "engine/world/IPlayer.h"
#include "game/players/KsPlayer.h"

namespace orka::ks::ai {

namespace {

class GameLODPlayers final : public ILODPlayers {
 public:
  tes2::world::IPlayerManager* getPlayerManager() override { return tes2::world::g_playerManager; }
  bool isAIPlayer(tes2::world::IPlayer& player) override {
    return player.isBot() || player.testAttributes(tes2::world::c_isAi);
  }
  // The game marks a player ready, with a time stamp, once it entered the game.
  bool isInGame(tes2::world::IPlayer& player) override {
    auto* ks = dynamic_cast<KsPlayer*>(&player);
    return ks && ks->isReady();
  }
  // Watching only: the player must not be told that a bot took it over.
  std::unique_ptr<BotPlayerLink> makePlayerRef(tes2::world::IPlayer& player) override {
    auto* ks = dynamic_cast<KsPlayer*>(&player);
    return std::unique_ptr<BotPlayerLink>(ks ? BotPlayerLink::watching(ks) : nullptr);
  }
};

}  // namespace

ILODPlayers& gameLODPlayers() {
  static GameLODPlayers s_players;
  return s_players;
}

}  // namespace orka::ks::ai
