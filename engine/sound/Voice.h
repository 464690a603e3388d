#pragma once
// One voice of the pool: a secondary buffer of fixed format that loops
// silently and is lent to one playing copy at a time.
#include <cstdint>

namespace orka::platform {
class IDirectSoundBuffer;
}

namespace orka::tes2::sound {

class SampleInstance;

enum VoiceType : uint32_t {
  VTPositioned = 1,
  VTPlainMono = 2,
  VTPlainStereo = 4,
  VTSoftware = 8,  // a creation flag only; never kept in the type
};

class Voice {
 public:
  // Creates the buffer for the type (see VoiceType); a voice whose buffer
  // cannot be made keeps none.
  explicit Voice(uint32_t type);
  // A voice around a buffer made elsewhere (set the fields); it releases the buffer.
  Voice() = default;
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  void mute();

  uint32_t type = 0;
  bool inHardware = false;
  platform::IDirectSoundBuffer* buffer = nullptr;
  uint32_t bufferSize = 0;
  // The format the buffer was asked for.
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t blockAlign = 0;
  // Lending state, kept by the voice manager.
  SampleInstance* owner = nullptr;
  bool loop = false;
  bool started = false;
  uint32_t index = 0;  // place in the pool
};

// Sample rate of the voices for an output quality: 0 11025, 1 22050, 2 44100, else 11025.
uint32_t voiceRate(int32_t outputQuality);

}  // namespace orka::tes2::sound
