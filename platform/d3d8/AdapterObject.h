#pragma once
// What both device objects answer alike from their one adapter's modes,
// desktop, caps and depth formats, and the checks before a device is made.
#include <vector>

#include "platform/d3d8/D3D8.h"

namespace orka::d3d8 {

class AdapterObject : public IDirect3D8 {
 public:
  uint32_t AddRef() override { return ++m_refs; }
  uint32_t Release() override;
  uint32_t GetAdapterCount() override { return 1; }
  uint32_t GetAdapterModeCount(uint32_t adapter) override;
  HRESULT EnumAdapterModes(uint32_t adapter, uint32_t mode, D3DDISPLAYMODE* out) override;
  HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out) override;
  HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) override;
  HRESULT GetDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;

  virtual const std::vector<D3DDISPLAYMODE>& modes() const = 0;
  virtual const D3DDISPLAYMODE& desktop() const = 0;
  virtual const D3DCAPS8& caps() const = 0;
  virtual bool acceptsDepth(D3DFORMAT format) const = 0;
  // A back buffer format the parameters name (not UNKNOWN) must pass this.
  virtual bool acceptsBackBuffer(D3DFORMAT) const { return true; }
  // Depth format, back buffer format and, for full screen, the mode.
  HRESULT checkParameters(const D3DPRESENT_PARAMETERS& parameters) const;

 protected:
  // The arguments, creation flags and parameters of CreateDevice; clears *device.
  HRESULT checkCreate(uint32_t adapter, D3DDEVTYPE type, uint32_t flags, const D3DPRESENT_PARAMETERS* parameters,
                      IDirect3DDevice8** device) const;

 private:
  uint32_t m_refs = 1;
};

}  // namespace orka::d3d8
