#pragma once
// Index blocks of the device renderer: a region of a mapper's device index
// buffer, or (BUSystemMemory) of its system-memory buffer.
#include <cstdint>

#include "engine/core/RefCounted.h"
#include "engine/rend_dx8/MappedBlocks.h"

namespace orka::tes2 {

class BlockClusterManager;

class IndexBlockBase : public RefCounted<IMappedIndexBlock> {
 public:
  IndexBlockBase(BlockClusterManager* manager, BlockUsage usage, bool is32Bit, uint32_t indexCount);

  bool lock(void** data, uint32_t offset, uint32_t size) override;
  bool write(const void* source, uint32_t offset, uint32_t size) override;
  uint32_t getIndexCount() override { return m_indexCount; }
  uint32_t getSize() override { return m_size; }
  uint32_t getStride() override { return m_stride; }
  BlockUsage getUsage() override { return m_usage; }
  bool is32Bit() override { return m_deviceFormat != 101; }

  void setMapper(IndexBlockMapper* mapper) override { m_mapper = mapper; }
  IndexBlockMapper* getMapper() override { return m_mapper; }
  void setFirstIndex(uint32_t index) override { m_firstIndex = index; }
  void setLastIndex(uint32_t index) override { m_lastIndex = index; }
  uint32_t getFirstIndex() override { return m_firstIndex; }
  uint32_t getLastIndex() override { return m_lastIndex; }
  bool cacheToStream(io::IBasicStream* stream, bool read) override;
  bool cacheToQueue(io::IStreamQueue* queue, uint32_t& offset, bool read) override;
  bool isFilled() override { return m_filled; }
  void detach() override {
    m_mapper = nullptr;
    m_manager = nullptr;
  }

 protected:
  virtual bool canLock() = 0;
  virtual bool logsTransfers() const { return true; }

  uint32_t m_firstIndex = 0, m_lastIndex = 0;
  bool m_filled = false;
  uint32_t m_indexCount, m_size, m_stride;
  bool m_lockable = true;
  BlockUsage m_usage;
  uint32_t m_deviceFormat;
  IndexBlockMapper* m_mapper = nullptr;
  BlockClusterManager* m_manager;
};

class DeviceIndexBlock final : public IndexBlockBase {
 public:
  using IndexBlockBase::IndexBlockBase;
  IBase* queryInterface(InterfaceId iid) override;

  bool unlock() override;
  d3d8::IDirect3DIndexBuffer8* getDeviceBuffer() override { return m_buffer; }
  void setDeviceBuffer(d3d8::IDirect3DIndexBuffer8* buffer) override { m_buffer = buffer; }
  bool lockDevice(void** data, uint32_t offset, uint32_t size) override;
  bool unlockDevice() override;
  bool obsoleteOperation(uint32_t a, uint32_t b) override;
  void setSystemMemoryBase(uint8_t*) override {}
  uint8_t* getSystemMemoryBase() override { return nullptr; }
  bool hasStorage() override { return m_buffer != nullptr; }
  void detach() override {
    IndexBlockBase::detach();
    m_buffer = nullptr;
    m_locked = false;
  }

 private:
  ~DeviceIndexBlock() override;
  bool canLock() override;

  d3d8::IDirect3DIndexBuffer8* m_buffer = nullptr;  // the mapper's
  bool m_locked = false;
};

class SystemMemoryIndexBlock final : public IndexBlockBase {
 public:
  using IndexBlockBase::IndexBlockBase;
  IBase* queryInterface(InterfaceId iid) override;

  bool unlock() override;
  bool write(const void* source, uint32_t offset, uint32_t size) override;
  d3d8::IDirect3DIndexBuffer8* getDeviceBuffer() override;
  void setDeviceBuffer(d3d8::IDirect3DIndexBuffer8* buffer) override;
  bool cacheToStream(io::IBasicStream* stream, bool read) override;
  bool cacheToQueue(io::IStreamQueue* queue, uint32_t& offset, bool read) override;
  bool lockDevice(void** data, uint32_t offset, uint32_t size) override;
  bool unlockDevice() override { return true; }
  bool obsoleteOperation(uint32_t, uint32_t) override { return true; }
  void setSystemMemoryBase(uint8_t* base) override { m_pDX8SysmemIndexBuffer = base; }
  uint8_t* getSystemMemoryBase() override { return m_pDX8SysmemIndexBuffer; }
  bool hasStorage() override { return m_pDX8SysmemIndexBuffer != nullptr; }
  void detach() override {
    IndexBlockBase::detach();
    m_pDX8SysmemIndexBuffer = nullptr;
  }

 private:
  ~SystemMemoryIndexBlock() override;
  bool canLock() override;
  bool logsTransfers() const override { return false; }

  uint8_t* m_pDX8SysmemIndexBuffer = nullptr;
};

}  // namespace orka::tes2
