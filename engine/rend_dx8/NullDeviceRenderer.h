#pragma once
// The renderer of a process without graphics output (dedicated server, tool
// modes): keeps the settings scripts read and write, forwards block clusters
// and shader programs to real managers, and draws and creates nothing.
// Never touches the device layer. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend/RendererParts.h"

namespace orka::tes2 {

constexpr ClassId CLSID_NullDeviceRenderer = 0x02d51659;

class NullDeviceRenderer final : public RefCounted<IPCRenderer, IRenderStatistics> {
 public:
  NullDeviceRenderer();
  ~NullDeviceRenderer() override;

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
  bool setDisplayMode(const DisplayMode&) override { return true; }
  const DisplayMode* getDisplayMode() override { return &m_zeroMode; }
  const DisplayMode* getDisplayModes() override { return nullptr; }
  int getDisplayModeCount() override { return 0; }
  void setViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) override;
  void getViewport(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) override;
  void setDepthRange(float nearValue, float farValue) override;
  void getDepthRange(float* first, float* second) override;
  int beginScene() override { return 0; }
  int endScene() override { return 0; }
  void clear(uint32_t, uint32_t, float, uint32_t) override {}
  void setRenderTarget(ITexture*, ITexture*) override {}
  void getRenderTarget(ITexture** colour, ITexture** depth) override;
  void present() override;
  bool validateDevice(uint32_t*) override { return true; }
  int setReservedValueA(int) override { return 0; }
  int getReservedValueA() override { return 0; }
  int setReservedValueB(int) override { return 0; }
  int getReservedValueB() override { return 0; }
  void setVertexBlock(IVertexBlock*, uint32_t) override {}
  void setIndexBlock(IIndexBlock*, uint32_t) override {}
  bool resetDevice() override { return true; }
  bool restoreDevice(bool) override { return true; }
  int drawPrimitive(PrimitiveType, uint32_t, uint32_t) override { return 0; }
  int drawIndexedPrimitive(PrimitiveType, uint32_t, uint32_t) override { return 0; }
  int drawPrimitiveUP(PrimitiveType, uint32_t, VertexFormat, const void*) override { return 0; }
  void addTranslucent(TranslucentItem*, float, float) override {}
  void addTranslucentKindA(TranslucentItem*, float) override {}
  void addTranslucentKindB(TranslucentItem*, float) override {}
  void drawTranslucent(IRenderView*) override {}
  ITexture* copyBackBufferToTexture(uint32_t, uint32_t, int, uint32_t) override { return nullptr; }
  bool copyTextureSurface(ITexture*, ITexture*) override { return false; }
  ITexture* loadTexture(io::IStream*, const std::string&) override { return nullptr; }
  ITexture* reservedTextureFactory(int) override { return nullptr; }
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
  ITexture* getDepthBuffer() override { return nullptr; }
  void preloadTexture(ITexture*) override {}
  void enableCenteredMultiSampling(bool on) override { m_centeredMultiSampling = on; }
  bool isMultiSamplingCentered() override { return m_centeredMultiSampling; }
  void setMultiSampleMode(MultiSampleMode) override {}
  MultiSampleMode getMultiSampleMode() override { return MSMNone; }
  void setMultiSamplePrefilter(MultiSampleMode) override {}
  MultiSampleMode getMultiSamplePrefilter() override { return MSMPrefilterDefault; }
  bool hasHardwareTransformAndLight() override { return true; }
  bool hasNPatches() override { return false; }
  bool hasPureDevice() override { return true; }
  bool hasQuinticRTPatches() override { return true; }
  bool hasRTPatches() override { return true; }
  bool hasNonLocalVideoMemoryTextures() override { return true; }
  bool hasCubeMaps() override { return true; }
  bool hasMipCubeMaps() override { return true; }
  bool hasVolumeMaps() override { return true; }
  bool hasLinearMipFilter() override { return false; }
  int getMaxTextureBlendStages() override { return 4; }
  int getMaxSimultaneousTextures() override { return 2; }
  bool hasDotProduct3() override { return false; }
  bool hasTempTextureArgument() override { return false; }
  bool hasFullScreenGamma() override { return false; }
  bool hasDirectionalLights() override { return true; }
  bool hasLocalViewer() override { return true; }
  bool hasMaterialSource() override { return true; }
  bool hasPositionalLights() override { return true; }
  bool hasTexGen() override { return true; }
  bool hasTweening() override { return true; }
  float getMaxPointSize() override { return 10000.0f; }
  uint32_t getVertexShaderVersion() override { return 0; }
  int getMaxVertexShaderConstants() override { return 512; }
  uint32_t getPixelShaderVersion() override { return 0; }
  bool isTextureFormatSupported(TextureFormat) override { return true; }
  int getReservedCounter() override { return 0; }
  bool reservedQuery(int) override { return false; }
  int getFrameCount() override { return 0; }
  bool isInScene() override { return false; }
  void setCompressedTexturesEnabled(bool on) override { m_compressedTextures = on; }
  bool getCompressedTexturesEnabled() override { return m_compressedTextures; }
  void setForce16BitTextures(bool on) override { m_force16BitTextures = on; }
  bool getForce16BitTextures() override { return m_force16BitTextures; }
  void setDeviceBehaviour(DeviceBehaviourMode mode) override { m_behaviour = mode; }
  DeviceBehaviourMode getDeviceBehaviour() override { return m_behaviour; }
  void setVSyncEnabled(bool, bool) override {}
  bool getVSyncEnabled() override { return false; }
  void setNumBackbuffers(uint32_t) override {}
  uint32_t getNumBackbuffers() override { return 0; }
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
  void beginGlobalCluster(const std::string& name) override;
  void endGlobalCluster() override;
  const std::string& getGlobalClusterName() override { return m_globalClusterName; }
  int getGlobalClusterAllocation() override { return m_globalClusterAllocation; }
  void setDrawEnable(bool on) override { m_drawEnable = on; }
  bool getDrawEnable() override { return m_drawEnable; }
  bool reinitDevice(bool) override { return true; }
  d3d8::IDirect3DDevice8* getDevice() override { return nullptr; }
  uint32_t getBackBufferFormat() override { return 0; }
  TextureFormat getBackBufferTextureFormat() override { return TF_NOT_SUPPORTED; }
  PrimitiveType toDevicePrimitiveType(PrimitiveType type) override { return type >= 2 && type <= 6 ? type : 1; }
  void addBoundTextureBytes(uint32_t bytes) override { m_boundTextureBytes += static_cast<int>(bytes); }
  void countTextureSwitch(const void*) override { ++m_textureSwitches; }
  // No device: no mappers and no blocks, so the cluster manager makes nothing.
  VertexBlockMapper* createVertexBlockMapper(BlockClusterManager*, BlockCluster*, d3d8::IDirect3DDevice8*,
                                             VertexFormat, BlockUsage) override {
    return nullptr;
  }
  IndexBlockMapper* createIndexBlockMapper(BlockClusterManager*, BlockCluster*, d3d8::IDirect3DDevice8*, bool,
                                           BlockUsage) override {
    return nullptr;
  }
  IMappedVertexBlock* createDeviceVertexBlock(BlockClusterManager*, BlockUsage, VertexFormat, uint32_t) override {
    return nullptr;
  }
  IMappedIndexBlock* createDeviceIndexBlock(BlockClusterManager*, BlockUsage, bool, uint32_t) override {
    return nullptr;
  }
  IBase* getTextureList() override { return nullptr; }
  void setSoftwareVertexProcessing(bool) override {}

  // IRenderStatistics.
  void setEnabled(bool on) override { m_statisticsEnabled = on; }
  bool isEnabled() override { return m_statisticsEnabled; }
  int getDrawCalls() override { return m_drawCalls; }
  int getTriangles() override { return m_triangles; }
  int getCounter3() override { return m_counter3; }
  int getBoundTextureBytes() override { return m_boundTextureBytes; }
  int getTextureCount() override { return 0; }
  int getTextureBytes() override { return 0; }
  int getTextureSwitches() override { return m_textureSwitches; }
  int getClusterStatistic(int index) override;
  int getFrameBufferBytes() override { return 0; }
  int getAvailableTextureMemory() override { return 0; }
  int getReservedStatisticA() override { return -1; }
  int getReservedStatisticB() override { return -1; }

  bool isInitialising() const { return m_initialising; }

 private:
  int m_drawCalls = 0, m_triangles = 0, m_counter3 = 0, m_boundTextureBytes = 0, m_textureSwitches = 0;
  bool m_centeredMultiSampling = false;
  void* m_window = nullptr;
  uint32_t m_viewport[4] = {0, 0, 800, 600};
  float m_depthNear = 0.0f, m_depthFar = 1.0f;
  DisplayMode m_zeroMode{};
  bool m_hwProgrammableTransform = true;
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
  bool m_initialising = false;
  bool m_statisticsEnabled = true;
  std::unique_ptr<ITextureList> m_textureList;
  std::unique_ptr<IBlockClusterManager> m_clusterManager;
  std::unique_ptr<IShaderProgramCache> m_programCache;
};

}  // namespace orka::tes2
