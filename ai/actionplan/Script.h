#pragma once
// One compiled bot script: its statement tree, its global updaters and its
// variables. The script owns all three; statements made while it was open
// and added to no parent are kept here too, so that none is lost when the
// script is never ended. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/actionplan/ScriptStatement.h"
#include "ai/actionplan/ScriptVariables.h"

namespace orka::ks::ai {

class Script {
 public:
  explicit Script(std::string name) : m_name(std::move(name)) {}
  // The tree first: its statements refer to the variables.
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  const std::string& getName() const { return m_name; }
  // Null for a name no variable has (names compare with letter case).
  ScriptVariable* findVariable(const std::string& name) const;
  // False (variable untouched) when the name is taken.
  bool addVariable(std::unique_ptr<ScriptVariable>& variable);
  std::vector<std::unique_ptr<ScriptVariableUpdater>>::const_iterator beginGlobalUpdaters() const {
    return m_globalUpdaters.begin();
  }
  std::vector<std::unique_ptr<ScriptVariableUpdater>>::const_iterator endGlobalUpdaters() const {
    return m_globalUpdaters.end();
  }
  void addGlobalUpdater(std::unique_ptr<ScriptVariableUpdater> updater) {
    m_globalUpdaters.push_back(std::move(updater));
  }
  ScriptStatement* getRoot() const { return m_root; }
  void setRoot(ScriptStatement* root) { m_root = root; }
  // Keeps a statement that has no parent (a root to be).
  void keepLoose(std::unique_ptr<ScriptStatement> statement) { m_loose.push_back(std::move(statement)); }

 private:
  std::string m_name;
  // The root is one of the loose statements.
  ScriptStatement* m_root = nullptr;
  std::vector<std::unique_ptr<ScriptStatement>> m_loose;
  std::vector<std::unique_ptr<ScriptVariableUpdater>> m_globalUpdaters;
  std::map<std::string, std::unique_ptr<ScriptVariable>> m_variables;
};

// A name for a script that a Call flow runs; the script stays the system's.
class ScriptSubroutine {
 public:
  ScriptSubroutine(std::string name, Script& script) : m_name(std::move(name)), m_script(script) {}
  const std::string& getName() const { return m_name; }
  Script& getScript() const { return m_script; }

 private:
  std::string m_name;
  Script& m_script;
};

}  // namespace orka::ks::ai
