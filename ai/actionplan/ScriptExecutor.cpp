#include "ai/actionplan/ScriptExecutor.h"

#include <cstddef>
#include <new>

#include "ai/actionplan/Script.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/core/CheckAllocation.h"

namespace orka::ks::ai {

namespace {

// The script's global updaters, each with the clock read anew.
void runGlobalUpdaters(const Script& script, std::string& text) {
  for (auto it = script.beginGlobalUpdaters(); it != script.endGlobalUpdaters(); ++it) {
    bool pop = false, stop = false, ok = true;
    int32_t child = -1;
    (*it)->execute(pop, stop, ok, AIClock::nowOrZero(), child, text);
  }
}

std::string leftOnStack(const Script& script) {
  return "ERROR: Script " + script.getName() + " finished with statements left on the stack.";
}

std::string emptyStack(const Script& script) {
  return "ERROR: Script " + script.getName() + " is not finished but has an empty stack.";
}

}  // namespace

ScriptRun::ScriptRun(Script& script) : m_script(script) {
  if (ScriptStatement* root = script.getRoot()) m_stack.push_back(root);
}

void ScriptExecutor::startRun(Script& script) {
  ScriptRun* run = checkAllocation(new (std::nothrow) ScriptRun(script));
  if (run) m_runs.emplace_back(run);
}

void ScriptExecutor::runAll(std::string& message) {
  if (m_runs.empty()) {
    message.clear();
    return;
  }
  message = "Executing scripts:";
  std::string status;
  for (size_t i = 0; i < m_runs.size();) {
    ScriptRun& run = *m_runs[i];
    const Script& script = run.getScript();
    runGlobalUpdaters(script, status);
    bool allOk = true, stop = false, pop = false;
    runStack(run.getStack(), allOk, stop, pop, status);
    const bool empty = run.getStack().empty();
    if (pop != empty) {
      // Failed: its error is the frame's message and later runs wait.
      message = pop ? leftOnStack(script) : emptyStack(script);
      m_runs.erase(m_runs.begin() + std::ptrdiff_t(i));
      return;
    }
    message += "\n" + script.getName() + ": " + status;
    if (pop)
      m_runs.erase(m_runs.begin() + std::ptrdiff_t(i));
    else
      ++i;
  }
}

void ScriptExecutor::runStack(std::vector<ScriptStatement*>& stack, bool& allOk, bool& stop, bool& pop,
                              std::string& text) {
  const float time = AIClock::nowOrZero();
  allOk = true;
  stop = false;
  pop = false;
  while (!stack.empty()) {
    ScriptStatement* top = stack.back();
    bool ok = true;
    int32_t childIndex = -1;
    top->execute(pop, stop, ok, time, childIndex, text);
    allOk = allOk && ok;
    if (pop && (!stop || ok)) {
      // Finished: its parent goes on in this pass.
      stack.pop_back();
      continue;
    }
    if (stop) return;  // waits for the next frame, or failed and stays
    ScriptStatement* child = childIndex != -1 ? top->getChild(childIndex) : nullptr;
    if (!child) return;  // nothing to go on with this frame
    stack.push_back(child);
  }
}

void ScriptExecutor::runSubroutine(Script& script, std::vector<ScriptStatement*>& stack, bool& pop, bool& stop,
                                   bool& ok, std::string& message) {
  message = "Executing subroutine " + script.getName();
  std::string text;
  runGlobalUpdaters(script, text);
  runStack(stack, ok, stop, pop, text);
  if (pop && !stack.empty()) {
    message = leftOnStack(script);
    ok = false;
    stack.clear();
    return;
  }
  if (pop) {
    if (ScriptStatement* root = script.getRoot()) stack.push_back(root);
  } else if (stack.empty()) {
    message = emptyStack(script);
    ok = false;
    pop = true;
    return;
  }
  message += ": " + text;
}

}  // namespace orka::ks::ai
