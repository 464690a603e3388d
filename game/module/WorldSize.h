#pragma once
// The extent of the level on the map plane, which the HUD's maps, the display,
// the AI and the terrain editor read; console.worldsize sets it.
#include <cstdint>

namespace orka::ks {

extern float g_worldSize;      // initially 4096
extern int32_t g_worldSizeInt;  // the same, as an integer

}  // namespace orka::ks
