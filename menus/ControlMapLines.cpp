#include "menus/ControlMapLines.h"

#include "engine/io/StreamHolder.h"

namespace orka::menus {

void writeMappingLine(std::vector<std::string>&, const IControlRows&, int, const std::string&, const std::string&,
                      const std::string&, const std::string&, bool) {}
void writeControlMapLines(std::vector<std::string>&, const IControlRows&, int, const DefaultInputRow*, int) {}

void writeMappingLine(tes2::io::StreamHolder& out, const IControlRows& rows, int row, const std::string& input,
                      const std::string& mode, const std::string& key1, const std::string& key2, bool alternate) {
  std::vector<std::string> lines;
  writeMappingLine(lines, rows, row, input, mode, key1, key2, alternate);
  for (const std::string& line : lines) out.writeString(line);
}

void writeControlMapLines(tes2::io::StreamHolder& out, const IControlRows& rows, int end,
                          const DefaultInputRow* table, int start) {
  std::vector<std::string> lines;
  writeControlMapLines(lines, rows, end, table, start);
  for (const std::string& line : lines) out.writeString(line);
}

bool readControlMapLine(const std::string&, int, const DefaultInputRow*, bool, IControlRows&) { return false; }

}  // namespace orka::menus
