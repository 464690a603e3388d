#pragma once
// The base of all plan conditions: a yes or no about the world for one bot at
// the current AI time. Flows and actions evaluate their conditions directly.
// A condition has one owner (a statement or a compound), which deletes it.
#include <cstdint>

namespace orka::ks::ai {

class IBot;

class BAPCondition {
 public:
  BAPCondition() = default;
  virtual ~BAPCondition() = default;
  BAPCondition(const BAPCondition&) = delete;
  BAPCondition& operator=(const BAPCondition&) = delete;

  virtual bool evaluate(IBot& bot) = 0;
  // A constant per class.
  virtual int32_t getConditionId() const = 0;

  const void* getOwner() const { return m_owner; }
  // The first owner takes a condition nobody holds; false when it has an owner.
  bool take(const void* owner) {
    if (m_owner) return false;
    m_owner = owner;
    return true;
  }
  // Destroys the condition when the destroyer owns it; false otherwise.
  static bool destroy(const void* destroyer, BAPCondition* condition) {
    if (!condition || condition->m_owner != destroyer) return false;
    delete condition;
    return true;
  }

 private:
  const void* m_owner = nullptr;
};

}  // namespace orka::ks::ai
