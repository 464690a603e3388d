#pragma once
// The 8 x 8 grid reference of a map position, such as "C4": a letter "A" to
// "H" along increasing x and a number "1" to "8" from the high-z edge of the
// map towards z = 0. A position beyond the last cell on an axis leaves that
// part empty.
#include <array>
#include <string>

namespace orka::menus {

struct MapGridReference {
  std::string letter;
  std::string number;
  // The letter followed by the number.
  std::string text;
};

// "A" to "H", built once.
const std::array<std::string, 8>& gridLetters();

// The reference of (x, z) on a map of that extent (x and z extent).
MapGridReference mapGridReference(float x, float z, float extentX, float extentZ);

}  // namespace orka::menus
