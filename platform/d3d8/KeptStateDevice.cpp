// State both devices hand back as it was given.
#include "platform/d3d8/KeptStateDevice.h"

#include <cstring>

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

void KeptStateDevice::resetKeptState(bool softwareProcessing) {
  uint32_t* rs = m_renderStates;
  std::memset(m_renderStates, 0, sizeof m_renderStates);
  rs[D3DRS_ZENABLE] = D3DZB_TRUE;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = 1;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_LIGHTING] = 1;
  rs[D3DRS_COLORWRITEENABLE] = 0xF;
  rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  rs[D3DRS_MULTISAMPLEANTIALIAS] = 1;
  rs[D3DRS_SOFTWAREVERTEXPROCESSING] = softwareProcessing ? 1 : 0;
  std::memset(m_stageStates, 0, sizeof m_stageStates);
  for (uint32_t s = 0; s < c_textureStageCount; ++s) {
    uint32_t* ts = m_stageStates[s];
    ts[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    ts[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    ts[D3DTSS_TEXCOORDINDEX] = s;
    ts[D3DTSS_ADDRESSU] = ts[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    ts[D3DTSS_MAGFILTER] = ts[D3DTSS_MINFILTER] = D3DTEXF_POINT;
  }
  m_transforms.clear();
  m_lights.clear();
  m_vertexShader = 0;
  m_pixelShader = 0;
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
