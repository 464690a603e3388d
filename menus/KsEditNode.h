#pragma once
// The game's text fields: a one-line field with a select action, a width
// limit, paste and hidden text, and a field for a whole number that keeps an
// "Int" data and its text in step. Page code drives them through KsEditData.
#include <string>

#include "glyx/FieldVisitor.h"
#include "glyx/Node.h"

namespace orka::glyx {

class Data;
class KsEditData;

// The cursor position a click at the pointer gives: before the first character
// whose running width from the start of the text reaches the pointer.
int cursorAtPointer(System& system, FontHandle font, const Area& area, const std::string& value);

class KsEditNode : public Node {
  ORKA_GLYX_CLASS(KsEditNode)
 public:
  enum PendingKind { c_noPending = 0, c_pendingButton = 1, c_pendingCharacter = 2 };

  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool onButtonPress(System& system, Area& area, NodeState& state, int button, int inputIndex,
                     int repeatCount) override;
  bool onUnicodePress(System& system, Area& area, NodeState& state, int character, int inputIndex,
                      int repeatCount) override;
  bool onPostHide(System& system, Area& area, NodeState& state) override;
  bool onPreShow(System& system, Area& area, NodeState& state) override;

  // Ends editing and gives back the lock the field took, if it took one (a
  // field opened by its menu file or by setEditing holds none).
  void stopEditing(System& system);
  void startEditing(System& system);
  // A key or a character handled at once, in the area of the last update (the
  // chat box reads its text in the same step as the keys that wrote it).
  void deliverNow(System& system, int kind, int value);

  FontHandle font = nullptr;
  Data* text = nullptr;
  int32_t maxCharacters = -1;
  Action* selectAction = nullptr;
  KsEditData* editData = nullptr;
  bool editing = false;
  // The menu file's "Focus": the field edits from each showing of its page.
  bool focusOnShow = false;

  int firstVisible = 0;
  int cursor = 0;
  float blinkTimer = -0.4f;
  int pendingKind = c_noPending;
  int pendingButton = 0;
  int pendingCharacter = 0;
  bool skipAlternate = false;
  bool alternateToggle = false;
  bool widthLimit = false;
  bool holdsLock = false;
  Area lastArea{};

 protected:
  void blink(float timeStep);
  void deliverPending(System& system, Area& area, NodeState& state);
  void bindEditData();
  bool pointerInside(System& system, const Area& area) const;
  // Clamps a stored cursor to the text, which may have changed under the field.
  void clampCursor(int length);
  void runSelectAction(System& system, Area& area, NodeState& state);
  // Hands the Select press on to whatever lies under the pointer.
  void repostSelect(System& system, int repeatCount);
  // Enter and Select, common to both fields; true when the press was decided.
  bool pressCommon(System& system, Area& area, NodeState& state, int button, int repeatCount, bool& result);
  virtual void onLeaveByPointer(System&) {}
  // After Delete or Backspace changed the text.
  virtual void onKeyEdited(System&) {}
  // Inserts at the cursor what fits of the characters (code page 1252), stopping
  // at the first that the length or width limit refuses; the count inserted.
  int insertCharacters(System& system, const Area& area, const std::string& typed);
  // Editing keys; `changed` reports a text change written back.
  bool editKey(System& system, const Area& area, int button, bool& changed);
};

class KsEditNodeInt : public KsEditNode {
  ORKA_GLYX_CLASS(KsEditNodeInt)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  void paint(System& system, NodeState& state, Area& area, const Area* clip, PaintState& paint) override;
  bool onUnicodePress(System& system, Area& area, NodeState& state, int character, int inputIndex,
                      int repeatCount) override;

  Data* number = nullptr;
  int32_t minValue = -1;
  int32_t maxValue = -1;
  int32_t maxDigits = 4;
  bool needsRefresh = true;
  float lastValue = 0;

 private:
  void onLeaveByPointer(System& system) override;
  void onKeyEdited(System& system) override { numberFromText(system); }
  void setText(System& system, int value);
  // The number the text stands for; an empty text stands for the lower limit or 0.
  int textValue(System& system) const;
  void numberFromText(System& system);
};

}  // namespace orka::glyx
