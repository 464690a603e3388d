#pragma once
// The fire behaviour parts: BBFire (and BBFireInfantery, the same part under
// its own kind name) rates every enemy the bot knows with its best weapon
// against it, keeps or changes the bot's target with a hysteresis and hands
// target and weapon to its fire generator; BBFireUnarmed rates enemies the
// same way for a bot that cannot fire and only reports the rating. What they
// read of the world comes through an IFireScene: the program's reads the
// bot's knowledge and the AI objects, tests give their own.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/core/SampledCurve.h"
#include "ai/bot/fire/WeaponChoice.h"
#include "engine/core/Random.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class BBPFireInfantery;
class FireGeneratorBase;

using CombatValues = std::array<float, 6>;

// One object of a crew walk: the object itself, then its occupants.
struct FireCrewMember {
  AIObjectHandle handle = c_noAIObjectHandle;
  CombatValues strength{};  // its unit's battle strength per combat-strength type
  float temperature = 0.0f;
};

// One known object as the fire parts rate it (a record whose handle resolves).
struct FireTargetView {
  AIObjectHandle handle = c_noAIObjectHandle;
  int32_t side = -1;
  bool hasHealth = false;
  float health = 0.0f;
  int32_t strengthType = 0;
  // Low-priority, vegetation or no-temperature objects are never targets.
  bool excluded = false;
  bool air = false;
  bool targetTemperature = false;
  float temperature = 0.0f;
  // The movement part's position, else the record's last known one.
  tes2::Vec3 position;
  bool mobile = false;
  tes2::Vec3 velocity;
  float maxSpeed = 0.0f;  // Mobile plug-in
  // The crew walk (the object first) when it has a unit part and an
  // occupant the bot's side counts as matching; empty otherwise.
  std::vector<FireCrewMember> crew;
  // The bot's record of it.
  bool remembered = false;
  float lastSensedTime = 0.0f;
  std::array<float, 8> sent{};
  std::array<float, 8> hit{};
  bool fireStateSet = false;
  int32_t fireValue = 0;
  bool heard = false;
  float heardTime = 0.0f;
};

// The bot's own object and situation.
struct FireOwnView {
  AIObjectHandle handle = c_noAIObjectHandle;
  int32_t side = -1;
  tes2::Vec3 position;
  bool mobile = false;
  tes2::Vec3 velocity;
  float maxSpeed = 0.0f;
  int32_t searchType = -1;  // Mobile plug-in: the search maps it drives on
  bool naval = false;
  bool air = false;
  float waterDepth = 0.0f;  // water level minus terrain height where it stands
  WeaponList weapons;
  bool antiAircraft = false;
  CombatValues strength{};  // own unit part's battle strengths
  int32_t strengthType = 0;
  bool exposed = false;
  int32_t vehicleType = 0;
  // The strategic area the side's strategic AI assigned to the bot.
  bool hasArea = false;
  tes2::Vec2 areaMin, areaMax;
  bool inArea(float x, float z) const {
    return x >= areaMin.x && x <= areaMax.x && z >= areaMin.y && z <= areaMax.y;
  }
};

// The bot's order for the behaviour.
struct FireOrderView {
  bool active = false;
  float weight = 1.0f;
  std::vector<AIObjectHandle> targets;
};

class IFireScene {
 public:
  virtual ~IFireScene() = default;
  virtual float now() = 0;
  // False when the bot controls nothing that resolves.
  virtual bool describeOwn(Bot& bot, FireOwnView& own) = 0;
  // The bot's known objects that resolve, in list order.
  virtual void listTargets(Bot& bot, std::vector<FireTargetView>& out) = 0;
  virtual bool resolves(AIObjectHandle handle) = 0;
  // A fixed gun: the target's aim point lies within the mount's rotation limits.
  virtual bool withinRotationLimits(Bot& bot, const FireTargetView& target) = 0;
  // A fixed gun: the line from its eye to the target's aim point is clear.
  virtual bool isLineOfSightClear(Bot& bot, const FireTargetView& target) = 0;
  // Radio levels of RMLocalFire, RMLocalCoverMe and RMLocalHoldFire.
  virtual std::array<float, 3> radioLevels(Bot& bot) = 0;
  virtual float engagementThreshold(Bot& bot) = 0;
  // The AI settings' target value (strength weight) per combat-strength type.
  virtual float targetValue(int32_t type) = 0;
  virtual FireOrderView order(Bot& bot, int32_t behaviourId) = 0;
  // The bot's fire accumulator and its target object.
  virtual void addUtility(Bot& bot, float value) = 0;
  virtual void setTargetObject(Bot& bot, AIObjectHandle target) = 0;

  // --- What the heavy-gun and guided parts read besides (defaults: nothing
  // around, every cell free, no limits, no seat). ---
  // The objects within radius of the bot, as objects it has no record of.
  virtual void listNear(Bot& /*bot*/, float /*radius*/, std::vector<FireTargetView>& /*out*/) {}
  virtual bool isPositionFree(Bot& /*bot*/, int32_t /*searchType*/, const tes2::Vec2& /*point*/) { return true; }
  // A fixed mount: the direction to the target lies within the shooter's yaw
  // limits; from the weapon's muzzle to the record's aim point, or without a
  // weapon from the mount's eye to the target's position.
  virtual bool withinYawLimits(Bot& /*bot*/, const FireOwnView& /*shooter*/, const FireTargetView& /*target*/,
                               const AIWeaponData* /*weapon*/) {
    return true;
  }
  // The first seat of the bot's vehicle as the shooting object (its weapons,
  // unit and limits), moved by the vehicle (mobile, velocity, speed, search
  // type); false when the seat is missing, lacks a unit part or sits empty.
  virtual bool describeSeat(Bot& /*bot*/, FireOwnView& /*seat*/) { return false; }
};
IFireScene& programFireScene();

// Counts targets of the bot's order as the rating meets them: at most as many
// as the order names get its weight.
class OrderedTargets {
 public:
  explicit OrderedTargets(const FireOrderView& order) : m_order(order) {}
  float factor(AIObjectHandle handle);

 private:
  const FireOrderView& m_order;
  size_t m_counted = 0;
};

// What the fire parts share: the per-bot target and preferred weapon, the
// engagement table, the hand-over of target and weapon to the fire
// generator, the cheap re-check and the drop of a target. The full
// evaluation is each part's own.
class FirePartBase : public BehaviourPart {
 public:
  // Without its generator the part is not weighed at all (0).
  float updateUtility(Bot& bot, bool active, float weight) override;
  // The bot's target object becomes the part's target for it; the generator
  // gets target and weapon. Answers the generator's answer (-1 without one).
  virtual int32_t engageTarget(Bot& bot, int32_t weaponIndex, bool flagA, bool flagB);

  AIObjectHandle getTarget(const Bot& bot) const { return getTargetSlot(bot); }
  FireGeneratorBase* getFireGenerator() const;
  // The scores of the last full evaluation, in rating order.
  const std::vector<std::pair<AIObjectHandle, float>>& getLastScores() const { return m_lastScores; }
  size_t getEngagementEntries() const { return m_engagement.size(); }
  // Null goes back to the program's.
  void setScene(IFireScene* scene) { m_scene = scene; }

 protected:
  // Registers the part as its fire generator's owner.
  FirePartBase(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
               const UtilityCurve* curve, const float* modifiers);
  // The full evaluation: the bot's utility for fighting.
  virtual float evaluate(Bot& bot, float weight) = 0;
  IFireScene& scene() { return m_scene ? *m_scene : programFireScene(); }
  // No target: reselect, the bot's target object -1, the generator not ready, utility 0.
  float drop(Bot& bot);
  // Every 60 s the entries of objects gone leave the engagement table.
  void cleanEngagements(float now);
  void noteEngagement(AIObjectHandle handle);
  int32_t getPreferredWeapon(const Bot& bot) const;
  std::vector<std::pair<AIObjectHandle, float>> m_lastScores;

 private:
  IFireScene* m_scene = nullptr;
  PerBotArray<int32_t> m_preferredWeapons;
  float m_lastCleaning = 0.0f;
  std::map<AIObjectHandle, std::unique_ptr<float>> m_engagement;
};

class BBFire : public FirePartBase {
 public:
  BBFire(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
         const UtilityCurve* curve, const float* modifiers);

  // A strength against the target per round: strength / (((sent - hit) x 20
  // + 10) / ammunition + 1); -1 rounds count as 65536, 0 or less scores 0.
  static float weaponScore(int32_t strength, int32_t ammunition, float sent, float hit);
  // The preference table at u in [0, 1]; from its last interval on, its last sample.
  float preference(float u) const;

 protected:
  // The heavy-gun parts keep the rest but have no preference table.
  BBFire(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
         const UtilityCurve* curve, const float* modifiers, bool preferences);
  float evaluate(Bot& bot, float weight) override;

 private:
  // Score of one candidate, 0 when skipped; weapon is the best weapon's index.
  float rate(Bot& bot, const FireOwnView& own, const FireTargetView& target, float areaFactor,
             OrderedTargets& ordered, int32_t& weapon);

  tes2::Random m_preferenceRandom;
  SampledCurve m_preferenceTable;
  std::vector<FireTargetView> m_targets;
};

// BBFire under its own kind name, built only with the infantry generator.
class BBFireInfantery : public BBFire {
 public:
  BBFireInfantery(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
                  const UtilityCurve* curve, const float* modifiers);
  BBPFireInfantery* getInfantryGenerator() const { return m_infantryGenerator; }

 private:
  BBPFireInfantery* m_infantryGenerator;
};

// Never selected (utility 0); keeps the best enemy as the bot's target and
// reports how threatening the enemies are.
class BBFireUnarmed : public BehaviourPart {
 public:
  BBFireUnarmed(int32_t id, uint8_t parameter);
  float updateUtility(Bot& bot, bool active, float weight) override;
  AIObjectHandle getTarget(const Bot& bot) const { return getTargetSlot(bot); }
  float getValue(const Bot& bot) const;
  const std::vector<std::pair<AIObjectHandle, float>>& getLastScores() const { return m_lastScores; }
  void setScene(IFireScene* scene) { m_scene = scene; }

 protected:
  bool usesGenerator() const override { return false; }

 private:
  float evaluate(Bot& bot, float weight);
  float rate(Bot& bot, const FireOwnView& own, const FireTargetView& target, float areaFactor,
             OrderedTargets& ordered);
  IFireScene& scene() { return m_scene ? *m_scene : programFireScene(); }

  IFireScene* m_scene = nullptr;
  PerBotArray<float> m_values;
  std::vector<FireTargetView> m_targets;
  std::vector<std::pair<AIObjectHandle, float>> m_lastScores;
};

}  // namespace orka::ks::ai
