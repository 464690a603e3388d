#pragma once
// Advances every started bot script once per AI update. A run is a script and
// its statement stack; the statements belong to the script's tree. A finished
// statement (pop with stop) that went well leaves the stack and the pass goes
// on with its parent in the same frame, so flows see control come back; one
// that failed stays, and its run ends with the "statements left" error.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

namespace orka::ks::ai {

class Script;
class ScriptStatement;

class ScriptRun {
 public:
  explicit ScriptRun(Script& script);
  Script& getScript() const { return m_script; }
  std::vector<ScriptStatement*>& getStack() { return m_stack; }

 private:
  Script& m_script;
  std::vector<ScriptStatement*> m_stack;
};

class ScriptExecutor {
 public:
  // A new run over the script's root (an empty stack when it has none).
  void startRun(Script& script);
  // One frame of every run; writes the status into message.
  void runAll(std::string& message);
  size_t getRunCount() const { return m_runs.size(); }

  // Works on one stack for the current frame.
  static void runStack(std::vector<ScriptStatement*>& stack, bool& allOk, bool& stop, bool& pop, std::string& text);
  // One frame of a Call flow's subroutine on the Call's own stack; sets the
  // Call's flags and message.
  static void runSubroutine(Script& script, std::vector<ScriptStatement*>& stack, bool& pop, bool& stop, bool& ok,
                            std::string& message);

 private:
  std::vector<std::unique_ptr<ScriptRun>> m_runs;
};

}  // namespace orka::ks::ai
