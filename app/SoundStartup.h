#pragma once
// The sound part of the application object: the settings the sound console
// commands keep before and after the sound system starts.
#include "engine/core/Vec.h"

namespace orka::ks {

struct SoundStartup {
  bool started = false;
  uint8_t showSoundInfo = 0;
  uint8_t drawSoundObjects = 0;
  int32_t soundStreamUpdateFrequency = 20;
  int32_t soundBufferCacheSize = 0;
  tes2::Vec3 reserve2dMonoChans{0, 0, 0};
  tes2::Vec3 reserve2dStereoChans{0, 0, 0};
  tes2::Vec3 relaxHwReservations{0, 0, 0};
  float streamUpdatePeriod = 1.0f / 15.0f;
  int32_t hardwareVoiceLimit = 32;
};

}  // namespace orka::ks
