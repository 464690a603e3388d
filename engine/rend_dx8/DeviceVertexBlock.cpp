#include "engine/rend_dx8/DeviceVertexBlock.h"

#include <cstring>
#include <new>

#include "engine/core/Debug.h"
#include "engine/rend_dx8/BlockCluster.h"
#include "engine/rend_dx8/BlockClusterManager.h"
#include "engine/rend_dx8/BlockMappers.h"
#include "engine/rend_dx8/BlockTransfers.h"
#include "platform/d3d8/D3D8.h"

#define BLOCK_LOG ORKA_LOG_AT(DTError, __FILE__, __LINE__, "")

namespace orka::tes2 {

using namespace orka::d3d8;

VertexBlockBase::VertexBlockBase(BlockClusterManager* manager, BlockUsage usage, VertexFormat format,
                                 uint32_t vertexCount)
    : m_vertexCount(vertexCount), m_size(0), m_format(format), m_usage(usage), m_manager(manager) {
  toDeviceVertexFormat(format, m_deviceFormat, m_stride);
  m_deviceStride = m_stride;
  m_size = vertexCount * m_stride;
  m_deviceSize = vertexCount * m_deviceStride;
}

void* VertexBlockBase::stagingCopy() {
  if (!m_staging) m_staging.reset(new (std::nothrow) uint8_t[m_size ? m_size : 1]);
  return m_staging.get();
}

bool VertexBlockBase::lock(void** data, uint32_t offset, uint32_t size) {
  if (!canLock()) return false;
  if (needsConversion(m_format)) {
    if (uint64_t{offset} + size > m_size || !stagingCopy()) return false;
    *data = m_staging.get() + offset;
    return true;
  }
  return lockDevice(data, offset, size);
}

bool VertexBlockBase::write(const void* source, uint32_t offset, uint32_t size) {
  void* data = nullptr;
  if (!lock(&data, offset, size) || !data) return false;
  std::memcpy(data, source, size ? size : m_size);
  return unlock(true);
}

bool VertexBlockBase::cacheToStream(io::IBasicStream* stream, bool read) {
  return transferThroughStream(*this, stream, read, m_deviceSize, logsTransfers());
}

bool VertexBlockBase::cacheToQueue(io::IStreamQueue* queue, uint32_t& offset, bool read) {
  return transferThroughQueue(*this, queue, offset, read, m_deviceSize, logsTransfers());
}

void VertexBlockBase::detach() {
  m_mapper = nullptr;
  m_manager = nullptr;
}

DeviceVertexBlock::DeviceVertexBlock(BlockClusterManager* manager, BlockUsage usage, VertexFormat format,
                                     uint32_t vertexCount)
    : VertexBlockBase(manager, usage, format, vertexCount) {
  countBlocks(1);
}

DeviceVertexBlock::~DeviceVertexBlock() {
  countBlocks(-1);
  if (m_locked && m_buffer) m_buffer->Unlock();
  if (m_mapper) m_mapper->removeBlock(this);
}

void DeviceVertexBlock::countBlocks(int delta) {
  if (!m_manager) return;
  if (m_usage & BUStatic) m_manager->addStatistic(BSStaticVertexBlocks, delta);
  if (m_usage & BUManaged) m_manager->addStatistic(BSManagedVertexBlocks, delta);
  if (m_usage & BUDynamic) m_manager->addStatistic(BSDynamicVertexBlocks, delta);
}

void DeviceVertexBlock::detach() {
  countBlocks(-1);
  VertexBlockBase::detach();
  m_buffer = nullptr;
  m_locked = false;
}

IBase* DeviceVertexBlock::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IVertexBlock || iid == IID_IDeviceVertexBlock) return this;
  return nullptr;
}

bool DeviceVertexBlock::canLock() {
  if (!m_lockable) return false;
  BlockCluster* cluster = m_mapper ? m_mapper->getCluster() : nullptr;
  return !(cluster && cluster->isOpen());
}

bool DeviceVertexBlock::lockDevice(void** data, uint32_t offset, uint32_t size) {
  if (!m_buffer && (!m_mapper || !m_mapper->create() || !m_buffer)) return false;
  if (size == 0) size = m_deviceSize;
  uint8_t* bytes = nullptr;
  if (m_usage & (BUStatic | BUManaged)) {
    if (failed(m_buffer->Lock(offset + m_deviceStride * m_firstVertex, size, &bytes, 0))) return false;
    *data = bytes;
  } else if (m_usage & BUDynamic) {
    uint32_t start = 0, end = 0;
    void* region = nullptr;
    if (!m_mapper || !m_mapper->lockRegion(&region, size, start, end)) return false;
    m_deviceSize = size;
    if (m_deviceStride) {
      m_firstVertex = start / m_deviceStride;
      m_lastVertex = end / m_deviceStride - 1;
      m_vertexCount = size / m_deviceStride;
    }
    m_size = m_vertexCount * m_stride;
    *data = region;
  } else {
    return false;
  }
  m_locked = true;
  return true;
}

bool DeviceVertexBlock::unlockDevice() {
  if (!m_buffer || !m_locked) return m_buffer != nullptr;
  m_locked = false;
  if (failed(m_buffer->Unlock())) return false;
  m_filled = true;
  return true;
}

bool DeviceVertexBlock::unlock(bool releaseStaging) {
  if (m_staging) {
    if (!m_buffer && m_mapper) m_mapper->create();
    BLOCK_LOG << "vertex format conversion not suppported.";
    if (m_usage & BUStatic) m_lockable = false;
    if (releaseStaging) m_staging.reset();
    // The staged bytes never reach the device.
    return false;
  }
  if (m_usage & BUStatic) m_lockable = false;
  if (releaseStaging) m_staging.reset();
  return unlockDevice();
}

bool DeviceVertexBlock::obsoleteOperation(uint32_t, uint32_t) {
  BLOCK_LOG << "Should not be used anymore due to managed blocks";
  return true;
}

SystemMemoryVertexBlock::~SystemMemoryVertexBlock() {
  if (m_mapper) m_mapper->removeBlock(this);
}

IBase* SystemMemoryVertexBlock::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IVertexBlock || iid == IID_IDeviceVertexBlock ||
      iid == IID_ISystemMemoryVertexBlock) {
    return this;
  }
  return nullptr;
}

void SystemMemoryVertexBlock::detach() {
  VertexBlockBase::detach();
  m_base = nullptr;
}

bool SystemMemoryVertexBlock::canLock() { return m_lockable && !(m_manager && m_manager->isInBlockCluster()); }

void SystemMemoryVertexBlock::setDeviceBuffer(IDirect3DVertexBuffer8*) {
  BLOCK_LOG << "cannot set vertexbuffer on sysmem";
}

IDirect3DVertexBuffer8* SystemMemoryVertexBlock::getDeviceBuffer() {
  BLOCK_LOG << "cannot get vertexbuffer on sysmem";
  return nullptr;
}

bool SystemMemoryVertexBlock::lockDevice(void** data, uint32_t offset, uint32_t size) {
  if (!m_base && m_mapper) m_mapper->create();
  if (!m_base) return false;
  if (uint64_t{offset} + (size ? size : m_deviceSize) > m_deviceSize) return false;
  *data = m_base + m_deviceStride * m_firstVertex + offset;
  return true;
}

bool SystemMemoryVertexBlock::unlock(bool releaseStaging) {
  if (m_staging) {
    if (!m_base && m_mapper) m_mapper->create();
    BLOCK_LOG << "vertex format conversion not suppported.";
    if (releaseStaging) m_staging.reset();
    return false;
  }
  m_filled = true;
  return true;
}

}  // namespace orka::tes2
