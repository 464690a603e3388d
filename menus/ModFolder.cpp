#include "menus/ModFolder.h"

namespace orka::glyx {

namespace {
ModFolderSource g_source = nullptr;
}

void setModFolderSource(ModFolderSource source) { g_source = source; }

std::string currentModFolder() { return g_source ? g_source() : std::string(); }

}  // namespace orka::glyx
