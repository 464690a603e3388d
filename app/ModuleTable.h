#pragma once
// The program's modules in registration order, ending with a null entry. A
// null entry (a module that could not be made) ends every walk of the table.
#include <vector>

#include "engine/core/ClassManager.h"

namespace orka::ks {

using ModuleTable = std::vector<tes2::IModule*>;

constexpr int c_moduleCount = 51;

// Made on first use and kept for the whole run (the registry holds the modules).
ModuleTable& moduleTable();
// The table's names, index for index.
const char* moduleName(int index);
// A module with no classes, singletons or work: the empty module, and the
// terrain editor's, whose commands this program does not have.
tes2::IModule* createPlaceholderModule();

}  // namespace orka::ks
