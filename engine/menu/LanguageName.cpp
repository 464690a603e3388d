#include "engine/menu/LanguageName.h"

namespace orka::tes2::menu {

namespace {
LanguageNameHook g_hook = nullptr;
}

void setLanguageNameHook(LanguageNameHook hook) { g_hook = hook; }

std::string getLanguageName() { return g_hook ? g_hook() : std::string("English"); }

}  // namespace orka::tes2::menu
