#pragma once
// What the plan printer shows of a trigger action: whether it has pressed its
// button and its start condition. The trigger actions implement it.
namespace orka::ks::ai {

class BAPCondition;

class BAPTriggerView {
 public:
  virtual bool hasPressed() const = 0;
  // Null when the action has none.
  virtual BAPCondition* getStartCondition() const = 0;

 protected:
  ~BAPTriggerView() = default;
};

}  // namespace orka::ks::ai
