#pragma once
// The preprocessor of sound patch scripts: reads a script through the file
// manager line by line, carries out its directives (skip blocks, includes,
// maps, template levels, "newPatch") and hands every other line to the patch
// line parser. One process-wide instance; main thread only, one run at a time.
// The variables and the template level outlive every run; all else is reset.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orka::tes2::sound {

class SoundPatchList;

class ScriptPreprocessor {
 public:
  ScriptPreprocessor() = default;
  virtual ~ScriptPreprocessor() = default;
  ScriptPreprocessor(const ScriptPreprocessor&) = delete;
  ScriptPreprocessor& operator=(const ScriptPreprocessor&) = delete;

  // The process-wide instance.
  static ScriptPreprocessor& instance();

  // Runs the script into the list (emptied first). False for a null list or
  // a script that cannot be opened; true otherwise, also when lines failed.
  bool process(const std::string& path, SoundPatchList* list);
  // The same for a script already read into lines. Origin is the path they
  // were read from: its folder is where their includes are looked up.
  bool processLines(const std::vector<std::string>& lines, SoundPatchList* list, const std::string& origin);

  // Lines under "#templateLevel X" are kept only while this level is X.
  void setTemplateLevel(const std::string& level) {
    m_templateLevel = level;
    ++m_generation;
  }
  const std::string& getTemplateLevel() const { return m_templateLevel; }

  // Defines (or redefines) the variable that scripts write as "@" + name.
  virtual void setVariable(const std::string& name, const std::string& value);
  void removeVariable(const std::string& name) {
    m_variables.erase("@" + name);
    ++m_generation;
  }
  // Names with their "@", in byte order.
  const std::map<std::string, std::string>& getVariables() const { return m_variables; }

  // Goes up whenever a variable or the template level changes: a run's
  // patches hold for as long as it stays the same.
  uint64_t settingsGeneration() const { return m_generation; }

 private:
  std::map<std::string, std::string> m_variables;
  std::string m_templateLevel;
  uint64_t m_generation = 0;
};

}  // namespace orka::tes2::sound
