#pragma once
// The behaviour generators, one class per generator name; a behaviour part
// owns the one its factory made. Each is made with its behaviour id.
#include <vector>

#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/fire/FireKinds.h"
#include "ai/bot/fire/InfantryFireGenerator.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/vehicles/VehicleChangeKinds.h"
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

}  // namespace orka::ks::ai
