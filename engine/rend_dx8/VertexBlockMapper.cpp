#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>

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

bool SystemMemoryBuffer::reserve(uint32_t bytes, bool zeroed) {
  if (m_data && m_size >= bytes) return true;
  std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[bytes]);
  if (!grown) return false;
  if (zeroed) std::memset(grown.get(), 0, bytes);
  if (m_data) std::memcpy(grown.get(), m_data.get(), m_size);
  m_data = std::move(grown);
  m_size = bytes;
  return true;
}

namespace {

// "Dynamic:256" asks for 256 KB; anything unparsable or out of range keeps the default.
bool dynamicSizeFromName(const std::string& name, uint32_t& bytes) {
  if (name.find("Dynamic:") == std::string::npos || name.size() <= 8) return false;
  uint32_t kilobytes = 0;
  const char* begin = name.data() + 8;
  auto [end, error] = std::from_chars(begin, name.data() + name.size(), kilobytes);
  if (error != std::errc() || end == begin || kilobytes == 0 || kilobytes > 0x3FFFFF) return false;
  bytes = kilobytes * 1024;
  return true;
}

}  // namespace

VertexBlockMapper::VertexBlockMapper(BlockClusterManager* manager, BlockCluster* cluster, IDirect3DDevice8* device,
                                     VertexFormat format, BlockUsage usage)
    : m_manager(manager), m_cluster(cluster), m_device(device), m_format(format), m_usage(usage) {
  if (m_device) m_device->AddRef();
}

VertexBlockMapper::~VertexBlockMapper() {
  releaseDevice();
  for (IMappedVertexBlock* block : m_blocks) block->detach();
  if (m_device) m_device->Release();
}

IBase* VertexBlockMapper::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IVertexBlockMapper || iid == IID_IVertexRing) return this;
  return nullptr;
}

bool VertexBlockMapper::hasFixedStaticSize() const {
  return (m_usage & BUStatic) && m_cluster && m_cluster->getStaticVertexSize() != 0;
}

bool VertexBlockMapper::addBlock(IMappedVertexBlock* block) {
  if (!block) return false;
  const uint32_t size = block->getDeviceSize();
  const uint32_t stride = block->getDeviceStride();
  // A layout with no parts has stride 0: it takes no room and sits at vertex 0.
  auto vertexAt = [stride](uint32_t bytes) { return stride ? bytes / stride : 0; };
  if (isSystemMemory()) {
    block->setFirstVertex(vertexAt(m_unSysMemVertexBufferUsageBytes));
    block->setLastVertex(vertexAt(m_unSysMemVertexBufferUsageBytes + size) - 1);
    m_unSysMemVertexBufferUsageBytes += size;
    if (m_sysMem.data() && m_sysMem.size() < m_unSysMemVertexBufferUsageBytes) {
      BLOCK_LOG << "m_unSysMemVertexBufferUsageBytes " << m_unSysMemVertexBufferUsageBytes
                << " > m_sysMemBufferAllocationSize " << m_sysMem.size();
    }
  } else if (m_usage & (BUStatic | BUManaged)) {
    block->setFirstVertex(vertexAt(m_unVertexBufferUsageBytes));
    block->setLastVertex(vertexAt(m_unVertexBufferUsageBytes + size) - 1);
    m_unVertexBufferUsageBytes += size;
    m_manager->addStatistic((m_usage & BUStatic) ? BSStaticVertexBytes : BSManagedVertexBytes, size);
    if (hasFixedStaticSize() && m_cluster->getStaticVertexSize() < m_unVertexBufferUsageBytes) {
      BLOCK_LOG << "m_unVertexBufferUsageBytes " << m_unVertexBufferUsageBytes << " > StaticVertexBufferSize "
                << m_cluster->getStaticVertexSize();
    }
  }
  block->setMapper(this);
  m_blocks.push_back(block);
  return true;
}

void VertexBlockMapper::removeBlock(IMappedVertexBlock* block) {
  auto it = std::find(m_blocks.begin(), m_blocks.end(), block);
  if (it == m_blocks.end()) return;
  m_blocks.erase(it);
  uint32_t& counter = isSystemMemory() ? m_unSysMemVertexBufferUsageBytes : m_unVertexBufferUsageBytes;
  counter -= std::min(counter, block->getDeviceSize());
  // Last: the cluster may go with its last block, and this mapper with it.
  if (m_cluster) m_cluster->removeVertexBlock(block);
}

uint32_t VertexBlockMapper::getFreeBytes() const {
  if (isDynamic()) return 0;
  if (isSystemMemory()) {
    return m_unSysMemVertexBufferUsageBytes > c_systemMemoryBufferBytes
               ? 0
               : c_systemMemoryBufferBytes - m_unSysMemVertexBufferUsageBytes;
  }
  if (m_unVertexBufferUsageBytes > c_maxVertexBufferBytes) return 0;
  if (hasFixedStaticSize()) {
    const uint32_t fixed = m_cluster->getStaticVertexSize();
    return m_unVertexBufferUsageBytes > fixed ? 0 : fixed - m_unVertexBufferUsageBytes;
  }
  return c_maxVertexBufferBytes - m_unVertexBufferUsageBytes;
}

uint32_t VertexBlockMapper::getUsedBytes() const {
  return isSystemMemory() ? m_unSysMemVertexBufferUsageBytes : m_unVertexBufferUsageBytes;
}

void VertexBlockMapper::setUsedBytes(uint32_t bytes) {
  m_unVertexBufferUsageBytes = bytes;
  if (isSystemMemory()) m_unSysMemVertexBufferUsageBytes = bytes;
}

uint32_t VertexBlockMapper::getCapacity() const {
  if (isDynamic()) return m_dynamicSize;
  if (isSystemMemory()) return c_systemMemoryBufferBytes;
  return m_unVertexBufferUsageBytes;
}

bool VertexBlockMapper::isCreated() {
  if (isSystemMemory()) return false;
  if (hasFixedStaticSize()) {
    if (m_unVertexBufferUsageBytes > m_cluster->getStaticVertexSize()) {
      BLOCK_LOG << "m_unVertexBufferUsageBytes " << m_unVertexBufferUsageBytes << " > StaticVertexBufferSize "
                << m_cluster->getStaticVertexSize();
    }
    return false;
  }
  return m_buffer != nullptr;
}

void VertexBlockMapper::chooseUsageAndPool(uint32_t& usage, uint32_t& pool) const {
  usage = D3DUSAGE_WRITEONLY;
  pool = D3DPOOL_DEFAULT;
  if (!(m_usage & BUSoftwareProcessing)) return;
  IPCRenderer& renderer = m_manager->renderer();
  if (renderer.getDeviceBehaviour() == DBMSoftwareVertexProcessing || renderer.getVertexShaderVersion() < 0x01000000) {
    usage = D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING;
    pool = D3DPOOL_SYSTEMMEM;
  }
}

bool VertexBlockMapper::createDynamic(uint32_t usage, uint32_t pool, uint32_t fvf) {
  if (!m_recreating && m_cluster) dynamicSizeFromName(m_cluster->name(), m_dynamicSize);
  if (failed(m_device->CreateVertexBuffer(m_dynamicSize, usage | D3DUSAGE_DYNAMIC, fvf, static_cast<D3DPOOL>(pool),
                                          &m_buffer))) {
    m_buffer = nullptr;
    return false;
  }
  m_unVertexBufferUsageBytes = 0;
  m_manager->addStatistic(BSDynamicVertexBuffers, 1);
  m_manager->addStatistic(BSDynamicVertexBytes, m_dynamicSize);
  return true;
}

void VertexBlockMapper::handOutBuffer() {
  for (IMappedVertexBlock* block : m_blocks) block->setDeviceBuffer(m_buffer);
  if (m_cluster) m_cluster->updateUnloaded();
}

bool VertexBlockMapper::create() {
  if (isSystemMemory()) {
    if (!m_sysMem.reserve(std::max(c_systemMemoryBufferBytes, m_unSysMemVertexBufferUsageBytes), false)) return false;
    for (IMappedVertexBlock* block : m_blocks) block->setSystemMemoryBase(m_sysMem.data());
    return true;
  }
  if (!m_device) return false;
  uint32_t fvf = 0, stride = 0;
  toDeviceVertexFormat(m_format, fvf, stride);
  if (m_usage & BUSoftwareProcessing) fvf = 0;
  uint32_t usage = 0, pool = 0;
  chooseUsageAndPool(usage, pool);
  if (m_usage & (BUStatic | BUManaged)) {
    if (m_unVertexBufferUsageBytes > c_maxVertexBufferBytes) {
      BLOCK_LOG << "vertexBuffer to large: " << m_unVertexBufferUsageBytes;
    }
    HRESULT r = D3D_OK;
    bool made = true;
    if (m_usage & BUSystemPool) {
      r = m_device->CreateVertexBuffer(m_unVertexBufferUsageBytes, 0, fvf, D3DPOOL_SYSTEMMEM, &m_buffer);
    } else if (hasFixedStaticSize()) {
      // The fixed-size buffer is made once; later blocks share it.
      if (!m_buffer) {
        r = m_device->CreateVertexBuffer(m_cluster->getStaticVertexSize(), usage, fvf, D3DPOOL_MANAGED, &m_buffer);
      } else {
        made = false;
      }
    } else {
      r = m_device->CreateVertexBuffer(m_unVertexBufferUsageBytes, usage, fvf, D3DPOOL_MANAGED, &m_buffer);
    }
    if (failed(r)) m_buffer = nullptr;
    if (made && m_buffer) m_manager->addStatistic(BSVertexBuffers, 1);
  } else if (isDynamic()) {
    createDynamic(usage, pool, fvf);
  }
  if (!m_buffer) return false;
  handOutBuffer();
  return true;
}

bool VertexBlockMapper::lockRegion(void** data, uint32_t size, uint32_t& start, uint32_t& end) {
  if (!m_buffer) return false;
  const uint32_t frame = static_cast<uint32_t>(m_manager->renderer().getFrameCount());
  uint32_t flags;
  if (uint64_t{m_unVertexBufferUsageBytes} + size < m_dynamicSize && frame <= m_lastDiscardFrame) {
    flags = D3DLOCK_NOOVERWRITE;
    start = m_unVertexBufferUsageBytes;
  } else {
    if (frame > m_lastDiscardFrame) m_lastDiscardFrame = frame;
    flags = D3DLOCK_DISCARD;
    start = 0;
  }
  end = start + size;
  m_unVertexBufferUsageBytes = end;
  uint8_t* bytes = nullptr;
  if (failed(m_buffer->Lock(start, size, &bytes, flags))) return false;
  *data = bytes;
  return true;
}

bool VertexBlockMapper::resizeDynamic(uint32_t newSize) {
  if (newSize == m_dynamicSize) return true;
  if (m_buffer) {
    m_buffer->Release();
    m_buffer = nullptr;
    m_manager->addStatistic(BSDynamicVertexBuffers, -1);
    m_manager->addStatistic(BSDynamicVertexBytes, -int64_t{m_dynamicSize});
  }
  if (newSize < m_dynamicSize) {
    BLOCK_LOG << "tries to shrink the dynamicVB. oldSz:" << m_dynamicSize << " newSz:" << newSize;
  }
  m_dynamicSize = newSize;
  m_recreating = true;
  create();
  m_recreating = false;
  return false;
}

void VertexBlockMapper::releaseDevice() {
  if (m_buffer) {
    if (isDynamic()) {
      m_manager->addStatistic(BSDynamicVertexBuffers, -1);
      m_manager->addStatistic(BSDynamicVertexBytes, -int64_t{m_dynamicSize});
    } else {
      m_manager->addStatistic(BSVertexBuffers, -1);
      m_manager->addStatistic((m_usage & BUStatic) ? BSStaticVertexBytes : BSManagedVertexBytes,
                              -int64_t{m_unVertexBufferUsageBytes});
    }
    const uint32_t left = m_buffer->Release();
    m_buffer = nullptr;
    if (left != 0) BLOCK_LOG << "vertexBuffer release error:" << left;
  }
  m_sysMem.reset();
  for (IMappedVertexBlock* block : m_blocks) {
    if (isSystemMemory()) {
      block->setSystemMemoryBase(nullptr);
    } else {
      block->setDeviceBuffer(nullptr);
    }
  }
}

bool VertexBlockMapper::reinit(bool recreate) {
  if ((!recreate && !m_buffer) || !isDynamic() || (m_usage & BUSystemPool)) return true;
  if (!recreate) {
    for (IMappedVertexBlock* block : m_blocks) block->setDeviceBuffer(nullptr);
    m_buffer->Release();
    m_buffer = nullptr;
    m_manager->addStatistic(BSDynamicVertexBuffers, -1);
    m_manager->addStatistic(BSDynamicVertexBytes, -int64_t{m_dynamicSize});
    return true;
  }
  if (m_buffer) {
    BLOCK_LOG << "cluster already created:" << (m_cluster ? m_cluster->name() : std::string());
    return true;
  }
  uint32_t fvf = 0, stride = 0;
  toDeviceVertexFormat(m_format, fvf, stride);
  if (m_usage & BUSoftwareProcessing) fvf = 0;
  uint32_t usage = 0, pool = 0;
  chooseUsageAndPool(usage, pool);
  m_recreating = true;
  const bool ok = createDynamic(usage, pool, fvf);
  m_recreating = false;
  if (!ok) {
    BLOCK_LOG << "validate can't recreate vertexBuffer";
    return false;
  }
  for (IMappedVertexBlock* block : m_blocks) block->setDeviceBuffer(m_buffer);
  return true;
}

}  // namespace orka::tes2
