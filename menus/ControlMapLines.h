#pragma once
// The ControlMap console lines that save the controls page's bindings into the
// group control files, and their reading back into the rows. Running the same
// lines through the console builds the control maps. Main thread only.
#include <string>
#include <vector>

#include "engine/input/DefaultControlMaps.h"
#include "menus/ControlRows.h"

namespace orka::tes2::io {
class StreamHolder;
}

namespace orka::menus {

using DefaultInputRow = tes2::io::DefaultInputRow;

// At most one line (with its "\n") for one entry in one column: input and
// mode from the table entry, key1 and key2 the device input names of rows
// row and row+1 in that column; alternate lines end in " 1".
void writeMappingLine(std::vector<std::string>& lines, const IControlRows& rows, int row,
                      const std::string& input, const std::string& mode, const std::string& key1,
                      const std::string& key2, bool alternate);
// The lines of table entries start..end-1 in table order, pairing the two
// wheel directions of neighbouring rows of one column into one mapping.
void writeControlMapLines(std::vector<std::string>& lines, const IControlRows& rows, int end,
                          const DefaultInputRow* table, int start);
// The same, each line handed to the stream as one text.
void writeMappingLine(tes2::io::StreamHolder& out, const IControlRows& rows, int row,
                      const std::string& input, const std::string& mode, const std::string& key1,
                      const std::string& key2, bool alternate);
void writeControlMapLines(tes2::io::StreamHolder& out, const IControlRows& rows, int end,
                          const DefaultInputRow* table, int start);

// Places the binding one line of a group file names into the rows (through
// IControlRows::placeBinding); sets the column flag for every line. gameInputs
// reads "c_GI" lines, else "c_PI" lines, against the first count entries of
// table. True when a pattern matched and its input is in the table; a line
// with a field over 255 characters is skipped with a log message.
bool readControlMapLine(const std::string& line, int count, const DefaultInputRow* table, bool gameInputs,
                        IControlRows& rows);

}  // namespace orka::menus
