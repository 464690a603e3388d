#pragma once
// Eighty rows that take a placed binding as it comes: into the current
// column, with no rule of the controls page's own.
#include <array>
#include <string>

#include "menus/ControlRows.h"

namespace orka::menus::test {

class ControlRowsDouble : public IControlRows {
 public:
  const ControlRow& getControlRow(int row) const override { return rows.at(static_cast<size_t>(row)); }
  bool getAlternateColumn() const override { return alternate; }
  void setAlternateColumn(bool value) override { alternate = value; }
  void placeBinding(int row, const std::u16string& display, const std::string& binding) override {
    activeRow = row;
    ControlCell& cell = rows.at(static_cast<size_t>(row)).cell(alternate);
    cell.display = display;
    cell.binding = binding;
    ++placed;
  }
  void setAxisInverted(int row, bool alternateColumn, bool inverted) override {
    rows.at(static_cast<size_t>(row)).cell(alternateColumn).axisInverted = inverted ? 1 : 0;
  }

  // Test set-up: one cell.
  void set(int row, bool alternateColumn, const std::string& binding, const std::u16string& display,
           uint8_t inverted = 0) {
    ControlCell& cell = rows.at(static_cast<size_t>(row)).cell(alternateColumn);
    cell.binding = binding;
    cell.display = display;
    cell.axisInverted = inverted;
  }

  std::array<ControlRow, c_controlRowCount> rows{};
  bool alternate = false;
  int activeRow = 0;
  int placed = 0;
};

}  // namespace orka::menus::test
