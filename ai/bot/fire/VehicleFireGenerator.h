#pragma once
// The base of the ground-vehicle fire generators (gun, guided missile,
// driver): what they read of the world through an IVehicleFireScene (the
// program's reads the AI objects and the search maps, tests give their own)
// and the plan pieces they share.
#include <cstdint>

#include "ai/bot/fire/FireGeneratorBase.h"
#include "ai/bot/fire/InfantryFireGenerator.h"
#include "ai/bot/fire/WeaponChoice.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class AIWeaponData;
class AIWeaponTemplate;
class BAPStatement;
struct SensedInfo;

class IVehicleFireScene {
 public:
  virtual ~IVehicleFireScene() = default;
  // The bot's controlled object (its armament's weapons, none without one);
  // false when it controls nothing that resolves.
  virtual bool describeOwn(Bot& bot, InfantryOwnView& own) = 0;
  // The first seat of the bot's vehicle as the bot's side knows it and the
  // weapons of its armament; false without a seat or without its armament.
  virtual bool describeSeat(Bot& bot, AIObjectHandle& seat, WeaponList& weapons) = 0;
  // False when the object or its health part is missing; the record is the
  // bot's, null when it has none.
  virtual bool describeTarget(Bot& bot, AIObjectHandle handle, InfantryTargetView& target) = 0;
  // A shot of the weapon from its muzzle reaches the point, the bot's object
  // and the target ignored.
  virtual bool isTrajectoryFree(Bot& bot, AIWeaponData& weapon, const tes2::Vec3& to,
                                const InfantryTargetView& target) = 0;
  // The search map of a search type.
  virtual bool isPositionFree(Bot& bot, int32_t searchType, const tes2::Vec2& point) = 0;
  virtual bool findFreePositionOnLine(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                                      tes2::Vec2& found) = 0;
  // True when the walk reached to without meeting blocked ground; last: the
  // last free point.
  virtual bool walkToBlocked(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                             tes2::Vec2& last) = 0;
  virtual void selectWeapon(Bot& bot, int32_t weaponIndex) = 0;
  // The bot's object rebuilds its plug-ins (and so its weapon list).
  virtual void refreshWeapons(Bot& bot) = 0;
  // The bot's record of the object, made when missing; null when it cannot be.
  virtual SensedInfo* addRecord(Bot& bot, AIObjectHandle handle) = 0;
};
IVehicleFireScene& programVehicleFireScene();

class VehicleFireGenerator : public FireGeneratorBase {
 public:
  using FireGeneratorBase::FireGeneratorBase;
  // Null goes back to the program's.
  void setScene(IVehicleFireScene* scene) { m_scene = scene; }
  // The smaller of 0.75 d and 0.95 maxRange.
  static float approachDistance(float distance, float maxRange);

 protected:
  IVehicleFireScene& scene() { return m_scene ? *m_scene : programVehicleFireScene(); }
  // The bot's plan and its owned values go; null.
  BotScript* dropPlan(Bot& bot);
  // The start of every build: false without a ready generator (the plan
  // dropped), the bot's own view or its target's; the bot's aim and fire
  // controls reset once ready.
  bool startBuild(Bot& bot, InfantryOwnView& own, InfantryTargetView& target);
  // The bot's running plan is this generator's target wrapper for the
  // target, built in the mode and with the too-close flag given.
  bool keepsPlan(Bot& bot, AIObjectHandle target, int32_t mode, bool tooClose) const;
  // Towards the target: following it while its cell is free, else to the
  // first free point on the line from it towards the bot (the bot's own
  // place when there is none).
  BAPStatement* approachMove(Bot& bot, const InfantryOwnView& own, const InfantryTargetView& target,
                             const AIWeaponTemplate& weapon, float distance);
  // The gun's and the guided missile's build; found is the gun's flag.
  BotScript* buildGroundPlan(Bot& bot, bool guided, bool found);
  BotScript* wrap(AIObjectHandle target, bool tooClose, int32_t weaponIndex, int32_t mode, BAPStatement* body);

 private:
  IVehicleFireScene* m_scene = nullptr;
};

// Ground-vehicle and guided fire: modes of a build.
enum VehicleFireMode : int32_t {
  c_fireCloseIn = 0,      // out of range: drive nearer, gun on the target
  c_fireSensed = 1,       // in range, sensed now (guided: always)
  c_fireClearShot = 2,    // in range, remembered, the shot is free
  c_fireOutOfReach = 3,   // nothing to do for a fixed gun: the target is marked
};

}  // namespace orka::ks::ai
