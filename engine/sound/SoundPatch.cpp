#include "engine/sound/SoundPatch.h"

namespace orka::tes2::sound {

ControllerSet& PatchSample::ensureControllers() {
  if (!controllers) controllers = std::make_unique<ControllerSet>();
  return *controllers;
}

void SoundPatch::addSample(const std::string& fileName) {
  m_samples.push_back(std::make_unique<PatchSample>());
  m_latest = m_samples.back().get();
  m_latest->fileName = fileName;
}

void SoundPatch::setStreamed() {
  if (m_latest) m_latest->streamed = 1;
}
void SoundPatch::setStereo() {
  if (m_latest) m_latest->mono = 0;
}
void SoundPatch::setLooped() {
  if (m_latest) m_latest->looped = 1;
}
void SoundPatch::setStopMode(int32_t mode) {
  if (m_latest) m_latest->stopMode = mode;
}
void SoundPatch::setVolume(float volume) {
  if (m_latest) m_latest->volume = volume;
}
void SoundPatch::setPan(float pan) {
  if (m_latest) m_latest->pan = pan;
}
void SoundPatch::setMinDistance(float distance) {
  if (m_latest) m_latest->minDistance = distance;
}
void SoundPatch::setPriority(int32_t priority) {
  if (m_latest) m_latest->priority = priority;
}
void SoundPatch::setTrigger(int32_t trigger) {
  if (!m_latest) return;
  if (trigger == TriggerVolume)
    m_latest->ensureControllers().markVolumeTrigger();
  else
    m_latest->trigger = trigger;
}
void SoundPatch::setRandomStartPitch(float down, float up) {
  if (!m_latest) return;
  m_latest->randomPitchDown = down;
  m_latest->randomPitchUp = up;
}
void SoundPatch::setRandomPlay(int32_t value) {
  if (m_latest) m_latest->randomPlay = value;
}
void SoundPatch::setRelativePosition(float x, float y, float z) {
  if (m_latest) m_latest->relativePosition = Vec3{x, y, z};
}
void SoundPatch::setDopplerOff() {
  if (m_latest) m_latest->doppler = 0;
}
void SoundPatch::beginEffect() {
  if (m_latest) m_latest->ensureControllers().beginEffect();
}
void SoundPatch::endEffect() {
  if (m_latest && m_latest->controllers) m_latest->controllers->endEffect();
}
void SoundPatch::setControlDestination(int32_t destination) {
  if (m_latest && m_latest->controllers) m_latest->controllers->setControlDestination(destination);
}
void SoundPatch::setControlSource(int32_t source, const char* numberText) {
  if (m_latest && m_latest->controllers) m_latest->controllers->setControlSource(source, numberText);
}
void SoundPatch::setEnvelope(int32_t kind) {
  if (m_latest && m_latest->controllers) m_latest->controllers->setEnvelope(kind);
}
void SoundPatch::addParam(float value) {
  if (m_latest && m_latest->controllers) m_latest->controllers->addParam(value);
}
void SoundPatch::setParamController(uint32_t number) {
  if (m_latest && m_latest->controllers) m_latest->controllers->setParamController(number);
}
void SoundPatch::addVolumeGroup(const std::string& name) {
  if (m_latest) m_latest->volumeGroup = name;
}

PatchSample* SoundPatch::getSample(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= m_samples.size()) return nullptr;
  return m_samples[static_cast<size_t>(index)].get();
}

}  // namespace orka::tes2::sound
