#pragma once
// What the game client shows through the menus: whether they cover the game,
// and why a session ended. The application installs it for its lifetime.
#include "game/root/GameHosts.h"

namespace orka::ks {

IClientFrontEnd& appClientFrontEnd();

}  // namespace orka::ks
