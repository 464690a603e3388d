#include "menus/ModFolder.h"

#include "engine/core/Hook.h"

namespace orka::glyx {

namespace {
tes2::Hook<ModFolderSource> g_source{"setModFolderSource"};
}

void setModFolderSource(ModFolderSource source) { g_source = source; }

std::string currentModFolder() { return g_source ? g_source() : std::string(); }

}  // namespace orka::glyx
