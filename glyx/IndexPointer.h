#pragma once
// A pointer that turns device numbers into player numbers, the actions that
// lock and unlock it, and the data and action that read the numbers.
#include "glyx/Data.h"
#include "glyx/Event.h"

namespace orka::glyx {

class DynamicIndexPointer : public Pointer {
  ORKA_GLYX_CLASS(DynamicIndexPointer)
 public:
  static constexpr int c_devices = 4;
  static constexpr int32_t c_none = 100;
  bool describeState(System& system, FieldVisitor& visitor) override;
  bool buttonPress(System& system, int button, int inputIndex, int repeatCount) override;
  bool buttonRelease(System& system, int button, int inputIndex) override;
  // Frees every number and sets the lock.
  void reset(bool lock);
  bool isLocked() const { return m_locked; }
  int32_t numberOf(int device) const { return isDevice(device) ? m_order[device - 1] : c_none; }

 private:
  static bool isDevice(int device) { return device >= 1 && device <= c_devices; }
  bool m_locked = false;
  int32_t m_order[c_devices] = {c_none, c_none, c_none, c_none};
  int32_t m_given = 0;
};

class LockPointerAction : public Action {
  ORKA_GLYX_CLASS(LockPointerAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
  Data* inputIndexData = nullptr;
};

class UnlockPointerAction : public Action {
  ORKA_GLYX_CLASS(UnlockPointerAction)
 public:
  bool execute(System& system, Area&, NodeState&, const EventRecord&) override;
};

// Element k: the 0-based device that holds player number k + 1, else 0.
class PlayerInputIndexData : public Data {
  ORKA_GLYX_CLASS(PlayerInputIndexData)
 public:
  int getElementCount(System&) override { return DynamicIndexPointer::c_devices; }
  float getFloatAt(System& system, int element) override;
  int getCharAt(System&, int, int) override { return 0; }
};

class LastInputIndexAction : public Action {
  ORKA_GLYX_CLASS(LastInputIndexAction)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool execute(System& system, Area&, NodeState&, const EventRecord& event) override;
  Data* lastInputIndex = nullptr;
};

}  // namespace orka::glyx
