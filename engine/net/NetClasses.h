#pragma once
// The class-list entries of the network server and client, and the module
// that lists them.
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/ModuleBase.h"

namespace orka::tes2::net {

// Appends "orka.tes2.io.NetServer.Standard" and "orka.tes2.io.NetClient.Standard".
void appendNetClasses(std::vector<ClassEntry>& list);
// The module of the program's module table that carries them.
IModule* createNetModule();

}  // namespace orka::tes2::net
