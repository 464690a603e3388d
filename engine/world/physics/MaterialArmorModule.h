#pragma once
// The module of the material manager and the armor: their classes, the
// MaterialManager console commands and the armor pool.
#include "engine/core/ClassManager.h"
#include "engine/core/ConsoleCommand.h"

namespace orka::tes2::world {

IModule* createMaterialArmorModule();
ConsoleCommandList& materialCommandList();

// Creates the manager by class (releasing an earlier one) into g_materialManager.
bool createMaterialManager();

}  // namespace orka::tes2::world
