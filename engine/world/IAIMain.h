#pragma once
// What the world and the game session ask of the AI: its per-step work, the
// notices about bots and players, and its few queries. The neutral bodies let
// an AI (or a test double) answer only what it uses.
#include <cstdint>
#include <string>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {

class IObject;
class IPlayer;

class IAIMain {
 public:
  virtual bool isActive() = 0;
  // A root object with an AI component was re-filed in the grid.
  virtual void objectMoved(IObject* object) = 0;

  // The fixed step: update and post-update while playing, then the AI world's step.
  virtual void update(float /*stepLength*/) {}
  virtual void postUpdate() {}
  virtual void worldStep(float /*stepLength*/) {}
  // A new bot player, handed over by the server.
  virtual void addBotPlayer(IPlayer* /*player*/) {}
  virtual void restartMap() {}

  // Notices.
  virtual void botDied(IPlayer* /*bot*/) {}
  virtual void botSpawned(IPlayer* /*bot*/) {}
  virtual void botEnteredVehicle(IPlayer* /*bot*/, IObject* /*vehicle*/) {}
  virtual void botExitedVehicle(IPlayer* /*bot*/, IObject* /*vehicle*/) {}
  virtual void humanExitedVehicle(IPlayer* /*player*/, IObject* /*vehicle*/) {}
  virtual void playerRemoved(IPlayer* /*player*/) {}
  virtual void botRegistered(const std::string& /*name*/, int32_t /*team*/) {}
  // Spawns a bot the AI console queued for the team; false when none waits.
  virtual bool spawnQueuedBot(int32_t /*team*/) { return false; }

  // The damage listener: a hit that the game server applied, and where a
  // projectile struck.
  virtual void objectDamaged(IObject* /*object*/, float /*damage*/, IPlayer* /*attacker*/, int32_t /*weapon*/,
                             const Vec3& /*position*/) {}
  virtual void impactAt(IObject* /*projectile*/, const Vec3& /*point*/) {}

  // Queries. The vehicle the bot wants, or null.
  virtual IObject* vehicleWantedBy(IPlayer* /*bot*/) { return nullptr; }
  // Asks the bot to give its seat up for the player.
  virtual void askBotToLeaveSeat(IPlayer* /*bot*/, IPlayer* /*player*/) {}
  // Teams are filled with bots while the two counters differ.
  virtual int32_t botsWanted() { return 0; }
  virtual int32_t botsPresent() { return 0; }
  // The spawn group the AI picks for a team; 0 lets the game choose.
  virtual int32_t chooseSpawnGroup(int32_t /*team*/) { return 0; }
  // The radio listener: a radio message within range; false when there is no listener.
  virtual bool hearRadio(int32_t /*message*/, int32_t /*team*/, IPlayer* /*sender*/, const Vec3& /*position*/,
                         float /*range*/, bool /*broadcast*/) {
    return false;
  }

 protected:
  ~IAIMain() = default;
};

// Null while the AI is not running.
extern IAIMain* g_aiMain;

}  // namespace orka::tes2::world
