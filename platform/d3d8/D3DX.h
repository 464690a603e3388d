#pragma once
// The two utility calls of the device's helper library that the renderer uses.
#include "platform/d3d8/D3D8.h"

namespace orka::d3d8 {

constexpr uint32_t D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr uint32_t D3DX_FILTER_NONE = 1;
constexpr uint32_t D3DX_FILTER_POINT = 2;

// Left-handed orthographic projection of a w x h view, depth zn..zf mapped to 0..1.
D3DMATRIX* D3DXMatrixOrthoLH(D3DMATRIX* out, float w, float h, float zn, float zf);

// Copies source into destination (whole surfaces for null rects), converting
// between the common colour formats and scaling by point sampling. The colour
// key is not applied. D3DERR_INVALIDCALL for a missing surface or a format it
// cannot convert.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface8* destination, const void* destinationPalette,
                                   const RECT* destinationRect, IDirect3DSurface8* source,
                                   const void* sourcePalette, const RECT* sourceRect, uint32_t filter,
                                   uint32_t colourKey);

}  // namespace orka::d3d8
