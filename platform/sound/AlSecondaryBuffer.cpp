#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <cmath>
#include <cstring>

#include "platform/sound/AlSound.h"

namespace orka::platform {

namespace {

// Segments queued ahead of the play cursor, and how finely the ring is cut:
// the write cursor leads the play cursor by a few segments, and on a playback
// device by at least its lead (AlDevice::leadSeconds).
constexpr uint32_t c_queueDepth = 3;
constexpr uint32_t c_segmentsPerRing = 16;

}  // namespace

AlSecondaryBuffer* AlSecondaryBuffer::create(AlDevice* device, const DSBUFFERDESC& desc, uint32_t ringBytes,
                                             bool hardware) {
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  ALuint ids[c_queueDepth + 1];
  alGenBuffers(c_queueDepth + 1, ids);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &source);
    return nullptr;
  }
  auto* buffer = new AlSecondaryBuffer(device, desc, ringBytes, hardware);
  buffer->m_source = source;
  buffer->m_freeIds.assign(ids, ids + c_queueDepth + 1);
  buffer->m_ids = c_queueDepth + 1;
  if (buffer->is3D()) {
    buffer->apply3D();
  } else {
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    buffer->applyPan();
  }
  buffer->applyGain();
  return buffer;
}

AlSecondaryBuffer::AlSecondaryBuffer(AlDevice* device, const DSBUFFERDESC& desc, uint32_t ringBytes,
                                     bool hardware)
    : m_device(device), m_flags(desc.dwFlags), m_hardware(hardware), m_format(*desc.lpwfxFormat) {
  m_format.cbSize = 0;
  m_alFormat = m_format.nChannels == 1 ? (m_format.wBitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                       : (m_format.wBitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
  // Silence is 0x80 for 8-bit data, 0 for 16-bit.
  m_ring.assign(ringBytes, m_format.wBitsPerSample == 8 ? 0x80 : 0);
  uint32_t block = m_format.nBlockAlign;
  m_segmentBytes = ringBytes / c_segmentsPerRing / block * block;
  if (m_segmentBytes == 0) m_segmentBytes = block;
}

AlSecondaryBuffer::~AlSecondaryBuffer() {
  {
    std::lock_guard<std::mutex> lock(m_device->mutex());
    m_device->bind();
    alSourceStop(m_source);
    unqueueAll();
    alDeleteSources(1, &m_source);
    alDeleteBuffers(static_cast<ALsizei>(m_freeIds.size()), m_freeIds.data());
    m_device->forget(this, m_hardware, m_format.nChannels);
  }
  m_device->Release();
}

uint32_t AlSecondaryBuffer::AddRef() { return ++m_refs; }

uint32_t AlSecondaryBuffer::Release() {
  uint32_t left = --m_refs;
  if (left == 0) delete this;
  return left;
}

SoundResult AlSecondaryBuffer::QueryInterface(SoundIid iid, void** out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (iid == SoundIid::Buffer || iid == SoundIid::Buffer8) {
    *out = static_cast<IDirectSoundBuffer8*>(this);
  } else if (iid == SoundIid::Buffer3D && is3D()) {
    *out = static_cast<IDirectSound3DBuffer*>(this);
  } else {
    return DSERR_NOINTERFACE;
  }
  AddRef();
  return DS_OK;
}

// ---- streaming

uint32_t AlSecondaryBuffer::queuedBytes() const {
  uint32_t total = 0;
  for (const Segment& s : m_queue) total += s.bytes;
  return total;
}

void AlSecondaryBuffer::unqueueAll() {
  // A stopped source counts every queued buffer as processed.
  for (const Segment& s : m_queue) {
    alSourceUnqueueBuffers(m_source, 1, const_cast<ALuint*>(&s.id));
    m_freeIds.push_back(s.id);
  }
  m_queue.clear();
}

// The bytes of the ring that the device's lead covers at the rate the buffer plays.
uint32_t AlSecondaryBuffer::leadBytes() const {
  double rate = m_frequency == DSBFREQUENCY_ORIGINAL ? m_format.nSamplesPerSec : m_frequency;
  double frames = std::ceil(m_device->leadSeconds() * rate);
  double bytes = frames * m_format.nBlockAlign;
  return bytes < double(m_ring.size()) ? static_cast<uint32_t>(bytes) : static_cast<uint32_t>(m_ring.size());
}

// An OpenAL buffer for the next segment: a free one, else a new one, up to
// about one for every segment of the ring; 0 when there is none.
ALuint AlSecondaryBuffer::freeId() {
  if (m_freeIds.empty() && m_ids <= c_segmentsPerRing + 1) {
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    m_freeIds.push_back(id);
    ++m_ids;
  }
  if (m_freeIds.empty()) return 0;
  ALuint id = m_freeIds.back();
  m_freeIds.pop_back();
  return id;
}

void AlSecondaryBuffer::pump() {
  if (!m_playing) return;
  ALint processed = 0;
  alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && !m_queue.empty(); --processed) {
    ALuint id = m_queue.front().id;
    alSourceUnqueueBuffers(m_source, 1, &id);
    m_freeIds.push_back(id);
    m_queue.pop_front();
  }
  uint32_t ring = static_cast<uint32_t>(m_ring.size());
  // The queue never covers the whole ring, so the cursors stay apart.
  uint32_t room = ring > m_format.nBlockAlign ? ring - m_format.nBlockAlign : ring;
  // What is queued ahead of what the source has played of it.
  ALint offset = 0;
  if (!m_queue.empty()) alGetSourcei(m_source, AL_BYTE_OFFSET, &offset);
  uint32_t queued = queuedBytes();
  uint32_t played = offset > 0 ? static_cast<uint32_t>(offset) : 0;
  uint32_t ahead = queued > played ? queued - played : 0;
  const uint32_t lead = leadBytes();
  // While the owner writes into a locked region, nothing more is taken from the ring.
  while (m_locks == 0 && (m_queue.size() < c_queueDepth || ahead < lead)) {
    if (!m_looping && m_queuePos >= ring) break;
    uint32_t bytes = m_segmentBytes;
    if (bytes > ring - m_queuePos) bytes = ring - m_queuePos;
    if (queued + bytes > room) break;
    ALuint id = freeId();
    if (id == 0) break;
    alBufferData(id, m_alFormat, m_ring.data() + m_queuePos, static_cast<ALsizei>(bytes),
                 static_cast<ALsizei>(m_format.nSamplesPerSec));
    alSourceQueueBuffers(m_source, 1, &id);
    m_queue.push_back({id, m_queuePos, bytes});
    queued += bytes;
    ahead += bytes;
    m_queuePos += bytes;
    if (m_looping && m_queuePos >= ring) m_queuePos = 0;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(m_source, AL_SOURCE_STATE, &state);
  if (state != AL_PLAYING) {
    if (!m_queue.empty()) {
      alSourcePlay(m_source);
    } else if (!m_looping) {
      // A buffer played once to its end stops there and starts over at 0.
      m_playing = false;
      m_queuePos = 0;
    }
  }
}

uint32_t AlSecondaryBuffer::leadFrames(uint32_t mixRate, uint32_t limit) {
  if (!m_playing || m_locks > 0 || m_queue.empty() || (!m_looping && m_queuePos >= m_ring.size())) return limit;
  ALint offset = 0;
  alGetSourcei(m_source, AL_BYTE_OFFSET, &offset);
  uint64_t queued = queuedBytes();
  uint64_t ahead = queued > static_cast<uint64_t>(offset) ? queued - offset : 0;
  uint64_t rate = m_frequency == DSBFREQUENCY_ORIGINAL ? m_format.nSamplesPerSec : m_frequency;
  uint64_t frames = ahead / m_format.nBlockAlign * mixRate / rate;
  return frames < limit ? static_cast<uint32_t>(frames) : limit;
}

uint32_t AlSecondaryBuffer::playCursor() {
  uint32_t ring = static_cast<uint32_t>(m_ring.size());
  if (!m_playing || m_queue.empty()) return m_queuePos % ring;
  ALint offset = 0;
  alGetSourcei(m_source, AL_BYTE_OFFSET, &offset);
  if (offset < 0) offset = 0;
  return static_cast<uint32_t>((m_queue.front().start + static_cast<uint64_t>(offset)) % ring);
}

uint32_t AlSecondaryBuffer::writeCursor() { return m_queuePos % static_cast<uint32_t>(m_ring.size()); }

SoundResult AlSecondaryBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) {
  std::lock_guard<std::mutex> lock(m_device->mutex());
  m_device->bind();
  pump();
  uint32_t p = playCursor();
  if (play) *play = p;
  if (write) *write = m_playing && !m_queue.empty() ? writeCursor() : p;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1,
                                    void** region2, uint32_t* bytes2, uint32_t flags) {
  if (!region1 || !bytes1) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  uint32_t ring = static_cast<uint32_t>(m_ring.size());
  if (flags & DSBLOCK_FROMWRITECURSOR) {
    m_device->bind();
    pump();
    offset = m_playing && !m_queue.empty() ? writeCursor() : playCursor();
  }
  if (flags & DSBLOCK_ENTIREBUFFER) bytes = ring;
  if (offset >= ring || bytes == 0 || bytes > ring) return DSERR_INVALIDPARAM;
  uint32_t first = ring - offset < bytes ? ring - offset : bytes;
  *region1 = m_ring.data() + offset;
  *bytes1 = first;
  uint32_t second = bytes - first;
  if (region2) *region2 = second ? m_ring.data() : nullptr;
  if (bytes2) *bytes2 = region2 ? second : 0;
  ++m_locks;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::Unlock(void* region1, uint32_t, void*, uint32_t) {
  std::lock_guard<std::mutex> lock(m_device->mutex());
  auto* p = static_cast<uint8_t*>(region1);
  if (m_locks == 0 || p < m_ring.data() || p >= m_ring.data() + m_ring.size()) return DSERR_INVALIDPARAM;
  --m_locks;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::Play(uint32_t, uint32_t, uint32_t flags) {
  std::lock_guard<std::mutex> lock(m_device->mutex());
  m_device->bind();
  m_looping = (flags & DSBPLAY_LOOPING) != 0;
  if (!m_playing) {
    m_playing = true;
    pump();
  }
  return DS_OK;
}

SoundResult AlSecondaryBuffer::Stop() {
  std::lock_guard<std::mutex> lock(m_device->mutex());
  m_device->bind();
  if (!m_playing) return DS_OK;
  pump();
  uint32_t position = playCursor();
  alSourceStop(m_source);
  unqueueAll();
  m_playing = false;
  m_queuePos = position;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::SetCurrentPosition(uint32_t position) {
  std::lock_guard<std::mutex> lock(m_device->mutex());
  if (position >= m_ring.size()) return DSERR_INVALIDPARAM;
  m_device->bind();
  position -= position % m_format.nBlockAlign;
  if (m_playing) {
    // The queue is rebuilt from the new position, so what plays next is the ring there.
    alSourceStop(m_source);
    unqueueAll();
    alSourceRewind(m_source);
    m_queuePos = position;
    pump();
  } else {
    m_queuePos = position;
  }
  return DS_OK;
}

SoundResult AlSecondaryBuffer::GetStatus(uint32_t* status) {
  if (!status) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  m_device->bind();
  pump();
  *status = m_playing ? (DSBSTATUS_PLAYING | (m_looping ? DSBSTATUS_LOOPING : 0)) : 0;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::GetCaps(DSBCAPS* caps) {
  if (!caps || caps->dwSize != c_dsbCapsSize) return DSERR_INVALIDPARAM;
  caps->dwFlags = (m_flags & ~(DSBCAPS_LOCHARDWARE | DSBCAPS_LOCSOFTWARE)) |
                  (m_hardware ? DSBCAPS_LOCHARDWARE : DSBCAPS_LOCSOFTWARE);
  caps->dwBufferBytes = static_cast<uint32_t>(m_ring.size());
  caps->dwUnlockTransferRate = 0;
  caps->dwPlayCpuOverhead = 0;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::GetFormat(WAVEFORMATEX* format, uint32_t size, uint32_t* written) {
  if (!format && !written) return DSERR_INVALIDPARAM;
  uint32_t n = size < sizeof(WAVEFORMATEX) ? size : sizeof(WAVEFORMATEX);
  if (format) std::memcpy(static_cast<void*>(format), &m_format, n);
  if (written) *written = format ? n : static_cast<uint32_t>(sizeof(WAVEFORMATEX));
  return DS_OK;
}

SoundResult AlSecondaryBuffer::SetFormat(const WAVEFORMATEX*) { return DSERR_INVALIDCALL; }

// ---- volume, pan, frequency

void AlSecondaryBuffer::applyGain() {
  alSourcef(m_source, AL_GAIN, m_mutedByDistance ? 0.0f : volumeToGain(m_volume));
}

void AlSecondaryBuffer::applyPan() {
  // A head-relative position on the unit circle in front: -1 left .. +1 right.
  float x = static_cast<float>(m_pan) / DSBPAN_RIGHT;
  alSource3f(m_source, AL_POSITION, x, 0.0f, -std::sqrt(1.0f - x * x));
}

SoundResult AlSecondaryBuffer::GetVolume(int32_t* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  if (!(m_flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *volume = m_volume;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::SetVolume(int32_t volume) {
  if (!(m_flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  m_device->bind();
  m_volume = volume;
  applyGain();
  return DS_OK;
}

SoundResult AlSecondaryBuffer::GetPan(int32_t* pan) {
  if (!pan) return DSERR_INVALIDPARAM;
  if (!(m_flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *pan = m_pan;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::SetPan(int32_t pan) {
  if (!(m_flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
  if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  m_device->bind();
  m_pan = pan;
  // Two-channel data is not positioned; its pan is kept only.
  if (m_format.nChannels == 1) applyPan();
  return DS_OK;
}

SoundResult AlSecondaryBuffer::GetFrequency(uint32_t* frequency) {
  if (!frequency) return DSERR_INVALIDPARAM;
  if (!(m_flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *frequency = m_frequency == DSBFREQUENCY_ORIGINAL ? m_format.nSamplesPerSec : m_frequency;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::SetFrequency(uint32_t frequency) {
  if (!(m_flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
  if (frequency != DSBFREQUENCY_ORIGINAL && (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX))
    return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  m_device->bind();
  m_frequency = frequency;
  uint32_t rate = frequency == DSBFREQUENCY_ORIGINAL ? m_format.nSamplesPerSec : frequency;
  alSourcef(m_source, AL_PITCH, static_cast<float>(rate) / static_cast<float>(m_format.nSamplesPerSec));
  return DS_OK;
}

// ---- 3D

template <class F>
SoundResult AlSecondaryBuffer::change3D(uint32_t apply, F&& f) {
  if (apply != DS3D_IMMEDIATE && apply != DS3D_DEFERRED) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  f(m_pending3d);
  if (apply == DS3D_DEFERRED) {
    m_3dPending = true;
  } else {
    m_device->bind();
    apply3D();
  }
  return DS_OK;
}

void AlSecondaryBuffer::commit3D() {
  if (m_3dPending) {
    apply3D();
  }
}

void AlSecondaryBuffer::apply3D() {
  m_3d = m_pending3d;
  m_3dPending = false;
  ALfloat v[3];
  bool relative = m_3d.mode != DS3DMODE_NORMAL;
  alSourcei(m_source, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
  if (m_3d.mode == DS3DMODE_DISABLE) {
    alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(m_source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  } else {
    toAl(m_3d.position, v);
    alSourcefv(m_source, AL_POSITION, v);
    toAl(m_3d.velocity, v);
    alSourcefv(m_source, AL_VELOCITY, v);
  }
  toAl(m_3d.coneOrientation, v);
  alSourcefv(m_source, AL_DIRECTION, v);
  alSourcef(m_source, AL_CONE_INNER_ANGLE, static_cast<float>(m_3d.coneInside));
  alSourcef(m_source, AL_CONE_OUTER_ANGLE, static_cast<float>(m_3d.coneOutside));
  alSourcef(m_source, AL_CONE_OUTER_GAIN, volumeToGain(m_3d.coneOutsideVolume));
  alSourcef(m_source, AL_REFERENCE_DISTANCE, m_3d.minDistance);
  alSourcef(m_source, AL_MAX_DISTANCE, m_3d.maxDistance);
  applyListenerBound();
}

void AlSecondaryBuffer::applyListenerBound() {
  if (!is3D()) return;
  alSourcef(m_source, AL_ROLLOFF_FACTOR, m_3d.mode == DS3DMODE_DISABLE ? 0.0f : m_device->listener().rolloff);
  bool muted = false;
  if ((m_flags & DSBCAPS_MUTE3DATMAXDISTANCE) && m_3d.mode != DS3DMODE_DISABLE) {
    SoundVector d = m_3d.position;
    if (m_3d.mode == DS3DMODE_NORMAL) {
      const SoundVector& l = m_device->listener().position;
      d = {d.x - l.x, d.y - l.y, d.z - l.z};
    }
    muted = d.x * d.x + d.y * d.y + d.z * d.z > m_3d.maxDistance * m_3d.maxDistance;
  }
  if (muted != m_mutedByDistance) {
    m_mutedByDistance = muted;
    applyGain();
  }
}

SoundResult AlSecondaryBuffer::GetConeAngles(uint32_t* inside, uint32_t* outside) {
  std::lock_guard<std::mutex> lock(m_device->mutex());
  if (inside) *inside = m_pending3d.coneInside;
  if (outside) *outside = m_pending3d.coneOutside;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::GetConeOrientation(SoundVector* orientation) {
  if (!orientation) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *orientation = m_pending3d.coneOrientation;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::GetConeOutsideVolume(int32_t* volume) {
  if (!volume) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *volume = m_pending3d.coneOutsideVolume;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::GetMaxDistance(float* distance) {
  if (!distance) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *distance = m_pending3d.maxDistance;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::GetMinDistance(float* distance) {
  if (!distance) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *distance = m_pending3d.minDistance;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::GetMode(uint32_t* mode) {
  if (!mode) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *mode = m_pending3d.mode;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::GetPosition(SoundVector* position) {
  if (!position) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *position = m_pending3d.position;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::GetVelocity(SoundVector* velocity) {
  if (!velocity) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_device->mutex());
  *velocity = m_pending3d.velocity;
  return DS_OK;
}

SoundResult AlSecondaryBuffer::SetConeAngles(uint32_t inside, uint32_t outside, uint32_t apply) {
  if (inside > 360 || outside > 360 || inside > outside) return DSERR_INVALIDPARAM;
  return change3D(apply, [&](Buffer3DState& s) {
    s.coneInside = inside;
    s.coneOutside = outside;
  });
}

SoundResult AlSecondaryBuffer::SetConeOrientation(float x, float y, float z, uint32_t apply) {
  return change3D(apply, [&](Buffer3DState& s) { s.coneOrientation = {x, y, z}; });
}

SoundResult AlSecondaryBuffer::SetConeOutsideVolume(int32_t volume, uint32_t apply) {
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
  return change3D(apply, [&](Buffer3DState& s) { s.coneOutsideVolume = volume; });
}

SoundResult AlSecondaryBuffer::SetMaxDistance(float distance, uint32_t apply) {
  if (!(distance > 0.0f)) return DSERR_INVALIDPARAM;
  return change3D(apply, [&](Buffer3DState& s) { s.maxDistance = distance; });
}

SoundResult AlSecondaryBuffer::SetMinDistance(float distance, uint32_t apply) {
  if (!(distance > 0.0f)) return DSERR_INVALIDPARAM;
  return change3D(apply, [&](Buffer3DState& s) { s.minDistance = distance; });
}

SoundResult AlSecondaryBuffer::SetMode(uint32_t mode, uint32_t apply) {
  if (mode > DS3DMODE_DISABLE) return DSERR_INVALIDPARAM;
  return change3D(apply, [&](Buffer3DState& s) { s.mode = mode; });
}

SoundResult AlSecondaryBuffer::SetPosition(float x, float y, float z, uint32_t apply) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return DSERR_INVALIDPARAM;
  return change3D(apply, [&](Buffer3DState& s) { s.position = {x, y, z}; });
}

SoundResult AlSecondaryBuffer::SetVelocity(float x, float y, float z, uint32_t apply) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return DSERR_INVALIDPARAM;
  return change3D(apply, [&](Buffer3DState& s) { s.velocity = {x, y, z}; });
}

}  // namespace orka::platform
