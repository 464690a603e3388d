#include "engine/sound/Sound2DBuffer.h"

#include <new>

#include "platform/sound/SoundApi.h"

namespace orka::tes2::sound {

using namespace platform;

Sound2DBuffer* create2DBuffer() { return new (std::nothrow) Sound2DBuffer(); }

bool Sound2DBuffer::isStereo() { return sample() && sample()->channels == 2; }

void Sound2DBuffer::applyOwnChanges() {
  size_t kept = 0;
  for (uint8_t kind : m_changes) {
    if (kind == CKPan) {
      voice()->SetPan(static_cast<int32_t>(m_pan));
    } else {
      m_changes[kept++] = kind;
    }
  }
  m_changes.resize(kept);
}

void Sound2DBuffer::syncOwn() {
  int32_t pan = 0;
  if (!soundFailed(voice()->GetPan(&pan)) && pan != static_cast<int32_t>(m_pan))
    voice()->SetPan(static_cast<int32_t>(m_pan));
}

}  // namespace orka::tes2::sound
