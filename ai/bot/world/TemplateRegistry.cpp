#include "ai/bot/world/TemplateRegistry.h"

#include <set>

#include "engine/io/OldConsole.h"

namespace orka::ks::ai {

std::string currentScriptPath() {
  tes2::io::OldConsole* console = tes2::io::getMainConsole();
  return console ? console->getCurrentScript() : std::string();
}

void TemplateSourceScripts::record(const void* object) {
  std::string path = currentScriptPath();
  if (!path.empty()) m_paths[object] = std::move(path);
}

void TemplateSourceScripts::collect(std::vector<std::string>& list) const {
  std::set<std::string> distinct;
  for (const auto& [object, path] : m_paths) distinct.insert(path);
  list.insert(list.end(), distinct.begin(), distinct.end());
}

}  // namespace orka::ks::ai
