#pragma once
// The module of the vehicle-part templates: their classes, the short type
// names of ObjectTemplate.create, the engine-type constants and the commands.
#include "engine/core/ClassManager.h"
#include "engine/core/ConsoleCommand.h"

namespace orka::tes2::world {

IModule* createVehiclePartsModule();
// The command list the module registers: the part families and Sound.startEngines.
ConsoleCommandList& vehiclePartsCommandList();

}  // namespace orka::tes2::world
