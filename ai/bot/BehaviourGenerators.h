#pragma once
// The behaviour generators, one class per generator name; a behaviour part
// owns the one its factory made. Each is made with its behaviour id.
#include <vector>

#include "ai/bot/BehaviourBases.h"
#include "ai/bot/FireGeneratorBase.h"
#include "ai/bot/InfantryFireGenerator.h"
#include "ai/bot/HandleTable.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

// The base of the evasive-plan generators: the avoidance part hands it the
// most threatening contact of a bot, which makes it ready for that bot.
class AvoidanceGenerator : public BehaviourGenerator {
 public:
  struct Contact {
    tes2::Vec3 point;  // the obstacle relative to the bot at the contact
    AIObjectHandle obstacle = c_noAIObjectHandle;
    tes2::Vec3 relativeVelocity;
    float time = 0.0f;  // until the spheres first touch, 0 when they overlap
  };

  using BehaviourGenerator::BehaviourGenerator;
  virtual void setAvoidTarget(int32_t botIndex, const tes2::Vec3& contactPoint, AIObjectHandle obstacle,
                              const tes2::Vec3& relativeVelocity, float timeToContact);
  // Null for a bot never told of a contact.
  const Contact* getContact(int32_t botIndex) const;

 private:
  std::vector<Contact> m_contacts;
};

class BBPAvoidCollision2d final : public AvoidanceGenerator {
 public:
  static constexpr const char* c_name = "BBPAvoidCollision2d";
  using AvoidanceGenerator::AvoidanceGenerator;
};

class BBPAvoidCollision3d final : public AvoidanceGenerator {
 public:
  static constexpr const char* c_name = "BBPAvoidCollision3d";
  using AvoidanceGenerator::AvoidanceGenerator;
};

class BBPAvoidCollisionInfantery final : public AvoidanceGenerator {
 public:
  static constexpr const char* c_name = "BBPAvoidCollisionInfantery";
  using AvoidanceGenerator::AvoidanceGenerator;
};

// Drives a ground vehicle to its move order's target along a searched path.
class BBPGotoWaypoint2d final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPGotoWaypoint2d";
  using BehaviourGenerator::BehaviourGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

class BBPGotoWaypointBoat final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPGotoWaypointBoat";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPGotoWaypoint3d final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPGotoWaypoint3d";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPGotoWaypointInfantery final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPGotoWaypointInfantery";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPMedicAssist final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPMedicAssist";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPIdle2d final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPIdle2d";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPIdle3d final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPIdle3d";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPIdleInfantery final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPIdleInfantery";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPScout final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPScout";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPScoutInfantery final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPScoutInfantery";
  using BehaviourGenerator::BehaviourGenerator;
};

// The vehicle fire generators take the fire part's target like every fire
// generator; their plans come with the vehicle fire logic.
class BBPFire2d final : public FireGeneratorBase {
 public:
  static constexpr const char* c_name = "BBPFire2d";
  explicit BBPFire2d(int32_t behaviourId) : FireGeneratorBase(behaviourId), m_freshTarget(behaviourBotCount(), 0) {}
  int32_t setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) override;
  int32_t getFireKind() const override { return 2; }

 private:
  PerBotArray<uint8_t> m_freshTarget;
};

class BBPFire3d final : public FireGeneratorBase {
 public:
  static constexpr const char* c_name = "BBPFire3d";
  using FireGeneratorBase::FireGeneratorBase;
  int32_t setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) override;
  int32_t getFireKind() const override { return 4; }
};

class BBPFireGuided final : public FireGeneratorBase {
 public:
  static constexpr const char* c_name = "BBPFireGuided";
  using FireGeneratorBase::FireGeneratorBase;
  int32_t setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) override;
  int32_t getFireKind() const override { return 6; }
};

class BBPFire2dDriver final : public FireGeneratorBase {
 public:
  static constexpr const char* c_name = "BBPFire2dDriver";
  explicit BBPFire2dDriver(int32_t behaviourId)
      : FireGeneratorBase(behaviourId), m_freshTarget(behaviourBotCount(), 0) {}
  int32_t setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) override;
  int32_t getFireKind() const override { return 3; }

 private:
  PerBotArray<uint8_t> m_freshTarget;
};

class BBPRoam2d final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPRoam2d";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPRoam3d final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPRoam3d";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPTakeCover final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPTakeCover";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPTakeCoverInfantry final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPTakeCoverInfantry";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPTakeCover3d final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPTakeCover3d";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPBailOut final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPBailOut";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPChange final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPChange";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPChangeLandingCraft final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPChangeLandingCraft";
  using BehaviourGenerator::BehaviourGenerator;
};

class BBPChangeTeleport final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPChangeTeleport";
  using BehaviourGenerator::BehaviourGenerator;
};

}  // namespace orka::ks::ai
