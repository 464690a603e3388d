#pragma once
// The behaviour kinds, one part class per kind name. Each keeps what its
// factory hands it; the utility itself comes with the behaviours' own logic.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/bot/BehaviourBases.h"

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

class BBAvoid : public BehaviourKindPart {
 public:
  BBAvoid(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
      const UtilityCurve* curve, const float* modifiers)
      : BehaviourKindPart(id, parameter, std::move(generator), std::move(kindList), curve, modifiers) {}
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
