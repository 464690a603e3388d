#pragma once
// A plan action that presses one input. It owns its two conditions. Run
// without an interpreter entry it fails and ends (ok false, finished true).
#include <cstdint>
#include <memory>

#include "ai/actionplan/BAPConditions.h"
#include "ai/actionplan/BotScript.h"

namespace orka::ks::ai {

class BAPATrigger final : public BotScript {
 public:
  // The 64-bit input mask is (maskHigh << 32) | maskLow.
  BAPATrigger(int32_t input, std::unique_ptr<BAPCondition> first, std::unique_ptr<BAPCondition> second,
              uint32_t maskLow, uint32_t maskHigh, float value)
      : m_input(input),
        m_first(std::move(first)),
        m_second(std::move(second)),
        m_mask((uint64_t(maskHigh) << 32) | maskLow),
        m_value(value) {}

  bool execute(IBot&, bool& ok, bool& finished) override {
    ok = false;
    finished = true;
    return false;
  }
  int32_t getInput() const { return m_input; }
  uint64_t getMask() const { return m_mask; }
  float getValue() const { return m_value; }
  const BAPCondition* getFirstCondition() const { return m_first.get(); }
  const BAPCondition* getSecondCondition() const { return m_second.get(); }

 private:
  int32_t m_input;
  std::unique_ptr<BAPCondition> m_first;
  std::unique_ptr<BAPCondition> m_second;
  uint64_t m_mask;
  float m_value;
};

}  // namespace orka::ks::ai
