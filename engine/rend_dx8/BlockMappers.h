#pragma once
// Block mappers: each owns one device buffer (or a system-memory buffer) of a
// cluster and maps that cluster's blocks of one layout and usage into it.
// Static and managed blocks get fixed regions; dynamic blocks take a fresh
// region of a ring at every lock. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/rend/RendTypes.h"

namespace orka::d3d8 {
class IDirect3DDevice8;
class IDirect3DVertexBuffer8;
class IDirect3DIndexBuffer8;
}  // namespace orka::d3d8

namespace orka::tes2 {

class BlockCluster;
class BlockClusterManager;
class IMappedIndexBlock;
class IMappedVertexBlock;

constexpr InterfaceId IID_IVertexBlockMapper = 1100090;
constexpr InterfaceId IID_IVertexRing = 1100210;
constexpr InterfaceId IID_IIndexBlockMapper = 1100100;

constexpr uint32_t c_maxVertexBufferBytes = 0x180000;
constexpr uint32_t c_systemMemoryBufferBytes = 0x10000;
constexpr uint32_t c_dynamicVertexBufferBytes = 0x80000;
constexpr uint32_t c_dynamicIndexBufferBytes = 0x100000;

// A system-memory buffer that grows (keeping its bytes) so that it always
// holds every byte placed in it.
class SystemMemoryBuffer {
 public:
  // False when the memory cannot be had.
  bool reserve(uint32_t bytes, bool zeroed);
  uint8_t* data() const { return m_data.get(); }
  uint32_t size() const { return m_size; }
  void reset() { m_data.reset(), m_size = 0; }

 private:
  std::unique_ptr<uint8_t[]> m_data;
  uint32_t m_size = 0;
};

class VertexBlockMapper final : public RefCounted<IBase> {
 public:
  VertexBlockMapper(BlockClusterManager* manager, BlockCluster* cluster, d3d8::IDirect3DDevice8* device,
                    VertexFormat format, BlockUsage usage);
  IBase* queryInterface(InterfaceId iid) override;

  VertexFormat getFormat() const { return m_format; }
  BlockUsage getUsage() const { return m_usage; }
  bool isCreated();
  bool create();
  bool resizeDynamic(uint32_t newSize);
  uint32_t getFreeBytes() const;
  void releaseDevice();
  void removeBlock(IMappedVertexBlock* block);
  const std::vector<IMappedVertexBlock*>& getBlocks() const { return m_blocks; }
  bool addBlock(IMappedVertexBlock* block);
  BlockCluster* getCluster() const { return m_cluster; }
  uint32_t getUsedBytes() const;
  void setUsedBytes(uint32_t bytes);
  uint32_t getCapacity() const;
  bool reinit(bool recreate);
  // The ring of a dynamic mapper: a region of `size` bytes for this frame.
  bool lockRegion(void** data, uint32_t size, uint32_t& start, uint32_t& end);

  d3d8::IDirect3DVertexBuffer8* getDeviceBuffer() const { return m_buffer; }
  uint32_t getDynamicSize() const { return m_dynamicSize; }

 private:
  ~VertexBlockMapper() override;
  bool isSystemMemory() const { return (m_usage & BUSystemMemory) != 0; }
  bool isDynamic() const { return (m_usage & BUDynamic) != 0; }
  bool hasFixedStaticSize() const;
  void chooseUsageAndPool(uint32_t& usage, uint32_t& pool) const;
  bool createDynamic(uint32_t usage, uint32_t pool, uint32_t fvf);
  void handOutBuffer();

  BlockClusterManager* m_manager;
  BlockCluster* m_cluster;
  d3d8::IDirect3DDevice8* m_device;
  VertexFormat m_format;
  BlockUsage m_usage;
  SystemMemoryBuffer m_sysMem;
  d3d8::IDirect3DVertexBuffer8* m_buffer = nullptr;
  std::vector<IMappedVertexBlock*> m_blocks;
  uint32_t m_unVertexBufferUsageBytes = 0;
  uint32_t m_unSysMemVertexBufferUsageBytes = 0;
  uint32_t m_dynamicSize = c_dynamicVertexBufferBytes;
  bool m_recreating = false;
  uint32_t m_lastDiscardFrame = 0;
};

class IndexBlockMapper final : public RefCounted<IBase> {
 public:
  IndexBlockMapper(BlockClusterManager* manager, BlockCluster* cluster, d3d8::IDirect3DDevice8* device,
                   bool is32Bit, BlockUsage usage);
  IBase* queryInterface(InterfaceId iid) override;

  bool is32Bit() const { return m_is32Bit; }
  BlockUsage getUsage() const { return m_usage; }
  bool isCreated() const { return m_buffer != nullptr; }
  bool create();
  bool resizeDynamic(uint32_t) { return false; }
  uint32_t getFreeBytes() const;
  void releaseDevice();
  void removeBlock(IMappedIndexBlock* block);
  const std::vector<IMappedIndexBlock*>& getBlocks() const { return m_blocks; }
  bool addBlock(IMappedIndexBlock* block);
  BlockCluster* getCluster() const { return m_cluster; }
  uint32_t getRingPosition() const { return isSystemMemory() ? 0 : m_used; }
  uint32_t getCapacity() const { return (m_usage & BUDynamic) ? c_dynamicIndexBufferBytes : 0xFFFFFFFFu; }
  void setRingPosition(uint32_t position) {
    if (!isSystemMemory()) m_used = position;
  }
  bool reinit(bool recreate);
  d3d8::IDirect3DIndexBuffer8* getDeviceBuffer() const { return m_buffer; }

 private:
  ~IndexBlockMapper() override;
  bool isSystemMemory() const { return (m_usage & BUSystemMemory) != 0; }
  void chooseUsageAndPool(uint32_t& usage, uint32_t& pool) const;
  void handOutBuffer();

  BlockClusterManager* m_manager;
  BlockCluster* m_cluster;
  d3d8::IDirect3DDevice8* m_device;
  bool m_is32Bit;
  BlockUsage m_usage;
  d3d8::IDirect3DIndexBuffer8* m_buffer = nullptr;
  SystemMemoryBuffer m_sysMem;
  std::vector<IMappedIndexBlock*> m_blocks;
  uint32_t m_used = 0;
  uint32_t m_sysMemUsed = 0;
};

}  // namespace orka::tes2
