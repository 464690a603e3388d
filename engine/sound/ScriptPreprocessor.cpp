#include "engine/sound/ScriptPreprocessor.h"

#include "engine/sound/SoundPatchList.h"

namespace orka::tes2::sound {

ScriptPreprocessor& ScriptPreprocessor::instance() {
  static ScriptPreprocessor preprocessor;
  return preprocessor;
}

void ScriptPreprocessor::setVariable(const std::string& name, const std::string& value) {
  m_variables["@" + name] = value;
}

bool ScriptPreprocessor::process(const std::string&, SoundPatchList* list) {
  if (!list) return false;
  list->deleteAll();
  return false;
}

}  // namespace orka::tes2::sound
