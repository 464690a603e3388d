#include "engine/rend/MemoryBlocks.h"

#include <cstring>

namespace orka::tes2 {

IBase* MemoryVertexBlock::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IVertexBlock || iid == IID_IMemoryVertexBlock) return this;
  return nullptr;
}

bool MemoryVertexBlock::init(BlockUsage usage, VertexFormat format, uint32_t vertexCount) {
  m_data.reset();
  m_usage = usage;
  m_format = format;
  m_count = vertexCount;
  m_stride = vertexFormatStride(format, 16);
  m_size = vertexCount * m_stride;
  m_data.reset(new uint8_t[m_size]);
  return true;
}

bool MemoryVertexBlock::lock(void** data, uint32_t offset, uint32_t) {
  *data = m_data.get() + offset;
  return true;
}

bool MemoryVertexBlock::write(const void* source, uint32_t offset, uint32_t size) {
  std::memcpy(m_data.get() + offset, source, size ? size : m_stride * m_count);
  return true;
}

IBase* MemoryIndexBlock::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IIndexBlock || iid == IID_IMemoryIndexBlock) return this;
  return nullptr;
}

void MemoryIndexBlock::allocate() {
  m_raw.reset(new uint8_t[size_t{m_count} * m_stride + 16]);
  const auto address = reinterpret_cast<uintptr_t>(m_raw.get());
  m_data = m_raw.get() + ((16 - address % 16) % 16);
}

bool MemoryIndexBlock::init(BlockUsage usage, bool is32Bit, uint32_t indexCount) {
  m_raw.reset();
  m_data = nullptr;
  m_stride = is32Bit ? 4 : 2;
  m_count = indexCount;
  m_usage = usage;
  m_is32Bit = is32Bit;
  // A dynamic block gets its memory at its first lock.
  if (!(usage & BUDynamic)) allocate();
  return true;
}

bool MemoryIndexBlock::lock(void** data, uint32_t offset, uint32_t size) {
  if (m_usage & BUDynamic) {
    if (size / m_stride > m_count) {
      m_count = size / m_stride;
      allocate();
    } else if (!m_raw) {
      allocate();
    }
  }
  *data = m_data + offset;
  return true;
}

bool MemoryIndexBlock::write(const void* source, uint32_t offset, uint32_t size) {
  void* data = nullptr;
  if (!lock(&data, offset, size)) return false;
  std::memcpy(data, source, size ? size : m_stride * m_count);
  return unlock();
}

}  // namespace orka::tes2
