#include "engine/sound/SampleInstance.h"

#include <cstdlib>
#include <mutex>

#include "engine/sound/Controller.h"
#include "engine/sound/Sound2DBuffer.h"
#include "engine/sound/Sound3DBuffer.h"
#include "engine/sound/VoiceManager.h"

namespace orka::tes2::sound {

namespace {
float g_pitchInterval = 0.0f;
}

void setPitchChangeRate(uint32_t rate) {
  g_pitchInterval = rate ? 1.0f / static_cast<float>(rate) : std::numeric_limits<float>::max();
}
float getPitchChangeRate() { return g_pitchInterval != 0.0f ? 1.0f / g_pitchInterval : 0.0f; }
float pitchChangeInterval() { return g_pitchInterval; }
void resetPitchChangeInterval() { g_pitchInterval = 0.0f; }

SampleInstance::SampleInstance() = default;
SampleInstance::~SampleInstance() = default;

void SampleInstance::setVolume(float volume) {
  m_volume = volume > 1.0f ? 1.0f : volume >= 0.0f ? volume : 0.0f;
}

void SampleInstance::setRandomPitch(float down, float up) {
  m_randomDown = down;
  m_randomUp = up;
}

void SampleInstance::setFrequency(uint32_t hz) {
  if (!m_buffer) return;
  std::lock_guard<std::mutex> lock(m_buffer->getMutex());
  m_buffer->setFrequency(static_cast<float>(hz));
}

uint32_t SampleInstance::getFrequency() {
  if (!m_buffer) return 0;
  std::lock_guard<std::mutex> lock(m_buffer->getMutex());
  return m_buffer->getFrequency();
}

bool SampleInstance::isPlaying() {
  if (!m_buffer) return false;
  std::lock_guard<std::mutex> lock(m_buffer->getMutex());
  return m_buffer->isActive();
}

void SampleInstance::setMinDistance(float distance) {
  if (!m_positioned || !m_buffer) return;
  std::lock_guard<std::mutex> lock(m_buffer->getMutex());
  static_cast<Sound3DBuffer*>(m_buffer.get())->setMinDistance(distance);
}

float SampleInstance::getMinDistance() {
  if (!m_positioned || !m_buffer) return 0.0f;
  std::lock_guard<std::mutex> lock(m_buffer->getMutex());
  return static_cast<Sound3DBuffer*>(m_buffer.get())->getMinDistance();
}

void SampleInstance::setMaxDistance(float distance) {
  if (!m_positioned || !m_buffer) return;
  std::lock_guard<std::mutex> lock(m_buffer->getMutex());
  static_cast<Sound3DBuffer*>(m_buffer.get())->setMaxDistance(distance);
}

float SampleInstance::getMaxDistance() {
  if (!m_positioned || !m_buffer) return 0.0f;
  std::lock_guard<std::mutex> lock(m_buffer->getMutex());
  return static_cast<Sound3DBuffer*>(m_buffer.get())->getMaxDistance();
}

void SampleInstance::setVoiceModeA(uint32_t bits) {
  if (!m_positioned) bits &= ~0x10u;
  if ((bits & 0x08) && (bits & 0x10)) return;
  m_voiceModeA = bits & 0x38;
}

void SampleInstance::setVoiceModeB(uint32_t bits) {
  bits &= 0x06;
  if (bits == 0x06) return;
  m_voiceModeB = bits;
}

bool SampleInstance::play(Voice* voice) {
  if (!m_buffer) return false;
  std::lock_guard<std::mutex> lock(m_buffer->getMutex());
  return m_buffer->attach(voice);
}

bool SampleInstance::stop() {
  if (!m_buffer) return false;
  std::lock_guard<std::mutex> lock(m_buffer->getMutex());
  if (m_stopMode == FinishSample) {
    if (m_buffer->isActiveLooping()) m_buffer->attach(nullptr);
  } else {
    m_buffer->stop(m_stopMode == ImmediateReset ? 1 : 0);
  }
  return true;
}

void SampleInstance::stopNow() {
  if (!m_buffer) return;
  std::lock_guard<std::mutex> lock(m_buffer->getMutex());
  m_buffer->stop(1);
}

void SampleInstance::update(float seconds) {
  if (!m_buffer) return;
  bool playing = isPlaying();
  if (!playing) {
    m_pitchFactor = 1.0f;
    m_randomDrawn = 0.0f;
  }
  if (m_randomDrawn == 0.0f) {
    int r = std::rand() & 0x7fff;
    m_randomOffset = static_cast<float>(r) * (m_randomUp + m_randomDown) / 32767.0f - m_randomDown;
    m_pitchFactor += m_randomOffset;
    m_randomDrawn = 1.0f;
  }
  if (m_pitchGroup) {
    m_pitchTimer += seconds;
    if (m_pitchTimer > g_pitchInterval || !playing) {
      float factor = 1.0f;
      m_pitchGroup->apply(factor);
      m_pitchFactor = factor + m_randomOffset;
      m_pitchTimer = 0.0f;
    }
    m_pitchGroup = nullptr;
  }
  std::lock_guard<std::mutex> lock(m_buffer->getMutex());
  m_buffer->setPitch(m_pitchFactor);
  m_buffer->setVolume(voiceManager().getMasterVolume() * m_volume);
  if (m_positioned) {
    auto* positioned = static_cast<Sound3DBuffer*>(m_buffer.get());
    positioned->setPosition(m_position);
    positioned->setVelocity(m_velocity);
  }
  m_buffer->applyChanges();
}

bool SampleInstance::load(const std::string& fileName, bool mono, bool streamed) {
  if (fileName.empty()) return false;
  if (fileName == m_fileName && mono == m_positioned && streamed == m_streamed) return true;
  if (m_buffer) return false;
  m_positioned = mono;
  m_streamed = streamed;
  if (mono) {
    std::unique_ptr<Sound3DBuffer> made(create3DBuffer());
    if (!made || !made->load(fileName)) return false;
    made->setPosition(Vec3());
    made->setVelocity(Vec3());
    made->setMinDistance(1.0f);
    made->setMaxDistance(1000000000.0f);
    m_buffer = std::move(made);
  } else {
    std::unique_ptr<Sound2DBuffer> made(create2DBuffer());
    if (!made || !made->load(fileName)) return false;
    m_stereo = made->isStereo();
    m_buffer = std::move(made);
  }
  m_fileName = fileName;
  return true;
}

}  // namespace orka::tes2::sound
