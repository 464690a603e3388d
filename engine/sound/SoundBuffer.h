#pragma once
// One sample streamed from the sample cache into a voice that the voice
// manager lends: the buffer writes its sample into the voice's ring ahead of
// the play cursor, sets the ring's volume and frequency, and on stop mutes the
// ring and gives it back. Setters store their value and queue a change, which
// applyChanges hands to the voice; while detached the values wait and reach
// the next voice through sync. Callers hold getMutex() around every call (the
// voice-manager thread runs update under it); no operation takes it itself.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/sound/SampleCache.h"

namespace orka::platform {
class IDirectSoundBuffer;
class IDirectSoundBuffer8;
}

namespace orka::tes2::sound {

class Voice;

// Kinds of queued changes.
enum ChangeKind : uint8_t {
  CKVolume = 0,
  CKFrequency = 1,
  CKRawFrequency = 2,
  CKPan = 3,
  CKPosition = 4,
  CKVelocity = 5,
  CKMaxDistance = 6,
  CKMinDistance = 7,
  CKConeAngles = 8,
  CKConeOrientation = 9,
  CKConeOutsideVolume = 10,
};

// Volume 0..1 to hundredths of a decibel: 865.617 * ln(x), truncated, -10000..0.
int32_t volumeToDevice(float volume);

class SoundBuffer {
 public:
  SoundBuffer();
  virtual ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // Takes the sample from the cache, reading the file when no entry holds its
  // data. False, with a message, when the file cannot be read or used here.
  virtual bool load(const std::string& fileName);
  // Starts on a lent voice, looping as the voice was lent; a null voice lets
  // the current pass finish and then stops. False when nothing is loaded.
  virtual bool attach(Voice* voice);
  virtual bool stop(int unused = 0);
  virtual bool isActive() { return m_active; }
  virtual bool isActiveLooping() { return m_active && m_looping; }
  // The voice-manager thread's step: writes the ring up to the play cursor.
  virtual void update(int unused = 0);
  virtual void releaseSampleData();
  virtual void setVolume(float volume);
  virtual void setPitch(float pitch);
  virtual void setFrequency(float frequency);
  virtual float getVolume() { return m_volume; }
  virtual float getPitch();
  virtual float getRawFrequency() { return m_octaves; }
  virtual uint32_t getFrequency() { return m_frequency; }
  virtual bool notImplementedFlag();
  virtual uint32_t notImplementedValue();
  virtual void applyChanges();
  virtual bool reserved() { return false; }
  virtual std::mutex& getMutex() { return m_mutex; }
  virtual void sync();

  // For tests and the voice manager's statistics.
  int32_t getDeviceVolume() const { return m_deviceVolume; }
  const std::vector<uint8_t>& changes() const { return m_changes; }
  const SampleEntry* sample() const { return m_sample; }
  uint64_t playedBytes() const { return m_played; }

 protected:
  void queueChange(ChangeKind kind) { m_changes.push_back(kind); }
  // Whether this kind of buffer plays data of that many channels.
  virtual bool acceptsChannels(uint32_t /*channels*/) { return true; }
  virtual void applyOwnChanges() = 0;
  virtual void syncOwn() = 0;
  platform::IDirectSoundBuffer8* voice() { return m_voice; }
  bool hasData() const { return m_sample && m_sample->data; }

  std::vector<uint8_t> m_changes;

 private:
  void dropSample();
  uint32_t clampFrequency(double frequency) const;
  void fillOnce(void* r1, uint32_t n1, void* r2, uint32_t n2, uint32_t from);
  void fillLooping(void* r1, uint32_t n1, void* r2, uint32_t n2, uint32_t from);

  std::mutex m_mutex;
  platform::IDirectSoundBuffer8* m_voice = nullptr;
  bool m_looping = false;
  bool m_active = false;
  uint32_t m_readPos = 0;
  int64_t m_writePos = 0;
  float m_volume = 0.0f;
  int32_t m_deviceVolume = -10000;
  float m_pitch = 1.0f;
  float m_octaves = 0.0f;
  uint32_t m_frequency = 0;
  SampleEntry* m_sample = nullptr;  // an entry of the sample cache
  uint32_t m_ringSize = 0;
  // Byte counts since attach; 64-bit so a long loop never wraps them.
  uint64_t m_played = 0;
  uint32_t m_lastPlay = 0;
  uint64_t m_written = 0;
  bool m_ending = false;
  bool m_stopRequested = false;
  uint64_t m_endPoint = 0;
  bool m_silenceTail = false;
  std::string m_fileName;
};

}  // namespace orka::tes2::sound
