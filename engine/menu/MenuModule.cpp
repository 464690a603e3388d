#include "engine/menu/MenuModule.h"

#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/menu/Tes2System.h"

namespace orka::tes2::menu {

namespace {
ConsoleObject s_menuObject("Menu", c_fullAccess);
ConsoleVariableProperty s_repeatStart(getModuleCommandList("menu"), "repeatStart", &repeatStart);
ConsoleVariableProperty s_repeatRate(getModuleCommandList("menu"), "repeatRate", &repeatRate);
}  // namespace

void registerMenuConsoleCommands() {
  // Both the program's GUI module and the game's menu commands ask for it; a
  // second list would answer every command twice in the dictionary's walks.
  if (consoleDictionary().findCommand("Menu", "repeatStart") == &s_repeatStart) return;
  consoleDictionary().registerCommands(getModuleCommandList("menu"));
}

bool MenuModule::init() {
  registerMenuConsoleCommands();
  return true;
}

IModule* createMenuModule() { return new MenuModule(); }

}  // namespace orka::tes2::menu
