#pragma once
// A one-line text field editing the text of a data object.
#include <string>

#include "glyx/Data.h"
#include "glyx/FieldVisitor.h"
#include "glyx/Node.h"

namespace orka::glyx {

class EditNode : public Node {
  ORKA_GLYX_CLASS(EditNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool onButtonPress(System& system, Area& area, NodeState&, int button, int inputIndex, int repeat) override;
  bool onUnicodePress(System& system, Area& area, NodeState&, int character, int inputIndex, int repeat) override;

  Data* text = nullptr;
  FontHandle font = nullptr;
  int32_t maxLength = -1;
  int firstVisible = 0;
  int cursor = 0;
  float blinkTimer = -0.4f;
  bool editing = false;

 private:
  std::string currentText(System& system) const;
  float charWidth(System& system, int character) const;
  // Scrolls the view just enough for the cursor to show.
  void scrollToCursor(System& system, const Area& area, const std::string& value);
};

}  // namespace orka::glyx
