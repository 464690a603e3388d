#include "engine/rend_dx8/PCDX8Renderer.h"

#include "engine/core/Debug.h"
#include "engine/rend/IBlocks.h"
#include "engine/rend/ITexture.h"
#include "engine/rend/RenderStateCache.h"
#include "engine/rend/TranslucentItem.h"
#include "engine/rend_dx8/BlockMappers.h"
#include "engine/rend_dx8/DeviceIndexBlock.h"
#include "engine/rend_dx8/DeviceVertexBlock.h"
#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/D3DX.h"

namespace orka::tes2 {

using namespace orka::d3d8;

namespace {

// Engine primitive type to the device's; 0, 7 and 8 draw as triangle lists (the
// effects draw flares with 7), anything past 8 has none.
bool devicePrimitive(PrimitiveType type, D3DPRIMITIVETYPE& out) {
  if (type > 8) {
    ORKA_LOG(DTError) << "Invalid primitive type " << type;
    return false;
  }
  out = type == 0 || type > 6 ? D3DPT_TRIANGLELIST : static_cast<D3DPRIMITIVETYPE>(type);
  return true;
}

uint32_t derivedCount(PrimitiveType type, uint32_t n) {
  switch (type) {
    case 1: return n;
    case 2: return n / 2;
    case 3: return n > 0 ? n - 1 : 0;
    case 4: return n / 3;
    case 5:
    case 6: return n > 1 ? n - 2 : 0;
    default: return 0;
  }
}

bool isTriangles(PrimitiveType type) { return type == 0 || type >= 4; }

IDirect3DSurface8* levelSurface(ITexture* texture) {
  auto* device = queryAs<IDeviceTexture>(texture, IID_IDeviceTexture);
  return device ? device->getSurfaceLevel(0) : nullptr;
}

}  // namespace

PCDX8Renderer::PCDX8Renderer() { gRenderer = this; }

PCDX8Renderer::~PCDX8Renderer() {
  if (m_device || m_d3d) shutdown();
  if (gRenderer == this) gRenderer = nullptr;
}

IBase* PCDX8Renderer::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_IRenderer:
    case IID_IPCRenderer:
    case IID_DeviceRendererMarker: return static_cast<IPCRenderer*>(this);
    case IID_IRenderStatistics: return static_cast<IRenderStatistics*>(this);
    default: return nullptr;
  }
}

void PCDX8Renderer::beginBlockCluster(const std::string& name, uint32_t vertexBytes, uint32_t indexBytes,
                                      const std::string& path) {
  if (m_clusterManager) m_clusterManager->beginBlockCluster(name, vertexBytes, indexBytes, path);
}
void PCDX8Renderer::endBlockCluster() {
  if (m_clusterManager) m_clusterManager->endBlockCluster();
}
IVertexBlock* PCDX8Renderer::createVertexBlock(BlockUsage usage, VertexFormat format, uint32_t count) {
  return m_clusterManager ? m_clusterManager->createVertexBlock(usage, format, count) : nullptr;
}
IIndexBlock* PCDX8Renderer::createIndexBlock(BlockUsage usage, bool is32Bit, uint32_t count) {
  return m_clusterManager ? m_clusterManager->createIndexBlock(usage, is32Bit, count) : nullptr;
}
VertexBlockMapper* PCDX8Renderer::createVertexBlockMapper(BlockClusterManager* manager, BlockCluster* cluster,
                                                          d3d8::IDirect3DDevice8* device, VertexFormat format,
                                                          BlockUsage usage) {
  return new VertexBlockMapper(manager, cluster, device, format, usage);
}
IndexBlockMapper* PCDX8Renderer::createIndexBlockMapper(BlockClusterManager* manager, BlockCluster* cluster,
                                                        d3d8::IDirect3DDevice8* device, bool is32Bit,
                                                        BlockUsage usage) {
  return new IndexBlockMapper(manager, cluster, device, is32Bit, usage);
}
IMappedVertexBlock* PCDX8Renderer::createDeviceVertexBlock(BlockClusterManager* manager, BlockUsage usage,
                                                           VertexFormat format, uint32_t vertexCount) {
  if (usage & BUSystemMemory) return new SystemMemoryVertexBlock(manager, usage, format, vertexCount);
  return new DeviceVertexBlock(manager, usage, format, vertexCount);
}
IMappedIndexBlock* PCDX8Renderer::createDeviceIndexBlock(BlockClusterManager* manager, BlockUsage usage, bool is32Bit,
                                                         uint32_t indexCount) {
  if (usage & BUSystemMemory) return new SystemMemoryIndexBlock(manager, usage, is32Bit, indexCount);
  return new DeviceIndexBlock(manager, usage, is32Bit, indexCount);
}
IShaderProgram* PCDX8Renderer::createVertexShader(const std::string& name, const std::vector<VertexFormat>& streams) {
  return m_programCache ? m_programCache->createVertexShader(name, streams) : nullptr;
}
IShaderProgram* PCDX8Renderer::createPixelShader(const std::string& name) {
  return m_programCache ? m_programCache->createPixelShader(name) : nullptr;
}

const DisplayMode* PCDX8Renderer::getDisplayMode() {
  if (m_currentMode < 0 || m_currentMode >= static_cast<int>(m_modes.size())) return nullptr;
  return &m_modes[m_currentMode];
}

void PCDX8Renderer::setViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  m_viewport[0] = x;
  m_viewport[1] = y;
  m_viewport[2] = width;
  m_viewport[3] = height;
  if (m_device) {
    D3DVIEWPORT8 v{x, y, width, height, m_depthNear, m_depthFar};
    m_device->SetViewport(&v);
  }
}

void PCDX8Renderer::getViewport(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) {
  if (x) *x = m_viewport[0];
  if (y) *y = m_viewport[1];
  if (width) *width = m_viewport[2];
  if (height) *height = m_viewport[3];
}

void PCDX8Renderer::setDepthRange(float nearValue, float farValue) {
  m_depthNear = nearValue;
  m_depthFar = farValue;
  setViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
}

void PCDX8Renderer::getDepthRange(float* first, float* second) {
  if (first) *first = m_depthFar;
  if (second) *second = m_depthNear;
}

int PCDX8Renderer::beginScene() {
  if (!m_device) return 0;
  if (m_device->TestCooperativeLevel() == D3DERR_DEVICELOST) return resetDevice() ? 1 : 0;
  if (++m_sceneNesting != 1) return m_sceneNesting;
  HRESULT r = m_device->BeginScene();
  if (succeeded(r)) {
    gRendererInScene = true;
  } else {
    m_sceneNesting = 0;
  }
  return r;
}

int PCDX8Renderer::endScene() {
  if (m_sceneNesting == 0) return 0;
  if (--m_sceneNesting > 0) return m_sceneNesting;
  m_sceneNesting = 0;
  ++m_frameCount;
  HRESULT r = m_device ? m_device->EndScene() : D3D_OK;
  gRendererInScene = false;
  return r;
}

void PCDX8Renderer::clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
  if (m_device) m_device->Clear(0, nullptr, flags & 7u, colour, depth, stencil);
}

void PCDX8Renderer::setRenderTarget(ITexture* colour, ITexture* depth) {
  m_renderTargetColour = colour;
  m_renderTargetDepth = depth;
  if (!m_device) return;
  IDirect3DSurface8* level = colour ? levelSurface(colour) : nullptr;
  IDirect3DSurface8* target = colour ? level : m_backBuffer;
  auto* depthView = queryAs<IDeviceDepthTexture>(depth, IID_IDeviceDepthTexture);
  m_device->SetRenderTarget(target, depthView ? depthView->getDepthSurface() : nullptr);
  if (level) level->Release();
}

void PCDX8Renderer::getRenderTarget(ITexture** colour, ITexture** depth) {
  if (colour) *colour = m_renderTargetColour;
  if (depth) *depth = m_renderTargetDepth;
}

void PCDX8Renderer::resetFrameCounters() {
  m_drawCalls = m_triangles = m_counter3 = m_boundTextureBytes = m_textureSwitches = 0;
}

void PCDX8Renderer::present() {
  if (m_device && m_device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST) resetDevice();
  resetFrameCounters();
}

bool PCDX8Renderer::validateDevice(uint32_t* passes) {
  uint32_t count = 0;
  bool ok = m_device && succeeded(m_device->ValidateDevice(&count));
  if (passes) *passes = count;
  return ok;
}

void PCDX8Renderer::setVertexBlock(IVertexBlock* block, uint32_t stream) {
  m_vertexBlock = block;
  if (!block) return;
  m_vertexStream = stream;
  auto* device = queryAs<IDeviceVertexBlock>(block, IID_IDeviceVertexBlock);
  if (m_device && device) m_device->SetStreamSource(stream, device->getDeviceBuffer(), device->getDeviceStride());
}

void PCDX8Renderer::setIndexBlock(IIndexBlock* block, uint32_t baseVertex) {
  m_indexBlock = block;
  if (!block) return;
  m_baseVertex = baseVertex;
  auto* device = queryAs<IDeviceIndexBlock>(block, IID_IDeviceIndexBlock);
  // Without a bound vertex block its first vertex counts as 0.
  auto* vertices = queryAs<IDeviceVertexBlock>(m_vertexBlock, IID_IDeviceVertexBlock);
  if (m_device && device) {
    m_device->SetIndices(device->getDeviceBuffer(), baseVertex + (vertices ? vertices->getFirstVertex() : 0));
  }
}

void PCDX8Renderer::bindVertexFormat(uint32_t deviceFormat) {
  VertexShaderBinding& binding = RenderStateCache::vertexShaderBinding();
  if (binding.object || deviceFormat == binding.handle) return;
  binding.handle = deviceFormat;
  if (binding.softwareProcessing) {
    setSoftwareVertexProcessing(false);
    binding.softwareProcessing = false;
  }
  if (m_device) m_device->SetVertexShader(deviceFormat);
}

int PCDX8Renderer::drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
  if (m_sceneNesting == 0 || !m_device) return 0;
  RenderStateCache::applyStates();
  D3DPRIMITIVETYPE deviceType;
  if (!devicePrimitive(type, deviceType)) return 0;
  auto* block = queryAs<IDeviceVertexBlock>(m_vertexBlock, IID_IDeviceVertexBlock);
  if (primitiveCount == 0 && type >= 1 && type <= 6 && m_vertexBlock) {
    primitiveCount = derivedCount(type, m_vertexBlock->getVertexCount());
  }
  if (m_vertexBlock) {
    uint32_t fvf, stride;
    toDeviceVertexFormat(m_vertexBlock->getFormat(), fvf, stride);
    bindVertexFormat(fvf);
  }
  ++m_drawCalls;
  if (isTriangles(type)) m_triangles += static_cast<int>(primitiveCount);
  return m_device->DrawPrimitive(deviceType, (block ? block->getFirstVertex() : 0) + startVertex, primitiveCount);
}

int PCDX8Renderer::drawIndexedPrimitive(PrimitiveType type, uint32_t startIndex, uint32_t primitiveCount) {
  if (m_sceneNesting == 0 || !m_device) return 0;
  RenderStateCache::applyStates();
  D3DPRIMITIVETYPE deviceType;
  if (!devicePrimitive(type, deviceType)) return 0;
  if (primitiveCount == 0 && type >= 2 && type <= 6 && m_indexBlock) {
    primitiveCount = derivedCount(type, m_indexBlock->getIndexCount());
  }
  if (m_vertexBlock) {
    uint32_t fvf, stride;
    toDeviceVertexFormat(m_vertexBlock->getFormat(), fvf, stride);
    bindVertexFormat(fvf);
  }
  auto* indices = queryAs<IDeviceIndexBlock>(m_indexBlock, IID_IDeviceIndexBlock);
  ++m_drawCalls;
  if (isTriangles(type)) m_triangles += static_cast<int>(primitiveCount);
  return m_device->DrawIndexedPrimitive(deviceType, 0, m_vertexBlock ? m_vertexBlock->getVertexCount() : 0,
                                        (indices ? indices->getFirstIndex() : 0) + startIndex, primitiveCount);
}

int PCDX8Renderer::drawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, VertexFormat format,
                                   const void* vertices) {
  if (m_sceneNesting == 0 || !m_device) return 0;
  RenderStateCache::applyStates();
  D3DPRIMITIVETYPE deviceType;
  if (!devicePrimitive(type, deviceType)) return 0;
  if (!m_haveUpFormat || format != m_upFormat) {
    toDeviceVertexFormat(format, m_upDeviceFormat, m_upStride);
    m_upFormat = format;
    m_haveUpFormat = true;
  }
  bindVertexFormat(m_upDeviceFormat);
  ++m_drawCalls;
  if (isTriangles(type)) m_triangles += static_cast<int>(primitiveCount);
  return m_device->DrawPrimitiveUP(deviceType, primitiveCount, vertices, m_upStride);
}

void PCDX8Renderer::addTranslucent(TranslucentItem* item, float maxDistance, float key) {
  if (!m_sorter || !item) return;
  if (key == -1.0f) {
    key = static_cast<float>(m_sorter->getBucketCount() - 10) * (item->sortKey / maxDistance) + 10.0f;
    item->sortKey = key;
  }
  m_sorter->add(item, key);
}

void PCDX8Renderer::addTranslucentKindA(TranslucentItem* item, float maxDistance) {
  if (!m_sorter || !item) return;
  item->flags = (item->flags & 1u) | 2u | 1u;
  const float key = (item->sortKey / maxDistance) * static_cast<float>(m_sorter->getBucketCount() - 10) + 10.0f;
  item->sortKey = key;
  m_sorter->add(item, key);
}

void PCDX8Renderer::addTranslucentKindB(TranslucentItem* item, float maxDistance) {
  if (!m_sorter || !item) return;
  item->flags = (item->flags & 1u) | 4u | 1u;
  const float key = (item->sortKey / maxDistance) * static_cast<float>(m_sorter->getBucketCount() - 10) + 10.0f;
  item->sortKey = key;
  m_sorter->add(item, key);
}

void PCDX8Renderer::drawTranslucent(IRenderView* view) {
  if (m_sorter) m_sorter->draw(view);
}

ITexture* PCDX8Renderer::copyBackBufferToTexture(uint32_t width, uint32_t height, int, uint32_t usage) {
  const TextureFormat format = getBackBufferTextureFormat();
  if (!m_textureList || !m_textureList->checkFormat(format, usage) || !m_backBuffer) return nullptr;
  ITexture* texture = m_textureList->createTexture(width, height, 1, format, 8, "", nullptr);
  if (!texture) return nullptr;
  if (IDirect3DSurface8* level = levelSurface(texture)) {
    D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, m_backBuffer, nullptr, nullptr, D3DX_DEFAULT, 0xff000000u);
    level->Release();
  }
  return texture;
}

bool PCDX8Renderer::copyTextureSurface(ITexture* source, ITexture* destination) {
  if (!source && m_textureList) m_textureList->checkFormat(getBackBufferTextureFormat(), 0);
  IDirect3DSurface8* from = source ? levelSurface(source) : m_backBuffer;
  IDirect3DSurface8* to = destination ? levelSurface(destination) : m_backBuffer;
  if (from && to && m_device) m_device->CopyRects(from, nullptr, 0, to, nullptr);
  if (source && from) from->Release();
  if (destination && to) to->Release();
  return true;
}

ITexture* PCDX8Renderer::loadTexture(io::IStream* stream, const std::string& name) {
  return m_textureList ? m_textureList->loadTexture(stream, name) : nullptr;
}
ITexture* PCDX8Renderer::createDepthTexture(uint32_t width, uint32_t height, TextureFormat format,
                                            MultiSampleMode multiSample, uint32_t usage, ITexture* reuse) {
  return m_textureList ? m_textureList->createDepthTexture(width, height, format, multiSample, usage, reuse) : nullptr;
}
ITexture* PCDX8Renderer::createTexture(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format,
                                       uint32_t usage, const std::string& name, ITexture* reuse) {
  return m_textureList ? m_textureList->createTexture(width, height, levels, format, usage, name, reuse) : nullptr;
}
ITexture* PCDX8Renderer::createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                             TextureFormat format, uint32_t usage, const std::string& name) {
  return m_textureList ? m_textureList->createVolumeTexture(width, height, depth, levels, format, usage, name)
                       : nullptr;
}
ITexture* PCDX8Renderer::createCubeTexture(uint32_t edge, uint32_t levels, TextureFormat format, uint32_t usage,
                                           const std::string& name) {
  return m_textureList ? m_textureList->createCubeTexture(edge, levels, format, usage, name) : nullptr;
}
bool PCDX8Renderer::isTextureFormatSupported(TextureFormat format) {
  return m_textureList && m_textureList->isTextureFormatSupported(format);
}
TextureFormat PCDX8Renderer::getBackBufferTextureFormat() {
  return m_textureList ? m_textureList->toTextureFormat(m_parameters.BackBufferFormat) : TF_NOT_SUPPORTED;
}

void PCDX8Renderer::preloadTexture(ITexture* texture) {
  auto* device = queryAs<IDeviceTexture>(texture, IID_IDeviceTexture);
  if (!device || !device->getNativeTextureSlot()) return;
  if (IDirect3DBaseTexture8* native = *device->getNativeTextureSlot()) native->PreLoad();
}

void PCDX8Renderer::enableCenteredMultiSampling(bool on) {
  if (m_device) m_device->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, on ? 0 : 1);
  m_centeredMultiSampling = on;
}

bool PCDX8Renderer::cap(uint32_t D3DCAPS8::*field, uint32_t bit) { return (m_caps.*field & bit) != 0; }
bool PCDX8Renderer::hasHardwareTransformAndLight() { return cap(&D3DCAPS8::DevCaps, D3DDEVCAPS_HWTRANSFORMANDLIGHT); }
bool PCDX8Renderer::hasNPatches() { return cap(&D3DCAPS8::DevCaps, D3DDEVCAPS_NPATCHES); }
bool PCDX8Renderer::hasPureDevice() { return cap(&D3DCAPS8::DevCaps, D3DDEVCAPS_PUREDEVICE); }
bool PCDX8Renderer::hasQuinticRTPatches() { return cap(&D3DCAPS8::DevCaps, D3DDEVCAPS_QUINTICRTPATCHES); }
bool PCDX8Renderer::hasRTPatches() { return cap(&D3DCAPS8::DevCaps, D3DDEVCAPS_RTPATCHES); }
bool PCDX8Renderer::hasNonLocalVideoMemoryTextures() {
  return cap(&D3DCAPS8::DevCaps, D3DDEVCAPS_TEXTURENONLOCALVIDMEM);
}
bool PCDX8Renderer::hasCubeMaps() { return cap(&D3DCAPS8::TextureCaps, D3DPTEXTURECAPS_CUBEMAP); }
bool PCDX8Renderer::hasMipCubeMaps() { return cap(&D3DCAPS8::TextureCaps, D3DPTEXTURECAPS_MIPCUBEMAP); }
bool PCDX8Renderer::hasVolumeMaps() { return cap(&D3DCAPS8::TextureCaps, D3DPTEXTURECAPS_VOLUMEMAP); }
bool PCDX8Renderer::hasLinearMipFilter() { return cap(&D3DCAPS8::TextureFilterCaps, D3DPTFILTERCAPS_MIPFLINEAR); }
int PCDX8Renderer::getMaxTextureBlendStages() { return static_cast<int>(m_caps.MaxTextureBlendStages); }
int PCDX8Renderer::getMaxSimultaneousTextures() { return static_cast<int>(m_caps.MaxSimultaneousTextures); }
bool PCDX8Renderer::hasDotProduct3() { return cap(&D3DCAPS8::TextureOpCaps, D3DTEXOPCAPS_DOTPRODUCT3); }
bool PCDX8Renderer::hasTempTextureArgument() { return cap(&D3DCAPS8::PrimitiveMiscCaps, D3DPMISCCAPS_TSSARGTEMP); }
bool PCDX8Renderer::hasFullScreenGamma() { return cap(&D3DCAPS8::Caps2, D3DCAPS2_FULLSCREENGAMMA); }
bool PCDX8Renderer::hasDirectionalLights() {
  return cap(&D3DCAPS8::VertexProcessingCaps, D3DVTXPCAPS_DIRECTIONALLIGHTS);
}
bool PCDX8Renderer::hasLocalViewer() { return cap(&D3DCAPS8::VertexProcessingCaps, D3DVTXPCAPS_LOCALVIEWER); }
bool PCDX8Renderer::hasMaterialSource() { return cap(&D3DCAPS8::VertexProcessingCaps, D3DVTXPCAPS_MATERIALSOURCE7); }
bool PCDX8Renderer::hasPositionalLights() {
  return cap(&D3DCAPS8::VertexProcessingCaps, D3DVTXPCAPS_POSITIONALLIGHTS);
}
bool PCDX8Renderer::hasTexGen() { return cap(&D3DCAPS8::VertexProcessingCaps, D3DVTXPCAPS_TEXGEN); }
bool PCDX8Renderer::hasTweening() { return cap(&D3DCAPS8::VertexProcessingCaps, D3DVTXPCAPS_TWEENING); }
float PCDX8Renderer::getMaxPointSize() { return m_caps.MaxPointSize; }
uint32_t PCDX8Renderer::getVertexShaderVersion() {
  return m_hwProgrammableTransform ? m_caps.VertexShaderVersion << 16 : 0;
}
int PCDX8Renderer::getMaxVertexShaderConstants() { return static_cast<int>(m_caps.MaxVertexShaderConst); }
uint32_t PCDX8Renderer::getPixelShaderVersion() { return m_caps.PixelShaderVersion << 16; }

void PCDX8Renderer::setGlobalLodPercent(float value) {
  if (value < 0.0f || value > 1.0f) {
    ORKA_LOG(DTError) << "Cannot set lod percent above 1 or below 0";
    return;
  }
  m_globalLodPercent = value;
}

void PCDX8Renderer::setSoftwareVertexProcessing(bool on) {
  if (m_device) m_device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, on ? 1 : 0);
  setVertexBlock(m_vertexBlock, 0);
  setIndexBlock(m_indexBlock, 0);
}

int PCDX8Renderer::getTextureCount() { return m_textureList ? m_textureList->getTextureCount() : 0; }
int PCDX8Renderer::getTextureBytes() { return m_textureList ? m_textureList->getTextureBytes() : 0; }
int PCDX8Renderer::getClusterStatistic(int index) {
  return m_clusterManager ? m_clusterManager->getStatistic(index) : 0;
}
int PCDX8Renderer::getFrameBufferBytes() {
  const DisplayMode* mode = getDisplayMode();
  if (!mode) return 0;
  return static_cast<int>((m_parameters.BackBufferCount + 1) * static_cast<uint32_t>(mode->width) *
                          static_cast<uint32_t>(mode->height) * static_cast<uint32_t>(mode->bitsPerPixel) / 8);
}
int PCDX8Renderer::getAvailableTextureMemory() {
  return m_device ? static_cast<int>(m_device->GetAvailableTextureMem()) : 0;
}

}  // namespace orka::tes2
