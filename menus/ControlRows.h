#pragma once
// The controls page's binding rows as the input names, the control-map line
// writer and reader and the page share them: 80 rows, each with a primary and
// an alternate cell. The page owns the rows; the line reader places bindings
// only through IControlRows, so the page's assignment rules apply. Main
// thread only.
#include <cstdint>
#include <string>

namespace orka::menus {

constexpr int c_controlRowCount = 80;

struct ControlCell {
  std::string binding;        // binding name ("IDKey_A", "Mouse_IDAxis_1", "MWheelUp"); empty: unbound
  std::u16string display;     // the text the cell shows
  uint8_t axisInverted = 0;   // a game-controller axis in this cell runs inverted
};

struct ControlRow {
  ControlCell primary;
  ControlCell alternate;

  const ControlCell& cell(bool alternateColumn) const { return alternateColumn ? alternate : primary; }
  ControlCell& cell(bool alternateColumn) { return alternateColumn ? alternate : primary; }
};

// What the line reader and writer see of the controls page.
class IControlRows {
 public:
  // row 0..79.
  virtual const ControlRow& getControlRow(int row) const = 0;
  // The column a placed binding goes to (the page's "Alternate" data).
  virtual bool getAlternateColumn() const = 0;
  virtual void setAlternateColumn(bool alternate) = 0;
  // Makes row the active row ("ActiveKey") and assigns display and binding to
  // its cell in the current column as a captured input is assigned.
  virtual void placeBinding(int row, const std::u16string& display, const std::string& binding) = 0;
  virtual void setAxisInverted(int row, bool alternateColumn, bool inverted) = 0;

 protected:
  ~IControlRows() = default;
};

}  // namespace orka::menus
