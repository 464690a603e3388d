#include "engine/sound/SoundPatchGroup.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Mat4.h"
#include "engine/sound/ControllerSet.h"
#include "engine/sound/SampleInstance.h"
#include "engine/sound/SoundListener.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/VoiceManager.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/RootParent.h"

namespace orka::tes2::sound {

namespace {

float length(const Vec3& v) { return std::sqrt(v.lengthSquared()); }

}  // namespace

SoundPatchGroup* newSoundPatchGroup() { return new SoundPatchGroupImpl(); }

SoundPatchGroupImpl::~SoundPatchGroupImpl() {
  // One-shots are left to play to their end.
  for (Sample& s : m_samples)
    if (s.settings && s.settings->getLoop() && s.playing) s.voice->stop();
  voiceManager().activePatches().unregisterActivePatchNow(m_registration);
}

VoiceSettings* SoundPatchGroupImpl::settings(uint32_t sample) const {
  return sample < m_samples.size() ? m_samples[sample].settings.get() : nullptr;
}

const ControllerInputs* SoundPatchGroupImpl::sources(uint32_t sample) const {
  return sample < m_samples.size() ? m_samples[sample].sources.get() : nullptr;
}

const SoundHandle* SoundPatchGroupImpl::voice(uint32_t sample) const {
  return sample < m_samples.size() ? m_samples[sample].voice.get() : nullptr;
}

bool SoundPatchGroupImpl::fadesOnRelease(const Sample& s) {
  const ControllerGroup* volume = s.settings ? s.settings->getController(CDVolume) : nullptr;
  return volume && volume->hasSource(CSTimeRelease);
}

// ---- loading

bool SoundPatchGroupImpl::init(SoundPatch* patch) {
  if (!patch) return false;
  for (int32_t i = 0; PatchSample* sample = patch->getSample(i); ++i) {
    // The caller deletes the group with whatever it holds.
    if (!addSample(*sample)) return false;
    // A negative value wraps far above any sample count and is ignored.
    setRandomPlay(static_cast<uint32_t>(sample->randomPlay));
    copySettings(*sample, m_samples.back());
  }
  return !m_samples.empty();
}

bool SoundPatchGroupImpl::addSample(const PatchSample& sample) {
  if (sample.fileName.find("/silence.wav") != std::string::npos) {
    // Keeps its index, so that random play can choose silence.
    m_samples.emplace_back();
    return true;
  }
  SampleKey key{sample.fileName, sample.mono, sample.looped, sample.streamed};
  uint32_t handle = voiceManager().findOrLoadSamplePlayer(key);
  if (handle == 0) return false;
  Sample& s = m_samples.emplace_back();
  s.sampleHandle = handle;
  s.voice = std::make_unique<SoundHandle>();
  s.sources = std::make_unique<ControllerInputs>();
  s.settings = std::make_unique<VoiceSettings>();
  return true;
}

void SoundPatchGroupImpl::copySettings(const PatchSample& from, Sample& to) {
  VoiceSettings* settings = to.settings.get();
  if (!settings) return;
  settings->setLoop(from.looped != 0);
  settings->setGain(from.volume);
  settings->setVolumeGroup(from.volumeGroup);
  settings->setPan(from.pan);
  settings->setTrigger(from.trigger);
  settings->setMinDistance(from.minDistance);
  settings->setRelativePosition(from.relativePosition);
  settings->setDoppler(from.looped && from.doppler);
  settings->setPriority(from.priority);
  settings->setRandomStartPitch(from.randomPitchDown, from.randomPitchUp);
  settings->setStopMode(from.stopMode);
  if (from.controllers)
    for (int32_t d = 0; d < c_destinationCount; ++d)
      settings->setController(d, from.controllers->buildGroup(d, *to.sources));
}

// ---- start and stop

void SoundPatchGroupImpl::start() {
  if (m_loopLatch) return;
  if (!m_registration) m_registration = voiceManager().activePatches().registerActivePatch(this);
  m_startEdge = 1;
  m_timeSinceStart = 0.0f;
  m_timeSinceStop = -1.0f;
  m_stopEdge = 0;
  m_activeCache = 1;
  m_startedSinceStop = 1;
  m_releasePass = 0;
  for (Sample& s : m_samples) {
    if (s.settings && s.settings->getLoop()) m_loopLatch = 1;
    s.playing = 0;
    s.started = 0;
  }
  if (m_randomPlay != 0) {
    m_playList.clear();
    m_playList.push_back(static_cast<uint32_t>(std::rand()) % static_cast<uint32_t>(m_samples.size()));
  }
}

void SoundPatchGroupImpl::stop() {
  if (stopRunning()) return;
  m_startEdge = 0;
  m_timeSinceStop = 0.0f;
  bool hasRelease = false;
  for (Sample& s : m_samples) {
    if (!s.settings) continue;
    if (s.settings->getTrigger() == TriggerRelease) hasRelease = true;
    if (s.settings->getLoop() && !fadesOnRelease(s) && s.playing) {
      s.voice->stop();
      s.playing = 0;
    }
  }
  m_stopEdge = 1;
  // A group whose samples have all ended or were just cut would be found
  // inactive on the next pass, and its "Release" samples would never sound:
  // give it that pass.
  if (m_startedSinceStop && hasRelease && m_randomPlay == 0) {
    m_releasePass = 1;
    m_activeCache = 1;
    if (!m_registration) m_registration = voiceManager().activePatches().registerActivePatch(this);
  }
  m_startedSinceStop = 0;
}

// ---- the pass

void SoundPatchGroupImpl::update(float seconds) {
  if (!isActive()) {
    m_loopLatch = 0;
    m_timeSinceStop = -1.0f;
    if (m_registration) {
      // The list is being walked right now.
      voiceManager().activePatches().unregisterActivePatchLater(m_registration);
      m_registration = nullptr;
    }
    return;
  }
  updateMotion(seconds);
  m_timeSinceStart += seconds;
  if (stopRunning()) m_timeSinceStop += seconds;
  if (m_randomPlay != 0) {
    for (uint32_t i : m_playList) updateSample(i);
  } else {
    for (uint32_t i = 0; i < m_samples.size(); ++i) {
      const Sample& s = m_samples[i];
      if (!s.settings) continue;
      switch (s.settings->getTrigger()) {
        case TriggerDefault:
          if (!m_stopEdge || fadesOnRelease(s)) updateSample(i);
          break;
        case TriggerRelease:
          if (stopRunning()) updateSample(i);
          break;
        default:
          break;
      }
    }
  }
  m_startEdge = 0;
  m_stopEdge = 0;
  m_releasePass = 0;
}

void SoundPatchGroupImpl::updateMotion(float seconds) {
  if (!m_owner) {
    m_velocity = Vec3();
    return;
  }
  Vec3 previous = m_velocity;
  world::IObject* object = m_owner;
  if (auto* asObject = queryAs<world::IObject>(m_owner, world::IID_IObject)) object = world::getRootParent(asObject);
  auto* node = static_cast<world::IPhysicsNode*>(object->getComponent(world::CIPhysicsNode, world::IID_IPhysicsNode));
  m_velocity = node ? node->getVelocity() : Vec3();
  if (seconds != 0.0f) {
    float r = 1.0f / seconds;
    m_acceleration = (m_velocity - previous) * r;
  }
}

void SoundPatchGroupImpl::updateSample(uint32_t i) {
  Sample& s = m_samples[i];
  if (!s.settings) return;
  writeSources(i);
  VoiceSettings& settings = *s.settings;
  float volume = 0.0f;
  if (voiceManager().getMasterVolume() != 0.0f) {
    if (settings.getGain() > 1.0f) settings.setGain(1.0f);
    if (settings.getGain() <= 0.0f) {
      settings.setGain(0.0f);
    } else {
      volume = settings.effectiveVolume();
      if (const ControllerGroup* controller = settings.getController(CDVolume)) controller->apply(volume);
    }
  }
  if (volume > 0.0f) {
    if (m_startEdge || m_stopEdge || settings.getLoop() || !s.playing) triggerSample(i);
    applyVoice(i, volume);
  } else if (settings.getLoop() && s.playing) {
    s.voice->stop();
    s.playing = 0;
  }
  if (!isWaiting(i)) s.started = 1;
}

void SoundPatchGroupImpl::writeSources(uint32_t i) {
  Sample& s = m_samples[i];
  ControllerInputs& in = *s.sources;
  in.speed = length(m_velocity);
  in.acceleration = length(m_acceleration);
  in.distance = 0.0f;
  if (g_soundListener) {
    Vec3 position = m_position;
    getSoundPosition(i, position);
    in.distance = length(position - g_soundListener->getPosition());
  }
  in.altitude = m_altitude;
  in.time = m_timeSinceStart;
  in.releaseTime = m_timeSinceStop;
}

void SoundPatchGroupImpl::triggerSample(uint32_t i) {
  Sample& s = m_samples[i];
  if (!s.settings) return;
  bool loop = s.settings->getLoop();
  if (loop && s.playing) return;
  s.playing = 1;
  // A one-shot plays once per run; a started loop is not restarted while the group stops.
  if (s.started && (!loop || stopRunning())) return;
  s.started = 1;
  VoiceManager& vm = voiceManager();
  *s.voice = vm.makeSoundHandle(s.sampleHandle);
  s.voice->acquire();
  s.voice->start();
}

void SoundPatchGroupImpl::applyVoice(uint32_t i, float volume) {
  if (i >= m_samples.size()) return;
  Sample& s = m_samples[i];
  if (!s.settings || !s.voice) return;
  if (!s.voice->acquire()) return;
  SampleInstance* instance = voiceManager().getCachedInstance(*s.voice);
  if (!instance) return;
  const VoiceSettings& settings = *s.settings;
  if (m_attachedToListener) {
    if (g_soundListener) instance->setPosition(g_soundListener->getPosition());
  } else {
    Vec3 position;
    if (getSoundPosition(i, position)) instance->setPosition(position);
  }
  if (settings.getDoppler())
    instance->setVelocity(m_velocity);
  else
    // Moving with the listener: no relative motion, no Doppler shift.
    instance->setVelocity(g_soundListener ? g_soundListener->getVelocity() : Vec3());
  instance->setVolume(volume);
  instance->setPan(settings.getPan());
  instance->setPitchGroup(settings.getController(CDPitch));
  instance->setRandomPitch(settings.getRandomStartPitch(0), settings.getRandomStartPitch(1));
  instance->setMinDistance(settings.getMinDistance());
  instance->setVoicePriority(settings.getPriority());
  instance->setStopMode(settings.getStopMode());
}

// ---- activity

bool SoundPatchGroupImpl::isWaiting(uint32_t i) const {
  const Sample& s = m_samples[i];
  if (!s.settings) return false;
  const ControllerGroup* volume = s.settings->getController(CDVolume);
  if (stopRunning() && !(volume && volume->hasSource(CSTimeRelease) && !s.started)) return false;
  if (!volume || volume->allOn() || s.playing) return false;
  return s.settings->getLoop() || !s.started;
}

bool SoundPatchGroupImpl::isActive() {
  if (m_releasePass) return true;
  if ((m_startEdge || m_loopLatch) && !stopRunning()) return true;
  if (!m_activeCache) return false;
  if (m_randomPlay != 0) {
    for (uint32_t i : m_playList)
      if (isWaiting(i)) return true;
  } else {
    for (uint32_t i = 0; i < m_samples.size(); ++i)
      if (isWaiting(i)) return true;
  }
  bool active = false;
  for (Sample& s : m_samples) {
    if (!s.settings) continue;
    if (s.voice->acquire())
      active = true;
    else
      s.playing = 0;
  }
  m_activeCache = active;
  return active;
}

// ---- placement and inputs

void SoundPatchGroupImpl::setRandomPlay(uint32_t value) {
  if (value < m_samples.size()) m_randomPlay = value;
}

uint32_t SoundPatchGroupImpl::setExtern(uint32_t index, float value) {
  for (Sample& s : m_samples)
    if (s.sources) s.sources->setExtern(static_cast<int32_t>(index), value);
  return static_cast<uint32_t>(m_samples.size());
}

bool SoundPatchGroupImpl::getSoundPosition(uint32_t sample, Vec3& position) {
  if (sample >= m_samples.size() || !m_samples[sample].settings) return false;
  const Mat4* m = m_transform;
  if (!m && m_owner) m = &m_owner->getTransform();
  if (!m) {
    position = m_position;
    return true;
  }
  const VoiceSettings& settings = *m_samples[sample].settings;
  position = settings.hasOffset() ? m->transformPoint(settings.getRelativePosition()) : m->row(3);
  return true;
}

}  // namespace orka::tes2::sound
