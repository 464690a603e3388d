// The headless device object, its adapter and the control shared with tests.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/d3d8/DeviceRules.h"
#include "platform/d3d8/HeadlessInternal.h"

namespace orka::d3d8 {

HeadlessAdapter defaultHeadlessAdapter() {
  HeadlessAdapter a;
  std::snprintf(a.identifier.Driver, sizeof a.identifier.Driver, "%s", "headless");
  std::snprintf(a.identifier.Description, sizeof a.identifier.Description, "%s", "Headless device");
  a.identifier.DriverVersionHighPart = (6u << 16) | 14u;
  a.identifier.DriverVersionLowPart = (10u << 16) | 4000u;
  a.identifier.VendorId = 0x1af4;
  a.identifier.DeviceId = 0x0001;
  const uint32_t sizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
  for (D3DFORMAT f : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}) {
    for (const auto& s : sizes) {
      for (uint32_t hz : {60u, 75u}) a.modes.push_back(D3DDISPLAYMODE{s[0], s[1], hz, f});
    }
  }
  a.desktop = D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
  for (uint32_t bits : {32u, 16u}) {
    for (const auto& s : sizes) {
      for (uint32_t hz : {60u, 75u}) a.systemSettings.push_back(SystemDisplaySetting{s[0], s[1], bits, hz, 0});
    }
  }
  D3DCAPS8& c = a.caps;
  c.DeviceType = D3DDEVTYPE_HAL;
  c.Caps2 = D3DCAPS2_FULLSCREENGAMMA;
  c.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
  c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE | D3DDEVCAPS_HWRASTERIZATION;
  c.PrimitiveMiscCaps = D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP;
  c.TextureCaps = D3DPTEXTURECAPS_CUBEMAP | D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPMAP |
                  D3DPTEXTURECAPS_MIPCUBEMAP;
  c.TextureFilterCaps = D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MIPFPOINT |
                        D3DPTFILTERCAPS_MIPFLINEAR;
  c.TextureOpCaps = D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_DOTPRODUCT3;
  c.MaxTextureWidth = c.MaxTextureHeight = 4096;
  c.MaxVolumeExtent = 256;
  c.MaxTextureBlendStages = 8;
  c.MaxSimultaneousTextures = 4;
  c.VertexProcessingCaps = D3DVTXPCAPS_TEXGEN | D3DVTXPCAPS_MATERIALSOURCE7 | D3DVTXPCAPS_DIRECTIONALLIGHTS |
                           D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
  c.MaxActiveLights = 8;
  c.MaxPointSize = 64.0f;
  c.MaxPrimitiveCount = 0xFFFFF;
  c.MaxVertexIndex = 0xFFFFFF;
  c.MaxStreams = 16;
  c.MaxStreamStride = 255;
  c.VertexShaderVersion = D3DVS_VERSION(1, 1);
  c.MaxVertexShaderConst = 96;
  c.PixelShaderVersion = D3DPS_VERSION(1, 1);
  c.MaxPixelShaderValue = 1.0f;
  a.depthFormats = {D3DFMT_D24S8, D3DFMT_D16};
  a.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,  D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                      D3DFMT_A4R4G4B4, D3DFMT_A8,       D3DFMT_L8,      D3DFMT_DXT1,     D3DFMT_DXT3,
                      D3DFMT_DXT5};
  return a;
}

void HeadlessControl::failNext(const std::string& method, HRESULT result, int count) {
  for (int i = 0; i < count; ++i) m_faults[method].push_back(result);
}

bool HeadlessControl::takeFault(const char* method, HRESULT& result) {
  if (m_faults.empty()) return false;
  auto found = m_faults.find(method);
  if (found == m_faults.end() || found->second.empty()) return false;
  result = found->second.front();
  found->second.pop_front();
  return true;
}

void HeadlessControl::loseDevices() {
  for (auto* d : devices) d->lose();
}

std::vector<std::string> HeadlessControl::callsFrom(size_t from, const std::string& prefix) const {
  std::vector<std::string> out;
  for (size_t i = from; i < calls.size(); ++i) {
    if (calls[i].compare(0, prefix.size(), prefix) == 0) out.push_back(calls[i]);
  }
  return out;
}

namespace headless {

HRESULT Object::GetAdapterIdentifier(uint32_t adapter, uint32_t, D3DADAPTER_IDENTIFIER8* identifier) {
  if (adapter != 0 || !identifier) return D3DERR_INVALIDCALL;
  *identifier = m_control->adapter.identifier;
  return D3D_OK;
}

HRESULT Object::CheckDeviceType(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT backBufferFormat, int32_t) {
  if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
  return formatBits(backBufferFormat) >= 16 ? D3D_OK : D3DERR_NOTAVAILABLE;
}

bool Object::acceptsDepth(D3DFORMAT format) const {
  const auto& list = m_control->adapter.depthFormats;
  return std::find(list.begin(), list.end(), format) != list.end();
}

HRESULT Object::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT, uint32_t usage, D3DRESOURCETYPE,
                                  D3DFORMAT checkFormat) {
  if (adapter != 0 || type != D3DDEVTYPE_HAL) return D3DERR_INVALIDCALL;
  if (usage & D3DUSAGE_DEPTHSTENCIL) return acceptsDepth(checkFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
  const auto& list = m_control->adapter.textureFormats;
  return std::find(list.begin(), list.end(), checkFormat) != list.end() ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Object::CreateDevice(uint32_t adapter, D3DDEVTYPE type, HWND focusWindow, uint32_t flags,
                             D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) {
  m_control->record("CreateDevice(" + hex(flags) + ")");
  ++m_control->deviceCalls;
  HRESULT injected;
  if (m_control->takeFault("CreateDevice", injected)) return injected;
  const HRESULT check = checkCreate(adapter, type, flags, parameters, device);
  if (failed(check)) return check;
  *device = new Device(this, m_control, parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow, flags,
                       *parameters);
  return D3D_OK;
}

namespace {

class Backend final : public IDirect3DBackend {
 public:
  explicit Backend(std::shared_ptr<HeadlessControl> control) : m_control(std::move(control)) {}
  IDirect3D8* create(uint32_t sdkVersion) override {
    if (m_control->refuseCreate || (sdkVersion != D3D_SDK_VERSION && sdkVersion != 120)) return nullptr;
    return new Object(m_control);
  }
  bool enumDisplaySettings(uint32_t index, SystemDisplaySetting& setting) override {
    if (index >= m_control->adapter.systemSettings.size()) return false;
    setting = m_control->adapter.systemSettings[index];
    return true;
  }

 private:
  std::shared_ptr<HeadlessControl> m_control;
};

std::unique_ptr<IDirect3DBackend>& installedHeadless() {
  static std::unique_ptr<IDirect3DBackend> backend;
  return backend;
}

}  // namespace
}  // namespace headless

std::shared_ptr<HeadlessControl> installHeadlessDirect3D(const HeadlessAdapter& adapter) {
  auto control = std::make_shared<HeadlessControl>();
  control->adapter = adapter;
  auto backend = std::make_unique<headless::Backend>(control);
  setDirect3DBackend(backend.get());
  headless::installedHeadless() = std::move(backend);
  return control;
}

}  // namespace orka::d3d8
