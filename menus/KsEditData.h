#pragma once
// The handle through which page code queues input into, clears, opens and
// closes the edit fields bound to it.
#include <vector>

#include "glyx/Data.h"

namespace orka::glyx {

class KsEditNode;

class KsEditData : public Data {
  ORKA_GLYX_CLASS(KsEditData)
 public:
  KsEditData() = default;
  explicit KsEditData(const char* name) : Data(name) {}

  void bind(KsEditNode* field);

  void queueButton(int button);
  void queueCharacter(int character);
  // At once, for text read back in the same step (the chat box).
  void typeCharacter(System& system, int character);
  void editCommand(System& system, int button);
  void clearText(System& system);
  void setSkipAlternate(bool on);
  void setWidthLimit(bool on);
  void setMaxDigits(int digits);
  void clearFlag(System& system);
  void stopEditingAll(System& system);
  void setHideText(bool on) { hideText = on; }
  void setEditing(bool on);

  std::vector<KsEditNode*> nodes;
  KsEditNode* node = nullptr;
  bool intNodes = false;
  bool hideText = false;

 private:
  // The bound field when it is a text field (not a number field).
  KsEditNode* textField() const;
};

}  // namespace orka::glyx
