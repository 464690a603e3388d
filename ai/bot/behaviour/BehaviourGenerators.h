#pragma once
// The behaviour generators, one class per generator name; a behaviour part
// owns the one its factory made. Each is made with its behaviour id.
#include <vector>

#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/fire/FireGeneratorBase.h"
#include "ai/bot/fire/InfantryFireGenerator.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/vehicles/VehicleChange.h"
#include "ai/bot/fire/VehicleFireGenerator.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

// The base of the evasive-plan generators: the avoidance part hands it the
// most threatening contact of a bot, which makes it ready for that bot. The
// plans read the obstacle and the time; the obstacle's place and velocity are
// read afresh at each build.
class AvoidanceGenerator : public BehaviourGenerator {
 public:
  struct Contact {
    tes2::Vec3 point;  // the obstacle relative to the bot at the contact
    AIObjectHandle obstacle = c_noAIObjectHandle;
    tes2::Vec3 relativeVelocity;
    float time = 0.0f;  // until the spheres first touch, 0 when they overlap
  };

  explicit AvoidanceGenerator(int32_t behaviourId);
  virtual void setAvoidTarget(int32_t botIndex, const tes2::Vec3& contactPoint, AIObjectHandle obstacle,
                              const tes2::Vec3& relativeVelocity, float timeToContact);
  // False for a bot outside the arrays.
  bool getContact(int32_t botIndex, Contact& out) const;
  // Where the builders read positions, velocities and the local area; null
  // goes back to the program's.
  void setScene(IAvoidanceScene* scene) { m_scene = scene; }

 protected:
  IAvoidanceScene& scene() const { return m_scene ? *m_scene : programAvoidanceScene(); }
  // The common start: the bot's old plan goes; false (no plan) when the bot
  // is not ready, or the obstacle is gone or does not move.
  bool beginEvasion(Bot& bot, ObstacleBody& own, ObstacleBody& obstacle, float& time);

 private:
  PerBotArray<AIObjectHandle> m_obstacles;
  PerBotArray<tes2::Vec3> m_relativeVelocities;
  PerBotArray<float> m_times;
  PerBotArray<tes2::Vec3> m_points;
  IAvoidanceScene* m_scene = nullptr;
};

// Swerves 30 degrees and drives on to the edge of the local search area.
class BBPAvoidCollision2d final : public AvoidanceGenerator {
 public:
  static constexpr const char* c_name = "BBPAvoidCollision2d";
  using AvoidanceGenerator::AvoidanceGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

// Veers 45 degrees and climbs above a lower obstacle, else dives.
class BBPAvoidCollision3d final : public AvoidanceGenerator {
 public:
  static constexpr const char* c_name = "BBPAvoidCollision3d";
  using AvoidanceGenerator::AvoidanceGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

// Stands up and steps 45 degrees aside, staying in the local search area.
class BBPAvoidCollisionInfantery final : public AvoidanceGenerator {
 public:
  static constexpr const char* c_name = "BBPAvoidCollisionInfantery";
  using AvoidanceGenerator::AvoidanceGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

// The move-order generators: the move part asks for a plan through
// requestPlan whenever moving is worth anything.
class GotoWaypointGenerator : public BehaviourGenerator {
 public:
  using BehaviourGenerator::BehaviourGenerator;
  virtual void requestPlan(int32_t botIndex) { setReady(botIndex); }
};

// Drives a ground vehicle to its move order's target along a searched path.
class BBPGotoWaypoint2d final : public GotoWaypointGenerator {
 public:
  static constexpr const char* c_name = "BBPGotoWaypoint2d";
  using GotoWaypointGenerator::GotoWaypointGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

class BBPGotoWaypointBoat final : public GotoWaypointGenerator {
 public:
  static constexpr const char* c_name = "BBPGotoWaypointBoat";
  using GotoWaypointGenerator::GotoWaypointGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

class BBPGotoWaypoint3d final : public GotoWaypointGenerator {
 public:
  static constexpr const char* c_name = "BBPGotoWaypoint3d";
  using GotoWaypointGenerator::GotoWaypointGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

class BBPGotoWaypointInfantery final : public GotoWaypointGenerator {
 public:
  static constexpr const char* c_name = "BBPGotoWaypointInfantery";
  using GotoWaypointGenerator::GotoWaypointGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

// Walks or drives to the target and fires the healing weapon at it while it
// is within reach and below 95 %; a bot healing itself only fires.
class BBPMedicAssist final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPMedicAssist";
  explicit BBPMedicAssist(int32_t behaviourId);
  // Stores both for the bot and makes it ready.
  void setTarget(AIObjectHandle target, int32_t weaponIndex, int32_t botIndex);
  AIObjectHandle getTarget(int32_t botIndex) const;
  int32_t getPreferredWeapon(int32_t botIndex) const;
  BotScript* buildPlan(Bot& bot) override;
  // Null goes back to the program's.
  void setScene(IMedicScene* scene) { m_scene = scene; }

 private:
  IMedicScene& scene() { return m_scene ? *m_scene : programMedicScene(); }
  IMedicScene* m_scene = nullptr;
  PerBotArray<AIObjectHandle> m_targets;
  PerBotArray<int32_t> m_weapons;
};

// The idle generators keep the controls at rest; the idle part asks each
// for its vehicle kind (1 ground, 2 air, 3 soldier; 0 the base).
class IdleGenerator : public BehaviourGenerator {
 public:
  using BehaviourGenerator::BehaviourGenerator;
  virtual int32_t getVehicleKind() const { return 0; }
};

class BBPIdle2d final : public IdleGenerator {
 public:
  static constexpr const char* c_name = "BBPIdle2d";
  using IdleGenerator::IdleGenerator;
  int32_t getVehicleKind() const override { return 1; }
  BotScript* buildPlan(Bot& bot) override;
};

// Keeps an aircraft flying around where it is, at the bot's hold value.
class BBPIdle3d final : public IdleGenerator {
 public:
  static constexpr const char* c_name = "BBPIdle3d";
  static constexpr float c_initialHold = 100.0f;
  explicit BBPIdle3d(int32_t behaviourId);
  int32_t getVehicleKind() const override { return 2; }
  BotScript* buildPlan(Bot& bot) override;
  // Also marks the bot ready.
  void setHoldValue(float value, int32_t botIndex);
  // c_initialHold outside the array.
  float getHoldValue(int32_t botIndex) const;

 private:
  PerBotArray<float> m_hold;
};

class BBPIdleInfantery final : public IdleGenerator {
 public:
  static constexpr const char* c_name = "BBPIdleInfantery";
  using IdleGenerator::IdleGenerator;
  int32_t getVehicleKind() const override { return 3; }
  BotScript* buildPlan(Bot& bot) override;
};

// Turns a vehicle (or only its view, within the mount's reach) towards the
// scout part's direction, looks there and senses.
class BBPScout : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPScout";
  explicit BBPScout(int32_t behaviourId);
  // Stores the direction of unit length (zero when nearly none) and makes the bot ready.
  void setLookDirection(const tes2::Vec3& direction, int32_t botIndex);
  // Zero outside the array.
  tes2::Vec3 getLookDirection(int32_t botIndex) const;
  BotScript* buildPlan(Bot& bot) override;
  // Null goes back to the program's.
  void setScene(IScoutScene* scene) { m_scene = scene; }

 protected:
  IScoutScene& scene() { return m_scene ? *m_scene : programScoutScene(); }
  // The running plan when it is this behaviour's look along nearly the same direction.
  BotScript* keptPlan(Bot& bot) const;

 private:
  IScoutScene* m_scene = nullptr;
  PerBotArray<tes2::Vec3> m_directions;
};

// A soldier stands up, looks and senses, then takes a pose by the danger around him.
class BBPScoutInfantery final : public BBPScout {
 public:
  static constexpr const char* c_name = "BBPScoutInfantery";
  using BBPScout::BBPScout;
  BotScript* buildPlan(Bot& bot) override;
};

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

// The roam generators: where (ground) or to what (air) the roam part sends
// the bot; 1 ground, 2 air, 0 the base.
class RoamGenerator : public BehaviourGenerator {
 public:
  explicit RoamGenerator(int32_t behaviourId);
  virtual int32_t getVehicleKind() const { return 0; }
  // Null outside the array.
  const tes2::Vec3* getRoamPosition(int32_t botIndex) const { return m_positions.at(botIndex); }

 protected:
  PerBotArray<tes2::Vec3> m_positions;
};

// Drives to the stored position with a path search, afresh at every request.
class BBPRoam2d final : public RoamGenerator {
 public:
  static constexpr const char* c_name = "BBPRoam2d";
  using RoamGenerator::RoamGenerator;
  int32_t getVehicleKind() const override { return 1; }
  BotScript* buildPlan(Bot& bot) override;
  // Also marks the bot ready.
  void setRoamPosition(int32_t botIndex, const tes2::Vec3& position);
};

// Flies towards the chosen object until the bot knows it.
class BBPRoam3d final : public RoamGenerator {
 public:
  static constexpr const char* c_name = "BBPRoam3d";
  explicit BBPRoam3d(int32_t behaviourId);
  int32_t getVehicleKind() const override { return 2; }
  BotScript* buildPlan(Bot& bot) override;
  // Also marks the bot ready.
  void setRoamTarget(AIObjectHandle target, int32_t botIndex);
  AIObjectHandle getRoamTarget(int32_t botIndex) const;

 private:
  PerBotArray<AIObjectHandle> m_targets;
};

// Drives to the approach point behind the cover object, watching the threat.
class BBPTakeCover final : public CoverGeneratorBase {
 public:
  static constexpr const char* c_name = "BBPTakeCover";
  using CoverGeneratorBase::CoverGeneratorBase;
  BotScript* buildPlan(Bot& bot) override;
};

// Without cover: drops and crawls to the lowest free ground away from the
// threat. With cover: runs beside it and takes the pose the threat cannot see.
class BBPTakeCoverInfantry final : public CoverGeneratorBase {
 public:
  static constexpr const char* c_name = "BBPTakeCoverInfantry";
  using CoverGeneratorBase::CoverGeneratorBase;
  BotScript* buildPlan(Bot& bot) override;
  // The lowest free ground in the 100 by 100 box on the far side from the threat.
  tes2::Vec3 lowPoint(Bot& bot, const CoverOwnView& own, const tes2::Vec3& threat);
  // The approach point at the polygon facing the threat; false when there is no free point behind it.
  bool polygonApproach(Bot& bot, const CoverOwnView& own, const CoverObjectView& cover, const tes2::Vec3& threat,
                       tes2::Vec2& out);
};

// Rolls hard to a random side and flies two turn radii off that side.
class BBPTakeCover3d final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPTakeCover3d";
  using BehaviourGenerator::BehaviourGenerator;
  BotScript* buildPlan(Bot& bot) override;
  void setScene(ITakeCoverScene* scene) { m_scene = scene; }

 private:
  ITakeCoverScene& scene() const { return m_scene ? *m_scene : programTakeCoverScene(); }
  ITakeCoverScene* m_scene = nullptr;
};

// Presses the use input once and takes over what the bot then controls.
class BBPBailOut final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPBailOut";
  using BehaviourGenerator::BehaviourGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

// Walks or drives to the target and enters it; the approach flag marks
// another position of the bot's own vehicle.
class BBPChange final : public ChangeGenerator {
 public:
  static constexpr const char* c_name = "BBPChange";
  using ChangeGenerator::ChangeGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

// The approach flag marks another position of the craft; clear: get out.
class BBPChangeLandingCraft final : public ChangeGenerator {
 public:
  static constexpr const char* c_name = "BBPChangeLandingCraft";
  using ChangeGenerator::ChangeGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

// The approach flag: press the target's input; clear: wait while the
// strategic AI has the bot on its list.
class BBPChangeTeleport final : public ChangeGenerator {
 public:
  static constexpr const char* c_name = "BBPChangeTeleport";
  using ChangeGenerator::ChangeGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

}  // namespace orka::ks::ai
