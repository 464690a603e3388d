// State both devices hand back as it was given.
#include "platform/d3d8/KeptStateDevice.h"

#include "platform/d3d8/DeviceRules.h"

namespace orka::d3d8 {

namespace {
const D3DMATRIX c_identity{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}  // namespace

uint32_t KeptStateDevice::Release() {
  uint32_t n = --m_refs;
  if (n == 0) delete this;
  return n;
}

HRESULT KeptStateDevice::GetDirect3D(IDirect3D8** object) {
  if (!object) return D3DERR_INVALIDCALL;
  AdapterObject& made = adapter();
  made.AddRef();
  *object = &made;
  return D3D_OK;
}

HRESULT KeptStateDevice::GetDeviceCaps(D3DCAPS8* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = adapter().caps();
  return D3D_OK;
}

HRESULT KeptStateDevice::GetDisplayMode(D3DDISPLAYMODE* mode) {
  if (!mode) return D3DERR_INVALIDCALL;
  *mode = displayModeFor(m_parameters, adapter().desktop());
  return D3D_OK;
}

void KeptStateDevice::keepParameters(const D3DPRESENT_PARAMETERS& p) {
  const D3DDISPLAYMODE& desktop = adapter().desktop();
  m_parameters = p;
  if (m_parameters.BackBufferWidth == 0) m_parameters.BackBufferWidth = desktop.Width;
  if (m_parameters.BackBufferHeight == 0) m_parameters.BackBufferHeight = desktop.Height;
  if (m_parameters.BackBufferCount == 0) m_parameters.BackBufferCount = 1;
}

HRESULT KeptStateDevice::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  auto found = m_transforms.find(state);
  *matrix = found != m_transforms.end() ? found->second : c_identity;
  return D3D_OK;
}

HRESULT KeptStateDevice::GetViewport(D3DVIEWPORT8* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = m_viewport;
  return D3D_OK;
}

HRESULT KeptStateDevice::GetMaterial(D3DMATERIAL8* material) {
  if (!material) return D3DERR_INVALIDCALL;
  *material = m_material;
  return D3D_OK;
}

HRESULT KeptStateDevice::GetRenderState(D3DRENDERSTATETYPE state, uint32_t* value) {
  if (!value || state >= c_renderStateCount) return D3DERR_INVALIDCALL;
  *value = m_renderStates[state];
  return D3D_OK;
}

HRESULT KeptStateDevice::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t* value) {
  if (!value || stage >= c_textureStageCount || type >= c_textureStageStateCount) return D3DERR_INVALIDCALL;
  *value = m_stageStates[stage][type];
  return D3D_OK;
}

HRESULT KeptStateDevice::GetVertexShader(uint32_t* handle) {
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = m_vertexShader;
  return D3D_OK;
}

HRESULT KeptStateDevice::GetPixelShader(uint32_t* handle) {
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = m_pixelShader;
  return D3D_OK;
}

HRESULT KeptStateDevice::BeginScene() {
  if (m_inScene || m_lost) return D3DERR_INVALIDCALL;
  m_inScene = true;
  return D3D_OK;
}

HRESULT KeptStateDevice::EndScene() {
  if (!m_inScene) return D3DERR_INVALIDCALL;
  m_inScene = false;
  return D3D_OK;
}

}  // namespace orka::d3d8
