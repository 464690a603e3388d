#pragma once
// Vertex blocks of the device renderer: a region of a mapper's device buffer,
// or (BUSystemMemory) of its system-memory buffer.
#include <cstdint>
#include <memory>

#include "engine/core/RefCounted.h"
#include "engine/rend_dx8/MappedBlocks.h"

namespace orka::tes2 {

class BlockClusterManager;
class VertexBlockMapper;

class VertexBlockBase : public RefCounted<IMappedVertexBlock> {
 public:
  VertexBlockBase(BlockClusterManager* manager, BlockUsage usage, VertexFormat format, uint32_t vertexCount);

  bool lock(void** data, uint32_t offset, uint32_t size) override;
  bool write(const void* source, uint32_t offset, uint32_t size) override;
  VertexFormat getFormat() override { return m_format; }
  BlockUsage getUsage() override { return m_usage; }
  uint32_t getStride() override { return m_stride; }
  uint32_t getSize() override { return m_size; }
  uint32_t getVertexCount() override { return m_vertexCount; }

  void setMapper(VertexBlockMapper* mapper) override { m_mapper = mapper; }
  VertexBlockMapper* getMapper() override { return m_mapper; }
  void setFirstVertex(uint32_t vertex) override { m_firstVertex = vertex; }
  void setLastVertex(uint32_t vertex) override { m_lastVertex = vertex; }
  uint32_t getFirstVertex() override { return m_firstVertex; }
  uint32_t getLastVertex() override { return m_lastVertex; }
  void* getStagingCopy() override { return m_staging.get(); }
  uint32_t getDeviceSize() override { return m_deviceSize; }
  uint32_t getDeviceFormat() override { return m_deviceFormat; }
  uint32_t getDeviceStride() override { return m_deviceStride; }
  void releaseStagingCopy() override { m_staging.reset(); }
  bool cacheToStream(io::IBasicStream* stream, bool read) override;
  bool cacheToQueue(io::IStreamQueue* queue, uint32_t& offset, bool read) override;
  bool isFilled() override { return m_filled; }
  void detach() override;

 protected:
  // Whether the block may be locked now (lockable and its cluster closed).
  virtual bool canLock() = 0;
  // Whether the mapper's transfers log their failures (device blocks do).
  virtual bool logsTransfers() const { return true; }
  void* stagingCopy();

  uint32_t m_firstVertex = 0, m_lastVertex = 0;
  bool m_filled = false;
  uint32_t m_vertexCount, m_size, m_deviceSize = 0;
  uint32_t m_stride = 0, m_deviceStride = 0;
  VertexFormat m_format;
  uint32_t m_deviceFormat = 0;
  BlockUsage m_usage;
  bool m_lockable = true;
  VertexBlockMapper* m_mapper = nullptr;
  BlockClusterManager* m_manager;
  std::unique_ptr<uint8_t[]> m_staging;
};

class DeviceVertexBlock final : public VertexBlockBase {
 public:
  DeviceVertexBlock(BlockClusterManager* manager, BlockUsage usage, VertexFormat format, uint32_t vertexCount);
  IBase* queryInterface(InterfaceId iid) override;

  bool unlock(bool releaseStaging) override;
  void setDeviceBuffer(d3d8::IDirect3DVertexBuffer8* buffer) override { m_buffer = buffer; }
  d3d8::IDirect3DVertexBuffer8* getDeviceBuffer() override { return m_buffer; }
  bool lockDevice(void** data, uint32_t offset, uint32_t size) override;
  bool unlockDevice() override;
  bool obsoleteOperation(uint32_t a, uint32_t b) override;
  void setSystemMemoryBase(uint8_t*) override {}
  uint8_t* getSystemMemoryBase() override { return nullptr; }
  bool hasStorage() override { return m_buffer != nullptr; }
  void detach() override;

 private:
  ~DeviceVertexBlock() override;
  bool canLock() override;
  void countBlocks(int delta);

  d3d8::IDirect3DVertexBuffer8* m_buffer = nullptr;  // the mapper's
  bool m_locked = false;
};

class SystemMemoryVertexBlock final : public VertexBlockBase {
 public:
  using VertexBlockBase::VertexBlockBase;
  IBase* queryInterface(InterfaceId iid) override;

  bool unlock(bool releaseStaging) override;
  void setDeviceBuffer(d3d8::IDirect3DVertexBuffer8* buffer) override;
  d3d8::IDirect3DVertexBuffer8* getDeviceBuffer() override;
  bool lockDevice(void** data, uint32_t offset, uint32_t size) override;
  bool unlockDevice() override { return true; }
  bool obsoleteOperation(uint32_t, uint32_t) override { return true; }
  void setSystemMemoryBase(uint8_t* base) override { m_base = base; }
  uint8_t* getSystemMemoryBase() override { return m_base; }
  bool hasStorage() override { return m_base != nullptr; }
  void detach() override;

 private:
  ~SystemMemoryVertexBlock() override;
  bool canLock() override;
  bool logsTransfers() const override { return false; }

  uint8_t* m_base = nullptr;
};

}  // namespace orka::tes2
