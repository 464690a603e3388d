// Volume levels both devices share.
#include "platform/d3d8/VolumeLevels.h"

#include <algorithm>

#include "platform/d3d8/DeviceRules.h"

namespace orka::d3d8 {

std::vector<VolumeLevel> volumeChain(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                     D3DFORMAT format) {
  if (levels == 0) levels = fullChainLevels(width, height, depth);
  std::vector<VolumeLevel> chain;
  for (uint32_t i = 0; i < levels; ++i) {
    VolumeLevel level;
    level.width = std::max(1u, width >> i);
    level.height = std::max(1u, height >> i);
    level.depth = std::max(1u, depth >> i);
    level.rowPitch = formatPitch(level.width, format);
    level.slicePitch = level.rowPitch * static_cast<int32_t>(formatRows(level.height, format));
    level.data.assign(static_cast<size_t>(level.slicePitch) * level.depth, 0);
    chain.push_back(std::move(level));
  }
  return chain;
}

HRESULT volumeLevelDesc(const std::vector<VolumeLevel>& levels, uint32_t level, D3DFORMAT format, uint32_t usage,
                        D3DPOOL pool, D3DVOLUME_DESC* desc) {
  if (level >= levels.size() || !desc) return D3DERR_INVALIDCALL;
  const VolumeLevel& l = levels[level];
  *desc = D3DVOLUME_DESC{format,  D3DRTYPE_VOLUMETEXTURE, usage, pool, static_cast<uint32_t>(l.data.size()),
                         l.width, l.height,               l.depth};
  return D3D_OK;
}

HRESULT lockVolumeLevel(std::vector<VolumeLevel>& levels, uint32_t level, D3DFORMAT format, const D3DBOX* box,
                        uint32_t flags, D3DLOCKED_BOX* locked) {
  if (level >= levels.size() || !locked) return D3DERR_INVALIDCALL;
  VolumeLevel& l = levels[level];
  if (l.locked) return D3DERR_INVALIDCALL;
  size_t offset = 0;
  if (!boxLockOffset(box, l.width, l.height, l.depth, format, l.rowPitch, l.slicePitch, offset)) {
    return D3DERR_INVALIDCALL;
  }
  locked->RowPitch = l.rowPitch;
  locked->SlicePitch = l.slicePitch;
  locked->pBits = l.data.data() + offset;
  l.locked = true;
  l.readOnly = (flags & D3DLOCK_READONLY) != 0;
  return D3D_OK;
}

HRESULT unlockVolumeLevel(std::vector<VolumeLevel>& levels, uint32_t level) {
  if (level >= levels.size() || !levels[level].locked) return D3DERR_INVALIDCALL;
  levels[level].locked = false;
  return D3D_OK;
}

}  // namespace orka::d3d8
