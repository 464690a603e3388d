#pragma once
// What the world calls of the game root object; the game session builds it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {

class IObject;
class IObjectTemplate;
class IPlayer;

constexpr InterfaceId IID_IGameServer = 120001;
constexpr uint32_t c_destroyedByWorld = 1343554297;
class IGameServer : public IBase {
 public:
  virtual void reportObjectDestroyed(IObject* object, uint32_t code, int32_t a, int32_t b, int32_t c,
                                     const Vec3& position, int32_t d, int32_t e, int32_t f) = 0;
  // The entry of all damage, under the server's rules while the game is
  // playing, to the object or its nearest parent with armor. Attacker -1
  // credits the armor's remembered attacker.
  virtual bool applyDamage(IObject* object, float damage, int32_t attackerId, int32_t attackerTeam,
                           int32_t weaponTemplateId, const Vec3& position, int32_t detail, bool kickbackAllowed,
                           bool teamKillCounts) = 0;
};

// Game statuses (getGameStatus).
constexpr int32_t GSPlaying = 1;
constexpr int32_t GSEndGame = 2;
constexpr int32_t GSPreGame = 3;
constexpr int32_t GSPaused = 4;

class IGame : public IBase {
 public:
  // GSPaused while the game is paused; the drawer then holds the pre-draw pass.
  virtual int32_t getGameStatus() { return 0; }
  // GSEndGame ends the round.
  virtual void setGameStatus(int32_t /*status*/) {}
  // The folder prefix of files the editor saves.
  virtual std::string getSavePath() = 0;
  virtual bool isAiLevel() = 0;
  // Removes the object at the end of the step.
  virtual void removeObject(IObject* object) = 0;
  virtual void handleProjectileCollision(IObject* projectile, IObject* other, const Vec3& speed,
                                         const Vec3& contact, const Vec3& relativePosition, int32_t materialA,
                                         int32_t materialB) = 0;
  // The game's explosion: damage and push within the radius by the game's rules.
  virtual void createExplosion(const Vec3& position, float radius, int32_t material, float damage, int32_t attacker,
                               int32_t zero, int32_t attackerTeam, int32_t firingTemplate, float force,
                               IObject* source, float verticalForceModifier, bool teamKill, int32_t zero2) = 0;
  virtual void handleObjectCollision(IObject* other, IObject* object, const Vec3& speed, const Vec3& contact,
                                     const Vec3& relativePosition, int32_t materialA, int32_t materialB) = 0;
  // Seconds of the running game, advanced by the fixed steps.
  virtual double getGameTime() { return 0.0; }
  // An effect object of the template at the position, along the direction; none on a dedicated server.
  virtual void createEffect(const Vec3& position, IObjectTemplate* effect, const Vec3& direction) {}
  // The projectiles the HUD follows (damage type 3).
  virtual void addTrackedProjectile(IObject* projectile) {}
  virtual void removeTrackedProjectile(IObject* projectile) {}
  // Records a score event of the type for the player (1: attack).
  virtual void scoreEvent(IPlayer* player, int32_t type, int32_t a, int32_t b, int32_t c) {}
  // Server: tells the clients and the AI, then the item's own pickUp / drop
  // (player, holder). A client does nothing.
  virtual void pickUpItem(IObject* /*item*/, IPlayer* /*player*/, IObject* /*holder*/) {}
  virtual void dropItem(IObject* /*item*/, IPlayer* /*player*/, IObject* /*holder*/) {}
  // The number of the fixed step being run (also during a repeated step).
  virtual int32_t getStepNumber() { return 0; }
  // Server: count new networked objects of the template, started; fewer or none when it cannot.
  virtual std::vector<IObject*> multiSpawn(IObjectTemplate* /*objectTemplate*/, int32_t /*count*/) { return {}; }
  // Server: removes a networked object that the game made.
  virtual void removeSpawnedObject(IObject* /*object*/) {}
};

// The game root; null until the game exists.
extern IGame* g_game;

}  // namespace orka::tes2::world
