#pragma once
// Owns the renderer's block clusters: opens and closes them, creates blocks in
// the open one (choosing the mapper that takes each), keeps the buffer
// statistics and walks every cluster around a device reset. Main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "engine/rend/RendererParts.h"

namespace orka::d3d8 {
class IDirect3DDevice8;
}

namespace orka::tes2 {

class BlockCluster;

// The statistics in the order the renderer forwards them.
enum BlockStatistic : int {
  BSStaticVertexBytes = 0,
  BSManagedVertexBytes = 1,
  BSDynamicVertexBytes = 2,
  BSVertexBuffers = 8,
  BSDynamicVertexBuffers = 9,
  BSStaticVertexBlocks = 10,
  BSManagedVertexBlocks = 11,
  BSDynamicVertexBlocks = 12,
  BSStaticIndexBuffers = 16,
  BSDynamicIndexBuffers = 17,
  BSCount = 18,
};

class BlockClusterManager final : public IBlockClusterManager {
 public:
  explicit BlockClusterManager(IPCRenderer& renderer);
  ~BlockClusterManager() override;
  BlockClusterManager(const BlockClusterManager&) = delete;
  BlockClusterManager& operator=(const BlockClusterManager&) = delete;

  void beginBlockCluster(const std::string& name, uint32_t staticVertexBytes, uint32_t staticIndexBytes,
                         const std::string& allocationPath) override;
  void endBlockCluster() override;
  IVertexBlock* createVertexBlock(BlockUsage usage, VertexFormat format, uint32_t vertexCount) override;
  IIndexBlock* createIndexBlock(BlockUsage usage, bool is32Bit, uint32_t indexCount) override;
  void cacheBlocks(bool create) override;
  int getStatistic(int index) override;

  // The same reset walk with its result: true when every mapper came through.
  bool reinitClusters(bool restore);
  bool isInBlockCluster() const { return m_inCluster; }
  void removeCluster(BlockCluster* cluster);
  BlockCluster* findCluster(const std::string& name) const;
  BlockCluster* getCurrentCluster() const { return m_current; }

  IPCRenderer& renderer() { return m_renderer; }
  // Kept by the blocks and mappers.
  void addStatistic(BlockStatistic which, int64_t delta);

 private:
  IPCRenderer& m_renderer;  // owns this manager
  d3d8::IDirect3DDevice8* m_device = nullptr;
  std::map<std::string, BlockCluster*> m_clusters;
  BlockCluster* m_current = nullptr;
  BlockCluster* m_default = nullptr;
  bool m_inCluster = false;
  bool m_blocksMade = false;
  uint32_t m_statistics[BSCount] = {};
};

std::unique_ptr<IBlockClusterManager> makeBlockClusterManager(IPCRenderer& renderer);

}  // namespace orka::tes2
