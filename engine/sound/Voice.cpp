#include "engine/sound/Voice.h"

#include <cstring>

#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundLog.h"
#include "engine/sound/SoundSettings.h"
#include "platform/sound/SoundApi.h"

namespace orka::tes2::sound {

using namespace platform;

uint32_t voiceRate(int32_t outputQuality) {
  switch (outputQuality) {
    case 1: return 22050;
    case 2: return 44100;
    default: return 11025;
  }
}

Voice::Voice(uint32_t typeFlags) {
  const SoundSettings& settings = soundSettings();
  type = typeFlags & ~uint32_t(VTSoftware);
  rate = voiceRate(settings.outputQuality);
  DSBUFFERDESC desc;
  desc.dwSize = c_dsBufferDescSize;
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLFREQUENCY;
  if (typeFlags & VTSoftware)
    desc.dwFlags |= DSBCAPS_LOCSOFTWARE;
  else
    desc.dwFlags |= settings.playInHardware ? DSBCAPS_LOCHARDWARE : DSBCAPS_LOCSOFTWARE;
  if (typeFlags & VTPositioned) {
    desc.dwFlags |= DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE;
    desc.guid3DAlgorithm = DS3DALG_NO_VIRTUALIZATION;
    channels = 1;
  } else if (typeFlags & VTPlainMono) {
    desc.dwFlags |= DSBCAPS_CTRLPAN;
    channels = 1;
  } else if (typeFlags & VTPlainStereo) {
    desc.dwFlags |= DSBCAPS_CTRLPAN;
    channels = 2;
  } else {
    ORKA_SOUND_LOG(DTError) << "Invalid voice type!";
  }
  WAVEFORMATEX format = pcmFormat(channels, rate);
  blockAlign = format.nBlockAlign;
  // 64-bit: a large ring length must not wrap the product.
  int64_t ms = settings.soundBufferCacheSize;
  int64_t bytes = ms * channels * rate * 2 / 1000;
  if (bytes & 1) ++bytes;
  bufferSize = bytes > 0 && bytes <= int64_t(DSBSIZE_MAX) ? static_cast<uint32_t>(bytes) : 0;
  desc.dwBufferBytes = bufferSize;
  desc.lpwfxFormat = &format;
  if (!g_soundDevice || !g_soundDevice->getDirectSound() || bufferSize == 0) return;
  if (soundFailed(g_soundDevice->getDirectSound()->CreateSoundBuffer(&desc, &buffer, nullptr))) {
    buffer = nullptr;
    return;
  }
  void *r1 = nullptr, *r2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  if (!soundFailed(buffer->Lock(0, 0, &r1, &n1, &r2, &n2, DSBLOCK_ENTIREBUFFER))) {
    std::memset(r1, 0, n1);
    if (r2) std::memset(r2, 0, n2);
    buffer->Unlock(r1, n1, r2, n2);
  }
  DSBCAPS caps;
  caps.dwSize = c_dsbCapsSize;
  inHardware = !soundFailed(buffer->GetCaps(&caps)) && (caps.dwFlags & DSBCAPS_LOCHARDWARE);
}

Voice::~Voice() {
  if (!buffer) return;
  buffer->Stop();
  buffer->Release();
}

void Voice::mute() {
  if (buffer) buffer->SetVolume(DSBVOLUME_MIN);
}

}  // namespace orka::tes2::sound
