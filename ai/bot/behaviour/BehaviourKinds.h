#pragma once
// The behaviour kinds, one part class per kind name. Each hands its base what
// its factory gives it; the utility itself comes with the behaviours' own logic.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/fire/FireBehaviour.h"
#include "ai/bot/fire/FireKinds.h"
#include "ai/bot/navigation/PotentialObstacles.h"
#include "ai/bot/behaviour/ScoutMedicScenes.h"
#include "ai/bot/behaviour/TakeCover.h"
#include "ai/bot/vehicles/VehicleChangeKinds.h"

namespace orka::ks::ai {

class UtilityCurve;

// What the avoidance part reads of the world around a bot; the program's
// reads the AI objects and the bot's obstacles, tests give their own.
class IAvoidanceScene {
 public:
  virtual ~IAvoidanceScene() = default;
  // The object the bot controls.
  virtual AIObjectHandle ownHandle(Bot& bot) = 0;
  virtual bool describe(Bot& bot, AIObjectHandle handle, ObstacleBody& out) = 0;
  // The objects around centre that may move into the bot: of the bot's team
  // and of no team.
  virtual void listNear(Bot& bot, const tes2::Vec3& centre, float radius, InformationList& out) = 0;
  // How far ahead (seconds) the bot's vehicle looks, and the distance it
  // keeps to obstacles.
  virtual float horizon(Bot& bot) = 0;
  virtual float keepDistance(Bot& bot) = 0;
  // Slower objects count as standing (the strategic map's threshold speed).
  virtual float thresholdSpeed(Bot& bot) = 0;
  virtual float threatWeight(AIObjectHandle handle) = 0;
  // The object the bot is to pay no heed to (c_noAIObjectHandle: none).
  virtual AIObjectHandle ignoredObject(Bot& bot) = 0;
  // The factor on the threat sum: the bot's avoidance record when its
  // avoidance tests pass, else 1.
  virtual float avoidanceFactor(Bot& bot) = 0;
  // The bot takes the object into account as an obstacle.
  virtual void addObstacle(Bot& bot, AIObjectHandle handle) = 0;

  // --- What the evasive plans read; the defaults read the program's. ---
  // The local search area around p for the bot's search type; false without one.
  virtual bool localSearchArea(Bot& bot, const tes2::Vec2& p, tes2::Vec2& minimum, tes2::Vec2& maximum);
  // The side of a cell of the bot's search map.
  virtual float searchCellSize(Bot& bot);
  // The height of a point above the ground.
  virtual float altitude(const tes2::Vec3& position);
  // The drive-control mask of the bot's vehicle.
  virtual uint64_t driveMask(Bot& bot);
};
IAvoidanceScene& programAvoidanceScene();

// Gets the bot's vehicle or soldier out of the way of other objects: finds
// the one that threatens most and tells the generator about it.
class BBAvoid : public BehaviourPart {
 public:
  BBAvoid(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}

  float getUtility(Bot& bot) const override;
  float updateUtility(Bot& bot, bool active, float factor) override;

  // Two spheres r apart at their centres' closest, the object at p relative
  // to the bot moving with v: 1 with the contact time (0 when they overlap)
  // and point when they touch within horizon, else 0.
  static float collisionTime(const tes2::Vec3& p, const tes2::Vec3& v, float horizon, float r, tes2::Vec3& contact,
                             float& time);
  // The bot takes the threatening object and the slow objects around it
  // into account as obstacles.
  void registerNearbyObjects(Bot& bot, AIObjectHandle object, const ObstacleBody& own, const ObstacleBody& body);

  AIObjectHandle getAvoidTarget(const Bot& bot) const;
  bool isAvoiding(const Bot& bot) const;
  // Null goes back to the program's; the generator reads the same scene.
  void setScene(IAvoidanceScene* scene);

 private:
  struct BotRecord {
    AIObjectHandle avoidTarget = c_noAIObjectHandle;
    float utility = 0.0f;
    bool avoiding = false;
  };
  BotRecord& recordOf(const Bot& bot);
  float stop(Bot& bot, BotRecord& record);
  IAvoidanceScene& scene() { return m_scene ? *m_scene : programAvoidanceScene(); }

  IAvoidanceScene* m_scene = nullptr;
  std::vector<BotRecord> m_records;
  InformationList m_candidates;
  InformationList m_nearby;
};

// How urgent it is to follow the bot's move order; its generator drives the
// bot's vehicle kind to the order's target.
class BBMoveTo : public BehaviourPart {
 public:
  BBMoveTo(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
  float updateUtility(Bot& bot, bool active, float weight) override;
};

// Looks around: scores eight sectors by what the bot knows or suspects there
// and how long it has not looked that way, and has the generator turn the
// view (and a vehicle) towards the best. Each bot has a scout point, an AI
// object placed where it looks, under the part's per-bot handle.
class BBScout : public BehaviourPart {
 public:
  BBScout(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers);
  ~BBScout() override;
  float updateUtility(Bot& bot, bool active, float weight) override;
  // As the base (latched 0.0001); the scout points stay.
  void resetForBot(Bot& bot) override;

  // The sector of 0..3 and of 4..7 of an offset (0 +z, 1 -z, 2 +x, 3 -x,
  // 4 +x+z, 5 -x-z, 6 +x-z, 7 -x+z).
  static int32_t firstSectorOf(const tes2::Vec3& d);
  static int32_t secondSectorOf(const tes2::Vec3& d);
  // The bot's view direction that covers the sector.
  static int32_t viewDirectionOf(int32_t sector);
  // The sector's base vector, which turned by up gives its direction.
  static tes2::Vec3 sectorBase(int32_t sector);

  // c_noAIObjectHandle for a bot without one.
  AIObjectHandle getScoutPoint(const Bot& bot) const;
  int32_t getPreviousSector(const Bot& bot) const;
  // Null goes back to the program's.
  void setScene(IScoutScene* scene) { m_scene = scene; }

 private:
  struct BotRecord {
    float lastTime = 0.0f;
    float accumulated = 0.0f;
    int32_t previous = -1;
  };
  IScoutScene& scene() { return m_scene ? *m_scene : programScoutScene(); }
  float stop(Bot& bot, BotRecord& record);
  AIObjectInformation* scoutPointOf(const Bot& bot) const;

  IScoutScene* m_scene = nullptr;
  PerBotArray<BotRecord> m_records;
  // Per bot index: the scout point's handle and the point, which the part owns.
  std::vector<std::pair<AIObjectHandle, AIObjectInformation*>> m_points;
  uint64_t m_tableSerial = 0;
  std::vector<ScoutRecord> m_list;
};

// Picks the most valuable unknown object around the bot, by eight
// directions, as the roam target.
class BBRoam : public BehaviourPart {
 public:
  BBRoam(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {
    makeTargetSlots();
  }
  float updateUtility(Bot& bot, bool active, float weight) override;
  // -1 before a choice.
  AIObjectHandle getRoamTarget(const Bot& bot) const { return getTargetSlot(bot); }
  // The quadrant (0..3) and the diagonal sector (4..7) of an offset.
  static int32_t quadrantOf(const tes2::Vec3& d);
  static int32_t sectorOf(const tes2::Vec3& d);
  // What the roam reads of an object for the bot: 0 for one it knows or
  // that is gone; the program's value by default, tests give their own.
  using ValueOf = float (*)(Bot& bot, AIObjectHandle object);
  void setValueOf(ValueOf valueOf) { m_valueOf = valueOf; }
  using Lister = void (*)(Bot& bot, InformationList& out);
  void setLister(Lister lister) { m_lister = lister; }

 private:
  ValueOf m_valueOf = nullptr;
  Lister m_lister = nullptr;
  InformationList m_objects;
};

// A ground vehicle under fire: weighs the threats by direction and drives
// behind the best cover object around it, watching the threat.
class BBTakeCover : public CoverPartBase {
 public:
  using CoverPartBase::CoverPartBase;
  float updateUtility(Bot& bot, bool active, float weight) override;
  void resetForBot(Bot& bot) override;
  AIObjectHandle getChosenCover(const Bot& bot) const { return getTargetSlot(bot); }
  // Null goes back to the program's.
  const CoverEvaluation& getLastEvaluation() const { return m_last; }
  void setScene(ITakeCoverScene* scene) { m_scene = scene; }

 private:
  float stop(Bot& bot);
  ITakeCoverScene& scene() { return m_scene ? *m_scene : programTakeCoverScene(); }
  ITakeCoverScene* m_scene = nullptr;
  CoverEvaluation m_last;
};

// A soldier under fire (or left waiting in its strategic area) looks for
// cover away from the strongest threat's direction.
class BBTakeCoverInfantry : public CoverPartBase {
 public:
  using CoverPartBase::CoverPartBase;
  float updateUtility(Bot& bot, bool active, float weight) override;
  AIObjectHandle getChosenCover(const Bot& bot) const { return getTargetSlot(bot); }
  const CoverEvaluation& getLastEvaluation() const { return m_last; }
  void setScene(ITakeCoverScene* scene) { m_scene = scene; }

  struct CoverFound {
    AIObjectHandle cover = c_noAIObjectHandle;
    tes2::Vec3 point;
  };
  // Threat mode skips candidates within 60 degrees of the threat; the area
  // test keeps only candidates that overlap the bot's assigned area.
  bool searchCover(Bot& bot, const CoverOwnView& own, const tes2::Vec3& threat, const AIObjectAdapter* threatVehicle,
                   bool threatMode, bool areaTest, CoverFound& out);

 private:
  float deactivate(Bot& bot);
  float noThreat(Bot& bot, const CoverOwnView& own, float weight);
  ITakeCoverScene& scene() { return m_scene ? *m_scene : programTakeCoverScene(); }
  ITakeCoverScene* m_scene = nullptr;
  CoverEvaluation m_last;
};

// An aircraft under fire breaks away; the danger memory and the enemy
// aircraft ahead weigh on it.
class BBTakeCover3d : public BehaviourPart {
 public:
  BBTakeCover3d(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {
    makeTargetSlots();
  }
  float updateUtility(Bot& bot, bool active, float weight) override;
  const CoverEvaluation& getLastEvaluation() const { return m_last; }
  void setScene(ITakeCoverScene* scene) { m_scene = scene; }

 private:
  ITakeCoverScene& scene() { return m_scene ? *m_scene : programTakeCoverScene(); }
  ITakeCoverScene* m_scene = nullptr;
  CoverEvaluation m_last;
};

// Heals or repairs the friendly object near the bot (itself included) that
// needs it most, with a healing weapon.
class BBMedicAssist : public BehaviourPart {
 public:
  BBMedicAssist(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, const UtilityCurve* curve,
      const float* modifiers)
      : BehaviourPart(id, parameter, std::move(generator), {}, curve, modifiers) {
    makeTargetSlots();
  }
  float updateUtility(Bot& bot, bool active, float weight) override;
  // An armed object with a healing weapon.
  bool isApplicable(const AIObjectAdapter* object) const override;
  static bool hasHealingWeapon(const WeaponList& weapons);
  // Healing weapons with more than one shot (or unlimited ammunition) count.
  static bool isUsableHealer(const AIWeaponData* weapon);
  AIObjectHandle getMedicTarget(const Bot& bot) const { return getTargetSlot(bot); }
  // Null goes back to the program's.
  void setScene(IMedicScene* scene) { m_scene = scene; }

 private:
  IMedicScene& scene() { return m_scene ? *m_scene : programMedicScene(); }
  float recheck(Bot& bot);
  float evaluate(Bot& bot, float weight);

  IMedicScene* m_scene = nullptr;
  std::vector<AIObjectHandle> m_candidates;
};

// The fallback: its utility is its weight; its plan keeps the controls at rest.
class BBIdle : public BehaviourPart {
 public:
  BBIdle(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, const UtilityCurve* curve,
      const float* modifiers);
  float updateUtility(Bot& bot, bool active, float weight) override;
  // Only the utility goes back to 1.
  void resetForBot(Bot& bot) override;
};

// Rates the move order like BBMoveTo but is never chosen: while its value,
// refreshed when the side's strategy moves the bot, is positive, a changed
// order asks the bot to choose again.
class BBMoveToFixed : public BehaviourPart {
 public:
  BBMoveToFixed(int32_t id, uint8_t parameter)
      : BehaviourPart(id, parameter, nullptr, {}, nullptr, nullptr), m_fixed(behaviourBotCount(), 0.0f) {}
  float updateUtility(Bot& bot, bool active, float weight) override;
  float getFixedValue(const Bot& bot) const;

 protected:
  bool usesGenerator() const override { return false; }

 private:
  PerBotArray<float> m_fixed;
};

}  // namespace orka::ks::ai
