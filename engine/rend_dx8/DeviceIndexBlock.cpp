#include "engine/rend_dx8/DeviceIndexBlock.h"

#include <cstring>

#include "engine/core/Debug.h"
#include "engine/rend_dx8/BlockCluster.h"
#include "engine/rend_dx8/BlockClusterManager.h"
#include "engine/rend_dx8/BlockMappers.h"
#include "engine/rend_dx8/BlockTransfers.h"
#include "platform/d3d8/D3D8.h"

#define BLOCK_LOG ORKA_LOG_AT(DTError, __FILE__, __LINE__, "")

namespace orka::tes2 {

using namespace orka::d3d8;

IndexBlockBase::IndexBlockBase(BlockClusterManager* manager, BlockUsage usage, bool is32Bit, uint32_t indexCount)
    : m_indexCount(indexCount),
      m_size(indexCount * (is32Bit ? 4 : 2)),
      m_stride(is32Bit ? 4 : 2),
      m_usage(usage),
      m_deviceFormat(is32Bit ? D3DFMT_INDEX32 : D3DFMT_INDEX16),
      m_manager(manager) {}

bool IndexBlockBase::lock(void** data, uint32_t offset, uint32_t size) {
  if (!canLock()) return false;
  return lockDevice(data, offset, size);
}

bool IndexBlockBase::write(const void* source, uint32_t offset, uint32_t size) {
  void* data = nullptr;
  if (!lock(&data, offset, size) || !data) return false;
  std::memcpy(data, source, size ? size : m_size);
  return unlock();
}

bool IndexBlockBase::cacheToStream(io::IBasicStream* stream, bool read) {
  return transferThroughStream(*this, stream, read, m_size, logsTransfers());
}

bool IndexBlockBase::cacheToQueue(io::IStreamQueue* queue, uint32_t& offset, bool read) {
  return transferThroughQueue(*this, queue, offset, read, m_size, logsTransfers());
}

DeviceIndexBlock::~DeviceIndexBlock() {
  if (m_locked && m_buffer) m_buffer->Unlock();
  if (m_mapper) m_mapper->removeBlock(this);
}

IBase* DeviceIndexBlock::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IIndexBlock || iid == IID_IDeviceIndexBlock) return this;
  return nullptr;
}

bool DeviceIndexBlock::canLock() {
  if (!m_lockable) return false;
  BlockCluster* cluster = m_mapper ? m_mapper->getCluster() : nullptr;
  return !(cluster && cluster->isOpen());
}

bool DeviceIndexBlock::lockDevice(void** data, uint32_t offset, uint32_t size) {
  if (!m_buffer && m_mapper) m_mapper->create();
  if (!m_buffer || !m_mapper) return false;
  if (size == 0) size = m_size;
  uint8_t* bytes = nullptr;
  if (m_usage & (BUStatic | BUManaged)) {
    if (failed(m_buffer->Lock(offset + m_stride * m_firstIndex, size, &bytes, 0))) return false;
  } else if (m_usage & BUDynamic) {
    const uint32_t position = m_mapper->getRingPosition();
    const uint32_t capacity = m_mapper->getCapacity();
    m_indexCount = size / m_stride;
    if (capacity < size) return false;
    uint32_t start = position;
    uint32_t flags = D3DLOCK_NOOVERWRITE;
    if (uint64_t{position} + size > capacity) start = 0, flags = D3DLOCK_DISCARD;
    m_firstIndex = start / m_stride;
    m_lastIndex = (start + size) / m_stride - 1;
    m_mapper->setRingPosition(start + size);
    m_size = size;
    if (failed(m_buffer->Lock(start, size, &bytes, flags))) return false;
  } else {
    return false;
  }
  *data = bytes;
  m_locked = true;
  return true;
}

bool DeviceIndexBlock::unlockDevice() {
  if (!m_buffer || !m_locked) return m_buffer != nullptr;
  m_locked = false;
  return succeeded(m_buffer->Unlock());
}

bool DeviceIndexBlock::unlock() {
  if (m_usage & BUStatic) m_lockable = false;
  const bool ok = unlockDevice();
  m_filled = true;
  return ok;
}

bool DeviceIndexBlock::obsoleteOperation(uint32_t, uint32_t) {
  BLOCK_LOG << "Should not be used anymore due to managed blocks";
  return true;
}

SystemMemoryIndexBlock::~SystemMemoryIndexBlock() {
  if (m_mapper) m_mapper->removeBlock(this);
}

IBase* SystemMemoryIndexBlock::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IIndexBlock || iid == IID_IDeviceIndexBlock ||
      iid == IID_ISystemMemoryIndexBlock) {
    return this;
  }
  return nullptr;
}

bool SystemMemoryIndexBlock::canLock() { return m_lockable && !(m_manager && m_manager->isInBlockCluster()); }

IDirect3DIndexBuffer8* SystemMemoryIndexBlock::getDeviceBuffer() {
  BLOCK_LOG << "cannot get indexbuffer on sysmem";
  return nullptr;
}

void SystemMemoryIndexBlock::setDeviceBuffer(IDirect3DIndexBuffer8*) {
  BLOCK_LOG << "cannot set indexbuffer on sysmem";
}

bool SystemMemoryIndexBlock::write(const void* source, uint32_t offset, uint32_t size) {
  BLOCK_LOG << "Update called Why??";
  return IndexBlockBase::write(source, offset, size);
}

bool SystemMemoryIndexBlock::cacheToStream(io::IBasicStream* stream, bool read) {
  BLOCK_LOG << "No caching on these Babies";
  return IndexBlockBase::cacheToStream(stream, read);
}

bool SystemMemoryIndexBlock::cacheToQueue(io::IStreamQueue* queue, uint32_t& offset, bool read) {
  BLOCK_LOG << "No caching on these Babies";
  return IndexBlockBase::cacheToQueue(queue, offset, read);
}

bool SystemMemoryIndexBlock::lockDevice(void** data, uint32_t offset, uint32_t size) {
  if (!m_pDX8SysmemIndexBuffer && m_mapper) m_mapper->create();
  if (!m_pDX8SysmemIndexBuffer) {
    BLOCK_LOG << "m_pDX8SysmemIndexBuffer is NULL";
    return false;
  }
  if (uint64_t{offset} + (size ? size : m_size) > m_size) return false;
  *data = m_pDX8SysmemIndexBuffer + m_stride * m_firstIndex + offset;
  return true;
}

bool SystemMemoryIndexBlock::unlock() {
  if (m_usage & BUStatic) m_lockable = false;
  m_filled = true;
  return true;
}

}  // namespace orka::tes2
