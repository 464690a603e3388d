#pragma once
// Rules both backends keep: which creation flags and present parameters a
// device takes, and where a lock of a rectangle or box starts.
#include <cstddef>
#include <vector>

#include "platform/d3d8/D3D8Types.h"

namespace orka::d3d8 {

// Exactly one vertex-processing flag; a pure device processes in hardware,
// and hardware processing needs the adapter's transform and lighting.
HRESULT checkBehaviourFlags(uint32_t flags, uint32_t devCaps);
// Full screen needs one of the modes (any rate when none is asked for).
bool modeListed(const std::vector<D3DDISPLAYMODE>& modes, const D3DPRESENT_PARAMETERS& parameters);
// What GetDisplayMode answers: the desktop when windowed, else the mode the
// parameters asked for.
D3DDISPLAYMODE displayModeFor(const D3DPRESENT_PARAMETERS& parameters, const D3DDISPLAYMODE& desktop);
// Levels of a full chain down to 1x1(x1).
uint32_t fullChainLevels(uint32_t width, uint32_t height, uint32_t depth = 1);
// The byte offset of a lock of `rect` (null: the whole) in a level of that
// size, format and pitch; false for a rectangle outside the level or empty.
bool rectLockOffset(const RECT* rect, uint32_t width, uint32_t height, D3DFORMAT format, int32_t pitch,
                    size_t& offset);
// The same for a box of a volume level.
bool boxLockOffset(const D3DBOX* box, uint32_t width, uint32_t height, uint32_t depth, D3DFORMAT format,
                   int32_t rowPitch, int32_t slicePitch, size_t& offset);

}  // namespace orka::d3d8
