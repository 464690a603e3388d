#pragma once
// The button actions: press an input once, or hold it while a condition
// holds. Passive records: the trigger entries press and release and keep the
// pressed flag here. Each owns its conditions.
#include <cstdint>
#include <memory>
#include <string>

#include "ai/actionplan/BAPConditions.h"
#include "ai/planinterpreter/BAPStatement.h"
#include "ai/actionplan/BAPTriggerView.h"
#include "ai/actionplan/PlanPools.h"

namespace orka::ks::ai {

class BAPATrigger final : public BAPStatement, public BAPTriggerView, public PlanPool<BAPATrigger, 10> {
  ORKA_PLAN_POOLED(BAPATrigger, 10)
  // The 64-bit input mask is (maskHigh << 32) | maskLow.
  BAPATrigger(int32_t input, std::unique_ptr<BAPCondition> press, std::unique_ptr<BAPCondition> finish,
              uint32_t maskLow, uint32_t maskHigh, int32_t creator);

  // Without an entry it fails and ends.
  bool execute(IBot&, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTTrigger; }
  bool isFlow() const override { return false; }
  // At a level other than 0: "Pushed button with id '<id>'"; level 0 keeps the text.
  void getDebugText(int level, std::string& text) const;
  void getDebugText(std::string& text) const override { getDebugText(1, text); }

  int32_t getInput() const { return m_input; }
  // The creator as a number, as the fallback plan shows it.
  float getValue() const { return float(getCreator()); }
  BAPCondition* getFirstCondition() const { return m_press.get(); }
  BAPCondition* getSecondCondition() const { return m_finish.get(); }
  bool isPressed() const { return m_pressed; }
  void setPressed(bool pressed) { m_pressed = pressed; }

  bool hasPressed() const override { return m_pressed; }
  BAPCondition* getStartCondition() const override { return m_press.get(); }

 private:
  int32_t m_input;
  std::unique_ptr<BAPCondition> m_press;
  std::unique_ptr<BAPCondition> m_finish;
  bool m_pressed = false;
};

class BAPATriggerContinously final : public BAPStatement,
                                     public BAPTriggerView,
                                     public PlanPool<BAPATriggerContinously, 10> {
  ORKA_PLAN_POOLED(BAPATriggerContinously, 10)
  // release may be null.
  BAPATriggerContinously(int32_t input, std::unique_ptr<BAPCondition> press, std::unique_ptr<BAPCondition> release,
                         std::unique_ptr<BAPCondition> stop, uint32_t maskLow, uint32_t maskHigh, int32_t creator);

  bool execute(IBot&, bool& ok, bool& finished) override;
  BAPStatementType getType() const override { return BAPSTTriggerContinously; }
  bool isFlow() const override { return false; }

  int32_t getInput() const { return m_input; }
  BAPCondition* getPressCondition() const { return m_press.get(); }
  BAPCondition* getReleaseCondition() const { return m_release.get(); }
  BAPCondition* getStopCondition() const { return m_stop.get(); }
  bool isPressed() const { return m_pressed; }
  void setPressed(bool pressed) { m_pressed = pressed; }

  bool hasPressed() const override { return m_pressed; }
  BAPCondition* getStartCondition() const override { return m_press.get(); }

 private:
  int32_t m_input;
  std::unique_ptr<BAPCondition> m_press;
  std::unique_ptr<BAPCondition> m_release;
  std::unique_ptr<BAPCondition> m_stop;
  bool m_pressed = false;
};

}  // namespace orka::ks::ai
