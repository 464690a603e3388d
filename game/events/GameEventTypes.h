#pragma once
// Every game event type with its creator in the process-wide registry.
#include "engine/net/GameEvent.h"

namespace orka::ks {

// Registers the 47 types (a type already present logs the duplicate
// message and keeps its creator), then creates the process's event pool
// unless one exists. The game server and client call it when they start.
void registerAllTypes(tes2::net::GameEventRegistry& registry = tes2::net::GameEventRegistry::instance());

}  // namespace orka::ks
