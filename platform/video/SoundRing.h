#pragma once
// A stream's sound on the sound layer: a looping ring buffer of 16-bit PCM
// that decoded samples are written into just behind the play cursor. What
// does not fit yet waits and goes in on a later write.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orka::platform {

class IDirectSound8;
class IDirectSoundBuffer;

class SoundRing {
 public:
  SoundRing() = default;
  ~SoundRing();
  SoundRing(const SoundRing&) = delete;
  SoundRing& operator=(const SoundRing&) = delete;

  // A ring of half a second on the output; false when it cannot be made.
  bool create(IDirectSound8* output, uint16_t channels, uint32_t rate);
  // Interleaved samples of the ring's channel count.
  void write(const int16_t* samples, size_t frames);
  // 0 .. 65535, linear.
  void setVolume(int32_t volume);
  // Plays (once samples are there) or holds the ring.
  void play(bool on);
  // Forgets what waits (a jump in the stream).
  void clearPending() { m_pending.clear(); }

 private:
  void flush();

  IDirectSoundBuffer* m_buffer = nullptr;
  uint32_t m_bytes = 0, m_blockAlign = 4, m_writeOffset = 0, m_rate = 0;
  std::vector<uint8_t> m_pending;
  bool m_wanted = true, m_started = false;
};

}  // namespace orka::platform
