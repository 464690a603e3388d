#pragma once
// The menu module: its init registers the "Menu" console object (the key
// repeat settings every GUI system shares).
#include "engine/core/ModuleBase.h"

namespace orka::tes2::menu {

class MenuModule final : public RefCountedModule {
 public:
  void getClassList(std::vector<ClassEntry>&) override {}
  bool init() override;
};

IModule* createMenuModule();

// Registers the "Menu" object's commands once; the module's init and the
// game's menu command module call it.
void registerMenuConsoleCommands();

}  // namespace orka::tes2::menu
