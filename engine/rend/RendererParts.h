#pragma once
// The objects the device renderer owns and makes at init: the texture list,
// the block-cluster manager, the shader program cache and the translucency
// sorter. A factory installed here replaces the renderer's own part (tests
// install doubles this way).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/rend/RendTypes.h"

namespace orka::tes2 {

namespace io {
class IStream;
}
class IIndexBlock;
class IPCRenderer;
class IRenderView;
class IShaderProgram;
class ITexture;
class IVertexBlock;

struct TranslucentItem;

class ITextureList {
 public:
  virtual ~ITextureList() = default;
  virtual ITexture* createDepthTexture(uint32_t width, uint32_t height, TextureFormat format,
                                       MultiSampleMode multiSample, uint32_t usage, ITexture* reuse) = 0;
  virtual ITexture* createTexture(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format,
                                  uint32_t usage, const std::string& name, ITexture* reuse) = 0;
  virtual ITexture* createVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                        TextureFormat format, uint32_t usage, const std::string& name) = 0;
  virtual ITexture* createCubeTexture(uint32_t edge, uint32_t levels, TextureFormat format, uint32_t usage,
                                      const std::string& name) = 0;
  virtual ITexture* loadTexture(io::IStream* stream, const std::string& name) = 0;
  virtual bool isTextureFormatSupported(TextureFormat format) = 0;
  // Whether the device can make a texture of the format with the usage.
  virtual bool checkFormat(TextureFormat format, uint32_t usage) = 0;
  virtual TextureFormat toTextureFormat(uint32_t deviceFormat) = 0;
  virtual MultiSampleMode fromDeviceMultiSample(uint32_t deviceType) = 0;
  // Every device-only texture gives up its device texture (before a reset).
  virtual void releaseDeviceOnlyTextures() = 0;
  virtual int getTextureCount() = 0;
  virtual int getTextureBytes() = 0;
};

class IBlockClusterManager {
 public:
  virtual ~IBlockClusterManager() = default;
  virtual void beginBlockCluster(const std::string& name, uint32_t staticVertexBytes, uint32_t staticIndexBytes,
                                 const std::string& allocationPath) = 0;
  virtual void endBlockCluster() = 0;
  virtual IVertexBlock* createVertexBlock(BlockUsage usage, VertexFormat format, uint32_t vertexCount) = 0;
  virtual IIndexBlock* createIndexBlock(BlockUsage usage, bool is32Bit, uint32_t indexCount) = 0;
  // false releases the device buffers, true makes them again.
  virtual void cacheBlocks(bool create) = 0;
  // The manager's eighteen statistics in its order.
  virtual int getStatistic(int index) = 0;
};

class IShaderProgramCache {
 public:
  virtual ~IShaderProgramCache() = default;
  virtual IShaderProgram* createVertexShader(const std::string& name, const std::vector<VertexFormat>& streams) = 0;
  virtual IShaderProgram* createPixelShader(const std::string& name) = 0;
  // Statistics: device programs alive.
  virtual int getLiveVertexShaderCount() = 0;
  virtual int getLivePixelShaderCount() = 0;
};

class ITranslucencySorter {
 public:
  virtual ~ITranslucencySorter() = default;
  virtual int getBucketCount() = 0;
  virtual void add(TranslucentItem* item, float key) = 0;
  virtual void draw(IRenderView* view) = 0;
};

struct RendererPartFactories {
  std::unique_ptr<ITextureList> (*textureList)(IPCRenderer& renderer) = nullptr;
  std::unique_ptr<IBlockClusterManager> (*clusterManager)(IPCRenderer& renderer) = nullptr;
  std::unique_ptr<IShaderProgramCache> (*programCache)(IPCRenderer& renderer) = nullptr;
  std::unique_ptr<ITranslucencySorter> (*sorter)(IPCRenderer& renderer) = nullptr;
};

// Factories left null make the renderer's own parts.
void setRendererPartFactories(const RendererPartFactories& factories);
const RendererPartFactories& rendererPartFactories();

}  // namespace orka::tes2
