#pragma once
// The device renderer: a thin, stateful layer over one device of the
// Direct3D-8-shaped platform layer. Its own decisions are scene nesting, the
// frame count, primitive counts derived from the bound blocks, vertex-format
// binding at draw time, the translucency key, device-loss detection at begin
// of scene and present, the per-frame statistics and a few global settings.
// Bring-up, display modes and device loss are in PCDX8RendererInit.cpp.
// Main thread only.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RendererParts.h"
#include "platform/d3d8/D3D8Types.h"

namespace orka::d3d8 {
class IDirect3D8;
class IDirect3DSurface8;
}  // namespace orka::d3d8

namespace orka::tes2 {

constexpr ClassId CLSID_PCDX8Renderer = 510001;

class PCDX8Renderer final : public RefCounted<IPCRenderer, IRenderStatistics> {
 public:
  PCDX8Renderer();
  ~PCDX8Renderer() override;

  IBase* queryInterface(InterfaceId iid) override;
  bool init(const DisplayMode& mode, IWindow* window) override;
  bool shutdown() override;
  void beginBlockCluster(const std::string& name, uint32_t staticVertexBytes, uint32_t staticIndexBytes,
                         const std::string& allocationPath) override;
  void endBlockCluster() override;
  IVertexBlock* createVertexBlock(BlockUsage usage, VertexFormat format, uint32_t vertexCount) override;
  IIndexBlock* createIndexBlock(BlockUsage usage, bool is32Bit, uint32_t indexCount) override;
  IShaderProgram* createVertexShader(const std::string& name, const std::vector<VertexFormat>& streams) override;
  IShaderProgram* createPixelShader(const std::string& name) override;
  bool setDisplayMode(const DisplayMode& mode) override;
  const DisplayMode* getDisplayMode() override;
  const DisplayMode* getDisplayModes() override { return m_modes.empty() ? nullptr : m_modes.data(); }
  int getDisplayModeCount() override { return static_cast<int>(m_modes.size()); }
  void setViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) override;
  void getViewport(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) override;
  void setDepthRange(float nearValue, float farValue) override;
  void getDepthRange(float* first, float* second) override;
  int beginScene() override;
  int endScene() override;
  void clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) override;
  void setRenderTarget(ITexture* colour, ITexture* depth) override;
  void getRenderTarget(ITexture** colour, ITexture** depth) override;
  void present() override;
  bool validateDevice(uint32_t* passes) override;
  int setReservedValueA(int) override { return 0; }
  int getReservedValueA() override { return 0; }
  int setReservedValueB(int) override { return 0; }
  int getReservedValueB() override { return 0; }
  void setVertexBlock(IVertexBlock* block, uint32_t stream) override;
  void setIndexBlock(IIndexBlock* block, uint32_t baseVertex) override;
  bool resetDevice() override;
  int drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;
  int drawIndexedPrimitive(PrimitiveType type, uint32_t startIndex, uint32_t primitiveCount) override;
  int drawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, VertexFormat format, const void* vertices) override;
  void addTranslucent(TranslucentItem* item, float maxDistance, float key) override;
  void addTranslucentKindA(TranslucentItem* item, float maxDistance) override;
  void addTranslucentKindB(TranslucentItem* item, float maxDistance) override;
  void drawTranslucent(IRenderView* view) override;
  ITexture* copyBackBufferToTexture(uint32_t width, uint32_t height, int ignored, uint32_t usage) override;
  bool copyTextureSurface(ITexture* source, ITexture* destination) override;
  ITexture* loadTexture(io::IStream* stream, const std::string& name) override;
  ITexture* reservedTextureFactory(int) override { return nullptr; }
  ITexture* createDepthTexture(uint32_t width, uint32_t height, TextureFormat format, MultiSampleMode multiSample,
                               uint32_t usage, ITexture* reuse) override;
  ITexture* createTexture(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format, uint32_t usage,
                          const std::string& name, ITexture* reuse) override;
  ITexture* createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                TextureFormat format, uint32_t usage, const std::string& name) override;
  ITexture* createCubeTexture(uint32_t edge, uint32_t levels, TextureFormat format, uint32_t usage,
                              const std::string& name) override;
  ITexture* getDepthBuffer() override { return m_depthTexture; }
  void preloadTexture(ITexture* texture) override;
  void enableCenteredMultiSampling(bool on) override;
  bool isMultiSamplingCentered() override { return m_centeredMultiSampling; }
  void setMultiSampleMode(MultiSampleMode) override {}
  MultiSampleMode getMultiSampleMode() override { return MSMNone; }
  void setMultiSamplePrefilter(MultiSampleMode) override {}
  MultiSampleMode getMultiSamplePrefilter() override { return MSMPrefilterDefault; }
  bool hasHardwareTransformAndLight() override;
  bool hasNPatches() override;
  bool hasPureDevice() override;
  bool hasQuinticRTPatches() override;
  bool hasRTPatches() override;
  bool hasNonLocalVideoMemoryTextures() override;
  bool hasCubeMaps() override;
  bool hasMipCubeMaps() override;
  bool hasVolumeMaps() override;
  bool hasLinearMipFilter() override;
  int getMaxTextureBlendStages() override;
  int getMaxSimultaneousTextures() override;
  bool hasDotProduct3() override;
  bool hasTempTextureArgument() override;
  bool hasFullScreenGamma() override;
  bool hasDirectionalLights() override;
  bool hasLocalViewer() override;
  bool hasMaterialSource() override;
  bool hasPositionalLights() override;
  bool hasTexGen() override;
  bool hasTweening() override;
  float getMaxPointSize() override;
  uint32_t getVertexShaderVersion() override;
  int getMaxVertexShaderConstants() override;
  uint32_t getPixelShaderVersion() override;
  bool isTextureFormatSupported(TextureFormat format) override;
  int getReservedCounter() override { return 0; }
  bool reservedQuery(int) override { return false; }
  int getFrameCount() override { return m_frameCount; }
  bool isInScene() override { return m_sceneNesting != 0; }
  void setCompressedTexturesEnabled(bool on) override { m_compressedTextures = on; }
  bool getCompressedTexturesEnabled() override { return m_compressedTextures; }
  void setForce16BitTextures(bool on) override { m_force16BitTextures = on; }
  bool getForce16BitTextures() override { return m_force16BitTextures; }
  void setDeviceBehaviour(DeviceBehaviourMode mode) override { m_behaviour = mode; }
  DeviceBehaviourMode getDeviceBehaviour() override { return m_behaviour; }
  void setVSyncEnabled(bool on, bool ignored) override;
  bool getVSyncEnabled() override;
  void setNumBackbuffers(uint32_t count) override;
  uint32_t getNumBackbuffers() override;
  void setHWProgramableTransformEnabled(bool on) override { m_hwProgrammableTransform = on; }
  bool getHWProgramableTransformEnabled() override { return m_hwProgrammableTransform; }
  void setGlobalLodPercent(float value) override;
  float getGlobalLodPercent() override { return m_globalLodPercent; }
  void setCurrentLodFactor(float value) override { m_currentLodFactor = value; }
  float getCurrentLodFactor() override { return m_currentLodFactor; }
  void setGlobalLodRadius(float value) override { m_globalLodRadius = value; }
  float getGlobalLodRadius() override { return m_globalLodRadius; }
  void setGlobalLodRadiusScaleFactor(float value) override { m_globalLodRadiusScale = value; }
  float getGlobalLodRadiusScaleFactor() override { return m_globalLodRadiusScale; }
  void beginGlobalCluster(const std::string&) override {}
  void endGlobalCluster() override {}
  const std::string& getGlobalClusterName() override { return m_globalClusterName; }
  int getGlobalClusterAllocation() override { return m_globalClusterAllocation; }
  void setDrawEnable(bool on) override { m_drawEnable = on; }
  bool getDrawEnable() override { return m_drawEnable; }
  bool reinitDevice(bool recreate) override;
  bool restoreDevice(bool recreate) override;
  d3d8::IDirect3DDevice8* getDevice() override { return m_device; }
  uint32_t getBackBufferFormat() override { return m_parameters.BackBufferFormat; }
  TextureFormat getBackBufferTextureFormat() override;
  PrimitiveType toDevicePrimitiveType(PrimitiveType type) override { return type >= 2 && type <= 6 ? type : 1; }
  void addBoundTextureBytes(uint32_t bytes) override { m_boundTextureBytes += static_cast<int>(bytes); }
  void countTextureSwitch(const void*) override { ++m_textureSwitches; }
  VertexBlockMapper* createVertexBlockMapper(BlockClusterManager* manager, BlockCluster* cluster,
                                             d3d8::IDirect3DDevice8* device, VertexFormat format,
                                             BlockUsage usage) override;
  IndexBlockMapper* createIndexBlockMapper(BlockClusterManager* manager, BlockCluster* cluster,
                                           d3d8::IDirect3DDevice8* device, bool is32Bit, BlockUsage usage) override;
  IMappedVertexBlock* createDeviceVertexBlock(BlockClusterManager* manager, BlockUsage usage, VertexFormat format,
                                              uint32_t vertexCount) override;
  IMappedIndexBlock* createDeviceIndexBlock(BlockClusterManager* manager, BlockUsage usage, bool is32Bit,
                                            uint32_t indexCount) override;
  IBase* getTextureList() override { return nullptr; }
  // The sorter made by init, or null before init and after shutdown.
  ITranslucencySorter* getTranslucencySorter() { return m_sorter.get(); }
  void setSoftwareVertexProcessing(bool on) override;

  // IRenderStatistics.
  void setEnabled(bool on) override { m_statisticsEnabled = on; }
  bool isEnabled() override { return m_statisticsEnabled; }
  int getDrawCalls() override { return m_drawCalls; }
  int getTriangles() override { return m_triangles; }
  int getCounter3() override { return m_counter3; }
  int getBoundTextureBytes() override { return m_boundTextureBytes; }
  int getTextureCount() override;
  int getTextureBytes() override;
  int getTextureSwitches() override { return m_textureSwitches; }
  int getClusterStatistic(int index) override;
  int getFrameBufferBytes() override;
  int getAvailableTextureMemory() override;
  int getReservedStatisticA() override { return -1; }
  int getReservedStatisticB() override { return -1; }

  // The pause between a device reset and taking the new buffers, and between
  // tests of a lost device (300 ms; tests shorten it).
  void setRecoveryPause(std::chrono::milliseconds pause) { m_recoveryPause = pause; }
  const d3d8::D3DPRESENT_PARAMETERS& getPresentParameters() const { return m_parameters; }

 private:
  // Bring-up (PCDX8RendererInit.cpp).
  bool createDirect3D();
  void readCaps();
  void buildSystemDisplaySettings();
  bool buildAdapterModes();
  int findMode(const DisplayMode& mode);
  void fillPresentParameters(int index);
  bool createDevice(const DisplayMode& mode);
  bool createBackAndDepthBuffer();
  void releaseDeviceResources();
  bool recreateDevice();
  void unbindDevice();

  void bindVertexFormat(uint32_t deviceFormat);
  void resetFrameCounters();
  bool cap(uint32_t d3d8::D3DCAPS8::*field, uint32_t bit);

  int m_drawCalls = 0, m_triangles = 0, m_counter3 = 0, m_boundTextureBytes = 0, m_textureSwitches = 0;
  ITexture* m_renderTargetColour = nullptr;
  ITexture* m_renderTargetDepth = nullptr;
  int m_sceneNesting = 0;
  bool m_centeredMultiSampling = false;
  IVertexBlock* m_vertexBlock = nullptr;
  uint32_t m_vertexStream = 0;
  IIndexBlock* m_indexBlock = nullptr;
  uint32_t m_baseVertex = 0;
  bool m_hwProgrammableTransform = true;
  int m_frameCount = 0;
  void* m_window = nullptr;
  uint32_t m_viewport[4] = {};
  float m_depthNear = 0.0f, m_depthFar = 1.0f;
  d3d8::IDirect3D8* m_d3d = nullptr;
  d3d8::IDirect3DDevice8* m_device = nullptr;
  d3d8::IDirect3DSurface8* m_backBuffer = nullptr;
  ITexture* m_depthTexture = nullptr;
  std::vector<DisplayMode> m_systemSettings;
  std::vector<DisplayMode> m_modes;
  int m_currentMode = -1;
  d3d8::D3DPRESENT_PARAMETERS m_parameters{};
  std::unique_ptr<IShaderProgramCache> m_programCache;
  std::unique_ptr<IBlockClusterManager> m_clusterManager;
  std::unique_ptr<ITextureList> m_textureList;
  std::unique_ptr<ITranslucencySorter> m_sorter;
  bool m_haveCaps = false;
  d3d8::D3DCAPS8 m_caps{};
  bool m_compressedTextures = true;
  bool m_force16BitTextures = false;
  DeviceBehaviourMode m_behaviour = DBMMixedVertexProcessing;
  float m_globalLodPercent = 1.0f;
  float m_currentLodFactor = -1.0f;
  float m_globalLodRadius = 5.0f;
  float m_globalLodRadiusScale = 5.0f;
  std::string m_globalClusterName;
  int m_globalClusterAllocation = 0;
  bool m_drawEnable = true;
  bool m_initialising = true;
  bool m_statisticsEnabled = true;
  bool m_resetRequested = false;
  bool m_reinitInProgress = false;
  bool m_haveUpFormat = false;
  VertexFormat m_upFormat = 0;
  uint32_t m_upDeviceFormat = 0, m_upStride = 0;
  std::chrono::milliseconds m_recoveryPause{300};
};

// The installed DirectX version: the platform layer provides 8.1.
uint32_t getDirectXVersion();
bool isNVidiaCard(const d3d8::D3DADAPTER_IDENTIFIER8& identifier);
int getNVidiaChipClass(const d3d8::D3DADAPTER_IDENTIFIER8& identifier);
int getAtiChipClass();

}  // namespace orka::tes2
