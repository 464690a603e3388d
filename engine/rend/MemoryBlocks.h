#pragma once
// Vertex and index blocks in plain memory, made through the class registry.
#include <cstdint>
#include <memory>

#include "engine/core/RefCounted.h"
#include "engine/rend/IBlocks.h"

namespace orka::tes2 {

constexpr ClassId CLSID_MemoryVertexBlock = 0xbfc82d9d;
constexpr ClassId CLSID_MemoryIndexBlock = 0x26a489fb;
constexpr InterfaceId IID_IMemoryVertexBlock = 0x28d02d4b;
constexpr InterfaceId IID_IMemoryIndexBlock = 0x20ac3b71;

class IMemoryVertexBlock : public IVertexBlock {
 public:
  virtual bool init(BlockUsage usage, VertexFormat format, uint32_t vertexCount) = 0;
  virtual void* getData() = 0;
};

class IMemoryIndexBlock : public IIndexBlock {
 public:
  virtual bool init(BlockUsage usage, bool is32Bit, uint32_t indexCount) = 0;
  virtual void* getData() = 0;
};

class MemoryVertexBlock final : public RefCounted<IMemoryVertexBlock> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  bool lock(void** data, uint32_t offset, uint32_t size) override;
  bool unlock(bool) override { return true; }
  bool write(const void* source, uint32_t offset, uint32_t size) override;
  VertexFormat getFormat() override { return m_format; }
  BlockUsage getUsage() override { return m_usage; }
  uint32_t getStride() override { return m_stride; }
  uint32_t getSize() override { return m_size; }
  uint32_t getVertexCount() override { return m_count; }
  bool init(BlockUsage usage, VertexFormat format, uint32_t vertexCount) override;
  void* getData() override { return m_data.get(); }

 private:
  std::unique_ptr<uint8_t[]> m_data;
  uint32_t m_count = 0;
  VertexFormat m_format = 0;
  BlockUsage m_usage = 0;
  uint32_t m_size = 0;
  uint32_t m_stride = 0;
};

class MemoryIndexBlock final : public RefCounted<IMemoryIndexBlock> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  bool lock(void** data, uint32_t offset, uint32_t size) override;
  bool unlock() override { return true; }
  bool write(const void* source, uint32_t offset, uint32_t size) override;
  uint32_t getIndexCount() override { return m_count; }
  uint32_t getSize() override { return m_count * m_stride; }
  uint32_t getStride() override { return m_stride; }
  BlockUsage getUsage() override { return m_usage; }
  bool is32Bit() override { return m_is32Bit; }
  bool init(BlockUsage usage, bool is32Bit, uint32_t indexCount) override;
  void* getData() override { return m_data; }

 private:
  void allocate();

  std::unique_ptr<uint8_t[]> m_raw;
  uint8_t* m_data = nullptr;  // m_raw rounded up to 16 bytes
  uint32_t m_count = 0;
  uint32_t m_stride = 2;
  BlockUsage m_usage = 0;
  bool m_is32Bit = false;
};

}  // namespace orka::tes2
