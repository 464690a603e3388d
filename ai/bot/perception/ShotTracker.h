#pragma once
// The AI's sink of projectile launches, hits and ends. It follows each bot's
// own last projectile (start, aim point, position now, where it passed the
// aim point, highest point), warns bots of other sides of shots fired or
// passing near them, and hands hits to the shooting bot. The AI main object
// makes it and installs it as the game's projectile listener while it lives.
// Main thread only.
#include <cstdint>
#include <vector>

#include "ai/bot/core/AISingleInstance.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/perception/IBotShotTracker.h"
#include "engine/core/Vec.h"
#include "game/templates/ProjectileServices.h"

namespace orka::tes2::world {
class IObject;
class IPlayer;
}  // namespace orka::tes2::world

namespace orka::ks::ai {

class AIObjectAdapter;
class Bot;

class IAIShotListener : public IAIProjectileListener, public AISingleInstance<IAIShotListener> {
 public:
  virtual ~IAIShotListener() = default;
  virtual void onProjectileHit(tes2::world::IObject* projectile, tes2::world::IObject* hit,
                               const tes2::Vec3& impact) = 0;
  virtual void onProjectileEnded(tes2::world::IObject* projectile) = 0;
  virtual void onProjectileLaunched(tes2::world::IObject* projectile) = 0;
  // weaponId: the object template id of the weapon (-1: none); shooter: who fired.
  virtual void onWeaponDamage(tes2::world::IObject* object, int32_t weaponId, tes2::world::IPlayer* shooter) = 0;
  virtual void forwardToBot(tes2::world::IObject* object, int32_t shotId, const tes2::Vec3& impact) = 0;
  virtual void update() = 0;
  virtual void resetAll() = 0;
  // A shot the AI decided instead of a projectile: the bots of other sides
  // near its line from the shooter to the target hear of it.
  virtual void reportShot(AIObjectAdapter& /*shooter*/, const tes2::Vec3& /*target*/) {}
  // The victim bot was hit by the shooter's shot that ended at the point.
  virtual void reportHit(AIObjectAdapter& /*shooter*/, Bot& /*victim*/, const tes2::Vec3& /*point*/) {}
  // Where a shot struck: a projectile's contact point (source: the
  // projectile), or the end of a shot the AI decided (source: the shooter's
  // own object).
  virtual void reportImpact(const tes2::Vec3& /*point*/, tes2::world::IObject* /*source*/) {}

  // The game's hook.
  void projectileLaunched(tes2::world::IObject* projectile) override { onProjectileLaunched(projectile); }
  void projectileHit(tes2::world::IObject* projectile, tes2::world::IObject* hit,
                     const tes2::Vec3& impact) override {
    onProjectileHit(projectile, hit, impact);
  }
  void projectileEnded(tes2::world::IObject* projectile) override { onProjectileEnded(projectile); }

 protected:
  IAIShotListener() : AISingleInstance<IAIShotListener>(this) {}
};

// One bot's followed shot.
struct TrackedShot {
  tes2::world::IObject* projectile = nullptr;  // not owned
  bool active = false;
  bool passed = false;  // the shot went as far as its aim point
  tes2::Vec3 current;
  tes2::Vec3 end;  // where the projectile was when it passed
  tes2::Vec3 start;
  tes2::Vec3 aimPoint;
  float aimDistanceSquared = 0.0f;  // on the map plane
  float highest = 0.0f;             // the largest y seen
  // The projectile's id: a round's end frees projectiles without an end
  // notice, so the pointer is read only while this id still names it.
  int32_t projectileId = -1;
};

// Who fired a projectile: the owner's player id and the AI object of what he controls.
struct Shooter {
  int32_t playerId = -1;
  AIObjectAdapter* aiObject = nullptr;
};

class ShotTracker : public IAIShotListener, public IBotShotTracker {
 public:
  // One record per bot the AI settings allow (none without settings).
  ShotTracker();
  explicit ShotTracker(int32_t recordCount);
  ~ShotTracker() override = default;

  void onProjectileHit(tes2::world::IObject* projectile, tes2::world::IObject* hit,
                       const tes2::Vec3& impact) override;
  void onProjectileEnded(tes2::world::IObject* projectile) override;
  void onProjectileLaunched(tes2::world::IObject* projectile) override;
  void onWeaponDamage(tes2::world::IObject* object, int32_t weaponId, tes2::world::IPlayer* shooter) override;
  void forwardToBot(tes2::world::IObject* object, int32_t shotId, const tes2::Vec3& impact) override;
  // Moves every followed shot on to where its projectile is now.
  void update() override;
  void resetAll() override;
  void reportShot(AIObjectAdapter& shooter, const tes2::Vec3& target) override;
  void reportHit(AIObjectAdapter& shooter, Bot& victim, const tes2::Vec3& point) override;
  // The bots of other sides within hearing of the impact note the danger,
  // but not those near the line of fire: the line's warning is their note of
  // the same shot.
  void reportImpact(const tes2::Vec3& point, tes2::world::IObject* source) override;
  void recreateRecords();
  // Notes of impacts given to bots since the tracker was made.
  uint32_t getImpactNoteCount() const { return m_impactNotes; }

  // Accessors by bot index; an index outside the records reads an empty record.
  const TrackedShot& clearShot(int32_t botIndex);
  void releaseShot(int32_t botIndex) override { clearShot(botIndex); }
  bool hasShotPassed(int32_t botIndex) const override { return record(botIndex).passed; }
  tes2::Vec3 getShotPosition(int32_t botIndex) const override { return record(botIndex).current; }
  tes2::Vec3 getShotEndPosition(int32_t botIndex) const override { return record(botIndex).end; }
  tes2::Vec3 getShotAimPoint(int32_t botIndex) const override { return record(botIndex).aimPoint; }
  float getShotHighestPoint(int32_t botIndex) const override { return record(botIndex).highest; }
  bool isShotActive(int32_t botIndex) const { return record(botIndex).active; }
  int32_t getRecordCount() const { return int32_t(m_records.size()); }

  // The id a bot's shot record keeps for the projectile's flight.
  static int32_t shotIdOf(tes2::world::IObject* projectile);

 protected:
  // A launched projectile of a projectile template, with an owner the player
  // manager knows; false otherwise.
  virtual bool shooterOf(tes2::world::IObject* projectile, Shooter& out) const;

 private:
  const TrackedShot& record(int32_t botIndex) const;
  TrackedShot* recordOf(int32_t botIndex);
  // Notes for the bots of other sides than the shooter's within 10 units of
  // the segment on the map plane.
  void warnAlongLine(const tes2::Vec3& from, const tes2::Vec3& to, int32_t shooterSide,
                     AIObjectAdapter& shooter);

  std::vector<TrackedShot> m_records;
  uint32_t m_impactNotes = 0;
};

// The bot serving the player, when it is active (handed out, switched on, alive).
Bot* activeBotOfPlayer(int32_t playerId);
bool isActiveBot(const Bot* bot);

}  // namespace orka::ks::ai
