// Rules both backends keep.
#include "platform/d3d8/DeviceRules.h"

#include <algorithm>

namespace orka::d3d8 {

HRESULT checkBehaviourFlags(uint32_t flags, uint32_t devCaps) {
  const uint32_t processing = flags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                       D3DCREATE_MIXED_VERTEXPROCESSING);
  if (processing == 0 || (processing & (processing - 1)) != 0) return D3DERR_INVALIDCALL;
  if ((flags & D3DCREATE_PUREDEVICE) &&
      (processing != D3DCREATE_HARDWARE_VERTEXPROCESSING || !(devCaps & D3DDEVCAPS_PUREDEVICE))) {
    return D3DERR_INVALIDCALL;
  }
  if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && !(devCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)) {
    return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

bool modeListed(const std::vector<D3DDISPLAYMODE>& modes, const D3DPRESENT_PARAMETERS& p) {
  for (const D3DDISPLAYMODE& m : modes) {
    if (m.Width == p.BackBufferWidth && m.Height == p.BackBufferHeight && m.Format == p.BackBufferFormat &&
        (p.FullScreen_RefreshRateInHz == 0 || m.RefreshRate == p.FullScreen_RefreshRateInHz)) {
      return true;
    }
  }
  return false;
}

D3DDISPLAYMODE displayModeFor(const D3DPRESENT_PARAMETERS& p, const D3DDISPLAYMODE& desktop) {
  if (p.Windowed) return desktop;
  return D3DDISPLAYMODE{p.BackBufferWidth, p.BackBufferHeight, p.FullScreen_RefreshRateInHz, p.BackBufferFormat};
}

uint32_t fullChainLevels(uint32_t width, uint32_t height, uint32_t depth) {
  uint32_t levels = 1;
  for (uint32_t size = std::max({width, height, depth}); size > 1; size >>= 1) ++levels;
  return levels;
}

bool rectLockOffset(const RECT* rect, uint32_t width, uint32_t height, D3DFORMAT format, int32_t pitch,
                    size_t& offset) {
  uint32_t x = 0, y = 0;
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        static_cast<uint32_t>(rect->right) > width || static_cast<uint32_t>(rect->bottom) > height) {
      return false;
    }
    x = static_cast<uint32_t>(rect->left);
    y = static_cast<uint32_t>(rect->top);
  }
  const uint32_t bits = formatBits(format);
  offset = isBlockFormat(format) ? static_cast<size_t>(y / 4) * pitch + (x / 4) * bits * 2
                                 : static_cast<size_t>(y) * pitch + x * (bits / 8);
  return true;
}

bool boxLockOffset(const D3DBOX* box, uint32_t width, uint32_t height, uint32_t depth, D3DFORMAT format,
                   int32_t rowPitch, int32_t slicePitch, size_t& offset) {
  offset = 0;
  if (!box) return true;
  if (box->Left >= box->Right || box->Top >= box->Bottom || box->Front >= box->Back || box->Right > width ||
      box->Bottom > height || box->Back > depth) {
    return false;
  }
  offset = static_cast<size_t>(box->Front) * slicePitch + static_cast<size_t>(box->Top) * rowPitch +
           box->Left * (formatBits(format) / 8);
  return true;
}

}  // namespace orka::d3d8
