#pragma once
// The soldier's pose choice and the control actions that release inputs or
// switch weapons, plus the generator that plan draws come from.
#include <cstdint>
#include <memory>

#include "ai/actionplan/BAPConditions.h"
#include "ai/planinterpreter/BAPStatement.h"
#include "ai/actionplan/PlanPools.h"
#include "engine/core/Random.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class IWeaponSlot;

// The action takes the condition (may be null) as its own.
std::unique_ptr<BAPCondition> adoptCondition(std::unique_ptr<BAPCondition> condition, const void* owner);

// The generator of plan draws: the program-wide one unless a test sets its
// own (null goes back to the program-wide one).
tes2::Random& planRandom();
void setPlanRandom(tes2::Random* random);
// ((r >> 8) + 1) / 2^23 of one draw: a value in (0, 1].
float drawPlanUnit();

// The water depth at a map-plane point: by default the AI world's water level
// above its terrain (0 without a world); tests set their own, null restores.
using WaterDepthSource = float (*)(float x, float z);
void setWaterDepthSource(WaterDepthSource source);
float waterDepthAt(float x, float z);

// Chooses a soldier's pose (1 stand, 2 crouch, 3 lie) from the danger the bot
// feels and the value of its strategic area, at most once per minInterval of
// AI time; water forces the soldier up.
class PoseSelector {
 public:
  // The danger threshold is base x (1 + 5u), u a plan draw; areaThreshold is
  // clamped to -1..1.
  PoseSelector(int32_t defaultPose, int32_t dangerPose, float thresholdBase, int32_t lowAreaPose,
               float areaThreshold, float minInterval);
  virtual ~PoseSelector() = default;

  // Setters store the value as given.
  virtual void setDefaultPose(int32_t pose) { m_defaultPose = pose; }
  virtual void setDangerPose(int32_t pose) { m_dangerPose = pose; }
  virtual void setDangerThreshold(float value) { m_dangerThreshold = value; }
  virtual void setLowAreaPose(int32_t pose) { m_lowAreaPose = pose; }
  virtual void setAreaThreshold(float value) { m_areaThreshold = value; }
  virtual void setMinInterval(float value) { m_minInterval = value; }
  virtual int32_t getDefaultPose() const { return m_defaultPose; }
  virtual int32_t getDangerPose() const { return m_dangerPose; }
  virtual float getDangerThreshold() const { return m_dangerThreshold; }
  virtual int32_t getLowAreaPose() const { return m_lowAreaPose; }
  virtual float getAreaThreshold() const { return m_areaThreshold; }
  virtual float getMinInterval() const { return m_minInterval; }
  virtual int32_t getCurrentPose() const { return m_currentPose; }
  virtual int32_t choose(float danger, float areaValue, float now, const tes2::Vec3& position);

 private:
  int32_t m_defaultPose;
  int32_t m_dangerPose;
  float m_dangerThreshold;
  int32_t m_lowAreaPose;
  int32_t m_currentPose;
  float m_areaThreshold;
  float m_minInterval;
  float m_lastChoiceTime = -3.4028235e38f;
};

// Takes a pose; water forces the soldier up.
class BAPASoldierPose final : public BAPStatement, public PlanPool<BAPASoldierPose, 10> {
  ORKA_PLAN_POOLED(BAPASoldierPose, 10)
  BAPASoldierPose(int32_t pose, std::unique_ptr<BAPCondition> apply, int32_t creator);
  BAPASoldierPose(int32_t pose, std::unique_ptr<BAPCondition> apply, std::unique_ptr<BAPCondition> end,
                  int32_t creator);
  BAPASoldierPose(int32_t defaultPose, int32_t dangerPose, int32_t thresholdBase, int32_t lowAreaPose,
                  float areaThreshold, std::unique_ptr<BAPCondition> apply, std::unique_ptr<BAPCondition> end,
                  int32_t creator);

  bool execute(IBot&, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTSoldierPose; }
  bool isFlow() const override { return false; }

  PoseSelector& getPoseSelector() { return m_selector; }
  BAPCondition* getApplyCondition() const { return m_apply.get(); }
  BAPCondition* getEndCondition() const { return m_end.get(); }

 private:
  PoseSelector m_selector;
  std::unique_ptr<BAPCondition> m_apply;
  std::unique_ptr<BAPCondition> m_end;
};

// Releases groups of inputs, or one input; the entries do the releasing.
class BAPAResetControls final : public BAPStatement, public PlanPool<BAPAResetControls, 10> {
  ORKA_PLAN_POOLED(BAPAResetControls, 10)
  BAPAResetControls(bool axes, bool mouseLook, bool buttons, int32_t creator);
  // The mask is the input's bit; an id outside 0..51 gives none, and the
  // action then releases nothing.
  BAPAResetControls(int32_t input, int32_t creator);

  bool execute(IBot&, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTResetControls; }
  bool isFlow() const override { return false; }

  bool isSingleInput() const { return getMask() != 0; }
  int32_t getInputId() const { return m_input; }
  bool resetsAxes() const { return m_axes; }
  bool resetsMouseLook() const { return m_mouseLook; }
  bool resetsButtons() const { return m_buttons; }

 private:
  bool m_axes = false;
  bool m_mouseLook = false;
  bool m_buttons = false;
  int32_t m_input = 0;
};

// Holds the weapon's selection input until the weapon is in hand, reloads an
// empty magazine meanwhile, and ends once the weapon is ready.
class BAPAChangeWeapon final : public BAPStatement, public PlanPool<BAPAChangeWeapon, 10> {
  ORKA_PLAN_POOLED(BAPAChangeWeapon, 10)
  // Takes the weapon from the bot's object; without one the mask is 0 and the
  // first step fails.
  BAPAChangeWeapon(IBot* bot, int32_t weaponIndex, int32_t creator);

  bool execute(IBot& bot, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTChangeWeapon; }
  bool isFlow() const override { return false; }
  int32_t getWeaponIndex() const { return m_weaponIndex; }

 private:
  int32_t m_weaponIndex;
  IWeaponSlot* m_weapon = nullptr;
};

}  // namespace orka::ks::ai
