#pragma once
// The bot manager's face towards the game and the rest of the AI: the bots by
// index, name, player and object, and the game's notices about them. Its one
// instance is reached through IBotManager::instance().
#include <cstdint>
#include <string>

#include "ai/bot/core/AISingleInstance.h"

namespace orka::tes2::world {
class IPlayer;
}

namespace orka::ks::ai {

class AIObjectAdapter;
class Bot;

class IBotManager : public AISingleInstance<IBotManager> {
 public:
  virtual ~IBotManager() = default;

  // Bots ever handed out, released ones included; loops run from 0 to count - 1.
  virtual uint32_t getBotCount() const = 0;
  virtual uint32_t activeBotCount() const { return getBotCount() - releasedBotCount(); }
  virtual uint32_t releasedBotCount() const { return 0; }
  // The bot that drives the AI object this frame, or null.
  virtual Bot* botForObject(const AIObjectAdapter* /*aiObject*/) const { return nullptr; }
  // No range check: index must be below getBotCount().
  virtual Bot* getBotAt(uint32_t index) const = 0;
  // Null outside the entries.
  virtual Bot* findBot(int32_t index) const = 0;
  virtual Bot* botForPlayer(int32_t /*playerId*/) const { return nullptr; }
  // The first bot in index order whose player's name is exactly name, or null.
  virtual Bot* findBotByName(const std::string& name) const = 0;
  virtual Bot* lastAddedBot() const = 0;
  // The bot of a bot id, or null.
  virtual Bot* findBotById(int32_t id) const = 0;

  // The game's notices. vehicle is the AI object of what the player now controls.
  virtual void onVehicleChanged(int32_t /*playerId*/, AIObjectAdapter* /*vehicle*/) {}
  virtual void onPlayerKilled(int32_t /*playerId*/) {}
  virtual void onPlayerSpawned(int32_t /*playerId*/) {}
  virtual void addDamage(float /*amount*/, int32_t /*index*/, int32_t /*attackerIndex*/) {}
  // The object id of the vehicle the player's bot heads for; 0 when none.
  virtual int32_t targetVehicleIdOfBot(tes2::world::IPlayer* /*player*/) const { return 0; }
  virtual void notifyBotOfTeammate(tes2::world::IPlayer* /*player*/, tes2::world::IPlayer* /*aiPlayer*/) {}
  // Clears the bots for a new level.
  virtual void reset() {}
  virtual void setShowBotSense(bool /*on*/) {}
  virtual bool showBotSense() const { return false; }

 protected:
  IBotManager() : AISingleInstance(this) {}
};

}  // namespace orka::ks::ai
