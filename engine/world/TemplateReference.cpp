#include "engine/world/TemplateReference.h"

#include "engine/core/Debug.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IObjectTemplate.h"

namespace orka::tes2::world {

IObjectTemplate* readObjectTemplate(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  std::string word;
  if (begin != std::string::npos && text[begin] == '"')
    word = text.substr(begin + 1, text.find('"', begin + 1) - begin - 1);
  else if (begin != std::string::npos)
    word = text.substr(begin, text.find_first_of(" \t", begin) - begin);
  IObjectTemplate* found = g_objectTemplateManager ? g_objectTemplateManager->findTemplate(word) : nullptr;
  io::OldConsole* console = io::getCurrentConsole();
  if (!found && console && !console->getWorkingPath().empty())
    ORKA_LOG_AT(DTError, "", 0, "") << "ObjectTemplate:" << word << " not found. object.create fails!";
  return found;
}

std::string writeObjectTemplate(IObjectTemplate* objectTemplate) {
  return objectTemplate ? objectTemplate->getName() : "NoObjectTemplate";
}

}  // namespace orka::tes2::world
