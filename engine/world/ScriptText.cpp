#include "engine/world/ScriptText.h"

#include <locale>
#include <sstream>

namespace orka::tes2::world {

std::string scriptNumber(float value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

std::string scriptVector(const Vec3& value) {
  return scriptNumber(value.x) + "/" + scriptNumber(value.y) + "/" + scriptNumber(value.z);
}

std::string scriptDistribution(const RandomDistribution& value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  value.write(out);
  return out.str();
}

std::string scriptName(const std::string& name) {
  if (name.find_first_of(" \t") == std::string::npos) return name;
  return "\"" + name + "\"";
}

}  // namespace orka::tes2::world
