#include "engine/sound/SoundBuffer.h"

#include <cmath>
#include <cstring>

#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundLog.h"
#include "engine/sound/Voice.h"
#include "engine/sound/WaveFile.h"
#include "platform/sound/SoundApi.h"

namespace orka::tes2::sound {

using namespace platform;

int32_t volumeToDevice(float volume) {
  if (!(volume > 0.0f)) return DSBVOLUME_MIN;
  double value = 865.617 * std::log(static_cast<double>(volume > 1.0f ? 1.0f : volume));
  if (!(value > DSBVOLUME_MIN)) return DSBVOLUME_MIN;
  return value > DSBVOLUME_MAX ? DSBVOLUME_MAX : static_cast<int32_t>(value);
}

SoundBuffer::SoundBuffer() = default;

SoundBuffer::~SoundBuffer() {
  // A buffer destroyed while it plays gives its voice back muted.
  if (m_voice) stop();
  dropSample();
}

void SoundBuffer::dropSample() {
  if (!m_sample) return;
  if (m_sample->refCount <= 1) {
    releaseEntryData(*m_sample);
    sampleCache().erase(m_sample->fileName);
  } else {
    --m_sample->refCount;
  }
  m_sample = nullptr;
}

bool SoundBuffer::load(const std::string& fileName) {
  SampleCache& cache = sampleCache();
  auto it = cache.find(fileName);
  if (it != cache.end() && it->second.data) {
    if (!acceptsChannels(it->second.channels)) {
      ORKA_SOUND_LOG(DTError) << "Sound file " << fileName << " refused: " << it->second.channels
                              << " channels cannot be positioned";
      return false;
    }
    if (m_sample == &it->second) return true;
    dropSample();
    ++it->second.refCount;
    m_sample = &it->second;
  } else {
    auto* wave = new WaveFile();
    if (!wave->open(fileName)) {
      wave->release();
      return false;
    }
    const WAVEFORMATEX& format = wave->format();
    if (!acceptsChannels(format.nChannels)) {
      ORKA_SOUND_LOG(DTError) << "Sound file " << fileName << " refused: " << format.nChannels
                              << " channels cannot be positioned";
      wave->release();
      return false;
    }
    dropSample();
    // An entry whose data was released takes the new data and the new user.
    SampleEntry& entry = cache[fileName];
    setEntryData(entry, wave->data().data(), wave->dataSize());
    entry.rate = format.nSamplesPerSec;
    entry.channels = format.nChannels;
    entry.refCount += 1;
    // 64-bit: the product of a large rate and the frame size must not wrap to 0.
    uint64_t bytesPerSecond = uint64_t(format.wBitsPerSample) * format.nChannels * format.nSamplesPerSec / 8;
    entry.seconds = bytesPerSecond ? static_cast<uint32_t>(entry.size / bytesPerSecond) : 0;
    entry.fileName = fileName;
    m_sample = &entry;
    wave->release();
  }
  m_fileName = fileName;
  m_frequency = clampFrequency(std::exp2(static_cast<double>(m_octaves)) * m_sample->rate);
  return true;
}

void SoundBuffer::releaseSampleData() {
  if (m_sample) releaseEntryData(*m_sample);
}

// ---- settings

uint32_t SoundBuffer::clampFrequency(double frequency) const {
  uint32_t low = DSBFREQUENCY_MIN, high = DSBFREQUENCY_MAX;
  if (g_soundDevice && g_soundDevice->getMaxFrequency() > 0) {
    low = g_soundDevice->getMinFrequency();
    high = g_soundDevice->getMaxFrequency();
  }
  if (frequency > high) return high;
  if (!(frequency >= low)) return low;
  return static_cast<uint32_t>(frequency);
}

void SoundBuffer::setVolume(float volume) {
  if (volume == m_volume) return;
  if (volume > 1.0f) volume = 1.0f;
  m_volume = volume;
  m_deviceVolume = volumeToDevice(volume);
  queueChange(CKVolume);
}

void SoundBuffer::setPitch(float pitch) {
  if (pitch == m_pitch) return;
  if (!(pitch >= 0.001f)) pitch = 0.001f;
  m_pitch = pitch;
  m_octaves = std::log2(pitch);
  m_frequency = clampFrequency(std::exp2(static_cast<double>(m_octaves)) * (m_sample ? m_sample->rate : 0));
  queueChange(CKFrequency);
}

void SoundBuffer::setFrequency(float frequency) {
  if (frequency == m_octaves) return;
  m_octaves = frequency;
  queueChange(CKRawFrequency);
}

float SoundBuffer::getPitch() { return std::exp2(m_octaves); }

bool SoundBuffer::notImplementedFlag() {
  ORKA_SOUND_LOG(DTError) << "QX: Not implemented";
  return false;
}

uint32_t SoundBuffer::notImplementedValue() {
  ORKA_SOUND_LOG(DTError) << "QX: Not implemented";
  return 0;
}

void SoundBuffer::applyChanges() {
  if (!m_voice) return;
  size_t kept = 0;
  for (uint8_t kind : m_changes) {
    if (kind == CKVolume) {
      m_voice->SetVolume(m_deviceVolume);
    } else if (kind == CKFrequency) {
      m_voice->SetFrequency(m_frequency);
    } else if (kind == CKRawFrequency) {
      // Out-of-range values are refused by the voice; only the conversion is guarded.
      double hz = m_octaves;
      m_voice->SetFrequency(hz >= 0 && hz < 4294967296.0 ? static_cast<uint32_t>(hz) : 0xFFFFFFFFu);
    } else {
      m_changes[kept++] = kind;
    }
  }
  m_changes.resize(kept);
  applyOwnChanges();
}

void SoundBuffer::sync() {
  if (!m_voice) return;
  int32_t volume = 0;
  if (!soundFailed(m_voice->GetVolume(&volume)) && volume != m_deviceVolume) m_voice->SetVolume(m_deviceVolume);
  uint32_t frequency = 0;
  if (!soundFailed(m_voice->GetFrequency(&frequency)) && frequency != m_frequency)
    m_voice->SetFrequency(m_frequency);
  syncOwn();
}

// ---- streaming

void SoundBuffer::fillOnce(void* r1, uint32_t n1, void* r2, uint32_t n2, uint32_t from) {
  uint32_t size = hasData() && from < m_sample->size ? m_sample->size - from : 0;
  const uint8_t* data = size ? m_sample->data + from : nullptr;
  uint32_t first = size < n1 ? size : n1;
  if (first) std::memcpy(r1, data, first);
  std::memset(static_cast<uint8_t*>(r1) + first, 0, n1 - first);
  if (!r2) return;
  uint32_t second = size - first < n2 ? size - first : n2;
  if (second) std::memcpy(r2, data + first, second);
  std::memset(static_cast<uint8_t*>(r2) + second, 0, n2 - second);
}

void SoundBuffer::fillLooping(void* r1, uint32_t n1, void* r2, uint32_t n2, uint32_t from) {
  if (!hasData()) {
    fillOnce(r1, n1, r2, n2, 0);
    return;
  }
  uint32_t size = m_sample->size;
  uint32_t at = from % size;
  for (auto [region, bytes] : {std::pair{static_cast<uint8_t*>(r1), n1}, std::pair{static_cast<uint8_t*>(r2), n2}}) {
    while (region && bytes > 0) {
      uint32_t n = size - at < bytes ? size - at : bytes;
      std::memcpy(region, m_sample->data + at, n);
      region += n;
      bytes -= n;
      at += n;
      if (at == size) at = 0;
    }
  }
}

bool SoundBuffer::attach(Voice* lent) {
  if (!lent) {
    m_stopRequested = true;
    return true;
  }
  if (!hasData()) {
    ORKA_SOUND_LOG(DTError) << "Sound buffer " << m_fileName << " attached without sample data";
    return false;
  }
  IDirectSoundBuffer* voice = lent->buffer;
  if (!voice) return false;
  bool looping = lent->loop;
  if (m_voice) stop();
  void* face = nullptr;
  DSBCAPS caps;
  caps.dwSize = c_dsbCapsSize;
  if (soundFailed(voice->GetCaps(&caps)) || caps.dwBufferBytes < DSBSIZE_MIN ||
      soundFailed(voice->QueryInterface(SoundIid::Buffer8, &face)))
    return false;
  m_voice = static_cast<IDirectSoundBuffer8*>(face);
  m_looping = looping;
  m_active = true;
  m_ending = m_silenceTail = false;
  m_readPos = 0;
  m_ringSize = caps.dwBufferBytes;
  sync();

  uint32_t play = 0, write = 0;
  m_voice->GetCurrentPosition(&play, &write);
  // A voice whose cursors meet is not playing: its whole ring is free.
  uint32_t unsafe = play < write ? write - play : play == write ? 0 : m_ringSize - play + write;
  uint32_t n = m_ringSize - unsafe;
  void *r1 = nullptr, *r2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  // Locked at the write cursor just read rather than wherever it is now: the
  // play cursor is set to that same place below.
  if (n > 0 && !soundFailed(m_voice->Lock(write, n, &r1, &n1, &r2, &n2, 0))) {
    if (!m_looping && m_sample->size < n) {
      fillOnce(r1, n1, r2, n2, 0);
      m_silenceTail = true;
    } else {
      fillLooping(r1, n1, r2, n2, 0);
    }
    m_voice->Unlock(r1, n1, r2, n2);
  }
  m_readPos = n;
  m_writePos = static_cast<int64_t>(write) + n;
  m_voice->SetCurrentPosition(write);
  m_written = n;
  m_lastPlay = write;
  m_played = 0;
  m_endPoint = 0;
  m_ending = m_stopRequested = false;
  return true;
}

void SoundBuffer::update(int) {
  if (!m_voice) return;
  uint32_t play = 0, write = 0;
  m_voice->GetCurrentPosition(&play, &write);
  uint32_t size = m_sample ? m_sample->size : 0;
  uint32_t ring = m_ringSize;
  m_played += play >= m_lastPlay ? play - m_lastPlay : ring - m_lastPlay + play;
  m_lastPlay = play;
  if (size == 0 || (!m_looping && m_played >= size)) {
    stop();
    return;
  }
  if (m_stopRequested) {
    uint32_t distance = play < write ? write - play : play == write ? 0 : ring - play + write;
    uint64_t t = m_played + distance;
    m_endPoint = t - t % size + size;
    if (m_endPoint < m_written) {
      // The next pass is already in the ring: step back and overwrite it with zeros.
      m_writePos -= static_cast<int64_t>(m_written - m_endPoint);
      m_writePos %= ring;
      if (m_writePos < 0) m_writePos += ring;
      m_silenceTail = true;
    }
    m_ending = true;
    m_stopRequested = false;
  }
  if (m_ending && m_played >= m_endPoint) {
    stop();
    return;
  }
  m_writePos %= ring;
  m_readPos %= size;
  uint32_t at = static_cast<uint32_t>(m_writePos);
  uint32_t free = 0;
  if (at < play) {
    free = play - at;
  } else if (play < at) {
    free = ring - at + play;
  } else {
    return;
  }
  uint32_t chunk = m_readPos + free > size ? size - m_readPos : free;
  void *r1 = nullptr, *r2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  if (soundFailed(m_voice->Lock(at, free, &r1, &n1, &r2, &n2, 0))) return;
  if (m_silenceTail) {
    std::memset(r1, 0, n1);
    if (r2) std::memset(r2, 0, n2);
  } else if (!m_looping && chunk < free) {
    fillOnce(r1, n1, r2, n2, m_readPos);
    m_silenceTail = true;
  } else if (m_ending && size - m_readPos < free) {
    fillOnce(r1, n1, r2, n2, m_readPos);
    m_silenceTail = true;
  } else {
    fillLooping(r1, n1, r2, n2, m_readPos);
  }
  m_voice->Unlock(r1, n1, r2, n2);
  m_readPos += free;
  m_writePos += free;
  m_written += free;
}

bool SoundBuffer::stop(int) {
  if (!m_voice && m_active) ORKA_SOUND_LOG(DTError) << "Messed up states in sound stop";
  if (!m_voice || !m_active) return false;
  m_voice->SetVolume(DSBVOLUME_MIN);
  m_voice->Release();
  m_voice = nullptr;
  m_active = false;
  return true;
}

}  // namespace orka::tes2::sound
