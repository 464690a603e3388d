#pragma once
// What the world calls of the game root object; the game session builds it.
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/core/IBase.h"
#include "engine/core/Vec.h"
#include "engine/world/IGameServer.h"

namespace orka::tes2::io {
class PlayerInputState;
}

namespace orka::tes2::world {

class IObject;
class IObjectTemplate;
class IPlayer;

constexpr InterfaceId IID_IGame = 120000;
constexpr InterfaceId IID_IGameServer = 120001;
constexpr InterfaceId IID_IGameClient = 120002;
constexpr InterfaceId IID_INetworkGame = 120003;
constexpr ClassId CLSID_GameServer = 121002;
constexpr ClassId CLSID_GameClient = 121003;
constexpr uint32_t c_destroyedByWorld = 1343554297;

// Game statuses (getGameStatus).
constexpr int32_t GSPlaying = 1;
constexpr int32_t GSEndGame = 2;
constexpr int32_t GSPreGame = 3;
constexpr int32_t GSPaused = 4;

// Game play modes (getGamePlayMode).
constexpr int32_t GPM_CTF = 1;
constexpr int32_t GPM_CONQUEST = 2;
constexpr int32_t GPM_TDM = 3;
constexpr int32_t GPM_COOP = 4;
constexpr int32_t GPM_OBJECTIVEMODE = 5;

// The game root. The bodies here are neutral answers for the stand-ins of
// tests and tools; the game session's Game gives the real ones.
class IGame : public IBase {
 public:
  using ObjectList = std::list<IObject*>;
  // (team << 8) + kit index -> object template name.
  using KitTable = std::map<int32_t, std::string>;

  virtual bool init() { return true; }
  virtual bool loadLevel() { return true; }
  virtual bool stop() { return true; }
  virtual bool shutdown() { return true; }
  virtual IPlayer* createPlayer(const std::string& /*name*/, int32_t /*team*/, bool /*remote*/) { return nullptr; }
  virtual void controlMapNotBound(int32_t /*value*/) {}
  virtual IPlayer* getPlayer(int32_t /*id*/) { return nullptr; }
  virtual void update(int32_t /*steps*/, float /*stepLength*/) {}
  virtual void addPlayerInput(int32_t /*playerId*/, const io::PlayerInputState& /*input*/) {}
  virtual void noOperation(int32_t /*value*/) {}
  virtual void pickup(IObject* /*object*/, IPlayer* /*player*/, IObject* /*holder*/) {}
  virtual void drop(IObject* /*object*/, IPlayer* /*player*/, IObject* /*holder*/) {}
  virtual IObject* createObject(IObjectTemplate* /*objectTemplate*/, const Vec3& /*position*/,
                                const Vec3& /*rotation*/) {
    return nullptr;
  }
  virtual bool spawnObjectAt(const std::string& /*templateName*/, const Vec3& /*position*/,
                             const Vec3& /*rotation*/) {
    return false;
  }
  virtual std::vector<IObject*> takeMultiSpawnedObjects() { return {}; }
  virtual void destroyObjects(int32_t /*what*/) {}
  virtual IPlayer* setSpawnGroup(IPlayer* player, int32_t /*group*/) { return player; }
  virtual void setTeamSkin(int32_t /*team*/, const std::string& /*name*/) {}
  virtual std::string getTeamSkin(int32_t /*team*/) { return {}; }
  virtual IObject* createObjectFacing(IObjectTemplate* /*objectTemplate*/, const Vec3& /*position*/,
                                      const Vec3& /*direction*/) {
    return nullptr;
  }
  virtual bool enterVehicle(IPlayer* /*player*/, IObject* /*vehicle*/, int32_t /*seat*/, bool /*force*/) {
    return false;
  }
  virtual bool exitVehicle(IPlayer* /*player*/, IObject* /*vehicle*/) { return false; }
  virtual void setGamePlayMode(int32_t /*mode*/) {}
  virtual int32_t getGamePlayMode() { return GPM_CTF; }
  virtual void addObject(IObject* /*object*/) {}
  virtual std::string listPlayers() { return {}; }
  virtual void setViewObject(int32_t /*objectId*/) {}
  virtual int32_t getCurrentActionNumber() { return 0; }
  virtual void setDesertionTime(uint8_t /*seconds*/) {}
  virtual uint8_t getDesertionTime() { return 0; }
  virtual void setAiLevel(bool /*on*/) {}
  virtual bool killPlayerById(int32_t /*playerId*/) { return false; }
  virtual void setUseActiveCombatArea(bool /*on*/) {}
  virtual bool getUseActiveCombatArea() { return false; }
  virtual void setActiveCombatArea(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/, int32_t /*d*/) {}
  virtual void getActiveCombatArea(int32_t& a, int32_t& b, int32_t& c, int32_t& d) { a = b = c = d = 0; }
  virtual float getSoldierNameTagDistance() { return 50.0f; }
  virtual float getVehicleNameTagDistance() { return 300.0f; }
  virtual bool enableRemoteAdmin(const std::string& /*password*/) { return false; }
  virtual bool disableRemoteAdmin() { return false; }
  virtual std::string getRemoteAdminPassword() { return {}; }
  virtual bool isRemoteAdminEnabled() { return false; }
  virtual std::string listMaps() { return {}; }
  virtual void requestKit(IPlayer* /*player*/, int32_t /*kit*/) {}
  virtual void addRandomFirstName(int32_t /*team*/, const std::string& /*name*/) {}
  virtual void addRandomLastName(int32_t /*team*/, const std::string& /*name*/) {}
  virtual std::string getRandomNameForTeam(int32_t /*team*/) { return "Player"; }
  virtual void setRandomNameMixing(bool /*on*/) {}
  virtual bool getRandomNameMixing() { return false; }
  virtual int32_t getNumberOfTickets(int32_t /*team*/) { return 0; }
  virtual int32_t getMinNrOfPlayers() { return 2; }
  virtual bool hasEnoughPlayers() { return false; }
  virtual void setMaxNrOfPlayers(int32_t /*count*/) {}
  virtual int32_t getMaxNrOfPlayers() { return 0; }
  virtual void changePlayerName(int32_t /*playerId*/, const std::string& /*name*/) {}
  virtual void setTimeLimit(int32_t /*seconds*/) {}
  virtual int32_t getTimeLimit() { return 0; }
  virtual void setReconnectPassword(const std::string& /*text*/) {}
  virtual std::string getReconnectPassword() { return {}; }
  // A bot with the kit, at the position, spawned; its player id or -1.
  virtual int32_t createAIPlayer(const std::string& /*name*/, int32_t /*team*/, int32_t /*kit*/,
                                 const Vec3& /*position*/) {
    return -1;
  }
  virtual int32_t createUnspawnedAIPlayer(const std::string& /*name*/, int32_t /*team*/) { return -1; }
  virtual void simulateFrame(float /*stepLength*/) {}
  virtual void setTeam(int32_t /*playerId*/, int32_t /*team*/) {}
  virtual void killPlayer(IPlayer* /*player*/) {}
  virtual void spawnPlayer(IPlayer* /*player*/, int32_t /*spawnPoint*/) {}
  virtual bool spawnPlayer(int32_t /*playerId*/) { return false; }
  virtual bool spawnTemplateName(int32_t /*playerId*/, const std::string& /*name*/) { return false; }
  virtual void setKit(int32_t /*team*/, int32_t /*kitIndex*/, const std::string& /*templateName*/) {}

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
extern Hook<IGame*> g_game;

}  // namespace orka::tes2::world
