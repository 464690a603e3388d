#pragma once
// A named group of blocks whose data shares device buffers: it keeps the
// cluster's mappers, picks the mapper that takes a new block, and can keep a
// copy of its blocks' bytes in a cache file so that the resource manager may
// release its device buffers and load them again later. Main thread only.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/io/IResourceManager.h"
#include "engine/rend/RendTypes.h"

namespace orka::tes2 {

namespace io {
class IStreamQueue;
}
class BlockClusterManager;
class IMappedIndexBlock;
class IMappedVertexBlock;
class IndexBlockMapper;
class VertexBlockMapper;

constexpr InterfaceId IID_IBlockCluster = 1100110;
constexpr InterfaceId IID_IResource = 0x499309fe;
constexpr InterfaceId IID_ICacheEntry = 0x189a92ff;

class BlockCluster final : public RefCounted<io::IResource> {
 public:
  BlockCluster(BlockClusterManager* manager, const std::string& name, uint32_t staticVertexSize,
               uint32_t staticIndexSize, const std::string& allocationPath);
  IBase* queryInterface(InterfaceId iid) override;

  // The resource face.
  io::IAsyncRequest* beginLoad() override;  // startLoad
  void endLoad(io::IAsyncRequest* request) override { finishLoad(request); }
  bool unload() override;
  std::string getName() override { return m_name; }
  uint32_t getMemorySize() override { return m_cacheSize; }
  bool canLoad() override { return isCached(); }
  bool isUnloaded() override { return m_unloaded; }

  // The cache (see BlockClusterCache.cpp).
  void requestPriority(float priority);
  io::IStreamQueue* startLoad();
  bool finishLoad(io::IAsyncRequest* queue);
  bool save();
  bool isCached();
  bool prepareCache();
  void setCachingEnabled(bool on) { m_cachingEnabled = on; }
  bool isCachingEnabled() const { return m_cachingEnabled; }
  void updateUnloaded();
  bool saveIfFilled();

  const std::string& name() const { return m_name; }
  uint32_t getCacheSize() const { return m_cacheSize; }
  void addVertexBlock(IMappedVertexBlock* block) { m_vertexBlocks.push_back(block); }
  void addIndexBlock(IMappedIndexBlock* block) { m_indexBlocks.push_back(block); }
  void removeVertexBlock(IMappedVertexBlock* block);
  void removeIndexBlock(IMappedIndexBlock* block);
  bool reinitBuffers(bool recreate);
  VertexBlockMapper* findVertexMapper(IMappedVertexBlock* block);
  IndexBlockMapper* findIndexMapper(IMappedIndexBlock* block);
  void addVertexMapper(VertexBlockMapper* mapper);
  void addIndexMapper(IndexBlockMapper* mapper);
  void setOpen(bool open) { m_open = open; }
  bool isOpen() const { return m_open; }
  void addUsedVertexBytes(uint32_t n) { m_usedVertexBytes += n; }
  void addUsedIndexBytes(uint32_t n) { m_usedIndexBytes += n; }
  uint32_t getUsedVertexBytes() const { return m_usedVertexBytes; }
  uint32_t getUsedIndexBytes() const { return m_usedIndexBytes; }
  uint32_t getStaticVertexSize() const { return m_staticVertexSize; }
  uint32_t getStaticIndexSize() const { return m_staticIndexSize; }
  const std::string& getAllocationPath() const;

  const std::vector<IMappedVertexBlock*>& vertexBlocks() const { return m_vertexBlocks; }
  const std::vector<IMappedIndexBlock*>& indexBlocks() const { return m_indexBlocks; }
  // Every mapper in transfer order: formats as they arrived, then 16-bit and 32-bit index mappers.
  std::vector<VertexBlockMapper*> vertexMappersInOrder() const;
  size_t vertexMapperCount() const;

 private:
  struct CacheEntry {
    uint32_t format, usage, size;
    bool operator==(const CacheEntry&) const = default;
  };
  ~BlockCluster() override;
  std::vector<CacheEntry> blockEntries() const;
  // Calls fn(block) for every block in transfer order; stops at the first false.
  template <class VertexFn, class IndexFn>
  bool forEachBlockInTransferOrder(VertexFn vertexFn, IndexFn indexFn) const;
  bool unlockAll();
  void rememberEntries(const std::vector<CacheEntry>& entries);

  BlockClusterManager* m_manager;
  std::map<VertexFormat, std::vector<VertexBlockMapper*>> m_vertexMappers;
  std::vector<VertexFormat> m_formats;
  std::vector<IndexBlockMapper*> m_indexMappers16;
  std::vector<IndexBlockMapper*> m_indexMappers32;
  std::vector<IMappedVertexBlock*> m_vertexBlocks;
  std::vector<IMappedIndexBlock*> m_indexBlocks;
  std::vector<uint32_t> m_cacheFormats, m_cacheUsages, m_cacheSizes;
  uint32_t m_cacheSize = 0;
  uint32_t m_cacheEntryCount = 0;
  bool m_cachingEnabled = false;
  bool m_unloaded = false;
  std::string m_name;
  std::string m_allocationPath;
  uint32_t m_staticVertexSize;
  uint32_t m_staticIndexSize;
  uint32_t m_usedVertexBytes = 0;
  uint32_t m_usedIndexBytes = 0;
  bool m_open = false;
};

}  // namespace orka::tes2
