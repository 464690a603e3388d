#include "engine/world/TemplateSoundScripts.h"

#include "engine/core/Debug.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/io/StreamHolder.h"

namespace orka::tes2::world {

bool g_disableSoundScript = false;
bool g_reloadSoundScript = false;

namespace {

bool readLines(const std::string& path, ScriptLines& lines) {
  io::StreamHolder file;
  if (!file.open(path, io::FCOpenExisting, io::FARead, 0)) return false;
  std::string text;
  char buffer[4096];
  while (uint32_t n = file.get()->read(buffer, sizeof(buffer))) text.append(buffer, n);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return true;
}

SoundScriptReader s_reader = &readLines;

}  // namespace

void setSoundScriptReader(SoundScriptReader reader) { s_reader = reader ? reader : &readLines; }

void TemplateSoundScripts::load(const std::string& path) {
  auto lines = std::make_unique<ScriptLines>();
  if (!s_reader(path, *lines)) {
    // The object stays silent; without this line nothing would tell why.
    ORKA_LOG(DTError) << "Sound script " << path << " could not be read";
    lines.reset();
  }
  m_loaded.push_back(std::move(lines));
}

void TemplateSoundScripts::loadSoundScript(const std::string& name) {
  if (g_disableSoundScript) return;
  io::OldConsole* console = io::getCurrentConsole();
  std::string path = (console ? console->getWorkingPath() : std::string()) + name;
  m_paths.push_back(path);
  load(path);
}

void TemplateSoundScripts::reloadSoundScripts() {
  m_loaded.clear();
  for (const std::string& path : m_paths) load(path);
}

void TemplateSoundScripts::clear() {
  m_loaded.clear();
  m_paths.clear();
}

}  // namespace orka::tes2::world
