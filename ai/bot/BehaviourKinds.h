#pragma once
// The behaviour kinds, one part class per kind name. Each keeps what its
// factory hands it; the utility itself comes with the behaviours' own logic.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/bot/AIWorld.h"
#include "ai/bot/BehaviourBases.h"
#include "ai/bot/PotentialObstacles.h"

namespace orka::ks::ai {

class UtilityCurve;

// Bit positions of a kind mask, lowest first.
using KindList = std::vector<int>;

// What every kind keeps; the curve and the modifiers belong to the registry
// and to a modifier set.
class BehaviourKindPart : public BehaviourPart {
 public:
  BehaviourKindPart(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
                    const UtilityCurve* curve, const float* modifiers)
      : BehaviourPart(id),
        m_parameter(parameter),
        m_generator(std::move(generator)),
        m_kindList(std::move(kindList)),
        m_curve(curve),
        m_modifiers(modifiers) {}

  float getUtility(Bot&) const override { return 0.0f; }

  uint8_t getParameter() const { return m_parameter; }
  uint8_t getPriorityLevel() const override { return m_parameter; }
  BehaviourGenerator* getGenerator() const override { return m_generator.get(); }
  const KindList& getKindList() const { return m_kindList; }
  const UtilityCurve* getCurve() const override { return m_curve; }
  const float* getModifiers() const override { return m_modifiers; }

 private:
  uint8_t m_parameter;
  std::unique_ptr<BehaviourGenerator> m_generator;
  KindList m_kindList;
  const UtilityCurve* m_curve;
  const float* m_modifiers;
};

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
};
IAvoidanceScene& programAvoidanceScene();

// Gets the bot's vehicle or soldier out of the way of other objects: finds
// the one that threatens most and tells the generator about it.
class BBAvoid : public BehaviourKindPart {
 public:
  BBAvoid(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}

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
  // Null goes back to the program's.
  void setScene(IAvoidanceScene* scene) { m_scene = scene; }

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

class BBMoveTo : public BehaviourKindPart {
 public:
  BBMoveTo(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
};

class BBScout : public BehaviourKindPart {
 public:
  BBScout(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
};

class BBFire : public BehaviourKindPart {
 public:
  BBFire(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
};

class BBFire3d : public BehaviourKindPart {
 public:
  BBFire3d(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
};

class BBFireInfantery : public BehaviourKindPart {
 public:
  BBFireInfantery(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
};

class BBFireGuided : public BehaviourKindPart {
 public:
  BBFireGuided(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
};

class BBFireDriver : public BehaviourKindPart {
 public:
  BBFireDriver(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
};

class BBRoam : public BehaviourKindPart {
 public:
  BBRoam(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
};

class BBTakeCover : public BehaviourKindPart {
 public:
  BBTakeCover(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
};

class BBTakeCoverInfantry : public BehaviourKindPart {
 public:
  BBTakeCoverInfantry(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
};

class BBTakeCover3d : public BehaviourKindPart {
 public:
  BBTakeCover3d(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
};

class BBMedicAssist : public BehaviourKindPart {
 public:
  BBMedicAssist(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, const UtilityCurve* curve,
      const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), {}, curve, modifiers) {}
};

class BBIdle : public BehaviourKindPart {
 public:
  BBIdle(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, const UtilityCurve* curve,
      const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), {}, curve, modifiers) {}
};

class BBBailOut : public BehaviourKindPart {
 public:
  BBBailOut(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, const UtilityCurve* curve,
      const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), {}, curve, modifiers) {}
};

class BBChange : public BehaviourKindPart {
 public:
  BBChange(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, const UtilityCurve* curve,
      const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), {}, curve, modifiers) {}
};

class BBChangeLandingCraft : public BehaviourKindPart {
 public:
  BBChangeLandingCraft(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, const UtilityCurve* curve,
      const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), {}, curve, modifiers) {}
};

class BBChangeTeleport : public BehaviourKindPart {
 public:
  BBChangeTeleport(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, const UtilityCurve* curve,
      const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), {}, curve, modifiers) {}
};

class BBMoveToFixed : public BehaviourKindPart {
 public:
  BBMoveToFixed(int32_t id, uint8_t parameter) : BehaviourKindPart(id, parameter, nullptr, {}, nullptr, nullptr) {}
};

class BBFireUnarmed : public BehaviourKindPart {
 public:
  BBFireUnarmed(int32_t id, uint8_t parameter) : BehaviourKindPart(id, parameter, nullptr, {}, nullptr, nullptr) {}
};

// Its further value selects the large-bore variant of the fire logic.
class BBFireLargeBore : public BehaviourKindPart {
 public:
  BBFireLargeBore(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
                  const UtilityCurve* curve, const float* modifiers, int variant)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers),
        m_variant(variant) {}
  int getVariant() const { return m_variant; }

 private:
  int m_variant;
};

}  // namespace orka::ks::ai
