#include "platform/video/SoundRing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound/SoundApi.h"

namespace orka::platform {

namespace {

// A decoder far ahead of the output drops its oldest samples rather than grow without bound.
constexpr uint32_t c_pendingSeconds = 4;

}  // namespace

SoundRing::~SoundRing() {
  if (!m_buffer) return;
  m_buffer->Stop();
  m_buffer->Release();
}

bool SoundRing::create(IDirectSound8* output, uint16_t channels, uint32_t rate) {
  if (!output || channels == 0 || channels > 2 || rate < DSBFREQUENCY_MIN || rate > DSBFREQUENCY_MAX) return false;
  WAVEFORMATEX format = pcmFormat(channels, rate);
  m_blockAlign = format.nBlockAlign;
  m_rate = rate;
  m_bytes = (rate / 2) * m_blockAlign;
  DSBUFFERDESC desc;
  desc.dwSize = c_dsBufferDescSize;
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_LOCSOFTWARE;
  desc.dwBufferBytes = m_bytes;
  desc.lpwfxFormat = &format;
  if (soundFailed(output->CreateSoundBuffer(&desc, &m_buffer, nullptr)) || !m_buffer) {
    m_buffer = nullptr;
    return false;
  }
  void *p1 = nullptr, *p2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  if (!soundFailed(m_buffer->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER))) {
    std::memset(p1, 0, n1);
    m_buffer->Unlock(p1, n1, p2, n2);
  }
  return true;
}

void SoundRing::write(const int16_t* samples, size_t frames) {
  if (!m_buffer || frames == 0) return;
  const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
  m_pending.insert(m_pending.end(), bytes, bytes + frames * m_blockAlign);
  size_t limit = size_t(c_pendingSeconds) * m_rate * m_blockAlign;
  if (m_pending.size() > limit) m_pending.erase(m_pending.begin(), m_pending.end() - ptrdiff_t(limit));
  flush();
}

void SoundRing::flush() {
  uint32_t playCursor = 0, writeCursor = 0;
  if (m_pending.empty() || soundFailed(m_buffer->GetCurrentPosition(&playCursor, &writeCursor))) return;
  // Up to one block short of the play cursor, so a full ring never reads as empty.
  uint32_t room = (playCursor + m_bytes - m_writeOffset - m_blockAlign) % m_bytes;
  uint32_t n = uint32_t(std::min<size_t>(room, m_pending.size()));
  n -= n % m_blockAlign;
  if (n > 0) {
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    if (soundFailed(m_buffer->Lock(m_writeOffset, n, &p1, &n1, &p2, &n2, 0))) return;
    std::memcpy(p1, m_pending.data(), n1);
    if (p2) std::memcpy(p2, m_pending.data() + n1, n2);
    m_buffer->Unlock(p1, n1, p2, n2);
    m_pending.erase(m_pending.begin(), m_pending.begin() + n);
    m_writeOffset = (m_writeOffset + n) % m_bytes;
  }
  if (m_wanted && !m_started && !soundFailed(m_buffer->Play(0, 0, DSBPLAY_LOOPING))) m_started = true;
}

void SoundRing::setVolume(int32_t volume) {
  if (!m_buffer) return;
  int32_t hundredths = DSBVOLUME_MIN;
  if (volume > 0) hundredths = int32_t(std::lround(2000.0 * std::log10(double(std::min(volume, 65535)) / 65535.0)));
  m_buffer->SetVolume(std::max(hundredths, DSBVOLUME_MIN));
}

void SoundRing::play(bool on) {
  m_wanted = on;
  if (!m_buffer) return;
  if (!on && m_started) {
    m_buffer->Stop();
    m_started = false;
  } else if (on && !m_started && m_writeOffset != 0) {
    m_started = !soundFailed(m_buffer->Play(0, 0, DSBPLAY_LOOPING));
  }
}

}  // namespace orka::platform
