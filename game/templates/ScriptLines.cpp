#include "game/templates/ScriptLines.h"

#include "engine/world/PlayerInputNames.h"
#include "engine/world/ScriptText.h"

namespace orka::ks {

using namespace tes2::world;

void ScriptLines::line(const char* command, const std::string& value) {
  m_text += "ObjectTemplate.";
  m_text += command;
  m_text += ' ';
  m_text += value;
  m_text += '\n';
}

void ScriptLines::number(const char* command, float value) { line(command, scriptNumber(value)); }

void ScriptLines::integer(const char* command, int32_t value) { line(command, std::to_string(value)); }

void ScriptLines::vector(const char* command, const tes2::Vec3& value) { line(command, scriptVector(value)); }

void ScriptLines::flag(const char* command, bool on) {
  if (on) line(command, "1");
}

void ScriptLines::numberUnless(const char* command, float value, float otherwise) {
  if (value != otherwise) number(command, value);
}

void ScriptLines::vectorUnlessZero(const char* command, const tes2::Vec3& value) {
  if (value.x != 0.0f || value.y != 0.0f || value.z != 0.0f) vector(command, value);
}

void ScriptLines::distributionUnless(const char* command, const tes2::RandomDistribution& value,
                                     const tes2::RandomDistribution& otherwise) {
  if (!(value == otherwise)) line(command, scriptDistribution(value));
}

void ScriptLines::inputUnless(const char* command, int32_t input, int32_t otherwise) {
  if (input != otherwise) line(command, scriptInput(input));
}

std::string scriptInput(int32_t input) {
  const char* name = playerInputText(input);
  return *name ? std::string(name) : std::to_string(input);
}

}  // namespace orka::ks
