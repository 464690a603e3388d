#include "engine/core/Hook.h"

#include <algorithm>

namespace orka::tes2 {

namespace {
// Made on the first hook's construction, so it outlives every hook.
std::vector<const HookBase*>& hooks() {
  static std::vector<const HookBase*> list;
  return list;
}
}  // namespace

HookBase::HookBase(const char* name, InstalledTest installed) : m_name(name), m_installed(installed) {
  hooks().push_back(this);
}

HookBase::~HookBase() {
  auto& list = hooks();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<HookState> listHooks() {
  std::vector<HookState> states;
  for (const HookBase* hook : hooks()) states.push_back({hook->name(), hook->installed()});
  std::sort(states.begin(), states.end(), [](const HookState& a, const HookState& b) { return a.name < b.name; });
  return states;
}

std::string hookReport() {
  std::string text;
  for (const HookState& state : listHooks()) text += state.name + (state.installed ? " installed\n" : " unset\n");
  return text;
}

}  // namespace orka::tes2
