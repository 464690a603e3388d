#pragma once
// The class-list entries of the network server and client, for the io
// module's class list.
#include <vector>

#include "engine/core/ClassManager.h"

namespace orka::tes2::net {

// Appends "orka.tes2.io.NetServer.Standard" and "orka.tes2.io.NetClient.Standard".
void appendNetClasses(std::vector<ClassEntry>& list);

}  // namespace orka::tes2::net
