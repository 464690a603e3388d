#pragma once
// The sound output device with its primary buffer: one process-wide instance
// behind g_soundDevice, created and destroyed by the sound start-up. Main
// thread only.
#include <cstdint>

#include "engine/core/Hook.h"
#include "platform/sound/SoundApi.h"

namespace orka::tes2::sound {

class SoundFileReader;

class SoundDevice {
 public:
  SoundDevice() = default;
  // Releases the primary buffer, then the device.
  virtual ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // Opens the default playback device, takes exclusive cooperation, reads the
  // capabilities and creates the primary buffer with a 3D listener. False, and
  // no device kept, when any step fails (said once per process in the log).
  virtual bool init(void* window, SoundFileReader* reader);
  // Mode 0: 11025 Hz, 2: 44100 Hz, else 22050 Hz; 16-bit stereo.
  virtual bool setOutputFormat(int mode);
  virtual uint32_t getPrimaryFrequency();
  virtual SoundFileReader* getFileReader() { return m_reader; }
  virtual void setFloat(float value) { m_float = value; }
  virtual float getFloat() { return m_float; }
  virtual uint32_t getMaxHardwareVoices();
  virtual uint32_t getFreeHardwareVoices();
  virtual uint32_t getMaxFrequency() { return m_caps.dwMaxSecondarySampleRate; }
  virtual uint32_t getMinFrequency() { return m_caps.dwMinSecondarySampleRate; }

  platform::IDirectSound8* getDirectSound() { return m_directSound; }
  platform::IDirectSoundBuffer* getPrimaryBuffer() { return m_primary; }

 private:
  platform::IDirectSound8* m_directSound = nullptr;
  platform::IDirectSoundBuffer* m_primary = nullptr;
  platform::DSCAPS m_caps;
  void* m_window = nullptr;
  SoundFileReader* m_reader = nullptr;
  float m_float = 1.0f;
};

extern Hook<SoundDevice*> g_soundDevice;

// Creates the device when there is none; false when memory runs out.
bool createSoundDevice();
void destroySoundDevice();

// The application's hardware voice limit (the start-up's Sound.hardwareVoiceLimit, 32 at start).
int getHardwareVoiceLimit();
void setHardwareVoiceLimit(int limit);

}  // namespace orka::tes2::sound
