// The process's device backend.
#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/GLD3D8.h"

namespace orka::d3d8 {

namespace {
IDirect3DBackend* g_backend = nullptr;
}

void setDirect3DBackend(IDirect3DBackend* backend) { g_backend = backend; }
IDirect3DBackend* getDirect3DBackend() { return g_backend; }

IDirect3D8* Direct3DCreate8(uint32_t sdkVersion) {
  if (!g_backend) installDefaultDirect3D();
  return g_backend ? g_backend->create(sdkVersion) : nullptr;
}

bool enumSystemDisplaySettings(uint32_t index, SystemDisplaySetting& setting) {
  return g_backend && g_backend->enumDisplaySettings(index, setting);
}

}  // namespace orka::d3d8
