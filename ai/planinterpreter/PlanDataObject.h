#pragma once
// A value that a plan's builder makes for its statements and conditions to
// share: the weapon a condition tests, the count a weapon wrapper copies, the
// object a notice names. The bot's list of plan data objects owns them; plan
// nodes only refer to them.
#include <cstdint>

#include "ai/bot/core/HandleTable.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class AIWeaponData;

class PlanDataObject {
 public:
  PlanDataObject() = default;
  explicit PlanDataObject(AIWeaponData* weapon) : weapon(weapon) {}
  virtual ~PlanDataObject() = default;
  // Refreshes the value; a plan's evaluate statement runs it.
  virtual void update() {}
  PlanDataObject(const PlanDataObject&) = delete;
  PlanDataObject& operator=(const PlanDataObject&) = delete;

  // The value word, by the builder's use of it.
  AIWeaponData* weapon = nullptr;
  AIObjectHandle handle = c_noAIObjectHandle;
  int32_t count = 0;
  float value = 0.0f;
  // An aiming wrapper's published solution: the flag and the direction.
  bool flag = false;
  tes2::Vec3 point;
};

}  // namespace orka::ks::ai
