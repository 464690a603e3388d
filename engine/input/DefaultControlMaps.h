#pragma once
// The bindable inputs of each control option page: for every input the name
// of its console constant, the trigger mode a key or button binding of it uses
// (empty for inputs bound as axes) and the number under which the page keeps
// its binding. Read-only; control maps themselves never read these.
#include <cstdint>

namespace orka::tes2::io {

struct DefaultInputRow {
  const char* inputName;
  const char* modeName;
  int32_t number;
};

extern const DefaultInputRow defaultGameInputTable[];
extern const int defaultGameInputTableSize;
extern const DefaultInputRow defaultCommonInputTable[];
extern const int defaultCommonInputTableSize;
extern const DefaultInputRow defaultInfantryInputTable[];
extern const int defaultInfantryInputTableSize;
extern const DefaultInputRow defaultLandSeaInputTable[];
extern const int defaultLandSeaInputTableSize;
extern const DefaultInputRow defaultAirInputTable[];
extern const int defaultAirInputTableSize;

// The row of a table whose input name equals name, or null.
const DefaultInputRow* findDefaultInputRow(const DefaultInputRow* table, int size, const char* name);

}  // namespace orka::tes2::io
