#pragma once
// A buffer on a positioned (mono) voice: position, velocity, distances and
// cone. Its 3D changes reach the voice deferred and take effect at the
// listener's commit.
#include "engine/core/Vec.h"
#include "engine/sound/SoundBuffer.h"

namespace orka::tes2::sound {

class Sound3DBuffer : public SoundBuffer {
 public:
  virtual void setPosition(const Vec3& position);
  virtual void setVelocity(const Vec3& velocity);
  virtual Vec3 getPosition() { return m_position; }
  virtual Vec3 getVelocity() { return m_velocity; }
  virtual void setMaxDistance(float distance);
  virtual float getMaxDistance() { return m_maxDistance; }
  virtual void setMinDistance(float distance);
  virtual float getMinDistance() { return m_minDistance; }
  virtual void setConeAngles(uint32_t inside, uint32_t outside);
  // False when the sample has no data.
  virtual bool getConeAngles(uint32_t& inside, uint32_t& outside);
  virtual void setConeOrientation(const Vec3& orientation);
  virtual Vec3 getConeOrientation() { return m_coneOrientation; }
  // Clamped to 0..1.
  virtual void setConeOutsideVolume(float volume);
  virtual float getConeOutsideVolume() { return m_coneOutsideVolume; }

 protected:
  bool acceptsChannels(uint32_t channels) override { return channels == 1; }
  void applyOwnChanges() override;
  void syncOwn() override;

 private:
  Vec3 m_position, m_velocity;
  float m_maxDistance = 60.0f;
  float m_minDistance = 10.0f;
  // A full cone with no outside attenuation.
  uint32_t m_coneInside = 360, m_coneOutside = 360;
  Vec3 m_coneOrientation{0.1f, 0.0f, 0.0f};
  float m_coneOutsideVolume = 1.0f;
};

// Null when memory runs out.
Sound3DBuffer* create3DBuffer();

}  // namespace orka::tes2::sound
