#pragma once
// The library's list interface: a data object with a selected entry that a
// list box node moves and confirms.
#include "glyx/Data.h"

namespace orka::glyx {

class ListBoxData : public Data {
  ORKA_GLYX_CLASS(ListBoxData)
 public:
  ListBoxData() = default;
  explicit ListBoxData(const char* name) : Data(name) {}

  virtual void setSelected(int entry) { selected = entry; }
  // The user confirmed the selected entry.
  virtual bool activate(System&) { return false; }
  virtual bool validateSelection(System&) { return false; }
  int getElementCount(System&) override { return 0; }
  int getCharAt(System&, int, int) override { return 0; }

  int selected = 0;  // -1: none
};

}  // namespace orka::glyx
