// Control files of a profile: every line read into the controls page's rows
// against each group's table, then the rows written out again.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/DefaultControlMaps.h"
#include "menus/ControlMapLines.h"
#include "tests/menus/controlmap/ControlRowsDouble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace io = orka::tes2::io;
  using namespace orka::menus;
  struct Table {
    const io::DefaultInputRow* rows;
    int size;
  };
  const Table tables[] = {{io::defaultCommonInputTable, io::defaultCommonInputTableSize},
                          {io::defaultInfantryInputTable, io::defaultInfantryInputTableSize},
                          {io::defaultLandSeaInputTable, io::defaultLandSeaInputTableSize},
                          {io::defaultAirInputTable, io::defaultAirInputTableSize}};
  test::ControlRowsDouble rows;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  while (std::getline(in, line)) {
    if (readControlMapLine(line, io::defaultGameInputTableSize, io::defaultGameInputTable, true, rows)) continue;
    for (const Table& table : tables) readControlMapLine(line, table.size, table.rows, false, rows);
  }
  std::vector<std::string> lines;
  writeControlMapLines(lines, rows, io::defaultGameInputTableSize, io::defaultGameInputTable, 0);
  for (const Table& table : tables) writeControlMapLines(lines, rows, table.size, table.rows, 0);
  return 0;
}
