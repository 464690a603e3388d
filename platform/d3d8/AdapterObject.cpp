// Adapter answers both device objects share.
#include "platform/d3d8/AdapterObject.h"

#include "platform/d3d8/DeviceRules.h"

namespace orka::d3d8 {

uint32_t AdapterObject::Release() {
  uint32_t n = --m_refs;
  if (n == 0) delete this;
  return n;
}

uint32_t AdapterObject::GetAdapterModeCount(uint32_t adapter) {
  return adapter == 0 ? static_cast<uint32_t>(modes().size()) : 0;
}

HRESULT AdapterObject::EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* out) {
  if (adapter != 0 || !out || mode >= modes().size()) return D3DERR_INVALIDCALL;
  *out = modes()[mode];
  return D3D_OK;
}

HRESULT AdapterObject::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out) {
  if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
  *out = desktop();
  return D3D_OK;
}

HRESULT AdapterObject::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE, D3DFORMAT, D3DFORMAT,
                                              D3DFORMAT depthFormat) {
  if (adapter != 0) return D3DERR_INVALIDCALL;
  return acceptsDepth(depthFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT AdapterObject::GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* out) {
  if (adapter != 0 || type != D3DDEVTYPE_HAL || !out) return D3DERR_INVALIDCALL;
  *out = caps();
  return D3D_OK;
}

HRESULT AdapterObject::checkParameters(const D3DPRESENT_PARAMETERS& p) const {
  if (p.EnableAutoDepthStencil && !acceptsDepth(p.AutoDepthStencilFormat)) return D3DERR_NOTAVAILABLE;
  if (p.BackBufferFormat != D3DFMT_UNKNOWN && !acceptsBackBuffer(p.BackBufferFormat)) return D3DERR_NOTAVAILABLE;
  if (p.Windowed) return D3D_OK;
  return modeListed(modes(), p) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT AdapterObject::checkCreate(uint32_t adapter, D3DDEVTYPE type, uint32_t flags,
                                   const D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) const {
  if (!device || !parameters || adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
  *device = nullptr;
  if (failed(checkBehaviourFlags(flags, caps().DevCaps))) return D3DERR_INVALIDCALL;
  return checkParameters(*parameters);
}

}  // namespace orka::d3d8
