#pragma once
// The fire behaviours' generator and part classes, one per kind name: the
// guns on the map plane, guided missiles, a gun's driver and the aircraft's
// attack. The behaviour registry makes them by name among the other kinds.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/fire/AircraftFire.h"
#include "ai/bot/fire/FireBehaviour.h"
#include "ai/bot/fire/FireGeneratorBase.h"
#include "ai/bot/fire/VehicleFireGenerator.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class UtilityCurve;

// Guns on the map plane (tanks, cars, fixed and mounted guns): out of range
// the vehicle closes in with the gun on the target (a fixed gun marks the
// target out of reach); in range it changes to the weapon, reloads and fires
// in bursts until the target dies or the magazine is empty.
class BBPFire2d final : public VehicleFireGenerator {
 public:
  static constexpr const char* c_name = "BBPFire2d";
  explicit BBPFire2d(int32_t behaviourId) : VehicleFireGenerator(behaviourId), m_found(behaviourBotCount(), 0) {}
  // Clears the bot's found flag.
  int32_t setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) override;
  // found: the target came from the world around the bot, not its knowledge.
  int32_t setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB, bool found);
  int32_t getFireKind() const override { return 2; }
  BotScript* buildPlan(Bot& bot) override;
  bool getFound(int32_t botIndex) const;
  // The aim's precision at the target: from 0.1 at minRange to 5 at
  // maxRange, times the target's size (air: its largest extent; ground:
  // more with the found flag).
  static float precisionTolerance(float distance, float minRange, float maxRange, bool air, bool found,
                                  const tes2::Vec3& boxMin, const tes2::Vec3& boxMax);

 private:
  PerBotArray<uint8_t> m_found;
};

// The aircraft's attack: keeps inside the world, closes in and fires at an
// air target; flies passes at a ground one (attack while it is ahead, extend,
// turn back); fires from where it is when it cannot move.
class BBPFire3d final : public FireGeneratorBase {
 public:
  static constexpr const char* c_name = "BBPFire3d";
  // What one build decides.
  struct AttackInfo {
    int32_t weaponIndex = -1;
    // 0 air (or anything not on the ground), 1 ground with a direct weapon,
    // 2 ground with an indirect one, 3 the bot cannot move.
    int32_t attackType = 0;
    float approachDistance = 0.0f;
    float targetSize = 0.0f;  // the aiming tolerance
  };
  // The two objects a plan is built for.
  struct Scene {
    AircraftAttackerView own;
    AircraftTargetView target;
    float worldSize = 0.0f;
  };

  using FireGeneratorBase::FireGeneratorBase;
  int32_t setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) override;
  int32_t getFireKind() const override { return 4; }
  BotScript* buildPlan(Bot& bot) override;

  // The attack type and target size from the two objects and the weapon.
  static AttackInfo describeAttack(const Scene& scene, int32_t weaponIndex);
  BAPStatement* buildAttackPlan(Bot& bot, const AttackInfo& info, const Scene& scene);
  BAPStatement* buildWeaponPlan(Bot& bot, const AttackInfo& info, const Scene& scene);
  // The point of a type-2 extension when the one ahead leaves the world: on
  // the nearer edge, about reach from the clamped position, in the way the
  // aircraft flies.
  static tes2::Vec2 escapePoint(const tes2::Vec2& position, const tes2::Vec2& forward, float reach, float worldSize);
  // The same within a world of its own extent on each axis (x, z).
  static tes2::Vec2 escapePoint(const tes2::Vec2& position, const tes2::Vec2& forward, float reach,
                                const tes2::Vec2& worldSize);
  // Null goes back to the program's.
  void setScene(IAircraftFireScene* scene) { m_scene = scene; }

 private:
  BotScript* dropPlan(Bot& bot);
  IAircraftFireScene& scene() { return m_scene ? *m_scene : programAircraftFireScene(); }

  IAircraftFireScene* m_scene = nullptr;
};

// Guided missiles: as the ground gun, but without a line test, and in a
// burst the sight stays on the target while the trigger is pressed at once.
class BBPFireGuided final : public VehicleFireGenerator {
 public:
  static constexpr const char* c_name = "BBPFireGuided";
  using VehicleFireGenerator::VehicleFireGenerator;
  int32_t setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) override;
  int32_t getFireKind() const override { return 6; }
  BotScript* buildPlan(Bot& bot) override;
};

// The driver of a vehicle whose gun sits in its first seat: approaches,
// backs off from a target too close, and otherwise turns and holds the
// vehicle so that the seat's gun can bear.
class BBPFire2dDriver final : public VehicleFireGenerator {
 public:
  static constexpr const char* c_name = "BBPFire2dDriver";
  using VehicleFireGenerator::VehicleFireGenerator;
  int32_t setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) override;
  int32_t getFireKind() const override { return 3; }
  BotScript* buildPlan(Bot& bot) override;
  // The farthest reachable point 2 minRange + 5 from the target, trying 0,
  // +15, -15, ... +-90 degrees off the line from the target to the vehicle;
  // the vehicle's own place when none is reached.
  tes2::Vec2 retreatPoint(Bot& bot, int32_t searchType, const tes2::Vec2& vehicle, const tes2::Vec2& target,
                          float minRange);
};

// A driver's fire plan in force, as the program's report shows it.
struct DriverFireInForce {
  AIObjectHandle target = c_noAIObjectHandle;
  int32_t line = 0;       // 0 no line (closing in), 1 sensed now, 2 remembered with a free shot
  bool tooClose = false;  // backing away from it
};
// False when the bot runs no plan of a driver's fire generator.
bool driverFireInForce(Bot& bot, DriverFireInForce& out);

// The fire part of bots that fly: rates what the bot knows and, when its
// target is not among it, the enemies around it; keeps or changes the target
// with a hysteresis and hands target and weapon to its generator. Structures
// and weak crews are attacked only when nothing better scores.
class BBFire3d : public FirePartBase {
 public:
  BBFire3d(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
           const UtilityCurve* curve, const float* modifiers);

  // 0.5 for a target straight behind, 2 straight ahead (unit vectors).
  static float facingFactor(const tes2::Vec3& direction, const tes2::Vec3& forward);
  // Falls from 1 to 0 at 1.5 x the longest range for an air target; rises to
  // 1 at 3 x the range for any other.
  static float distanceFactor(bool airTarget, float distance, float longest);
  void setAircraftScene(IAircraftFireScene* scene) { m_aircraftScene = scene; }

 protected:
  float evaluate(Bot& bot, float weight) override;

 private:
  struct Rating;
  // The factors every kind shares; false for a skipped candidate.
  bool rateCommon(Bot& bot, const FireOwnView& own, const AircraftFlightView& flight, const FireTargetView& target,
                  bool known, float areaFactor, Rating& out);
  // The crew kind's value term; threat gets the crew's strength against own.
  float crewValue(const FireOwnView& own, const FireTargetView& target, float cover, OrderedTargets& ordered,
                  float& threat);
  IAircraftFireScene& aircraftScene() { return m_aircraftScene ? *m_aircraftScene : programAircraftFireScene(); }

  IAircraftFireScene* m_aircraftScene = nullptr;
  std::vector<FireTargetView> m_targets;
  std::vector<AircraftCandidate> m_nearby;
};

// Heavy guns: rates the enemies the bot knows and, unless the armament is an
// anti-aircraft one, every enemy within 850 m; a strong target of that world
// pass (one that threatens more than the bot's engagement threshold) beats
// every weak one. Beyond 0.89 of its longest range it rates only what its
// carrier cannot drive to. Its further value selects the large-bore variant.
class BBFireLargeBore : public BBFire {
 public:
  BBFireLargeBore(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
                  const UtilityCurve* curve, const float* modifiers, int variant);
  int getVariant() const { return m_variant; }

  float updateUtility(Bot& bot, bool active, float weight) override;
  // The rating with shooter as the shooting object (its position, weapons,
  // unit and limits) and its movement fields as the carrier's.
  float rateTargets(Bot& bot, bool active, float weight, const FireOwnView& shooter);
  // The ground-vehicle generator also gets the found flag (set when the
  // target came from the world pass); the others the five-argument hand-over.
  int32_t engageTarget(Bot& bot, int32_t weaponIndex, bool flagA, bool flagB, bool found);
  int32_t engageTarget(Bot& bot, int32_t weaponIndex, bool flagA, bool flagB) override {
    return engageTarget(bot, weaponIndex, flagA, flagB, false);
  }
  // A sub-part works with its owner's generator.
  void useGenerator(BehaviourGenerator* generator) { shareGenerator(generator); }

 protected:
  enum class Pass { c_known, c_world, c_guided };
  struct Candidate {
    float score = 0.0f;
    int32_t weapon = -1;
    bool strong = false;
  };
  // False for a skipped object.
  bool rateCandidate(Bot& bot, const FireOwnView& shooter, const FireTargetView& target, Pass pass,
                     float areaFactor, OrderedTargets& ordered, Candidate& out);
  // The choice between the best strong and the best weak candidate.
  struct Choice {
    float bestStrong = 0.0f, bestWeak = 0.0f;
    int32_t weaponStrong = -1, weaponWeak = -1;
    AIObjectHandle targetWeak = c_noAIObjectHandle;
    bool foundStrong = false, foundWeak = false;
    bool kept = false;
    float keptScore = 0.0f;
    AIObjectHandle oldTarget = c_noAIObjectHandle;
    int32_t oldWeapon = -1;
  };
  void consider(Bot& bot, Choice& choice, const FireTargetView& target, const Candidate& candidate, bool found);
  float decide(Bot& bot, float weight, Choice& choice, const FireOrderView& order);

 private:
  float evaluateAll(Bot& bot, float weight, const FireOwnView& shooter);

  int m_variant;
  std::vector<FireTargetView> m_objects;
};

// Guided missiles: one pass over every object within 850 m, sensed or not;
// objects of the temperature kind always compete as strong targets.
class BBFireGuided : public BBFireLargeBore {
 public:
  BBFireGuided(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
               const UtilityCurve* curve, const float* modifiers)
      : BBFireLargeBore(id, parameter, std::move(generator), std::move(kindList), curve, modifiers, 0) {}
  float updateUtility(Bot& bot, bool active, float weight) override;

 private:
  std::vector<FireTargetView> m_nearby;
};

// The driver of a vehicle whose gun is served from its first seat: while the
// seat is occupied its large-bore sub-part rates the seat's targets and hands
// them to the shared driver generator, otherwise the unarmed sub-part rates
// (always 0). The driver brings the gun into range and in line; it never fires.
class BBFireDriver : public BehaviourPart {
 public:
  BBFireDriver(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
               const UtilityCurve* curve, const float* modifiers);
  ~BBFireDriver() override;
  float updateUtility(Bot& bot, bool active, float weight) override;
  BBFireLargeBore* getLargeBore() const { return m_largeBore.get(); }
  BBFireUnarmed* getUnarmed() const { return m_unarmed.get(); }
  // Null goes back to the program's; the sub-parts read the same scene.
  void setScene(IFireScene* scene);

 private:
  IFireScene& scene() { return m_scene ? *m_scene : programFireScene(); }

  IFireScene* m_scene = nullptr;
  std::unique_ptr<BBFireUnarmed> m_unarmed;
  std::unique_ptr<BBFireLargeBore> m_largeBore;
};

}  // namespace orka::ks::ai
