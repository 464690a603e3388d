#pragma once
// One sound as a patch script defines it: an ordered list of samples with
// their playback properties and controllers. Setters address the latest
// sample and do nothing before the first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/sound/ControllerSet.h"

namespace orka::tes2::sound {

struct PatchSample {
  std::string fileName;
  uint8_t mono = 1;
  uint8_t streamed = 0;
  uint8_t looped = 0;
  int32_t stopMode = Immediate;
  float volume = 1.0f;
  float pan = 0.0f;
  float minDistance = 1.0f;
  int32_t randomPlay = 0;
  float randomPitchDown = 0.0f, randomPitchUp = 0.0f;
  Vec3 relativePosition;
  uint8_t doppler = 1;
  int32_t priority = 0;
  std::string volumeGroup;
  int32_t trigger = TriggerDefault;
  std::unique_ptr<ControllerSet> controllers;

  ControllerSet& ensureControllers();
};

class SoundPatch {
 public:
  SoundPatch() = default;
  virtual ~SoundPatch() = default;
  SoundPatch(const SoundPatch&) = delete;
  SoundPatch& operator=(const SoundPatch&) = delete;

  virtual void addSample(const std::string& fileName);
  virtual void setStreamed();
  virtual void setStereo();
  virtual void setLooped();
  virtual void setStopMode(int32_t mode);
  virtual void setVolume(float volume);
  virtual void setPan(float pan);
  virtual void setMinDistance(float distance);
  virtual void setPriority(int32_t priority);
  virtual void setTrigger(int32_t trigger);
  virtual void setRandomStartPitch(float down, float up);
  virtual void setRandomPlay(int32_t value);
  virtual void setRelativePosition(float x, float y, float z);
  virtual void setDopplerOff();
  virtual void beginEffect();
  virtual void endEffect();
  virtual void setControlDestination(int32_t destination);
  virtual void setControlSource(int32_t source, const char* numberText);
  virtual void setEnvelope(int32_t kind);
  virtual void addParam(float value);
  virtual void setParamController(uint32_t number);
  virtual void addVolumeGroup(const std::string& name);
  // Null for an index out of range.
  virtual PatchSample* getSample(int32_t index);

  size_t sampleCount() const { return m_samples.size(); }

 private:
  std::vector<std::unique_ptr<PatchSample>> m_samples;
  PatchSample* m_latest = nullptr;
};

}  // namespace orka::tes2::sound
