#pragma once
// The 3D listener: one process-wide instance behind g_soundListener, living as
// long as the device. Every setting is deferred until commit, which also
// commits the buffers' deferred 3D settings. Main thread only.
#include "engine/core/Hook.h"
#include "engine/core/Vec.h"

namespace orka::platform {
class IDirectSound3DListener;
}

namespace orka::tes2::sound {

class SoundListener {
 public:
  SoundListener() = default;
  virtual ~SoundListener();
  SoundListener(const SoundListener&) = delete;
  SoundListener& operator=(const SoundListener&) = delete;

  // Asks the device's primary buffer for its listener; false without one.
  virtual bool init();
  virtual void setDopplerFactor(float factor);
  virtual void setDistanceFactor(float factor);
  virtual void setRolloffFactor(float factor);
  virtual void setOrientation(const Vec3& front, const Vec3& top);
  virtual void setPosition(const Vec3& position);
  virtual void setVelocity(const Vec3& velocity);
  virtual float getDopplerFactor() { return m_doppler; }
  virtual float getDistanceFactor() { return m_distance; }
  virtual float getRolloffFactor() { return m_rolloff; }
  virtual void getOrientation(Vec3& front, Vec3& top);
  virtual Vec3 getPosition() { return m_position; }
  virtual Vec3 getVelocity() { return m_velocity; }
  virtual void commit();

 private:
  platform::IDirectSound3DListener* m_listener = nullptr;
  float m_doppler = 0.0f;
  float m_distance = 1.0f;
  float m_rolloff = 1.0f;
  Vec3 m_position, m_velocity, m_front, m_top;
};

extern Hook<SoundListener*> g_soundListener;

bool createSoundListener();
void destroySoundListener();

// The console's listener values (Sound.distanceFactor, rolloffFactor, dopplerFactor).
struct ListenerFactors {
  float distance = 1.0f;
  float rolloff = 1.0f;
  float doppler = 1.0f;
};

// Creates the listener and inits it; when init fails it is destroyed again and
// the answer is false. Otherwise the factors are applied (distance, rolloff,
// Doppler) and the answer is true.
bool createAndInitListener(const ListenerFactors& factors = {});

}  // namespace orka::tes2::sound
