#pragma once
// The base of all plan conditions: a yes or no about the world for one bot at
// the current AI time. Flows and actions evaluate their conditions directly.
#include <cstdint>

namespace orka::ks::ai {

class IBot;

class BAPCondition {
 public:
  virtual ~BAPCondition() = default;
  BAPCondition(const BAPCondition&) = delete;
  BAPCondition& operator=(const BAPCondition&) = delete;

  virtual bool evaluate(IBot& bot) = 0;
  // A constant per class.
  virtual int32_t getConditionId() const = 0;

  const void* getOwner() const { return m_owner; }
  void take(const void* owner) { m_owner = owner; }

 protected:
  BAPCondition() = default;

 private:
  const void* m_owner = nullptr;
};

}  // namespace orka::ks::ai
