#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/rend/IRenderer.h"
#include "engine/rend_dx8/BlockCluster.h"
#include "engine/rend_dx8/BlockClusterManager.h"
#include "engine/rend_dx8/BlockMappers.h"
#include "engine/rend_dx8/MappedBlocks.h"
#include "platform/d3d8/D3D8.h"

#define BLOCK_LOG ORKA_LOG_AT(DTError, __FILE__, __LINE__, "")

namespace orka::tes2 {

using namespace orka::d3d8;

IndexBlockMapper::IndexBlockMapper(BlockClusterManager* manager, BlockCluster* cluster, IDirect3DDevice8* device,
                                   bool is32Bit, BlockUsage usage)
    : m_manager(manager), m_cluster(cluster), m_device(device), m_is32Bit(is32Bit), m_usage(usage) {
  if (m_device) m_device->AddRef();
}

IndexBlockMapper::~IndexBlockMapper() {
  releaseDevice();
  for (IMappedIndexBlock* block : m_blocks) block->detach();
  if (m_device) m_device->Release();
}

IBase* IndexBlockMapper::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IIndexBlockMapper) return this;
  return nullptr;
}

bool IndexBlockMapper::addBlock(IMappedIndexBlock* block) {
  if (!block) return false;
  const uint32_t size = block->getSize();
  const uint32_t stride = block->getStride();
  if (isSystemMemory()) {
    block->setFirstIndex(m_sysMemUsed / stride);
    block->setLastIndex((m_sysMemUsed + size) / stride - 1);
    m_sysMemUsed += size;
  } else if (m_usage & (BUStatic | BUManaged)) {
    block->setFirstIndex(m_used / stride);
    block->setLastIndex((m_used + size) / stride - 1);
    m_used += size;
  }
  block->setMapper(this);
  m_blocks.push_back(block);
  return true;
}

void IndexBlockMapper::removeBlock(IMappedIndexBlock* block) {
  auto it = std::find(m_blocks.begin(), m_blocks.end(), block);
  if (it == m_blocks.end()) return;
  m_blocks.erase(it);
  uint32_t& counter = isSystemMemory() ? m_sysMemUsed : m_used;
  counter -= std::min(counter, block->getSize());
  // Last: the cluster may go with its last block, and this mapper with it.
  if (m_cluster) m_cluster->removeIndexBlock(block);
}

uint32_t IndexBlockMapper::getFreeBytes() const {
  auto left = [](uint32_t room, uint32_t used) { return used > room ? 0u : room - used; };
  if (m_usage & BUDynamic) return left(c_dynamicIndexBufferBytes, m_used);
  if (isSystemMemory()) return left(c_systemMemoryBufferBytes, m_sysMemUsed);
  return left(0xFFFFFFFFu, m_used);
}

void IndexBlockMapper::chooseUsageAndPool(uint32_t& usage, uint32_t& pool) const {
  usage = D3DUSAGE_WRITEONLY;
  pool = D3DPOOL_DEFAULT;
  if ((m_usage & BUSoftwareProcessing) && m_manager->renderer().getDeviceBehaviour() == DBMMixedVertexProcessing) {
    usage = D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING;
    pool = D3DPOOL_SYSTEMMEM;
  }
}

void IndexBlockMapper::handOutBuffer() {
  for (IMappedIndexBlock* block : m_blocks) block->setDeviceBuffer(m_buffer);
  if (m_cluster) m_cluster->updateUnloaded();
}

bool IndexBlockMapper::create() {
  if (isSystemMemory()) {
    if (!m_sysMem.reserve(std::max(c_systemMemoryBufferBytes, m_sysMemUsed), true)) return false;
    for (IMappedIndexBlock* block : m_blocks) {
      if (block->getSystemMemoryBase() != m_sysMem.data()) block->setSystemMemoryBase(m_sysMem.data());
    }
    return true;
  }
  if (!m_device) return false;
  const D3DFORMAT format = m_is32Bit ? D3DFMT_INDEX32 : D3DFMT_INDEX16;
  uint32_t usage = 0, pool = 0;
  chooseUsageAndPool(usage, pool);
  const bool systemPool = (m_usage & BUSystemPool) != 0;
  if (!m_buffer) {
    HRESULT r = D3D_OK;
    if (m_usage & (BUStatic | BUManaged)) {
      r = m_device->CreateIndexBuffer(m_used, systemPool ? 0 : usage, format,
                                      systemPool ? D3DPOOL_SYSTEMMEM : D3DPOOL_MANAGED, &m_buffer);
    } else if (m_usage & BUDynamic) {
      r = m_device->CreateIndexBuffer(c_dynamicIndexBufferBytes,
                                      D3DUSAGE_DYNAMIC | (systemPool ? 0 : D3DUSAGE_WRITEONLY), format,
                                      systemPool ? D3DPOOL_SYSTEMMEM : static_cast<D3DPOOL>(pool), &m_buffer);
      m_used = 0;
    }
    if (failed(r)) m_buffer = nullptr;
  }
  // A buffer the device refused leaves the blocks without one; they fail their lock.
  if (!m_buffer) return false;
  handOutBuffer();
  return true;
}

void IndexBlockMapper::releaseDevice() {
  if (m_buffer) {
    const uint32_t left = m_buffer->Release();
    m_buffer = nullptr;
    if (left != 0) BLOCK_LOG << "indexBuffer release error:" << left;
  }
  m_sysMem.reset();
  for (IMappedIndexBlock* block : m_blocks) {
    if (isSystemMemory()) {
      block->setSystemMemoryBase(nullptr);
    } else {
      block->setDeviceBuffer(nullptr);
    }
  }
}

bool IndexBlockMapper::reinit(bool recreate) {
  if ((!recreate && !m_buffer) || !(m_usage & BUDynamic) || (m_usage & BUSystemPool)) return true;
  if (!recreate) {
    for (IMappedIndexBlock* block : m_blocks) block->setDeviceBuffer(nullptr);
    m_buffer->Release();
    m_buffer = nullptr;
    return true;
  }
  if (m_buffer) {
    BLOCK_LOG << "cluster already created:" << (m_cluster ? m_cluster->name() : std::string());
    return true;
  }
  uint32_t usage = 0, pool = 0;
  chooseUsageAndPool(usage, pool);
  if (failed(m_device->CreateIndexBuffer(c_dynamicIndexBufferBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                         m_is32Bit ? D3DFMT_INDEX32 : D3DFMT_INDEX16, static_cast<D3DPOOL>(pool),
                                         &m_buffer))) {
    m_buffer = nullptr;
    return false;
  }
  m_used = 0;
  for (IMappedIndexBlock* block : m_blocks) block->setDeviceBuffer(m_buffer);
  return true;
}

}  // namespace orka::tes2
