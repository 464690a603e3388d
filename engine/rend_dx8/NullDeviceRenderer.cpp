#include "engine/rend_dx8/NullDeviceRenderer.h"

#include "engine/core/Debug.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/io/StreamUtil.h"
#include "engine/rend/IWindow.h"
#include "engine/rend_dx8/BlockClusterManager.h"
#include "engine/rend_dx8/ShaderProgramCache.h"

namespace orka::tes2 {

namespace {

// No device: the lists stay empty and every creation answers null.
class NullTextureList final : public ITextureList {
 public:
  ITexture* createDepthTexture(uint32_t, uint32_t, TextureFormat, MultiSampleMode, uint32_t, ITexture*) override {
    return nullptr;
  }
  ITexture* createTexture(uint32_t, uint32_t, uint32_t, TextureFormat, uint32_t, const std::string&,
                          ITexture*) override {
    return nullptr;
  }
  ITexture* createVolumeTexture(uint32_t, uint32_t, uint32_t, uint32_t, TextureFormat, uint32_t,
                                const std::string&) override {
    return nullptr;
  }
  ITexture* createCubeTexture(uint32_t, uint32_t, TextureFormat, uint32_t, const std::string&) override {
    return nullptr;
  }
  ITexture* loadTexture(io::IStream*, const std::string&) override { return nullptr; }
  bool isTextureFormatSupported(TextureFormat) override { return true; }
  bool checkFormat(TextureFormat, uint32_t) override { return false; }
  TextureFormat toTextureFormat(uint32_t) override { return TF_NOT_SUPPORTED; }
  MultiSampleMode fromDeviceMultiSample(uint32_t) override { return MSMNone; }
  void releaseDeviceOnlyTextures() override {}
  int getTextureCount() override { return 0; }
  int getTextureBytes() override { return 0; }
};

}  // namespace

NullDeviceRenderer::NullDeviceRenderer() { gRenderer = this; }

NullDeviceRenderer::~NullDeviceRenderer() {
  shutdown();
  if (gRenderer == this) gRenderer = nullptr;
}

IBase* NullDeviceRenderer::queryInterface(InterfaceId iid) {
  switch (iid) {
    case IID_IBase:
    case IID_IRenderer:
    case IID_IPCRenderer:
    case IID_NullRendererMarker: return static_cast<IPCRenderer*>(this);
    case IID_IRenderStatistics: return static_cast<IRenderStatistics*>(this);
    default: return nullptr;
  }
}

bool NullDeviceRenderer::init(const DisplayMode&, IWindow* window) {
  m_initialising = true;
  if (window) {
    if (auto* view = static_cast<IWindow*>(window->queryInterface(IID_IWindow))) m_window = view->getHandle();
  }
  m_textureList = std::make_unique<NullTextureList>();
  setViewport(0, 0, 800, 600);
  setDepthRange(0.0f, 1.0f);
  const RendererPartFactories& parts = rendererPartFactories();
  m_clusterManager = parts.clusterManager ? parts.clusterManager(*this) : makeBlockClusterManager(*this);
  m_programCache = parts.programCache ? parts.programCache(*this) : makeShaderProgramCache(*this);
  const bool result = m_textureList && m_clusterManager && m_programCache;
  if (!result) shutdown();
  m_initialising = false;
  return result;
}

bool NullDeviceRenderer::shutdown() {
  m_programCache.reset();
  m_clusterManager.reset();
  m_textureList.reset();
  return true;
}

void NullDeviceRenderer::beginBlockCluster(const std::string& name, uint32_t vertexBytes, uint32_t indexBytes,
                                           const std::string& path) {
  if (m_clusterManager) m_clusterManager->beginBlockCluster(name, vertexBytes, indexBytes, path);
}
void NullDeviceRenderer::endBlockCluster() {
  if (m_clusterManager) m_clusterManager->endBlockCluster();
}
// The manager asks our block factories, which make nothing: no block is ever made.
IVertexBlock* NullDeviceRenderer::createVertexBlock(BlockUsage usage, VertexFormat format, uint32_t count) {
  return m_clusterManager ? m_clusterManager->createVertexBlock(usage, format, count) : nullptr;
}
IIndexBlock* NullDeviceRenderer::createIndexBlock(BlockUsage usage, bool is32Bit, uint32_t count) {
  return m_clusterManager ? m_clusterManager->createIndexBlock(usage, is32Bit, count) : nullptr;
}
IShaderProgram* NullDeviceRenderer::createVertexShader(const std::string& name,
                                                       const std::vector<VertexFormat>& streams) {
  return m_programCache ? m_programCache->createVertexShader(name, streams) : nullptr;
}
IShaderProgram* NullDeviceRenderer::createPixelShader(const std::string& name) {
  return m_programCache ? m_programCache->createPixelShader(name) : nullptr;
}

void NullDeviceRenderer::setViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  m_viewport[0] = x;
  m_viewport[1] = y;
  m_viewport[2] = width;
  m_viewport[3] = height;
}
void NullDeviceRenderer::getViewport(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) {
  if (x) *x = m_viewport[0];
  if (y) *y = m_viewport[1];
  if (width) *width = m_viewport[2];
  if (height) *height = m_viewport[3];
}
void NullDeviceRenderer::setDepthRange(float nearValue, float farValue) {
  m_depthNear = nearValue;
  m_depthFar = farValue;
}
void NullDeviceRenderer::getDepthRange(float* first, float* second) {
  if (first) *first = m_depthFar;
  if (second) *second = m_depthNear;
}
void NullDeviceRenderer::getRenderTarget(ITexture** colour, ITexture** depth) {
  if (colour) *colour = nullptr;
  if (depth) *depth = nullptr;
}
void NullDeviceRenderer::present() {
  m_drawCalls = m_triangles = m_counter3 = m_boundTextureBytes = m_textureSwitches = 0;
}

void NullDeviceRenderer::setGlobalLodPercent(float value) {
  if (value < 0.0f || value > 1.0f) {
    ORKA_LOG(DTError) << "Cannot set lod percent above 1 or below 0";
    return;
  }
  m_globalLodPercent = value;
}

void NullDeviceRenderer::beginGlobalCluster(const std::string& name) {
  m_globalClusterName = name;
  m_globalClusterAllocation = 0;
  io::OldConsole* console = io::getMainConsole();
  io::IFileManager* files = io::g_fileManager;
  if (!console || !files) return;
  const std::string path = console->getWorkingPath() + "allocationdata.dat";
  if (!files->exists(path)) return;
  io::IStream* file = files->open(path, io::FCOpenExisting, io::FARead, 0);
  if (!file) return;
  // Static vertex bytes, then static index bytes (unused here); a short file reads as none.
  uint32_t vertexBytes = 0, indexBytes = 0;
  if (io::StreamUtil::readInt32(file, vertexBytes) == 4) {
    io::StreamUtil::readInt32(file, indexBytes);
    m_globalClusterAllocation = static_cast<int>(vertexBytes);
  }
  file->release();
}

void NullDeviceRenderer::endGlobalCluster() {
  m_globalClusterName.clear();
  m_globalClusterAllocation = 0;
}

int NullDeviceRenderer::getClusterStatistic(int index) {
  return m_clusterManager ? m_clusterManager->getStatistic(index) : 0;
}

}  // namespace orka::tes2
