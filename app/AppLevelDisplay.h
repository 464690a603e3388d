#pragma once
// The game's level loading as the renderer sees it: the content checksum of
// the textures loaded, the texture manager's alternative folders opened while
// the level's init script runs, the flag texture kept cached, and the views of
// players the server makes. The application installs it for its lifetime.
#include "game/root/GameHosts.h"

namespace orka::ks {

ILevelDisplay& appLevelDisplay();

}  // namespace orka::ks
