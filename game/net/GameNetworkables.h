#pragma once
// The networkable kinds of game objects, which the engine's networkable
// module lists but cannot create itself.

namespace orka::ks {

// Gives the networkable module the game kinds' factories; before the module
// registers with the class manager (the game module's init).
void registerGameNetworkables();

}  // namespace orka::ks
