#pragma once
// The "ObjectTemplate.<command> <value>" lines of the game's template writers,
// numbers and vectors in the console's locale-free text forms.
#include <cstdint>
#include <string>

#include "engine/core/Distributions.h"
#include "engine/core/Vec.h"

namespace orka::ks {

class ScriptLines {
 public:
  explicit ScriptLines(std::string& text) : m_text(text) {}

  void line(const char* command, const std::string& value);
  void number(const char* command, float value);
  void integer(const char* command, int32_t value);
  void vector(const char* command, const tes2::Vec3& value);
  // "<command> 1" when on.
  void flag(const char* command, bool on);
  void numberUnless(const char* command, float value, float otherwise);
  void vectorUnlessZero(const char* command, const tes2::Vec3& value);
  // Written whenever it differs from the default in any part, so it reads back.
  void distributionUnless(const char* command, const tes2::RandomDistribution& value,
                          const tes2::RandomDistribution& otherwise);
  // The input's console constant, so the console turns it back into the id.
  void inputUnless(const char* command, int32_t input, int32_t otherwise);

 private:
  std::string& m_text;
};

// The text of an input id in a script line: its console constant, or the
// number for an id that has none (so the line still reads back).
std::string scriptInput(int32_t input);

}  // namespace orka::ks
