#include "engine/sound/SoundDevice.h"

#include <new>

#include "engine/sound/SoundLog.h"

namespace orka::tes2::sound {

using namespace platform;

Hook<SoundDevice*> g_soundDevice{"g_soundDevice"};

namespace {
int g_hardwareVoiceLimit = 32;
bool g_saidSilent = false;

uint32_t limited(uint32_t count) {
  uint32_t limit = g_hardwareVoiceLimit > 0 ? static_cast<uint32_t>(g_hardwareVoiceLimit) : 0;
  return count < limit ? count : limit;
}
}  // namespace

int getHardwareVoiceLimit() { return g_hardwareVoiceLimit; }
void setHardwareVoiceLimit(int limit) { g_hardwareVoiceLimit = limit; }

bool createSoundDevice() {
  if (!g_soundDevice) g_soundDevice = new (std::nothrow) SoundDevice();
  return g_soundDevice != nullptr;
}

void destroySoundDevice() {
  delete g_soundDevice;
  g_soundDevice = nullptr;
}

SoundDevice::~SoundDevice() {
  if (m_primary) m_primary->Release();
  if (m_directSound) m_directSound->Release();
}

bool SoundDevice::init(void* window, SoundFileReader* reader) {
  if (m_primary) m_primary->Release();
  if (m_directSound) m_directSound->Release();
  m_primary = nullptr;
  m_directSound = nullptr;
  m_window = window;
  m_reader = reader;
  if (soundFailed(DirectSoundCreate8(&DSDEVID_DefaultPlayback, &m_directSound, nullptr))) {
    m_directSound = nullptr;
    if (!g_saidSilent) {
      g_saidSilent = true;
      ORKA_SOUND_LOG(DTLog) << "No sound device could be opened: the game runs without sound";
    }
    return false;
  }
  m_caps = DSCAPS{};
  m_caps.dwSize = c_dsCapsSize;
  DSBUFFERDESC desc;
  desc.dwSize = c_dsBufferDescSize;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D;
  if (soundFailed(m_directSound->SetCooperativeLevel(window, DSSCL_EXCLUSIVE)) ||
      soundFailed(m_directSound->GetCaps(&m_caps)) ||
      soundFailed(m_directSound->CreateSoundBuffer(&desc, &m_primary, nullptr))) {
    m_primary = nullptr;
    m_directSound->Release();
    m_directSound = nullptr;
    ORKA_SOUND_LOG(DTError) << "The sound device could not be set up";
    return false;
  }
  return true;
}

bool SoundDevice::setOutputFormat(int mode) {
  if (!m_primary) return false;
  uint32_t rate = mode == 0 ? 11025 : mode == 2 ? 44100 : 22050;
  WAVEFORMATEX format = pcmFormat(2, rate);
  format.cbSize = 18;
  return !soundFailed(m_primary->SetFormat(&format));
}

uint32_t SoundDevice::getPrimaryFrequency() {
  if (!m_primary) return 0;
  WAVEFORMATEX format;
  uint32_t written = 0;
  if (soundFailed(m_primary->GetFormat(&format, sizeof format, &written))) return 0;
  return format.nSamplesPerSec;
}

uint32_t SoundDevice::getMaxHardwareVoices() {
  if (!m_directSound) return 0;
  return limited(m_caps.dwMaxHw3DAllBuffers);
}

uint32_t SoundDevice::getFreeHardwareVoices() {
  if (!m_directSound) return 0;
  m_directSound->GetCaps(&m_caps);
  return limited(m_caps.dwFreeHw3DAllBuffers);
}

}  // namespace orka::tes2::sound
