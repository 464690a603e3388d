// The helper library's orthographic projection and surface copy.
#include "platform/d3d8/D3DX.h"

#include <cstddef>
#include <cstring>

namespace orka::d3d8 {

D3DMATRIX* D3DXMatrixOrthoLH(D3DMATRIX* out, float w, float h, float zn, float zf) {
  if (!out) return nullptr;
  std::memset(out, 0, sizeof *out);
  out->m[0][0] = 2.0f / w;
  out->m[1][1] = 2.0f / h;
  out->m[2][2] = 1.0f / (zf - zn);
  out->m[3][2] = zn / (zn - zf);
  out->m[3][3] = 1.0f;
  return out;
}

namespace {

// Reads a pixel as A8R8G8B8; false for formats it does not know.
bool readPixel(D3DFORMAT f, const uint8_t* p, uint32_t& argb) {
  auto expand = [](uint32_t v, int bits) { return (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1); };
  switch (f) {
    case D3DFMT_A8R8G8B8: std::memcpy(&argb, p, 4); return true;
    case D3DFMT_X8R8G8B8: std::memcpy(&argb, p, 4); argb |= 0xFF000000u; return true;
    case D3DFMT_R8G8B8: argb = 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0]; return true;
    case D3DFMT_R5G6B5: {
      uint32_t v = p[0] | (p[1] << 8);
      argb = 0xFF000000u | (expand(v >> 11, 5) << 16) | (expand((v >> 5) & 63, 6) << 8) | expand(v & 31, 5);
      return true;
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      uint32_t v = p[0] | (p[1] << 8);
      uint32_t a = (f == D3DFMT_X1R5G5B5 || (v & 0x8000)) ? 0xFF : 0;
      argb = (a << 24) | (expand((v >> 10) & 31, 5) << 16) | (expand((v >> 5) & 31, 5) << 8) | expand(v & 31, 5);
      return true;
    }
    case D3DFMT_A4R4G4B4: {
      uint32_t v = p[0] | (p[1] << 8);
      argb = ((v >> 12) * 17 << 24) | (((v >> 8) & 15) * 17 << 16) | (((v >> 4) & 15) * 17 << 8) | ((v & 15) * 17);
      return true;
    }
    default: return false;
  }
}

bool writePixel(D3DFORMAT f, uint8_t* p, uint32_t argb) {
  uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  uint16_t v;
  switch (f) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: std::memcpy(p, &argb, 4); return true;
    case D3DFMT_R8G8B8: p[0] = static_cast<uint8_t>(b); p[1] = static_cast<uint8_t>(g); p[2] = static_cast<uint8_t>(r); return true;
    case D3DFMT_R5G6B5: v = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      v = static_cast<uint16_t>(((a >= 128 ? 1u : 0u) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
      break;
    case D3DFMT_A4R4G4B4: v = static_cast<uint16_t>(((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4)); break;
    default: return false;
  }
  p[0] = static_cast<uint8_t>(v & 255);
  p[1] = static_cast<uint8_t>(v >> 8);
  return true;
}

RECT wholeOf(const D3DSURFACE_DESC& d) { return RECT{0, 0, static_cast<int32_t>(d.Width), static_cast<int32_t>(d.Height)}; }

}  // namespace

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface8* destination, const void*, const RECT* destinationRect,
                                   IDirect3DSurface8* source, const void*, const RECT* sourceRect, uint32_t,
                                   uint32_t) {
  if (!destination || !source) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC sd, dd;
  if (failed(source->GetDesc(&sd)) || failed(destination->GetDesc(&dd))) return D3DERR_INVALIDCALL;
  uint32_t probe;
  uint8_t zero[4] = {};
  if (!readPixel(sd.Format, zero, probe) || !writePixel(dd.Format, zero, 0)) return D3DERR_INVALIDCALL;
  RECT sr = sourceRect ? *sourceRect : wholeOf(sd);
  RECT dr = destinationRect ? *destinationRect : wholeOf(dd);
  D3DLOCKED_RECT sl, dl;
  if (failed(source->LockRect(&sl, &sr, D3DLOCK_READONLY))) return D3DERR_INVALIDCALL;
  if (failed(destination->LockRect(&dl, &dr, 0))) {
    source->UnlockRect();
    return D3DERR_INVALIDCALL;
  }
  const int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
  const int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
  const uint32_t sb = formatBits(sd.Format) / 8, db = formatBits(dd.Format) / 8;
  for (int32_t y = 0; y < dh; ++y) {
    const int32_t syy = static_cast<int32_t>(static_cast<int64_t>(y) * sh / dh);
    const uint8_t* srow = static_cast<const uint8_t*>(sl.pBits) + static_cast<std::ptrdiff_t>(syy) * sl.Pitch;
    uint8_t* drow = static_cast<uint8_t*>(dl.pBits) + static_cast<std::ptrdiff_t>(y) * dl.Pitch;
    for (int32_t x = 0; x < dw; ++x) {
      const int32_t sxx = static_cast<int32_t>(static_cast<int64_t>(x) * sw / dw);
      uint32_t argb = 0;
      readPixel(sd.Format, srow + static_cast<size_t>(sxx) * sb, argb);
      writePixel(dd.Format, drow + static_cast<size_t>(x) * db, argb);
    }
  }
  destination->UnlockRect();
  source->UnlockRect();
  return D3D_OK;
}

}  // namespace orka::d3d8
