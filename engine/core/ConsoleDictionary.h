#pragma once
// The console dictionary: every registered command keyed by object name and
// command name (compared without regard to case), the list of all commands in
// registration order, and the display names of type names. One process-wide
// instance (consoleDictionary()); tests may build their own. Main thread only.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ConsoleCommand.h"

namespace orka::tes2 {

class ConsoleDictionary {
 public:
  ConsoleDictionary() = default;
  ConsoleDictionary(const ConsoleDictionary&) = delete;
  ConsoleDictionary& operator=(const ConsoleDictionary&) = delete;

  // Adds the commands of a module in list order; true.
  bool registerCommands(const ConsoleCommandList& list);
  // Commands stay registered until the process ends; false.
  bool unregisterCommands(const ConsoleCommandList& /*list*/) { return false; }

  // The first active command under object + command; else the "get"/"set"
  // prefix rule reaches a readable/settable property; else null.
  ConsoleCommand* findCommand(const std::string& object, const std::string& command) const;

  // False, and no change, when the type name is present (compared exactly).
  bool addTypeName(const std::string& typeName, const std::string& displayName);
  // The display name, or the type name itself when it has none.
  const std::string& getDisplayTypeName(const std::string& typeName) const;

  const std::vector<ConsoleCommand*>& getCommandList() const { return m_commandList; }

 private:
  struct NoCaseHash {
    size_t operator()(const std::string& key) const;
  };
  struct NoCaseEqual {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  // prefix 0: any kind; 1: readable properties; 2: settable properties.
  ConsoleCommand* findActive(const std::string& key, int prefix) const;

  std::unordered_map<std::string, std::string> m_typeNames;
  std::unordered_map<std::string, std::vector<ConsoleCommand*>, NoCaseHash, NoCaseEqual> m_index;
  std::vector<ConsoleCommand*> m_commandList;
};

// The process-wide dictionary, built on first use.
ConsoleDictionary& consoleDictionary();

// Outcome of the checks of the call protocol that precede a command's invocation.
struct ConsoleCallCheck {
  ConsoleCommand* command = nullptr;  // set when every check passed
  std::string message;                // the error text of a failed check
};

// Finds the command and checks access, kind and argument count for a call with
// count arguments. callerAccess is 7 for script lines and full-access consoles,
// 9 for a console with the operator's access, 1 otherwise; archive-only
// commands also need scriptFromArchive. True when the
// command may be invoked; otherwise check.message holds the error.
bool checkConsoleCall(const ConsoleDictionary& dictionary, const std::string& object,
                      const std::string& command, int count, ConsoleAccess callerAccess,
                      bool scriptFromArchive, ConsoleCallCheck& check);

}  // namespace orka::tes2
