#pragma once
// The base of the fire plan generators: per bot the target and weapon that
// the fire part hands over, two flags shared by all bots, the owning part;
// and the small pieces the fire plans share (value cells, the less-than
// condition, the sum step, the control masks of an object's plug-ins).
#include <cstdint>
#include <memory>

#include "ai/actionplan/BAPCondition.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/actionplan/PlanPools.h"
#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/core/HandleTable.h"

namespace orka::ks::ai {

class AIControlInfoPlugInBase;
class AIObjectAdapter;
class BehaviourPart;

class FireGeneratorBase : public BehaviourGenerator {
 public:
  explicit FireGeneratorBase(int32_t behaviourId);

  // Stores the bot's target and weapon and makes the generator ready for the
  // bot; answers the bot's index.
  virtual int32_t setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) = 0;
  // The generator kind: infantry 5, ground vehicle 2, vehicle driver 3,
  // aircraft 4, guided 6.
  virtual int32_t getFireKind() const { return 0; }

  // -1 for a bot outside the arrays or never handed a target.
  AIObjectHandle getTarget(int32_t botIndex) const;
  int32_t getPreferredWeapon(int32_t botIndex) const;
  bool getFlagA() const { return m_flagA; }
  bool getFlagB() const { return m_flagB; }
  // The fire part registers itself when it is made.
  void setOwnerPart(BehaviourPart* part) { m_ownerPart = part; }
  BehaviourPart* getOwnerPart() const { return m_ownerPart; }

 protected:
  // What every setTarget does: target, weapon and both flags stored, ready set.
  void storeTarget(int32_t botIndex, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB);

 private:
  PerBotArray<AIObjectHandle> m_targets;
  PerBotArray<int32_t> m_weapons;
  bool m_flagA = false;
  bool m_flagB = false;
  BehaviourPart* m_ownerPart = nullptr;
};

// The input masks of an object's ControlInfo plug-in: one bit per player
// input 0..51 (bit n for input n); no input, an unknown one or any other id
// gives no bit.
struct FireControlMasks {
  uint64_t drive = 0;  // throttle and turn
  uint64_t aim = 0;    // aim vertical and horizontal
  uint64_t look = 0;   // look vertical and horizontal
  int32_t turnInput = 52;
  // The single bit of the turn input, what the turn statement receives.
  uint64_t turnMask() const;
};
FireControlMasks fireControlMasks(const AIControlInfoPlugInBase* controlInfo);
uint64_t fireInputMask(int32_t input);
inline uint32_t lowMask(uint64_t mask) { return uint32_t(mask); }
inline uint32_t highMask(uint64_t mask) { return uint32_t(mask >> 32); }

// A plan value made for the bot's owned statements (the bot's list frees it
// with the plan's data). Null after a failed allocation, which is logged.
PlanDataObject* makePlanValue(std::vector<PlanDataObject*>& owned);

// The sum step: refreshing writes the counts of the second and third cell,
// added, into the first (with first and second the same cell, a counter's
// step by the third).
class PlanSumValue final : public PlanDataObject {
 public:
  PlanSumValue(PlanDataObject* result, const PlanDataObject* a, const PlanDataObject* b)
      : m_result(result), m_a(a), m_b(b) {}
  void update() override {
    if (m_result && m_a && m_b) m_result->count = m_a->count + m_b->count;
  }

 private:
  PlanDataObject* m_result;
  const PlanDataObject* m_a;
  const PlanDataObject* m_b;
};

// True while the first cell is below the second: their counts, or their
// float values in the float form. Each cell's provider (owned, may be null)
// is refreshed first.
class BAPConValueLess final : public BAPCondition, public PlanPool<BAPConValueLess, 10> {
  ORKA_PLAN_POOLED(BAPConValueLess, 10)
  static constexpr int32_t c_id = 40;
  BAPConValueLess(const PlanDataObject* first, const PlanDataObject* second, bool floats = false,
                  std::unique_ptr<PlanDataObject> firstProvider = nullptr,
                  std::unique_ptr<PlanDataObject> secondProvider = nullptr)
      : m_first(first),
        m_second(second),
        m_firstProvider(std::move(firstProvider)),
        m_secondProvider(std::move(secondProvider)),
        m_floats(floats) {}
  bool evaluate(IBot& bot) override;
  int32_t getConditionId() const override { return c_id; }

 private:
  const PlanDataObject* m_first;
  const PlanDataObject* m_second;
  std::unique_ptr<PlanDataObject> m_firstProvider;
  std::unique_ptr<PlanDataObject> m_secondProvider;
  bool m_floats;
};

}  // namespace orka::ks::ai
