#pragma once
// The settings the voice pool and the copies read: the sound options (detail
// level, output quality, play in hardware) and the application's reserve,
// relax and ring-length settings. Their owners write them here; tests set
// them directly. Main thread only.
#include <cstdint>

#include "engine/core/Vec.h"

namespace orka::tes2::sound {

struct SoundSettings {
  int32_t detailLevel = 2;    // 1 low, 2 medium, 3 high
  int32_t outputQuality = 1;  // 0: 11025 Hz, 1: 22050 Hz, 2: 44100 Hz
  uint8_t playInHardware = 0;
  int32_t soundBufferCacheSize = 0;  // milliseconds of sound per voice ring
  Vec3 reserve2dMonoChans;
  Vec3 reserve2dStereoChans;
  Vec3 relaxHwReservations;
};

SoundSettings& soundSettings();

}  // namespace orka::tes2::sound
