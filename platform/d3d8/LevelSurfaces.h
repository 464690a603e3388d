#pragma once
// The surfaces of a texture's levels (of each face, face-major) on either
// device, and the texture calls that pass on to one of them.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d8/D3D8.h"

namespace orka::d3d8 {

template <class SurfaceType>
struct LevelSurfaces {
  uint32_t levelCount = 0;  // per face
  std::vector<std::unique_ptr<SurfaceType>> surfaces;

  SurfaceType* at(uint32_t face, uint32_t level) const {
    const size_t index = static_cast<size_t>(face) * levelCount + level;
    return level < levelCount && index < surfaces.size() ? surfaces[index].get() : nullptr;
  }
  HRESULT desc(uint32_t face, uint32_t level, D3DSURFACE_DESC* out) const {
    SurfaceType* s = at(face, level);
    return s ? s->GetDesc(out) : D3DERR_INVALIDCALL;
  }
  // A level handed out counts on its texture.
  HRESULT get(uint32_t face, uint32_t level, IDirect3DSurface8** out, IDirect3DUnknown8& texture) const {
    SurfaceType* s = at(face, level);
    if (!s || !out) return D3DERR_INVALIDCALL;
    *out = s;
    texture.AddRef();
    return D3D_OK;
  }
  HRESULT lock(uint32_t face, uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) const {
    SurfaceType* s = at(face, level);
    return s ? s->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
  }
  HRESULT unlock(uint32_t face, uint32_t level) const {
    SurfaceType* s = at(face, level);
    return s ? s->UnlockRect() : D3DERR_INVALIDCALL;
  }
};

}  // namespace orka::d3d8
