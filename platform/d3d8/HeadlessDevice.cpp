// The headless device: keeps the state it is given, records every call, and
// answers the results the rules and the injected faults call for.
#include <cstring>

#include "platform/d3d8/DeviceRules.h"
#include "platform/d3d8/HeadlessInternal.h"
#include "platform/d3d8/ShaderTokens.h"
#include "platform/d3d8/ShaderValidator.h"

namespace orka::d3d8::headless {

namespace {
std::string num(uint32_t v) { return std::to_string(v); }
std::string flt(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}
// How many vertices a draw of that type and primitive count reads.
uint32_t vertexCountOf(D3DPRIMITIVETYPE type, uint32_t count) {
  switch (type) {
    case D3DPT_POINTLIST: return count;
    case D3DPT_LINELIST: return count * 2;
    case D3DPT_LINESTRIP: return count ? count + 1 : 0;
    case D3DPT_TRIANGLELIST: return count * 3;
    default: return count ? count + 2 : 0;  // strips and fans
  }
}
}  // namespace

Device::Device(Object* object, std::shared_ptr<HeadlessControl> control, HWND window, uint32_t flags,
               const D3DPRESENT_PARAMETERS& parameters)
    : m_object(object), m_control(std::move(control)), m_window(window), m_flags(flags) {
  m_object->AddRef();
  ++m_control->liveDevices;
  m_control->devices.push_back(this);
  applyParameters(parameters);
}

Device::~Device() {
  --m_control->liveDevices;
  std::erase(m_control->devices, this);
  m_object->Release();
}

bool Device::fault(const char* method, HRESULT& result) {
  ++m_control->deviceCalls;
  return m_control->takeFault(method, result);
}

void Device::note(std::string line) { m_control->record(std::move(line)); }

void Device::setDefaults() {
  resetKeptState((m_flags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0);
  for (auto& s : m_streams) s = nullptr;
  m_indices = nullptr;
}

void Device::applyParameters(const D3DPRESENT_PARAMETERS& p) {
  keepParameters(p);
  const uint32_t w = m_parameters.BackBufferWidth, h = m_parameters.BackBufferHeight;
  D3DFORMAT format = p.BackBufferFormat ? p.BackBufferFormat : m_control->adapter.desktop.Format;
  if (!m_backBuffer) {
    m_backBuffer = std::make_unique<Surface>(m_control, nullptr, w, h, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                                             false);
  } else {
    m_backBuffer->resize(w, h, format);
  }
  if (p.EnableAutoDepthStencil) {
    if (!m_autoDepth) {
      m_autoDepth = std::make_unique<Surface>(m_control, nullptr, w, h, p.AutoDepthStencilFormat,
                                              D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, false);
    } else {
      m_autoDepth->resize(w, h, p.AutoDepthStencilFormat);
    }
  } else {
    m_autoDepth.reset();
  }
  m_renderTarget = m_backBuffer.get();
  m_depthTarget = m_autoDepth.get();
  m_viewport = D3DVIEWPORT8{0, 0, w, h, 0.0f, 1.0f};
  m_inScene = false;
  setDefaults();
}

HRESULT Device::TestCooperativeLevel() {
  HRESULT r;
  if (fault("TestCooperativeLevel", r)) return r;
  // A lost headless device is always ready to be reset: there is no other program to wait for.
  return m_lost ? D3DERR_DEVICENOTRESET : D3D_OK;
}

AdapterObject& Device::adapter() const { return *m_object; }

uint32_t Device::GetAvailableTextureMem() {
  ++m_control->deviceCalls;
  return m_control->adapter.availableTextureMemory;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
  if (m_control->recording) note("Reset(" + num(parameters ? static_cast<uint32_t>(parameters->AutoDepthStencilFormat) : 0u) + ")");
  HRESULT r;
  if (fault("Reset", r)) {
    if (r == D3DERR_DEVICELOST) m_lost = true;
    return r;
  }
  if (!parameters) return D3DERR_INVALIDCALL;
  if (m_control->liveDefaultPoolResources > 0) return D3DERR_INVALIDCALL;
  HRESULT check = m_object->checkParameters(*parameters);
  if (failed(check)) return check;
  applyParameters(*parameters);
  m_lost = false;
  return D3D_OK;
}

HRESULT Device::Present(const RECT*, const RECT*, HWND, const void*) {
  if (m_control->recording) note("Present");
  HRESULT r;
  if (fault("Present", r)) {
    if (r == D3DERR_DEVICELOST) m_lost = true;
    return r;
  }
  return m_lost ? D3DERR_DEVICELOST : D3D_OK;
}

HRESULT Device::GetBackBuffer(uint32_t index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** surface) {
  HRESULT r;
  if (fault("GetBackBuffer", r)) return r;
  if (!surface || index >= m_parameters.BackBufferCount) return D3DERR_INVALIDCALL;
  *surface = m_backBuffer.get();
  m_backBuffer->AddRef();
  return D3D_OK;
}

HRESULT Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture8** texture) {
  if (m_control->recording) note("CreateTexture(" + num(width) + ", " + num(height) + ", " + num(levels) + ", " + num(usage) + ", " +
       num(format) + ", " + num(pool) + ")");
  HRESULT r;
  if (fault("CreateTexture", r)) return r;
  if (!texture || width == 0 || height == 0 || formatBits(format) == 0) return D3DERR_INVALIDCALL;
  if (pool == D3DPOOL_MANAGED && (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL))) return D3DERR_INVALIDCALL;
  *texture = new Texture(m_control, width, height, levels, usage, format, pool);
  return D3D_OK;
}

HRESULT Device::CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                    D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture8** texture) {
  if (m_control->recording) note("CreateVolumeTexture(" + num(width) + ", " + num(height) + ", " + num(depth) + ")");
  HRESULT r;
  if (fault("CreateVolumeTexture", r)) return r;
  if (!texture || width == 0 || height == 0 || depth == 0 || formatBits(format) == 0) return D3DERR_INVALIDCALL;
  *texture = new VolumeTexture(m_control, width, height, depth, levels, usage, format, pool);
  return D3D_OK;
}

HRESULT Device::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DCubeTexture8** texture) {
  if (m_control->recording) note("CreateCubeTexture(" + num(edge) + ")");
  HRESULT r;
  if (fault("CreateCubeTexture", r)) return r;
  if (!texture || edge == 0 || formatBits(format) == 0) return D3DERR_INVALIDCALL;
  *texture = new CubeTexture(m_control, edge, levels, usage, format, pool);
  return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** buffer) {
  if (m_control->recording) note("CreateVertexBuffer(" + num(length) + ", " + hex(usage) + ", " + hex(fvf) + ", " + num(pool) + ")");
  HRESULT r;
  if (fault("CreateVertexBuffer", r)) return r;
  if (!buffer || length == 0) return D3DERR_INVALIDCALL;
  *buffer = new VertexBuffer(m_control, length, usage, fvf, pool);
  return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer8** buffer) {
  if (m_control->recording) note("CreateIndexBuffer(" + num(length) + ", " + hex(usage) + ", " + num(format) + ", " + num(pool) + ")");
  HRESULT r;
  if (fault("CreateIndexBuffer", r)) return r;
  if (!buffer || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) return D3DERR_INVALIDCALL;
  *buffer = new IndexBuffer(m_control, length, usage, format, pool);
  return D3D_OK;
}

HRESULT Device::CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT format, D3DMULTISAMPLE_TYPE,
                                   int32_t, IDirect3DSurface8** surface) {
  HRESULT r;
  if (fault("CreateRenderTarget", r)) return r;
  if (!surface || width == 0 || height == 0 || formatBits(format) == 0) return D3DERR_INVALIDCALL;
  *surface = new Surface(m_control, nullptr, width, height, format, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, true);
  return D3D_OK;
}

HRESULT Device::CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT format, D3DMULTISAMPLE_TYPE,
                                          IDirect3DSurface8** surface) {
  HRESULT r;
  if (fault("CreateDepthStencilSurface", r)) return r;
  if (!surface || width == 0 || height == 0) return D3DERR_INVALIDCALL;
  if (!m_object->acceptsDepth(format)) return D3DERR_NOTAVAILABLE;
  *surface = new Surface(m_control, nullptr, width, height, format, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, true);
  return D3D_OK;
}

HRESULT Device::CreateImageSurface(uint32_t width, uint32_t height, D3DFORMAT format, IDirect3DSurface8** surface) {
  HRESULT r;
  if (fault("CreateImageSurface", r)) return r;
  if (!surface || width == 0 || height == 0 || formatBits(format) == 0) return D3DERR_INVALIDCALL;
  *surface = new Surface(m_control, nullptr, width, height, format, 0, D3DPOOL_SYSTEMMEM, false);
  return D3D_OK;
}

HRESULT Device::CopyRects(IDirect3DSurface8* source, const RECT* rects, uint32_t count,
                          IDirect3DSurface8* destination, const POINT* points) {
  if (m_control->recording) note("CopyRects(" + resourceName(source) + ", " + resourceName(destination) + ")");
  HRESULT r;
  if (fault("CopyRects", r)) return r;
  auto* src = static_cast<Surface*>(source);
  auto* dst = static_cast<Surface*>(destination);
  if (!src || !dst || src->format() != dst->format()) return D3DERR_INVALIDCALL;
  if (rects || points || count) {
    // Only whole-surface copies are needed so far.
    if (count != 1 || !rects || rects[0].left != 0 || rects[0].top != 0) return D3DERR_INVALIDCALL;
  }
  uint32_t rows = std::min(src->rows(), dst->rows());
  size_t bytes = static_cast<size_t>(std::min(src->pitch(), dst->pitch()));
  for (uint32_t y = 0; y < rows; ++y) {
    std::memcpy(dst->bits() + static_cast<size_t>(y) * dst->pitch(), src->bits() + static_cast<size_t>(y) * src->pitch(),
                bytes);
  }
  return D3D_OK;
}

HRESULT Device::UpdateTexture(IDirect3DBaseTexture8* source, IDirect3DBaseTexture8* destination) {
  if (m_control->recording) note("UpdateTexture(" + resourceName(source) + ", " + resourceName(destination) + ")");
  HRESULT r;
  if (fault("UpdateTexture", r)) return r;
  if (!source || !destination || source->GetType() != destination->GetType()) return D3DERR_INVALIDCALL;
  if (source->GetType() != D3DRTYPE_TEXTURE) return D3D_OK;
  auto* s = static_cast<IDirect3DTexture8*>(source);
  auto* d = static_cast<IDirect3DTexture8*>(destination);
  uint32_t levels = std::min(s->GetLevelCount(), d->GetLevelCount());
  for (uint32_t i = 0; i < levels; ++i) {
    IDirect3DSurface8 *a = nullptr, *b = nullptr;
    s->GetSurfaceLevel(i, &a);
    d->GetSurfaceLevel(i, &b);
    auto* sa = static_cast<Surface*>(a);
    auto* sb = static_cast<Surface*>(b);
    if (sa->format() == sb->format() && sa->pitch() == sb->pitch() && sa->rows() == sb->rows()) {
      std::memcpy(sb->bits(), sa->bits(), static_cast<size_t>(sa->pitch()) * sa->rows());
    }
    a->Release();
    b->Release();
  }
  return D3D_OK;
}

HRESULT Device::SetRenderTarget(IDirect3DSurface8* colour, IDirect3DSurface8* depth) {
  if (m_control->recording) note("SetRenderTarget(" + resourceName(colour) + ", " + resourceName(depth) + ")");
  HRESULT r;
  if (fault("SetRenderTarget", r)) return r;
  if (colour) m_renderTarget = colour;
  m_depthTarget = depth;
  return D3D_OK;
}

HRESULT Device::GetRenderTarget(IDirect3DSurface8** colour) {
  if (!colour || !m_renderTarget) return D3DERR_NOTFOUND;
  *colour = m_renderTarget;
  m_renderTarget->AddRef();
  return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface8** depth) {
  HRESULT r;
  if (fault("GetDepthStencilSurface", r)) return r;
  if (!depth) return D3DERR_INVALIDCALL;
  *depth = m_depthTarget;
  if (!m_depthTarget) return D3DERR_NOTFOUND;
  m_depthTarget->AddRef();
  return D3D_OK;
}

HRESULT Device::BeginScene() {
  if (m_control->recording) note("BeginScene");
  HRESULT r;
  if (fault("BeginScene", r)) return r;
  return KeptStateDevice::BeginScene();
}

HRESULT Device::EndScene() {
  if (m_control->recording) note("EndScene");
  HRESULT r;
  if (fault("EndScene", r)) return r;
  return KeptStateDevice::EndScene();
}

HRESULT Device::Clear(uint32_t count, const D3DRECT*, uint32_t flags, uint32_t colour, float z, uint32_t stencil) {
  if (m_control->recording) note("Clear(" + num(count) + ", " + num(flags) + ", " + hex(colour) + ", " + flt(z) + ", " + num(stencil) + ")");
  HRESULT r;
  if (fault("Clear", r)) return r;
  if (flags & ~7u) return D3DERR_INVALIDCALL;
  if ((flags & D3DCLEAR_TARGET) && m_renderTarget == m_backBuffer.get() && formatBits(m_backBuffer->format()) == 32) {
    auto* p = reinterpret_cast<uint32_t*>(m_backBuffer->bits());
    size_t n = static_cast<size_t>(m_backBuffer->pitch()) / 4 * m_backBuffer->rows();
    for (size_t i = 0; i < n; ++i) p[i] = colour;
  }
  return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  ++m_control->stateCalls;
  if (m_control->recording) note("SetTransform(" + num(state) + ")");
  HRESULT r;
  if (fault("SetTransform", r)) return r;
  if (!matrix) return D3DERR_INVALIDCALL;
  m_transforms[state] = *matrix;
  return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT8* viewport) {
  if (viewport) {
    if (m_control->recording) note("SetViewport(" + num(viewport->X) + ", " + num(viewport->Y) + ", " + num(viewport->Width) + ", " +
         num(viewport->Height) + ", " + flt(viewport->MinZ) + ", " + flt(viewport->MaxZ) + ")");
  }
  HRESULT r;
  if (fault("SetViewport", r)) return r;
  if (!viewport) return D3DERR_INVALIDCALL;
  m_viewport = *viewport;
  return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL8* material) {
  ++m_control->stateCalls;
  if (m_control->recording) {
    if (material) {
      auto colour = [](const D3DCOLORVALUE& c) { return flt(c.r) + " " + flt(c.g) + " " + flt(c.b) + " " + flt(c.a); };
      note("SetMaterial(" + colour(material->Diffuse) + ", " + colour(material->Ambient) + ", " +
           colour(material->Specular) + ", " + colour(material->Emissive) + ", " + flt(material->Power) + ")");
    } else {
      note("SetMaterial(null)");
    }
  }
  HRESULT r;
  if (fault("SetMaterial", r)) return r;
  if (!material) return D3DERR_INVALIDCALL;
  m_material = *material;
  return D3D_OK;
}

HRESULT Device::SetLight(uint32_t index, const D3DLIGHT8* light) {
  ++m_control->stateCalls;
  if (m_control->recording) note("SetLight(" + num(index) + ")");
  HRESULT r;
  if (fault("SetLight", r)) return r;
  if (!light) return D3DERR_INVALIDCALL;
  m_lights[index] = *light;
  return D3D_OK;
}

HRESULT Device::LightEnable(uint32_t index, int32_t enable) {
  ++m_control->stateCalls;
  if (m_control->recording) note("LightEnable(" + num(index) + ", " + num(enable ? 1 : 0) + ")");
  HRESULT r;
  if (fault("LightEnable", r)) return r;
  return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  ++m_control->stateCalls;
  if (m_control->recording) note("SetRenderState(" + num(state) + ", " + num(value) + ")");
  HRESULT r;
  if (fault("SetRenderState", r)) return r;
  if (state >= c_renderStateCount) return D3DERR_INVALIDCALL;
  m_renderStates[state] = value;
  return D3D_OK;
}

HRESULT Device::SetTexture(uint32_t stage, IDirect3DBaseTexture8* texture) {
  ++m_control->stateCalls;
  if (m_control->recording) note("SetTexture(" + num(stage) + ", " + resourceName(texture) + ")");
  HRESULT r;
  if (fault("SetTexture", r)) return r;
  if (stage >= c_textureStageCount) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
  ++m_control->stateCalls;
  if (m_control->recording) note("SetTextureStageState(" + num(stage) + ", " + num(type) + ", " + num(value) + ")");
  HRESULT r;
  if (fault("SetTextureStageState", r)) return r;
  if (stage >= c_textureStageCount || type >= c_textureStageStateCount) return D3DERR_INVALIDCALL;
  m_stageStates[stage][type] = value;
  return D3D_OK;
}

HRESULT Device::ValidateDevice(uint32_t* passes) {
  HRESULT r;
  if (fault("ValidateDevice", r)) return r;
  if (passes) *passes = 1;
  return D3D_OK;
}

HRESULT Device::SetPaletteEntries(uint32_t palette, const PALETTEENTRY* entries) {
  if (m_control->recording) note("SetPaletteEntries(" + num(palette) + ")");
  HRESULT r;
  if (fault("SetPaletteEntries", r)) return r;
  if (!entries) return D3DERR_INVALIDCALL;
  std::copy(entries, entries + 256, m_palettes[palette].begin());
  return D3D_OK;
}

HRESULT Device::GetPaletteEntries(uint32_t palette, PALETTEENTRY* entries) {
  auto found = m_palettes.find(palette);
  if (!entries || found == m_palettes.end()) return D3DERR_INVALIDCALL;
  std::copy(found->second.begin(), found->second.end(), entries);
  return D3D_OK;
}

HRESULT Device::SetCurrentTexturePalette(uint32_t palette) {
  if (m_control->recording) note("SetCurrentTexturePalette(" + num(palette) + ")");
  HRESULT r;
  if (fault("SetCurrentTexturePalette", r)) return r;
  if (!m_palettes.count(palette)) return D3DERR_INVALIDCALL;
  m_currentPalette = palette;
  return D3D_OK;
}

HRESULT Device::GetCurrentTexturePalette(uint32_t* palette) {
  if (!palette) return D3DERR_INVALIDCALL;
  *palette = m_currentPalette;
  return D3D_OK;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primitiveCount) {
  ++m_control->drawCalls;
  if (m_control->recording) note("DrawPrimitive(" + num(type) + ", " + num(startVertex) + ", " + num(primitiveCount) + ")");
  HRESULT r;
  if (fault("DrawPrimitive", r)) return r;
  return m_inScene ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, uint32_t minIndex, uint32_t vertexCount,
                                     uint32_t startIndex, uint32_t primitiveCount) {
  ++m_control->drawCalls;
  if (m_control->recording) note("DrawIndexedPrimitive(" + num(type) + ", " + num(minIndex) + ", " + num(vertexCount) + ", " +
       num(startIndex) + ", " + num(primitiveCount) + ")");
  HRESULT r;
  if (fault("DrawIndexedPrimitive", r)) return r;
  return m_inScene && m_indices ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primitiveCount, const void* vertices,
                                uint32_t stride) {
  ++m_control->drawCalls;
  if (m_control->recording) note("DrawPrimitiveUP(" + num(type) + ", " + num(primitiveCount) + ", " + num(stride) + ")");
  HRESULT r;
  if (fault("DrawPrimitiveUP", r)) return r;
  // Drawing from user memory unbinds stream 0 and the indices.
  m_streams[0] = nullptr;
  m_indices = nullptr;
  if (!m_inScene || !vertices) return D3DERR_INVALIDCALL;
  const auto* bytes = static_cast<const uint8_t*>(vertices);
  m_control->upVertices.assign(bytes, bytes + size_t{vertexCountOf(type, primitiveCount)} * stride);
  return D3D_OK;
}

HRESULT Device::CreateVertexShader(const uint32_t* declaration, const uint32_t* function, uint32_t* handle,
                                   uint32_t usage) {
  if (m_control->recording) note(std::string("CreateVertexShader(") + (function ? "function" : "declaration") + ")");
  HRESULT r;
  if (fault("CreateVertexShader", r)) return r;
  if (!declaration || !handle) return D3DERR_INVALIDCALL;
  if (!shader::validateDeclaration(declaration, shader::kUnbounded).ok) return D3DERR_INVALIDCALL;
  if (function) {
    const shader::Validation v =
        shader::validateProgram(function, shader::kUnbounded, m_control->adapter.caps.MaxVertexShaderConst);
    if (!v.ok || !shader::isVertexVersion(function[0])) return D3DERR_INVALIDCALL;
  }
  *handle = takeShaderHandle();
  m_vertexShaders[*handle] = function != nullptr;
  m_control->lastVertexShaderUsage = usage;
  return D3D_OK;
}

HRESULT Device::SetVertexShader(uint32_t handle) {
  ++m_control->stateCalls;
  if (m_control->recording) note("SetVertexShader(" + hex(handle) + ")");
  HRESULT r;
  if (fault("SetVertexShader", r)) return r;
  if ((handle & 1) && !m_vertexShaders.count(handle)) return D3DERR_INVALIDCALL;
  m_vertexShader = handle;
  return D3D_OK;
}

HRESULT Device::DeleteVertexShader(uint32_t handle) {
  if (m_control->recording) note("DeleteVertexShader(" + hex(handle) + ")");
  return m_vertexShaders.erase(handle) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::SetVertexShaderConstant(uint32_t reg, const void* data, uint32_t count) {
  if (m_control->recording) note("SetVertexShaderConstant(" + num(reg) + ", " + num(count) + ")");
  HRESULT r;
  if (fault("SetVertexShaderConstant", r)) return r;
  if (!data || static_cast<uint64_t>(reg) + count > m_control->adapter.caps.MaxVertexShaderConst) {
    return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

HRESULT Device::SetStreamSource(uint32_t stream, IDirect3DVertexBuffer8* buffer, uint32_t stride) {
  if (m_control->recording) note("SetStreamSource(" + num(stream) + ", " + resourceName(buffer) + ", " + num(stride) + ")");
  HRESULT r;
  if (fault("SetStreamSource", r)) return r;
  if (stream >= 16) return D3DERR_INVALIDCALL;
  m_streams[stream] = buffer;
  m_streamStride[stream] = stride;
  return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer8* buffer, uint32_t baseVertexIndex) {
  if (m_control->recording) note("SetIndices(" + resourceName(buffer) + ", " + num(baseVertexIndex) + ")");
  HRESULT r;
  if (fault("SetIndices", r)) return r;
  m_indices = buffer;
  return D3D_OK;
}

HRESULT Device::CreatePixelShader(const uint32_t* function, uint32_t* handle) {
  if (m_control->recording) note("CreatePixelShader");
  HRESULT r;
  if (fault("CreatePixelShader", r)) return r;
  if (!function || !handle) return D3DERR_INVALIDCALL;
  if (!shader::validateProgram(function, shader::kUnbounded).ok || !shader::isPixelVersion(function[0])) {
    return D3DERR_INVALIDCALL;
  }
  *handle = takeShaderHandle();
  m_pixelShaders[*handle] = true;
  return D3D_OK;
}

HRESULT Device::SetPixelShader(uint32_t handle) {
  ++m_control->stateCalls;
  if (m_control->recording) note("SetPixelShader(" + hex(handle) + ")");
  HRESULT r;
  if (fault("SetPixelShader", r)) return r;
  if (handle && !m_pixelShaders.count(handle)) return D3DERR_INVALIDCALL;
  m_pixelShader = handle;
  return D3D_OK;
}

HRESULT Device::DeletePixelShader(uint32_t handle) {
  if (m_control->recording) note("DeletePixelShader(" + hex(handle) + ")");
  return m_pixelShaders.erase(handle) ? D3D_OK : D3DERR_INVALIDCALL;
}

HRESULT Device::SetPixelShaderConstant(uint32_t reg, const void* data, uint32_t count) {
  if (m_control->recording) note("SetPixelShaderConstant(" + num(reg) + ", " + num(count) + ")");
  HRESULT r;
  if (fault("SetPixelShaderConstant", r)) return r;
  return data && reg + count <= 8 ? D3D_OK : D3DERR_INVALIDCALL;
}

}  // namespace orka::d3d8::headless
