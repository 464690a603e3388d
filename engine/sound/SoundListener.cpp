#include "engine/sound/SoundListener.h"

#include <new>

#include "engine/sound/SoundDevice.h"
#include "platform/sound/SoundApi.h"

namespace orka::tes2::sound {

using namespace platform;

Hook<SoundListener*> g_soundListener{"g_soundListener"};

bool createSoundListener() {
  if (!g_soundListener) g_soundListener = new (std::nothrow) SoundListener();
  return g_soundListener != nullptr;
}

void destroySoundListener() {
  delete g_soundListener;
  g_soundListener = nullptr;
}

bool createAndInitListener(const ListenerFactors& factors) {
  if (!createSoundListener()) return false;
  if (!g_soundListener->init()) {
    destroySoundListener();
    return false;
  }
  g_soundListener->setDistanceFactor(factors.distance);
  g_soundListener->setRolloffFactor(factors.rolloff);
  g_soundListener->setDopplerFactor(factors.doppler);
  return true;
}

SoundListener::~SoundListener() {
  if (m_listener) m_listener->Release();
}

bool SoundListener::init() {
  IDirectSoundBuffer* primary = g_soundDevice ? g_soundDevice->getPrimaryBuffer() : nullptr;
  if (!primary) return false;
  void* face = nullptr;
  if (soundFailed(primary->QueryInterface(SoundIid::Listener3D, &face))) return false;
  m_listener = static_cast<IDirectSound3DListener*>(face);
  return true;
}

void SoundListener::setDopplerFactor(float factor) {
  if (!m_listener || factor == m_doppler) return;
  m_doppler = factor;
  m_listener->SetDopplerFactor(factor, DS3D_DEFERRED);
}

void SoundListener::setDistanceFactor(float factor) {
  if (!m_listener || factor == m_distance) return;
  m_distance = factor;
  m_listener->SetDistanceFactor(factor, DS3D_DEFERRED);
}

void SoundListener::setRolloffFactor(float factor) {
  if (!m_listener || factor == m_rolloff) return;
  m_rolloff = factor;
  m_listener->SetRolloffFactor(factor, DS3D_DEFERRED);
}

void SoundListener::setOrientation(const Vec3& front, const Vec3& top) {
  if (!m_listener) return;
  m_front = front;
  m_top = top;
  m_listener->SetOrientation(front.x, front.y, front.z, top.x, top.y, top.z, DS3D_DEFERRED);
}

void SoundListener::setPosition(const Vec3& position) {
  if (!m_listener) return;
  m_position = position;
  m_listener->SetPosition(position.x, position.y, position.z, DS3D_DEFERRED);
}

void SoundListener::setVelocity(const Vec3& velocity) {
  if (!m_listener) return;
  m_velocity = velocity;
  m_listener->SetVelocity(velocity.x, velocity.y, velocity.z, DS3D_DEFERRED);
}

void SoundListener::getOrientation(Vec3& front, Vec3& top) {
  front = m_front;
  top = m_top;
}

void SoundListener::commit() {
  if (m_listener) m_listener->CommitDeferredSettings();
}

}  // namespace orka::tes2::sound
