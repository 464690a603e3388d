#pragma once
// A pool of sound object blocks, installed as the sound objects' pool while it
// lives; the one before comes back when it goes, also after a failed assertion.
#include <cstdint>

#include "engine/core/StandardMemoryPool.h"
#include "engine/sound/SoundObject.h"

namespace orka::test {

class SoundObjectPool {
 public:
  explicit SoundObjectPool(uint32_t blocks = 16) : m_previous(tes2::sound::soundObjectPool()) {
    const uint32_t block = tes2::sound::soundObjectBlockSize();
    m_pool->init(block, block * blocks, false);
    tes2::sound::setSoundObjectPool(m_pool);
  }
  ~SoundObjectPool() {
    tes2::sound::setSoundObjectPool(m_previous);
    m_pool->release();
  }
  SoundObjectPool(const SoundObjectPool&) = delete;
  SoundObjectPool& operator=(const SoundObjectPool&) = delete;
  uint32_t used() const { return m_pool->usedCount(); }

 private:
  tes2::StandardMemoryPool* m_pool = new tes2::StandardMemoryPool();
  tes2::IMemoryPool* m_previous;
};

}  // namespace orka::test
