#include "engine/net/Networkable.h"

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/net/NetworkGraphs.h"
#include "engine/net/NetworkableInfo.h"
#include "engine/world/IObject.h"
#include "engine/world/ObjectFlags.h"

namespace orka::tes2::net {

namespace {

IMemoryPool* s_networkablePool = nullptr;
IMemoryPool* s_snapshotPool = nullptr;

// Blocks stand a pointer's alignment apart, so every block can hold an object.
constexpr uint32_t alignedBlock(uint32_t size) { return (size + 7u) & ~7u; }

}  // namespace

uint32_t Networkable::release() {
  uint32_t count = --m_refCount;
  if (count == 0) {
    const bool pooled = m_pooled != 0;
    void* memory = this;
    this->~Networkable();
    if (pooled && s_networkablePool)
      s_networkablePool->free(memory);
    else
      ::operator delete(memory);
  }
  return count;
}

IBase* Networkable::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == CINetworkable) return this;
  if (iid == IID_INetworkablePredictor) return &m_predictorPart;
  return nullptr;
}

bool Networkable::attach(world::IObject* object) {
  m_predictorPart.bind(object);
  return true;
}

void* Networkable::allocateRing(size_t snapshotSize) {
  size_t bytes = snapshotSize * c_ringSize;
  if (s_snapshotPool && bytes <= c_snapshotBlockSize) {
    m_ringPooled = 1;
    return s_snapshotPool->allocate(bytes);
  }
  m_ringPooled = 0;
  return ::operator new(bytes, std::nothrow);
}

void Networkable::freeRing(void* ring) {
  if (!ring) return;
  if (m_ringPooled && s_snapshotPool)
    s_snapshotPool->free(ring);
  else
    ::operator delete(ring);
}

int32_t Networkable::beginRead(const BitStream& stream, bool reset, bool honourPhysicsMode, int32_t& previous) {
  m_startPosition = stream.getPosition();
  ++m_readCount;
  if (m_firstRead) {
    m_firstRead = 0;
    reset = true;
  }
  if (honourPhysicsMode && m_info && m_info->getPredictionMode() == PMUsePhysics) reset = true;
  if (reset) m_count = 0;
  if (m_count == 0) {
    m_newest = m_oldest = 0;
    m_count = 1;
    previous = -1;
    return 0;
  }
  if (m_count == c_ringSize) {
    m_count = c_ringSize - 1;
    m_oldest = (m_oldest + 1) & (c_ringSize - 1);
  }
  previous = m_newest;
  m_newest = (m_newest + 1) & (c_ringSize - 1);
  ++m_count;
  return m_newest;
}

uint32_t Networkable::bitsUsed(const BitStream& stream) const { return stream.getPosition() - m_startPosition; }

bool Networkable::finishWrite(BitStream& stream, uint32_t& counter) const {
  if (stream.hasError()) {
    stream.clearError();
    return false;
  }
  counter += bitsUsed(stream);
  return true;
}

bool Networkable::finishRead(BitStream& stream, uint32_t& counter, const char* errorText) const {
  if (stream.hasError()) {
    ORKA_LOG(DTError) << errorText;
    stream.clearError();
    return false;
  }
  countNetworkableRead(counter, bitsUsed(stream));
  return true;
}

PredictionMode Networkable::effectivePredictionMode() const {
  PredictionMode mode = m_info ? m_info->getPredictionMode() : PMNone;
  if (mode == PMLinear && g_networkDescriptorManager && g_networkDescriptorManager->globalPredictionMode() == PMCubic)
    mode = PMCubic;
  return mode;
}

void* Networkable::allocate(size_t size, bool& pooled) {
  pooled = false;
  if (size <= c_networkableBlockSize && s_networkablePool) {
    if (void* block = s_networkablePool->allocate(size)) {
      pooled = true;
      return block;
    }
  }
  return ::operator new(size, std::nothrow);
}

IMemoryPool* networkablePool() { return s_networkablePool; }
IMemoryPool* snapshotPool() { return s_snapshotPool; }

bool createNetworkablePools() {
  if (!s_networkablePool)
    s_networkablePool = createMemoryPool(alignedBlock(c_networkableBlockSize),
                                         alignedBlock(c_networkableBlockSize) * c_networkableBlockCount);
  if (!s_snapshotPool) s_snapshotPool = createMemoryPool(c_snapshotBlockSize, c_snapshotBlockSize * c_snapshotBlockCount);
  return s_networkablePool && s_snapshotPool;
}

Networkable* networkableOf(world::IObject* object) {
  if (!object) return nullptr;
  return static_cast<Networkable*>(object->getComponent(world::CINetworkable, world::CINetworkable));
}

}  // namespace orka::tes2::net
