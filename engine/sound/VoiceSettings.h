#pragma once
// What one sample of a playing patch group plays with: copied from its patch
// sample, plus the sample's playing controllers, one per destination (owned).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Vec.h"
#include "engine/sound/Controller.h"
#include "engine/sound/SoundTypes.h"

namespace orka::tes2::sound {

class VoiceSettings {
 public:
  VoiceSettings() = default;
  virtual ~VoiceSettings();
  VoiceSettings(const VoiceSettings&) = delete;
  VoiceSettings& operator=(const VoiceSettings&) = delete;

  void setGain(float gain) { m_gain = gain; }
  float getGain() const { return m_gain; }
  // The named group's volume cell, or "Default"'s when the name is unknown.
  void setVolumeGroup(const std::string& name);
  void setVolumeGroup(const float* cell) { m_volumeGroup = cell; }
  const float* getVolumeGroup() const { return m_volumeGroup; }
  void setLoop(bool loop) { m_loop = loop; }
  bool getLoop() const { return m_loop != 0; }
  void setStopMode(int32_t mode) { m_stopMode = mode; }
  int32_t getStopMode() const { return m_stopMode; }
  void setPan(float pan) { m_pan = pan; }
  float getPan() const { return m_pan; }
  void setTrigger(int32_t trigger) { m_trigger = trigger; }
  int32_t getTrigger() const { return m_trigger; }
  void setRandomStartPitch(float first, float second) {
    m_randomStartPitch[0] = first;
    m_randomStartPitch[1] = second;
  }
  float getRandomStartPitch(int which) const { return m_randomStartPitch[which != 0]; }
  void setMinDistance(float distance) { m_minDistance = distance; }
  float getMinDistance() const { return m_minDistance; }
  // Also sets hasOffset: any offset but the zero vector.
  void setRelativePosition(const Vec3& position) {
    m_relativePosition = position;
    m_hasOffset = position.lengthSquared() != 0.0f;
  }
  const Vec3& getRelativePosition() const { return m_relativePosition; }
  bool hasOffset() const { return m_hasOffset != 0; }
  void setDoppler(bool on) { m_doppler = on; }
  bool getDoppler() const { return m_doppler != 0; }
  void setPriority(int32_t priority) { m_priority = priority; }
  int32_t getPriority() const { return m_priority; }

  // Destination indexes 0 to 11; others are ignored (and answer null). The
  // settings own what they are given.
  void setController(int32_t destination, ControllerGroup* controller);
  ControllerGroup* getController(int32_t destination) const;

  // The group's factor times the gain; the gain alone without a group.
  float effectiveVolume() const { return (m_volumeGroup ? *m_volumeGroup : 1.0f) * m_gain; }

 private:
  float m_gain = 1.0f;
  const float* m_volumeGroup = nullptr;
  uint8_t m_loop = 0;
  int32_t m_stopMode = Immediate;
  float m_pan = 0.0f;
  int32_t m_trigger = TriggerDefault;
  float m_randomStartPitch[2] = {0.0f, 0.0f};
  float m_minDistance = 0.0f;
  uint8_t m_hasOffset = 0;
  Vec3 m_relativePosition;
  uint8_t m_doppler = 1;
  int32_t m_priority = 0;
  std::unique_ptr<ControllerGroup> m_controllers[c_destinationCount];
};

}  // namespace orka::tes2::sound
