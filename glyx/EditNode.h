#pragma once
// A one-line text field editing the text of a data object.
#include <string>

#include "glyx/Data.h"
#include "glyx/FieldVisitor.h"
#include "glyx/Node.h"

namespace orka::glyx {

// What the text fields share: reading the text, measuring, scrolling the view,
// stepping a character and painting the visible part with the cursor bar.
struct EditLineStyle {
  bool snapToFontScale = false;  // pen and baseline on the font's pixel grid
  bool hideGlyphs = false;       // the cursor only
  bool stopAtReturn = false;     // character 13 ends the text
  bool stopOnRefusal = false;    // stop when a glyph is not drawn
};
std::string readEditText(System& system, Data& text);
float glyphAdvance(System& system, FontHandle font, int character);
// Moves firstVisible just enough for the cursor to show in width.
void scrollEditView(System& system, FontHandle font, float width, const std::string& value, int cursor,
                    int& firstVisible);
// Upwards or Downwards on the character at the cursor (appending one at the end).
void stepEditCharacter(std::string& value, int cursor, bool upwards);
// The keys a field serves beyond Leftwards, Rightwards, Delete and Backspace.
enum EditKeys : unsigned { c_homeEndKeys = 1, c_stepKeys = 2 };
// Applies one editing key to the text and the cursor (clamped to the text
// first); false for a key the field does not serve. `changed` reports a text change.
bool applyEditKey(std::string& value, int& cursor, int button, unsigned keys, bool& changed);
void paintEditLine(System& system, PaintState& paint, Area& area, Data& text, FontHandle font, int firstVisible,
                   int cursor, bool showCursor, const EditLineStyle& style = EditLineStyle());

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

};

}  // namespace orka::glyx
