#pragma once
// The playing form of one patch: its samples on handles of the voice manager,
// placed by an owner object or a transform, fed to their controllers, started
// and stopped as a unit, and updated by the active-patch list while it plays.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/sound/ActivePatchList.h"
#include "engine/sound/Controller.h"
#include "engine/sound/SoundHandle.h"
#include "engine/sound/SoundPatchSet.h"
#include "engine/sound/VoiceSettings.h"

namespace orka::tes2::sound {

struct PatchSample;

class SoundPatchGroupImpl final : public SoundPatchGroup, public ActivePatch {
 public:
  SoundPatchGroupImpl() = default;
  // Stops playing loops (one-shots play to their end) and leaves the list at once.
  ~SoundPatchGroupImpl() override;
  SoundPatchGroupImpl(const SoundPatchGroupImpl&) = delete;
  SoundPatchGroupImpl& operator=(const SoundPatchGroupImpl&) = delete;

  bool init(SoundPatch* patch) override;
  void start() override;
  void stop() override;
  void update(float seconds) override;
  bool isActive() override;
  void setRandomPlay(uint32_t value) override;
  uint32_t setExtern(uint32_t index, float value) override;
  void setPosition(const Vec3& position) override { m_position = position; }
  void setTransform(const Mat4* matrix) override { m_transform = matrix; }
  void setOwner(world::IObject* owner) override { m_owner = owner; }
  void setAttachedToListener(bool on) override { m_attachedToListener = on; }
  void setVelocity(const Vec3& velocity) override { m_velocity = velocity; }
  bool getSoundPosition(uint32_t sample, Vec3& position) override;

  // For tests and statistics; null for a placeholder or an index out of range.
  uint32_t sampleCount() const { return static_cast<uint32_t>(m_samples.size()); }
  VoiceSettings* settings(uint32_t sample) const;
  const ControllerInputs* sources(uint32_t sample) const;
  const SoundHandle* voice(uint32_t sample) const;
  bool isPlaying(uint32_t sample) const { return sample < m_samples.size() && m_samples[sample].playing; }
  uint32_t getRandomPlay() const { return m_randomPlay; }
  const Vec3& getVelocity() const { return m_velocity; }
  const Vec3& getAcceleration() const { return m_acceleration; }
  bool isRegistered() const { return m_registration != nullptr; }

 private:
  // A placeholder ("/silence.wav") has no handle, voice, settings or sources.
  struct Sample {
    uint32_t sampleHandle = 0;
    std::unique_ptr<SoundHandle> voice;
    std::unique_ptr<ControllerInputs> sources;
    std::unique_ptr<VoiceSettings> settings;
    uint8_t playing = 0;
    uint8_t started = 0;
  };

  bool addSample(const PatchSample& sample);
  void copySettings(const PatchSample& from, Sample& to);
  void updateMotion(float seconds);
  void updateSample(uint32_t i);
  void writeSources(uint32_t i);
  void triggerSample(uint32_t i);
  void applyVoice(uint32_t i, float volume);
  bool isWaiting(uint32_t i) const;
  bool stopRunning() const { return m_timeSinceStop >= 0.0f; }
  // The sample's "Volume" controller follows the release time.
  static bool fadesOnRelease(const Sample& s);

  std::vector<Sample> m_samples;
  uint8_t m_startEdge = 0;
  uint8_t m_stopEdge = 0;
  uint8_t m_loopLatch = 0;
  uint8_t m_activeCache = 0;
  // Started since the last stop: a stop then gives the "Release" samples their pass.
  uint8_t m_startedSinceStop = 0;
  uint8_t m_releasePass = 0;
  uint32_t m_randomPlay = 0;
  std::vector<uint32_t> m_playList;
  float m_timeSinceStart = 0.0f;
  float m_timeSinceStop = -1.0f;
  float m_altitude = 0.0f;
  Vec3 m_position;
  const Mat4* m_transform = nullptr;
  world::IObject* m_owner = nullptr;
  Vec3 m_velocity;
  Vec3 m_acceleration;
  uint8_t m_attachedToListener = 0;
  ActivePatchList::Handle m_registration = nullptr;
};

// A new empty group; the caller owns it.
SoundPatchGroup* newSoundPatchGroup();

}  // namespace orka::tes2::sound
