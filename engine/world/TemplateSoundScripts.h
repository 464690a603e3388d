#pragma once
// The sound scripts of a simple-object template: the preprocessed lines of
// each script in load order and the paths they came from.
#include <memory>
#include <string>
#include <vector>

namespace orka::tes2::world {

using ScriptLines = std::vector<std::string>;
// Reads a sound script into lines; false when it cannot be read.
using SoundScriptReader = bool (*)(const std::string& path, ScriptLines& lines);
// Replaces the reader (null restores the default, which reads the file's lines
// through the file manager).
void setSoundScriptReader(SoundScriptReader reader);

// The Sound.disableSoundScript and Sound.reloadSoundScript switches.
extern bool g_disableSoundScript;
extern bool g_reloadSoundScript;

class TemplateSoundScripts {
 public:
  void loadSoundScript(const std::string& name);
  void reloadSoundScripts();
  void clear();

  const std::vector<std::unique_ptr<ScriptLines>>& loadedScripts() const { return m_loaded; }
  const std::vector<std::string>& scriptPaths() const { return m_paths; }
  bool attachToListener = false;

 private:
  void load(const std::string& path);

  std::vector<std::unique_ptr<ScriptLines>> m_loaded;  // an entry is null when its script failed
  std::vector<std::string> m_paths;
};

}  // namespace orka::tes2::world
