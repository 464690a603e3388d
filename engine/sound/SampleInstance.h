#pragma once
// One playable copy of a sample: owns one sound buffer (positioned for mono
// samples, plain otherwise) and the copy's volume, pitch, position and stop
// mode, pushed to the buffer once per voice-manager step. Its own fields are
// main-thread only; every buffer access holds the buffer's mutex, since the
// voice-manager thread feeds the buffer's ring.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Vec.h"
#include "engine/sound/SoundTypes.h"

namespace orka::tes2::sound {

class ControllerGroup;
class SoundBuffer;
class Voice;

// How long a playing copy keeps a pitch before its Pitch group is read again.
// Rate 0 means never while playing.
void setPitchChangeRate(uint32_t rate);
float getPitchChangeRate();
float pitchChangeInterval();
// Back to the start value 0: a playing copy reads its Pitch group at every update.
void resetPitchChangeInterval();

class SampleInstance {
 public:
  SampleInstance();
  virtual ~SampleInstance();
  SampleInstance(const SampleInstance&) = delete;
  SampleInstance& operator=(const SampleInstance&) = delete;

  // Clamped to 0..1.
  virtual void setVolume(float volume);
  virtual void setRandomPitch(float down, float up);
  // For the next update only.
  virtual void setPitchGroup(const ControllerGroup* group) { m_pitchGroup = group; }
  virtual void setFrequency(uint32_t hz);
  virtual uint32_t getFrequency();
  virtual bool isPlaying();
  virtual void setStopMode(int32_t mode) { m_stopMode = mode; }
  // Pan has no effect on a copy.
  virtual void setPan(float) {}
  virtual float getPan() { return 0.0f; }
  virtual void setPosition(const Vec3& position) { m_position = position; }
  virtual Vec3 getPosition() { return m_position; }
  virtual void setVelocity(const Vec3& velocity) { m_velocity = velocity; }
  // Distances act on positioned copies with a buffer only; otherwise the getters give 0.
  virtual void setMinDistance(float distance);
  virtual float getMinDistance();
  virtual void setMaxDistance(float distance);
  virtual float getMaxDistance();
  virtual void setVoicePriority(int32_t priority) { m_voicePriority = priority; }
  virtual int32_t getVoicePriority() { return m_voicePriority; }
  virtual void setVoiceModeA(uint32_t bits);
  virtual void setVoiceModeB(uint32_t bits);
  // Starts the buffer on the lent voice; false without a buffer.
  virtual bool play(Voice* voice);
  // By stop mode; false without a buffer.
  virtual bool stop();
  // At once, whatever the stop mode: the voice manager takes the voice back.
  void stopNow();
  virtual void update(float seconds);
  // False for an empty name, a copy that holds another file, or a file that cannot be loaded.
  virtual bool load(const std::string& fileName, bool mono, bool streamed);
  virtual bool reserved() { return false; }
  virtual void setPriorityValue(float value) { m_priorityValue = value; }
  virtual float getPriorityValue() { return m_priorityValue; }

  bool isPositioned() const { return m_positioned; }
  bool isStereo() const { return m_stereo; }
  bool hasBuffer() const { return m_buffer != nullptr; }
  SoundBuffer* buffer() { return m_buffer.get(); }
  float getVolume() const { return m_volume; }
  float pitchFactor() const { return m_pitchFactor; }
  float randomOffset() const { return m_randomOffset; }
  int32_t getStopMode() const { return m_stopMode; }
  uint32_t voiceModeA() const { return m_voiceModeA; }
  uint32_t voiceModeB() const { return m_voiceModeB; }
  const std::string& fileName() const { return m_fileName; }

 private:
  float m_volume = 1.0f;
  const ControllerGroup* m_pitchGroup = nullptr;
  float m_pitchTimer = std::numeric_limits<float>::max();
  float m_randomDown = 0.0f, m_randomUp = 0.0f;
  float m_randomOffset = 0.0f;
  float m_randomDrawn = 0.0f;
  float m_pitchFactor = 1.0f;
  int32_t m_stopMode = ImmediateReset;
  bool m_positioned = false;
  float m_priorityValue = 0.0f;
  bool m_stereo = false;
  Vec3 m_position, m_velocity;
  int32_t m_voicePriority = 0;
  uint32_t m_voiceModeA = 0;
  uint32_t m_voiceModeB = 0;
  std::unique_ptr<SoundBuffer> m_buffer;
  std::string m_fileName;
  bool m_streamed = false;
};

}  // namespace orka::tes2::sound
