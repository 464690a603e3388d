#pragma once
// The memory of a volume texture's levels, as both devices lay it out and lock it.
#include <cstdint>
#include <vector>

#include "platform/d3d8/D3D8Types.h"

namespace orka::d3d8 {

struct VolumeLevel {
  uint32_t width, height, depth;
  int32_t rowPitch, slicePitch;
  std::vector<uint8_t> data;
  bool locked = false;
  bool readOnly = false;  // the open lock promised not to write
};

// The chain of zeroed levels (levels 0: a full chain).
std::vector<VolumeLevel> volumeChain(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                     D3DFORMAT format);
HRESULT volumeLevelDesc(const std::vector<VolumeLevel>& levels, uint32_t level, D3DFORMAT format, uint32_t usage,
                        D3DPOOL pool, D3DVOLUME_DESC* desc);
// One lock at a time per level, of a box inside it (null: the whole).
HRESULT lockVolumeLevel(std::vector<VolumeLevel>& levels, uint32_t level, D3DFORMAT format, const D3DBOX* box,
                        uint32_t flags, D3DLOCKED_BOX* locked);
HRESULT unlockVolumeLevel(std::vector<VolumeLevel>& levels, uint32_t level);

}  // namespace orka::d3d8
