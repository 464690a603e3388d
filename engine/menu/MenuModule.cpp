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

void registerMenuConsoleCommands() { consoleDictionary().registerCommands(getModuleCommandList("menu")); }

bool MenuModule::init() {
  registerMenuConsoleCommands();
  return true;
}

IModule* createMenuModule() { return new MenuModule(); }

}  // namespace orka::tes2::menu
