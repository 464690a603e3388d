#include "game/module/ChatHudAppearance.h"

#include "menus/KsMenu.h"

namespace orka::ks {

// The menu host keeps the one table of blend names.
int32_t parseBlendFunc(const std::string& name) { return menus::KsMenu::parseBlendFunc(name); }

std::string blendFuncName(int32_t value) { return menus::KsMenu::blendFuncName(value); }

}  // namespace orka::ks
