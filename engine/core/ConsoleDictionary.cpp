#include "engine/core/ConsoleDictionary.h"

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"

namespace orka::tes2 {

size_t ConsoleDictionary::NoCaseHash::operator()(const std::string& key) const {
  return hashStringNoCase(key);
}

bool ConsoleDictionary::NoCaseEqual::operator()(const std::string& a, const std::string& b) const {
  return equalsNoCase(a, b);
}

bool ConsoleDictionary::registerCommands(const ConsoleCommandList& list) {
  for (ConsoleCommand* command : list) {
    std::string key = command->getObjectName();
    key += command->getName();
    m_index[key].push_back(command);
    m_commandList.push_back(command);
  }
  return true;
}

ConsoleCommand* ConsoleDictionary::findActive(const std::string& key, int prefix) const {
  auto it = m_index.find(key);
  if (it == m_index.end()) return nullptr;
  for (ConsoleCommand* command : it->second) {
    if (!command->isActive()) continue;
    if (prefix == 0) return command;
    ConsoleCommandKind kind = command->getKind();
    bool accepted = kind == CKProperty ||
                    (prefix == 1 ? kind == CKReadOnlyProperty : kind == CKSetOnlyProperty);
    return accepted ? command : nullptr;
  }
  return nullptr;
}

ConsoleCommand* ConsoleDictionary::findCommand(const std::string& object,
                                               const std::string& command) const {
  std::string key;
  key.reserve(object.size() + command.size());
  key += object;
  key += command;
  if (ConsoleCommand* found = findActive(key, 0)) return found;
  if (command.size() >= 3) {
    int prefix = 0;
    if (startsWithNoCase(command, "get", 3))
      prefix = 1;
    else if (startsWithNoCase(command, "set", 3))
      prefix = 2;
    if (prefix != 0) {
      key.resize(object.size());
      key.append(command, 3, std::string::npos);
      return findActive(key, prefix);
    }
  }
  return nullptr;
}

bool ConsoleDictionary::addTypeName(const std::string& typeName, const std::string& displayName) {
  return m_typeNames.emplace(typeName, displayName).second;
}

const std::string& ConsoleDictionary::getDisplayTypeName(const std::string& typeName) const {
  auto it = m_typeNames.find(typeName);
  return it == m_typeNames.end() ? typeName : it->second;
}

ConsoleDictionary& consoleDictionary() {
  static ConsoleDictionary* dictionary = new ConsoleDictionary();  // lives until the process ends
  return *dictionary;
}

bool checkConsoleCall(const ConsoleDictionary& dictionary, const std::string& object,
                      const std::string& command, int count, ConsoleAccess callerAccess,
                      bool scriptFromArchive, ConsoleCallCheck& check) {
  check.command = nullptr;
  check.message.clear();
  ConsoleCommand* found = dictionary.findCommand(object, command);
  if (!found) {
    check.message = "Unknown object or method!";
    return false;
  }
  ConsoleAccess access = found->getAccess();
  bool allowed = (access & c_archiveOnlyAccess)
                     ? scriptFromArchive && (callerAccess & c_fullAccess) != 0
                     : (access & callerAccess) != 0;
  if (!allowed) {
    check.message = "Unauthorised method!";
    return false;
  }
  ConsoleCommandKind kind = found->getKind();
  if (kind == CKReadOnlyProperty && count > 0) {
    check.message = "Property is only readable!";
    return false;
  }
  if (kind == CKSetOnlyProperty && count == 0) {
    check.message = "Property is only setable!";
    return false;
  }
  if ((kind == CKProperty || kind == CKSetOnlyProperty) && count > 1) {
    check.message = "Properties only takes one argument!";
    return false;
  }
  if (count < found->getMinArguments()) {
    check.message = "Too few arguments, the min no of arguments is " +
                    std::to_string(found->getMinArguments()) + "!";
    return false;
  }
  if (count > found->getMaxArguments()) {
    check.message = "Too many arguments, the max no of arguments is " +
                    std::to_string(found->getMaxArguments()) + "!";
    return false;
  }
  check.command = found;
  return true;
}

}  // namespace orka::tes2
