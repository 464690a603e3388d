#pragma once
// The preprocessor of the sound patch scripts, as far as the application
// sets its "@" variables.
#include <string>

namespace orka::tes2::sound {

class ScriptPreprocessor {
 public:
  virtual ~ScriptPreprocessor() = default;
  // Defines (or redefines) the variable that scripts write as "@" + name.
  virtual void setVariable(const std::string& name, const std::string& value) = 0;
};

}  // namespace orka::tes2::sound
