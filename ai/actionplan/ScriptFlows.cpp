#include "ai/actionplan/ScriptFlows.h"

#include <new>

#include "ai/actionplan/Script.h"
#include "ai/actionplan/ScriptExecutor.h"
#include "ai/actionplan/ScriptVariables.h"
#include "ai/bot/core/CheckAllocation.h"

namespace orka::ks::ai {

namespace {

void set(bool& pop, bool& stop, bool& ok, bool p, bool s, bool o) {
  pop = p;
  stop = s;
  ok = o;
}

void fail(bool& pop, bool& stop, bool& ok, std::string& message, const char* text) {
  set(pop, stop, ok, true, true, false);
  message = text;
}

}  // namespace

ScriptFlow* ScriptFlow::create(ScriptFlowType type) {
  ScriptFlow* flow = nullptr;
  switch (type) {
    case SFTCall:
      flow = new (std::nothrow) ScriptFlowCall();
      break;
    case SFTIf:
      flow = new (std::nothrow) ScriptFlowIf();
      break;
    case SFTParallel:
      flow = new (std::nothrow) ScriptFlowParallel();
      break;
    case SFTSerial:
      flow = new (std::nothrow) ScriptFlowSerial();
      break;
    case SFTWhen:
      flow = new (std::nothrow) ScriptFlowWhen();
      break;
    case SFTWhile:
      flow = new (std::nothrow) ScriptFlowWhile();
      break;
    default:
      return nullptr;
  }
  return checkAllocation(flow);
}

bool ScriptFlow::firstVisit(float time) {
  if (!(time > m_lastExecution)) return false;
  m_lastExecution = time;
  return true;
}

bool ScriptConditionalFlow::conditionTrue() const { return m_conditional && m_conditional->isTrue(); }

// --- If ---

bool ScriptFlowIf::addChild(std::unique_ptr<ScriptStatement>& child) {
  std::unique_ptr<ScriptStatement>& slot = !m_then ? m_then : m_else;
  if (slot) return false;
  slot = std::move(child);
  return true;
}

void ScriptFlowIf::execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) {
  childIndex = -1;
  if (!m_conditional) return fail(pop, stop, ok, message, "If statement lacks conditional.");
  if (!firstVisit(time)) return set(pop, stop, ok, true, true, true);
  const bool then = conditionTrue();
  if ((then ? m_then : m_else) == nullptr) return set(pop, stop, ok, true, true, true);
  childIndex = then ? 0 : 1;
  set(pop, stop, ok, false, false, true);
}

ScriptStatement* ScriptFlowIf::getChild(int32_t index) const {
  return index == 0 ? m_then.get() : index == 1 ? m_else.get() : nullptr;
}

ScriptStatement* ScriptFlowIf::firstChild(int32_t& iterator) const {
  iterator = 1;
  return m_then.get();
}

ScriptStatement* ScriptFlowIf::nextChild(int32_t& iterator) const {
  if (iterator != 1) {
    iterator = -1;
    return nullptr;
  }
  iterator = -1;
  return m_else.get();
}

// --- When and While ---

bool ScriptSingleChildFlow::addChild(std::unique_ptr<ScriptStatement>& child) {
  if (m_child) return false;
  m_child = std::move(child);
  return true;
}

ScriptStatement* ScriptSingleChildFlow::firstChild(int32_t& iterator) const {
  iterator = -1;
  return m_child.get();
}

bool ScriptSingleChildFlow::complete(bool& pop, bool& stop, bool& ok, std::string& message, const char* name) const {
  if (m_conditional && m_child) return true;
  set(pop, stop, ok, true, true, false);
  message = std::string(name) + (m_conditional ? " statement lacks child statement." : " statement lacks conditional.");
  return false;
}

void ScriptFlowWhen::execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) {
  childIndex = -1;
  if (!complete(pop, stop, ok, message, "When")) return;
  if (m_fired || !firstVisit(time)) return set(pop, stop, ok, true, true, true);
  if (conditionTrue()) {
    childIndex = 0;
    m_fired = true;
    return set(pop, stop, ok, false, false, true);
  }
  set(pop, stop, ok, false, true, true);  // waits, tests again next frame
}

void ScriptFlowWhile::execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) {
  childIndex = -1;
  if (!complete(pop, stop, ok, message, "While")) return;
  if (!firstVisit(time)) return set(pop, stop, ok, false, true, true);  // tests again next frame
  if (!conditionTrue()) return set(pop, stop, ok, true, true, true);
  childIndex = 0;
  set(pop, stop, ok, false, false, true);
}

// --- Parallel and Serial ---

bool ScriptListFlow::addChild(std::unique_ptr<ScriptStatement>& child) {
  m_children.push_back(std::move(child));
  return true;
}

ScriptStatement* ScriptListFlow::getChild(int32_t index) const {
  return index >= 0 && size_t(index) < m_children.size() ? m_children[size_t(index)].get() : nullptr;
}

ScriptStatement* ScriptListFlow::firstChild(int32_t& iterator) const {
  iterator = m_children.size() > 1 ? 1 : -1;
  return m_children.empty() ? nullptr : m_children.front().get();
}

ScriptStatement* ScriptListFlow::nextChild(int32_t& iterator) const {
  ScriptStatement* child = getChild(iterator);
  iterator = child && size_t(iterator) + 1 < m_children.size() ? iterator + 1 : -1;
  return child;
}

void ScriptFlowParallel::execute(bool& pop, bool& stop, bool& ok, float, int32_t& childIndex, std::string& message) {
  childIndex = -1;
  if (m_children.empty()) return fail(pop, stop, ok, message, "Parallel statement is empty.");
  if (size_t(m_next) < m_children.size()) {
    childIndex = m_next++;
    return set(pop, stop, ok, false, false, true);
  }
  m_next = 0;
  set(pop, stop, ok, true, true, true);
}

void ScriptFlowSerial::execute(bool& pop, bool& stop, bool& ok, float time, int32_t& childIndex, std::string& message) {
  childIndex = -1;
  if (m_children.empty()) return fail(pop, stop, ok, message, "Serial statement is empty.");
  const bool remain = size_t(m_next) < m_children.size();
  if (firstVisit(time)) {
    if (remain) {
      childIndex = m_next++;
      return set(pop, stop, ok, false, false, true);
    }
    m_next = 0;
    return set(pop, stop, ok, true, true, true);
  }
  // Control back in the same frame: the next child waits for the next frame.
  if (!remain) m_next = 0;
  set(pop, stop, ok, !remain, true, true);
}

// --- Call ---

void ScriptFlowCall::execute(bool& pop, bool& stop, bool& ok, float, int32_t& childIndex, std::string& message) {
  childIndex = -1;
  if (!m_subroutine) return set(pop, stop, ok, true, true, false);
  Script& script = m_subroutine->getScript();
  // A subroutine that reaches this Call again (itself, or through another
  // subroutine) would recurse without end in one frame: it fails instead.
  if (m_running) {
    message = "ERROR: Subroutine " + script.getName() + " calls itself.";
    return set(pop, stop, ok, true, true, false);
  }
  if (m_stack.empty() && script.getRoot()) m_stack.push_back(script.getRoot());
  m_running = true;
  ScriptExecutor::runSubroutine(script, m_stack, pop, stop, ok, message);
  m_running = false;
}

}  // namespace orka::ks::ai
