#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/sound/AlSound.h"

namespace orka::platform {

const SoundGuid DSDEVID_DefaultPlayback{0xdef00000, 0x9c6d, 0x47ed, {0xaa, 0xf1, 0x4d, 0xda, 0x8f, 0x2b, 0x5c, 0x03}};
const SoundGuid DS3DALG_DEFAULT{};
const SoundGuid DS3DALG_NO_VIRTUALIZATION{0xc241333f, 0x1c1b, 0x11d2,
                                          {0x94, 0xf5, 0x00, 0xc0, 0x4f, 0xc2, 0x8a, 0xca}};

bool operator==(const SoundGuid& a, const SoundGuid& b) {
  return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
         std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
}

float volumeToGain(int32_t volume) { return std::pow(10.0f, static_cast<float>(volume) / 2000.0f); }

WAVEFORMATEX pcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  WAVEFORMATEX f;
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.nAvgBytesPerSec = rate * f.nBlockAlign;
  return f;
}

bool isPlayableFormat(const WAVEFORMATEX& f) {
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
         (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) &&
         f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
         f.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

namespace {

std::mutex g_choiceMutex;
PlaybackChoice g_choice = PlaybackChoice::Device;
LoopbackFormat g_choiceFormat;

// The context each thread has bound; OpenAL keeps one per thread.
thread_local ALCcontext* t_bound = nullptr;

// Frames mixed between queue feeds while rendering: at most this many, and no
// more than every queue covers, so no source runs dry.
constexpr uint32_t c_renderChunk = 256;
constexpr uint32_t c_smallestChunk = 8;
constexpr auto c_pumpInterval = std::chrono::milliseconds(4);

}  // namespace

void setDefaultPlayback(PlaybackChoice choice, const LoopbackFormat& format) {
  std::lock_guard<std::mutex> lock(g_choiceMutex);
  g_choice = choice;
  g_choiceFormat = format;
}

SoundResult DirectSoundCreate8(const SoundGuid* device, IDirectSound8** out, void* outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  if (device && !(*device == DSDEVID_DefaultPlayback)) return DSERR_NODRIVER;
  PlaybackChoice choice;
  LoopbackFormat format;
  {
    std::lock_guard<std::mutex> lock(g_choiceMutex);
    choice = g_choice;
    format = g_choiceFormat;
  }
  if (choice == PlaybackChoice::Nothing) return DSERR_NODRIVER;
  AlDevice* opened = AlDevice::open(choice == PlaybackChoice::Loopback ? &format : nullptr);
  if (!opened) return DSERR_NODRIVER;
  *out = opened;
  return DS_OK;
}

SoundResult createLoopbackSound(const LoopbackFormat& format, IDirectSound8** out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = AlDevice::open(&format);
  return *out ? DS_OK : DSERR_NODRIVER;
}

AlDevice* AlDevice::open(const LoopbackFormat* loopback) {
  auto* device = new AlDevice();
  if (!device->start(loopback)) {
    device->Release();
    return nullptr;
  }
  return device;
}

bool AlDevice::start(const LoopbackFormat* loopback) {
  std::vector<ALCint> attrs;
  if (loopback) {
    if ((loopback->channels != 1 && loopback->channels != 2) || loopback->rate < 8000 ||
        loopback->rate > 192000)
      return false;
    m_device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!m_device) return false;
    ALCenum type = loopback->floatSamples ? ALC_FLOAT_SOFT : ALC_SHORT_SOFT;
    ALCenum channels = loopback->channels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    if (!alcIsRenderFormatSupportedSOFT(m_device, static_cast<ALCsizei>(loopback->rate), channels, type))
      return false;
    attrs = {ALC_FORMAT_CHANNELS_SOFT, channels, ALC_FORMAT_TYPE_SOFT, type, ALC_FREQUENCY,
             static_cast<ALCint>(loopback->rate)};
    m_loopback = true;
    m_frameBytes = loopback->channels * (loopback->floatSamples ? 4 : 2);
  } else {
    m_device = alcOpenDevice(nullptr);
    if (!m_device) return false;
    // Short mixing periods asked for; the library may keep its own (OpenAL
    // Soft 1.19 mixes 1024 frames at a time, whatever is asked).
    attrs = {ALC_REFRESH, 100};
  }
  attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE, 0});
  m_context = alcCreateContext(m_device, attrs.data());
  if (!m_context) return false;
  ALCint mono = 0, stereo = 0, rate = 0;
  alcGetIntegerv(m_device, ALC_MONO_SOURCES, 1, &mono);
  alcGetIntegerv(m_device, ALC_STEREO_SOURCES, 1, &stereo);
  alcGetIntegerv(m_device, ALC_FREQUENCY, 1, &rate);
  m_hwMonoLimit = static_cast<uint32_t>(mono > 0 ? mono : 0);
  if (loopback && loopback->monoSources && loopback->monoSources < m_hwMonoLimit)
    m_hwMonoLimit = loopback->monoSources;
  m_hwStereoLimit = static_cast<uint32_t>(stereo > 0 ? stereo : 0);
  m_mixRate = static_cast<uint32_t>(rate);
  if (!m_loopback) {
    // The mixer takes a period's worth from every queue at once, and a late
    // one takes two in a row: each queue holds two periods ahead and what
    // two pump intervals play.
    ALCint refresh = 0;
    alcGetIntegerv(m_device, ALC_REFRESH, 1, &refresh);
    m_leadSeconds = 2.0 / (refresh > 0 ? refresh : 100) +
                    2 * std::chrono::duration<double>(c_pumpInterval).count();
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    bind();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    m_pendingListener = m_listener;
    applyListener();
  }
  if (!m_loopback) m_pump = std::thread([this] { pumpLoop(); });
  return true;
}

AlDevice::~AlDevice() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  if (m_pump.joinable()) m_pump.join();
  if (m_context) {
    if (t_bound == m_context) t_bound = nullptr;
    alcSetThreadContext(nullptr);
    alcDestroyContext(m_context);
  }
  if (m_device) alcCloseDevice(m_device);
}

void AlDevice::bind() {
  if (t_bound != m_context) {
    alcSetThreadContext(m_context);
    t_bound = m_context;
  }
}

void AlDevice::pumpLoop() {
  std::unique_lock<std::mutex> lock(m_mutex);
  while (!m_stopping) {
    bind();
    for (AlSecondaryBuffer* buffer : m_buffers) buffer->pump();
    m_wake.wait_for(lock, c_pumpInterval);
  }
  alcSetThreadContext(nullptr);
  t_bound = nullptr;
}

uint32_t AlDevice::AddRef() { return ++m_refs; }

uint32_t AlDevice::Release() {
  uint32_t left = --m_refs;
  if (left == 0) delete this;
  return left;
}

SoundResult AlDevice::QueryInterface(SoundIid iid, void** out) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (iid == SoundIid::Loopback) {
    if (!m_loopback) return DSERR_NOINTERFACE;
    *out = static_cast<ISoundLoopback*>(this);
  } else {
    return DSERR_NOINTERFACE;
  }
  AddRef();
  return DS_OK;
}

SoundResult AlDevice::SetCooperativeLevel(void*, uint32_t level) {
  if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_cooperativeLevel = level;
  return DS_OK;
}

SoundResult AlDevice::GetCaps(DSCAPS* caps) {
  if (!caps || caps->dwSize != c_dsCapsSize) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_mutex);
  *caps = DSCAPS{};
  caps->dwSize = c_dsCapsSize;
  caps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY16BIT | DSCAPS_CONTINUOUSRATE |
                  DSCAPS_SECONDARYMONO | DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT |
                  DSCAPS_SECONDARY16BIT;
  caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
  caps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
  caps->dwPrimaryBuffers = 1;
  uint32_t all = m_hwMonoLimit + m_hwStereoLimit;
  uint32_t freeAll = all - m_hwMonoUsed - m_hwStereoUsed;
  caps->dwMaxHwMixingAllBuffers = caps->dwMaxHwMixingStaticBuffers = caps->dwMaxHwMixingStreamingBuffers = all;
  caps->dwFreeHwMixingAllBuffers = caps->dwFreeHwMixingStaticBuffers = caps->dwFreeHwMixingStreamingBuffers =
      freeAll;
  caps->dwMaxHw3DAllBuffers = caps->dwMaxHw3DStaticBuffers = caps->dwMaxHw3DStreamingBuffers = m_hwMonoLimit;
  uint32_t free3D = m_hwMonoLimit - m_hwMonoUsed;
  caps->dwFreeHw3DAllBuffers = caps->dwFreeHw3DStaticBuffers = caps->dwFreeHw3DStreamingBuffers = free3D;
  return DS_OK;
}

SoundResult AlDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) {
  if (!out) return DSERR_INVALIDPARAM;
  *out = nullptr;
  if (outer) return DSERR_NOAGGREGATION;
  if (!desc || desc->dwSize != c_dsBufferDescSize) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_cooperativeLevel == 0) return DSERR_PRIOLEVELNEEDED;
  uint32_t flags = desc->dwFlags;
  if ((flags & DSBCAPS_LOCHARDWARE) && (flags & DSBCAPS_LOCSOFTWARE)) return DSERR_INVALIDPARAM;
  if (flags & DSBCAPS_PRIMARYBUFFER) {
    if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    if (m_primary) {
      m_primary->AddRef();
    } else {
      m_primary = new AlPrimaryBuffer(this, flags);
    }
    *out = m_primary;
    return DS_OK;
  }
  if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
  const WAVEFORMATEX& format = *desc->lpwfxFormat;
  if (!isPlayableFormat(format)) return DSERR_BADFORMAT;
  if ((flags & DSBCAPS_CTRL3D) && (format.nChannels != 1 || (flags & DSBCAPS_CTRLPAN)))
    return DSERR_INVALIDPARAM;
  // The ring holds whole frames, at least DSBSIZE_MIN bytes.
  uint32_t ringBytes = desc->dwBufferBytes - desc->dwBufferBytes % format.nBlockAlign;
  if (desc->dwBufferBytes > DSBSIZE_MAX || ringBytes < DSBSIZE_MIN) return DSERR_INVALIDPARAM;

  bool mono = format.nChannels == 1;
  uint32_t& used = mono ? m_hwMonoUsed : m_hwStereoUsed;
  uint32_t limit = mono ? m_hwMonoLimit : m_hwStereoLimit;
  bool hardware = !(flags & DSBCAPS_LOCSOFTWARE) && used < limit;
  if ((flags & DSBCAPS_LOCHARDWARE) && !hardware) return DSERR_ALLOCATED;

  bind();
  AlSecondaryBuffer* buffer = AlSecondaryBuffer::create(this, *desc, ringBytes, hardware);
  if (!buffer) return DSERR_OUTOFMEMORY;
  if (hardware) ++used;
  m_buffers.push_back(buffer);
  AddRef();
  *out = buffer;
  return DS_OK;
}

void AlDevice::forget(AlSecondaryBuffer* buffer, bool hardware, uint32_t channels) {
  for (size_t i = 0; i < m_buffers.size(); ++i) {
    if (m_buffers[i] == buffer) {
      m_buffers[i] = m_buffers.back();
      m_buffers.pop_back();
      break;
    }
  }
  if (hardware) --(channels == 1 ? m_hwMonoUsed : m_hwStereoUsed);
}

void AlDevice::applyListener() {
  m_listener = m_pendingListener;
  m_listenerPending = false;
  ALfloat v[6];
  toAl(m_listener.position, v);
  alListenerfv(AL_POSITION, v);
  toAl(m_listener.velocity, v);
  alListenerfv(AL_VELOCITY, v);
  // A zero or degenerate frame has no orientation: the last good one stays.
  const SoundVector& f = m_listener.front;
  const SoundVector& t = m_listener.top;
  SoundVector side{f.y * t.z - f.z * t.y, f.z * t.x - f.x * t.z, f.x * t.y - f.y * t.x};
  if (side.x * side.x + side.y * side.y + side.z * side.z > 1e-12f) {
    toAl(f, v);
    toAl(t, v + 3);
    alListenerfv(AL_ORIENTATION, v);
  }
  alDopplerFactor(m_listener.doppler);
  // Velocities are in units per second; a unit is distance-factor metres.
  alSpeedOfSound(343.3f / (m_listener.distance > 0 ? m_listener.distance : 1.0f));
  for (AlSecondaryBuffer* buffer : m_buffers) buffer->applyListenerBound();
}

SoundResult AlDevice::commitDeferred() {
  bind();
  alDeferUpdatesSOFT();
  if (m_listenerPending) applyListener();
  for (AlSecondaryBuffer* buffer : m_buffers) buffer->commit3D();
  alProcessUpdatesSOFT();
  return DS_OK;
}

SoundResult AlDevice::Render(void* out, uint32_t frames) {
  if (!out && frames) return DSERR_INVALIDPARAM;
  std::lock_guard<std::mutex> lock(m_mutex);
  bind();
  auto* bytes = static_cast<uint8_t*>(out);
  while (frames > 0) {
    uint32_t chunk = frames < c_renderChunk ? frames : c_renderChunk;
    for (AlSecondaryBuffer* buffer : m_buffers) {
      buffer->pump();
      chunk = buffer->leadFrames(m_mixRate, chunk);
    }
    if (chunk < c_smallestChunk) chunk = frames < c_smallestChunk ? frames : c_smallestChunk;
    alcRenderSamplesSOFT(m_device, bytes, static_cast<ALCsizei>(chunk));
    bytes += static_cast<size_t>(chunk) * m_frameBytes;
    frames -= chunk;
  }
  for (AlSecondaryBuffer* buffer : m_buffers) buffer->pump();
  return DS_OK;
}

}  // namespace orka::platform
