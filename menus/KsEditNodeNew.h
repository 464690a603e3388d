#pragma once
// A text field in a numbered group sharing a "Current index" data: the field
// the data names opens itself, Tab moves on to the next field, and Upwards and
// Downwards step the character under the cursor for pads without a keyboard.
#include "glyx/FieldVisitor.h"
#include "glyx/Node.h"

namespace orka::glyx {

class Data;

class KsEditNodeNew : public Node {
  ORKA_GLYX_CLASS(KsEditNodeNew)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool onButtonPress(System& system, Area& area, NodeState& state, int button, int inputIndex,
                     int repeatCount) override;
  bool onUnicodePress(System& system, Area& area, NodeState& state, int character, int inputIndex,
                      int repeatCount) override;

  FontHandle font = nullptr;
  Data* text = nullptr;
  int32_t maxCharacters = -1;
  int32_t index = 0;
  int32_t maxIndex = 0;
  Data* currentIndex = nullptr;

  int firstVisible = 0;
  int cursor = 0;
  float blinkTimer = -0.4f;
  bool editing = false;
  bool resetPending = true;
  bool autoActivated = false;
  float savedPointerX = 0, savedPointerY = 0;
  bool restorePointer = false;

 private:
  void stopEditing(System& system);
  int current(System& system) const;
};

}  // namespace orka::glyx
