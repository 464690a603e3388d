#include "ai/actionplan/Script.h"

namespace orka::ks::ai {

Script::~Script() {
  m_root = nullptr;
  m_loose.clear();
  m_globalUpdaters.clear();
  m_variables.clear();
}

ScriptVariable* Script::findVariable(const std::string& name) const {
  auto found = m_variables.find(name);
  return found == m_variables.end() ? nullptr : found->second.get();
}

bool Script::addVariable(std::unique_ptr<ScriptVariable>& variable) {
  if (!variable || m_variables.count(variable->getName())) return false;
  const std::string name = variable->getName();
  m_variables[name] = std::move(variable);
  return true;
}

}  // namespace orka::ks::ai
