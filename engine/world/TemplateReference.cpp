#include "engine/world/TemplateReference.h"

#include "engine/core/Debug.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IObjectTemplate.h"

namespace orka::tes2::world {

IObjectTemplate* readObjectTemplate(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  std::string word;
  IObjectTemplate* found = nullptr;
  if (begin != std::string::npos && g_objectTemplateManager) {
    // A quoted name reaches here whole, blanks included.
    found = g_objectTemplateManager->findTemplate(text.substr(begin, end + 1 - begin));
    word = text.substr(begin, text.find_first_of(" \t", begin) - begin);
    if (!found) found = g_objectTemplateManager->findTemplate(word);
  }
  io::OldConsole* console = io::getCurrentConsole();
  if (!found && console && !console->getWorkingPath().empty())
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "ObjectTemplate:" << word << " not found. object.create fails!";
  return found;
}

std::string writeObjectTemplate(IObjectTemplate* objectTemplate) {
  return objectTemplate ? objectTemplate->getName() : "NoObjectTemplate";
}

}  // namespace orka::tes2::world
