#include "menus/MapGridReference.h"

namespace orka::menus {

const std::array<std::string, 8>& gridLetters() {
  static const std::array<std::string, 8> c_letters = {"A", "B", "C", "D", "E", "F", "G", "H"};
  return c_letters;
}

MapGridReference mapGridReference(float x, float z, float extentX, float extentZ) {
  constexpr int c_cells = 8;
  const float cellX = extentX * 0.125f;
  const float cellZ = extentZ * 0.125f;
  MapGridReference reference;
  for (int c = 1; c <= c_cells && (reference.letter.empty() || reference.number.empty()); ++c) {
    if (reference.letter.empty() && static_cast<float>(c) * cellX >= x) reference.letter = gridLetters()[c - 1];
    if (reference.number.empty() && extentZ - static_cast<float>(c) * cellZ <= z) reference.number = std::to_string(c);
  }
  reference.text = reference.letter + reference.number;
  return reference;
}

}  // namespace orka::menus
