#pragma once
// What the program asks of the AI: its own operations first (in the order the
// AI main object lays them out), then the game session's notices and queries.
// The neutral bodies let an AI (or a test double) answer only what it uses.
#include <cstdint>
#include <string>

#include "engine/core/Hook.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class IRenderView;
}

// Types of the AI layer; the world only passes them on.
namespace orka::ks::ai {
class AIObjectAdapter;
class SAI;
}  // namespace orka::ks::ai

namespace orka::tes2::world {

class IObject;
class IPlayer;
// The display's 2-D text output, as the AI's debug text writes to it.
class IDebugTextSink;

class IAIMain {
 public:
  virtual ~IAIMain() = default;

  // First in, first out; 0 when empty.
  virtual void pushQueuedValue(uint32_t /*value*/) {}
  virtual uint32_t popQueuedValue() { return 0; }
  // A computer player the server made for a side; false when no bot took it.
  virtual bool addBot(IPlayer* /*player*/, int32_t /*side*/, const std::string& /*name*/) { return false; }
  virtual bool removeBotOfPlayer(int32_t /*playerId*/) { return false; }
  // Writes the player id of the bot taken off the side, -1 when none was.
  virtual bool removeBotOfSide(int32_t& playerId, int32_t /*side*/) {
    playerId = -1;
    return false;
  }
  virtual bool isActive() = 0;
  // AI time: the sum of the steps added since the last reset.
  virtual void resetTime() {}
  virtual void addTime(float /*dt*/) {}
  // One server step of AI work, within its time budget.
  virtual bool update() { return true; }
  virtual bool isSAIEnabled() { return false; }
  virtual ks::ai::SAI* getSAI(int32_t /*side*/) { return nullptr; }
  virtual void draw(IRenderView* /*view*/) {}
  virtual bool isDrawVisible() { return false; }
  virtual void debugText(IDebugTextSink* /*sink*/, IRenderView* /*view*/) {}
  virtual bool isTextVisible() { return false; }
  // An AI object was re-filed in the object grid.
  virtual void notifyGridChange(ks::ai::AIObjectAdapter* /*aiObject*/) {}
  virtual bool reset() { return true; }
  virtual bool restartMap() { return true; }
  virtual void queueEffect(const Vec3& /*position*/, uint32_t /*material1*/, uint32_t /*material2*/) {}
  virtual void spendRemainingTime(double& /*remaining*/) {}
  // Share of a step's length that one update may use; outside 0..1 ignored.
  virtual void setTimeShare(double& /*share*/) {}
  virtual double getTimeShare() { return 0.0; }
  // A player left a vehicle; aiObject is the AI component of what was left.
  virtual void exitVehicle(ks::ai::AIObjectAdapter* /*aiObject*/) {}

  // A root object with an AI component was re-filed in the grid.
  virtual void objectMoved(IObject* /*object*/) {}
  // After update while playing, and the AI world's own step.
  virtual void postUpdate() {}
  virtual void worldStep(float /*stepLength*/) {}

  // Notices.
  virtual void botDied(IPlayer* /*bot*/) {}
  virtual void botSpawned(IPlayer* /*bot*/) {}
  virtual void botEnteredVehicle(IPlayer* /*bot*/, IObject* /*vehicle*/) {}
  virtual void botExitedVehicle(IPlayer* /*bot*/, IObject* /*vehicle*/) {}
  virtual void humanExitedVehicle(IPlayer* /*player*/, IObject* /*vehicle*/) {}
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
  IAIMain() = default;
  IAIMain(const IAIMain&) = default;
  IAIMain& operator=(const IAIMain&) = default;
};

// Null while the AI is not running.
extern Hook<IAIMain*> g_aiMain;

}  // namespace orka::tes2::world
