#include <cmath>
#include <cstring>

#include "platform/sound/AlSound.h"

namespace orka::platform {

namespace {

bool finite3(float x, float y, float z) { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

}  // namespace

AlPrimaryBuffer::AlPrimaryBuffer(AlDevice* device, uint32_t flags) : m_device(device), m_flags(flags) {
  m_device->AddRef();
  // The mix is 16-bit stereo at the device's rate until SetFormat says otherwise.
  m_format = pcmFormat(2, device->mixRate());
}

AlPrimaryBuffer::~AlPrimaryBuffer() {
  {
    std::lock_guard<std::mutex> lock(m_device->mutex());
    m_device->forgetPrimary();
  }
  m_device->Release();
}

uint32_t AlPrimaryBuffer::AddRef() { return ++m_refs; }

uint32_t AlPrimaryBuffer::Release() {
  uint32_t left = --m_refs;
  if (left == 0) delete this;
  return left;
}

SoundResult AlPrimaryBuffer::QueryInterface(SoundIid iid, void** out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (iid == SoundIid::Buffer || iid == SoundIid::Buffer8) {
    *out = static_cast<IDirectSoundBuffer8*>(this);
  } else if (iid == SoundIid::Listener3D && (m_flags & DSBCAPS_CTRL3D)) {
    *out = static_cast<IDirectSound3DListener*>(this);
  } else {
    return DSERR_NOINTERFACE;
  }
  AddRef();
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetCaps(DSBCAPS* caps) {
  if (!caps || caps->dwSize != c_dsbCapsSize) return DSERR_INVALIDPARAM;
  caps->dwFlags = m_flags | DSBCAPS_LOCHARDWARE;
  caps->dwBufferBytes = m_format.nAvgBytesPerSec / 10;
  caps->dwUnlockTransferRate = 0;
  caps->dwPlayCpuOverhead = 0;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) {
  if (play) *play = 0;
  if (write) *write = 0;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetFormat(WAVEFORMATEX* format, uint32_t size, uint32_t* written) {
  if (!format && !written) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  uint32_t n = size < sizeof(WAVEFORMATEX) ? size : sizeof(WAVEFORMATEX);
  if (format) std::memcpy(static_cast<void*>(format), &m_format, n);
  if (written) *written = format ? n : static_cast<uint32_t>(sizeof(WAVEFORMATEX));
  return DS_OK;
}

// The format is recorded and reported; the OpenAL mix keeps its own rate and
// resamples every buffer to it.
SoundResult AlPrimaryBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (!format) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  if (m_device->cooperativeLevel() < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
  if (!isPlayableFormat(*format)) return DSERR_BADFORMAT;
  m_format = *format;
  m_format.cbSize = 0;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetVolume(int32_t* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  *volume = m_volume;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::SetVolume(int32_t volume) {
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  m_device->bind();
  m_volume = volume;
  alListenerf(AL_GAIN, volumeToGain(volume));
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetPan(int32_t* pan) {
  if (!pan) return DSERR_INVALIDPARAM;
  *pan = m_pan;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::SetPan(int32_t pan) {
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  m_pan = pan;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetFrequency(uint32_t* frequency) {
  if (!frequency) return DSERR_INVALIDPARAM;
  *frequency = m_format.nSamplesPerSec;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetStatus(uint32_t* status) {
  if (!status) return DSERR_INVALIDPARAM;
  *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::Lock(uint32_t, uint32_t, void**, uint32_t*, void**, uint32_t*, uint32_t) {
  return DSERR_PRIOLEVELNEEDED;
}

SoundResult AlPrimaryBuffer::Play(uint32_t, uint32_t, uint32_t flags) {
  return (flags & DSBPLAY_LOOPING) ? DS_OK : DSERR_INVALIDPARAM;
}

// ---- listener

template <class F>
SoundResult AlPrimaryBuffer::changeListener(uint32_t apply, F&& f) {
  if (apply != DS3D_IMMEDIATE && apply != DS3D_DEFERRED) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  f(m_device->pendingListener());
  if (apply == DS3D_DEFERRED) {
    m_device->markListenerPending();
  } else {
    m_device->bind();
    m_device->applyListener();
  }
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetDistanceFactor(float* factor) {
  if (!factor) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *factor = m_device->pendingListener().distance;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetDopplerFactor(float* factor) {
  if (!factor) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *factor = m_device->pendingListener().doppler;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetRolloffFactor(float* factor) {
  if (!factor) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *factor = m_device->pendingListener().rolloff;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetOrientation(SoundVector* front, SoundVector* top) {
  if (!front || !top) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *front = m_device->pendingListener().front;
  *top = m_device->pendingListener().top;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetPosition(SoundVector* position) {
  if (!position) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *position = m_device->pendingListener().position;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::GetVelocity(SoundVector* velocity) {
  if (!velocity) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *velocity = m_device->pendingListener().velocity;
  return DS_OK;
}

SoundResult AlPrimaryBuffer::SetDistanceFactor(float factor, uint32_t apply) {
  if (!(factor > 0.0f) || !std::isfinite(factor)) return DSERR_INVALIDPARAM;
  return changeListener(apply, [&](ListenerState& s) { s.distance = factor; });
}

SoundResult AlPrimaryBuffer::SetDopplerFactor(float factor, uint32_t apply) {
  if (!(factor >= 0.0f && factor <= DS3D_MAXDOPPLERFACTOR)) return DSERR_INVALIDPARAM;
  return changeListener(apply, [&](ListenerState& s) { s.doppler = factor; });
}

SoundResult AlPrimaryBuffer::SetRolloffFactor(float factor, uint32_t apply) {
  if (!(factor >= 0.0f && factor <= DS3D_MAXROLLOFFFACTOR)) return DSERR_INVALIDPARAM;
  return changeListener(apply, [&](ListenerState& s) { s.rolloff = factor; });
}

SoundResult AlPrimaryBuffer::SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz,
                                            uint32_t apply) {
  if (!finite3(fx, fy, fz) || !finite3(tx, ty, tz)) return DSERR_INVALIDPARAM;
  return changeListener(apply, [&](ListenerState& s) {
    s.front = {fx, fy, fz};
    s.top = {tx, ty, tz};
  });
}

SoundResult AlPrimaryBuffer::SetPosition(float x, float y, float z, uint32_t apply) {
  if (!finite3(x, y, z)) return DSERR_INVALIDPARAM;
  return changeListener(apply, [&](ListenerState& s) { s.position = {x, y, z}; });
}

SoundResult AlPrimaryBuffer::SetVelocity(float x, float y, float z, uint32_t apply) {
  if (!finite3(x, y, z)) return DSERR_INVALIDPARAM;
  return changeListener(apply, [&](ListenerState& s) { s.velocity = {x, y, z}; });
}

SoundResult AlPrimaryBuffer::CommitDeferredSettings() {
  std::lock_guard<std::mutex> lock(m_device->mutex());
  return m_device->commitDeferred();
}

}  // namespace orka::platform
