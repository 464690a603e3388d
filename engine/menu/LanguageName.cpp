#include "engine/menu/LanguageName.h"

#include "engine/core/Hook.h"
namespace orka::tes2::menu {

namespace {
Hook<LanguageNameHook> g_hook{"setLanguageNameHook"};
}

void setLanguageNameHook(LanguageNameHook hook) { g_hook = hook; }

std::string getLanguageName() { return g_hook ? g_hook() : std::string("English"); }

}  // namespace orka::tes2::menu
