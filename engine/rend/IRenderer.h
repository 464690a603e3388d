#pragma once
// The one interface behind which every drawing subsystem reaches the graphics
// device: the device renderer of a client, the null device of a server.
// Reached through gRenderer; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/IBase.h"
#include "engine/rend/RendTypes.h"

namespace orka::d3d8 {
class IDirect3DDevice8;
}
namespace orka::tes2::io {
class IStream;
}

namespace orka::tes2 {

class BlockCluster;
class BlockClusterManager;
class IIndexBlock;
class IMappedIndexBlock;
class IMappedVertexBlock;
class IndexBlockMapper;
class IRenderView;
class IShaderProgram;
class ITexture;
class IVertexBlock;
class IWindow;
class VertexBlockMapper;
struct TranslucentItem;

constexpr InterfaceId IID_IRenderer = 500000;
constexpr InterfaceId IID_IPCRenderer = 1100000;
constexpr InterfaceId IID_DeviceRendererMarker = 1100120;
constexpr InterfaceId IID_NullRendererMarker = 1100121;
constexpr InterfaceId IID_IRenderStatistics = 500029;

// Engine primitive types: 1 point list, 2 line list, 3 line strip, 4 triangle
// list, 5 triangle strip, 6 triangle fan; 0 draws as a triangle list.
using PrimitiveType = uint32_t;

// Clear flags.
constexpr uint32_t CFTarget = 1, CFDepth = 2, CFStencil = 4;

class IRenderer : public IBase {
 public:
  virtual bool init(const DisplayMode& mode, IWindow* window) = 0;
  virtual bool shutdown() = 0;

  virtual void beginBlockCluster(const std::string& name, uint32_t staticVertexBytes, uint32_t staticIndexBytes,
                                 const std::string& allocationPath) = 0;
  virtual void endBlockCluster() = 0;
  virtual IVertexBlock* createVertexBlock(BlockUsage usage, VertexFormat format, uint32_t vertexCount) = 0;
  virtual IIndexBlock* createIndexBlock(BlockUsage usage, bool is32Bit, uint32_t indexCount) = 0;
  virtual IShaderProgram* createVertexShader(const std::string& name, const std::vector<VertexFormat>& streams) = 0;
  virtual IShaderProgram* createPixelShader(const std::string& name) = 0;

  virtual bool setDisplayMode(const DisplayMode& mode) = 0;
  virtual const DisplayMode* getDisplayMode() = 0;
  virtual const DisplayMode* getDisplayModes() = 0;
  virtual int getDisplayModeCount() = 0;
  virtual void setViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) = 0;
  virtual void getViewport(uint32_t* x, uint32_t* y, uint32_t* width, uint32_t* height) = 0;
  virtual void setDepthRange(float nearValue, float farValue) = 0;
  // Writes the far value to the first argument and the near value to the second.
  virtual void getDepthRange(float* first, float* second) = 0;

  virtual int beginScene() = 0;
  virtual int endScene() = 0;
  virtual void clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) = 0;
  virtual void setRenderTarget(ITexture* colour, ITexture* depth) = 0;
  virtual void getRenderTarget(ITexture** colour, ITexture** depth) = 0;
  virtual void present() = 0;
  virtual bool validateDevice(uint32_t* passes) = 0;
  virtual int setReservedValueA(int value) = 0;
  virtual int getReservedValueA() = 0;
  virtual int setReservedValueB(int value) = 0;
  virtual int getReservedValueB() = 0;

  virtual void setVertexBlock(IVertexBlock* block, uint32_t stream) = 0;
  virtual void setIndexBlock(IIndexBlock* block, uint32_t baseVertex) = 0;
  virtual bool resetDevice() = 0;
  // After the window came back from a lost full-screen display: true resets
  // the device whole (its resources made again), false only when it is lost.
  virtual bool restoreDevice(bool recreate) = 0;
  virtual int drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) = 0;
  virtual int drawIndexedPrimitive(PrimitiveType type, uint32_t startIndex, uint32_t primitiveCount) = 0;
  virtual int drawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, VertexFormat format,
                              const void* vertices) = 0;

  virtual void addTranslucent(TranslucentItem* item, float maxDistance, float key) = 0;
  virtual void addTranslucentKindA(TranslucentItem* item, float maxDistance) = 0;
  virtual void addTranslucentKindB(TranslucentItem* item, float maxDistance) = 0;
  virtual void drawTranslucent(IRenderView* view) = 0;

  virtual ITexture* copyBackBufferToTexture(uint32_t width, uint32_t height, int ignored, uint32_t usage) = 0;
  virtual bool copyTextureSurface(ITexture* source, ITexture* destination) = 0;
  virtual ITexture* loadTexture(io::IStream* stream, const std::string& name) = 0;
  virtual ITexture* reservedTextureFactory(int value) = 0;
  virtual ITexture* createDepthTexture(uint32_t width, uint32_t height, TextureFormat format,
                                       MultiSampleMode multiSample, uint32_t usage, ITexture* reuse) = 0;
  virtual ITexture* createTexture(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format,
                                  uint32_t usage, const std::string& name, ITexture* reuse) = 0;
  virtual ITexture* createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                        TextureFormat format, uint32_t usage, const std::string& name) = 0;
  virtual ITexture* createCubeTexture(uint32_t edge, uint32_t levels, TextureFormat format, uint32_t usage,
                                      const std::string& name) = 0;
  virtual ITexture* getDepthBuffer() = 0;
  virtual void preloadTexture(ITexture* texture) = 0;

  virtual void enableCenteredMultiSampling(bool on) = 0;
  virtual bool isMultiSamplingCentered() = 0;
  virtual void setMultiSampleMode(MultiSampleMode mode) = 0;
  virtual MultiSampleMode getMultiSampleMode() = 0;
  virtual void setMultiSamplePrefilter(MultiSampleMode mode) = 0;
  virtual MultiSampleMode getMultiSamplePrefilter() = 0;

  virtual bool hasHardwareTransformAndLight() = 0;
  virtual bool hasNPatches() = 0;
  virtual bool hasPureDevice() = 0;
  virtual bool hasQuinticRTPatches() = 0;
  virtual bool hasRTPatches() = 0;
  virtual bool hasNonLocalVideoMemoryTextures() = 0;
  virtual bool hasCubeMaps() = 0;
  virtual bool hasMipCubeMaps() = 0;
  virtual bool hasVolumeMaps() = 0;
  virtual bool hasLinearMipFilter() = 0;
  virtual int getMaxTextureBlendStages() = 0;
  virtual int getMaxSimultaneousTextures() = 0;
  virtual bool hasDotProduct3() = 0;
  virtual bool hasTempTextureArgument() = 0;
  virtual bool hasFullScreenGamma() = 0;
  virtual bool hasDirectionalLights() = 0;
  virtual bool hasLocalViewer() = 0;
  virtual bool hasMaterialSource() = 0;
  virtual bool hasPositionalLights() = 0;
  virtual bool hasTexGen() = 0;
  virtual bool hasTweening() = 0;
  virtual float getMaxPointSize() = 0;
  // Major version in bits 24-31, minor in bits 16-23 (1.1 reads 0x01010000).
  virtual uint32_t getVertexShaderVersion() = 0;
  virtual int getMaxVertexShaderConstants() = 0;
  virtual uint32_t getPixelShaderVersion() = 0;

  virtual bool isTextureFormatSupported(TextureFormat format) = 0;
  virtual int getReservedCounter() = 0;
  virtual bool reservedQuery(int value) = 0;
  virtual int getFrameCount() = 0;
  virtual bool isInScene() = 0;
  virtual void setCompressedTexturesEnabled(bool on) = 0;
  virtual bool getCompressedTexturesEnabled() = 0;
  virtual void setForce16BitTextures(bool on) = 0;
  virtual bool getForce16BitTextures() = 0;
  virtual void setDeviceBehaviour(DeviceBehaviourMode mode) = 0;
  virtual DeviceBehaviourMode getDeviceBehaviour() = 0;
  virtual void setVSyncEnabled(bool on, bool ignored) = 0;
  virtual bool getVSyncEnabled() = 0;
  virtual void setNumBackbuffers(uint32_t count) = 0;
  virtual uint32_t getNumBackbuffers() = 0;
  virtual void setHWProgramableTransformEnabled(bool on) = 0;
  virtual bool getHWProgramableTransformEnabled() = 0;
  virtual void setGlobalLodPercent(float value) = 0;
  virtual float getGlobalLodPercent() = 0;
  virtual void setCurrentLodFactor(float value) = 0;
  virtual float getCurrentLodFactor() = 0;
  virtual void setGlobalLodRadius(float value) = 0;
  virtual float getGlobalLodRadius() = 0;
  virtual void setGlobalLodRadiusScaleFactor(float value) = 0;
  virtual float getGlobalLodRadiusScaleFactor() = 0;
  virtual void beginGlobalCluster(const std::string& name) = 0;
  virtual void endGlobalCluster() = 0;
  virtual const std::string& getGlobalClusterName() = 0;
  virtual int getGlobalClusterAllocation() = 0;
  virtual void setDrawEnable(bool on) = 0;
  virtual bool getDrawEnable() = 0;
  virtual bool reinitDevice(bool recreate) = 0;
  virtual d3d8::IDirect3DDevice8* getDevice() = 0;
  virtual uint32_t getBackBufferFormat() = 0;
  virtual TextureFormat getBackBufferTextureFormat() = 0;
  // 2 to 6 unchanged, anything else 1.
  virtual PrimitiveType toDevicePrimitiveType(PrimitiveType type) = 0;
  virtual void addBoundTextureBytes(uint32_t bytes) = 0;
  virtual void countTextureSwitch(const void* deviceTexture) = 0;
  // The block-cluster manager's factories: a new mapper or block (one
  // reference, the caller's), or null where the renderer makes none.
  virtual VertexBlockMapper* createVertexBlockMapper(BlockClusterManager* manager, BlockCluster* cluster,
                                                     d3d8::IDirect3DDevice8* device, VertexFormat format,
                                                     BlockUsage usage) = 0;
  virtual IndexBlockMapper* createIndexBlockMapper(BlockClusterManager* manager, BlockCluster* cluster,
                                                   d3d8::IDirect3DDevice8* device, bool is32Bit,
                                                   BlockUsage usage) = 0;
  // A system-memory block for BUSystemMemory, a device block otherwise.
  virtual IMappedVertexBlock* createDeviceVertexBlock(BlockClusterManager* manager, BlockUsage usage,
                                                      VertexFormat format, uint32_t vertexCount) = 0;
  virtual IMappedIndexBlock* createDeviceIndexBlock(BlockClusterManager* manager, BlockUsage usage, bool is32Bit,
                                                    uint32_t indexCount) = 0;
  virtual IBase* getTextureList() = 0;
};

// The PC-only face: the same table and software vertex processing.
class IPCRenderer : public IRenderer {
 public:
  virtual void setSoftwareVertexProcessing(bool on) = 0;
};

// The renderer's statistics, read by the display's overlay.
class IRenderStatistics : public IBase {
 public:
  virtual void setEnabled(bool on) = 0;
  virtual bool isEnabled() = 0;
  virtual int getDrawCalls() = 0;
  virtual int getTriangles() = 0;
  virtual int getCounter3() = 0;
  virtual int getBoundTextureBytes() = 0;
  virtual int getTextureCount() = 0;
  virtual int getTextureBytes() = 0;
  virtual int getTextureSwitches() = 0;
  // The block-cluster manager's statistics in its order: 0..7 before the
  // frame-buffer size, 8..17 after it.
  virtual int getClusterStatistic(int index) = 0;
  virtual int getFrameBufferBytes() = 0;
  virtual int getAvailableTextureMemory() = 0;
  virtual int getReservedStatisticA() = 0;
  virtual int getReservedStatisticB() = 0;
};

// Process-wide: the renderer (set by its constructor).
extern IRenderer* gRenderer;
// Set after a successful device begin of scene, cleared at the outermost end.
extern bool gRendererInScene;

}  // namespace orka::tes2
