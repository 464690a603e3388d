#include "engine/sound/Sound3DBuffer.h"

#include <new>

#include "platform/sound/SoundApi.h"

namespace orka::tes2::sound {

using namespace platform;

Sound3DBuffer* create3DBuffer() { return new (std::nothrow) Sound3DBuffer(); }

void Sound3DBuffer::setPosition(const Vec3& position) {
  if (position == m_position) return;
  m_position = position;
  queueChange(CKPosition);
}

void Sound3DBuffer::setVelocity(const Vec3& velocity) {
  if (velocity == m_velocity) return;
  m_velocity = velocity;
  queueChange(CKVelocity);
}

void Sound3DBuffer::setMaxDistance(float distance) {
  if (distance == m_maxDistance) return;
  m_maxDistance = distance;
  queueChange(CKMaxDistance);
}

void Sound3DBuffer::setMinDistance(float distance) {
  if (distance == m_minDistance) return;
  m_minDistance = distance;
  queueChange(CKMinDistance);
}

void Sound3DBuffer::setConeAngles(uint32_t inside, uint32_t outside) {
  if (inside == m_coneInside && outside == m_coneOutside) return;
  m_coneInside = inside;
  m_coneOutside = outside;
  queueChange(CKConeAngles);
}

bool Sound3DBuffer::getConeAngles(uint32_t& inside, uint32_t& outside) {
  if (!hasData()) return false;
  inside = m_coneInside;
  outside = m_coneOutside;
  return true;
}

void Sound3DBuffer::setConeOrientation(const Vec3& orientation) {
  if (orientation == m_coneOrientation) return;
  m_coneOrientation = orientation;
  queueChange(CKConeOrientation);
}

void Sound3DBuffer::setConeOutsideVolume(float volume) {
  if (volume > 1.0f) volume = 1.0f;
  if (!(volume > 0.0f)) volume = 0.0f;
  if (volume == m_coneOutsideVolume) return;
  m_coneOutsideVolume = volume;
  queueChange(CKConeOutsideVolume);
}

void Sound3DBuffer::applyOwnChanges() {
  void* face = nullptr;
  if (soundFailed(voice()->QueryInterface(SoundIid::Buffer3D, &face))) return;
  auto* buffer3D = static_cast<IDirectSound3DBuffer*>(face);
  size_t kept = 0;
  for (uint8_t kind : m_changes) {
    switch (kind) {
      case CKPosition:
        buffer3D->SetPosition(m_position.x, m_position.y, m_position.z, DS3D_DEFERRED);
        break;
      case CKVelocity:
        buffer3D->SetVelocity(m_velocity.x, m_velocity.y, m_velocity.z, DS3D_DEFERRED);
        break;
      case CKMaxDistance:
        buffer3D->SetMaxDistance(m_maxDistance, DS3D_DEFERRED);
        break;
      case CKMinDistance:
        buffer3D->SetMinDistance(m_minDistance, DS3D_DEFERRED);
        break;
      case CKConeAngles:
        buffer3D->SetConeAngles(m_coneInside, m_coneOutside, DS3D_DEFERRED);
        break;
      case CKConeOrientation:
        buffer3D->SetConeOrientation(m_coneOrientation.x, m_coneOrientation.y, m_coneOrientation.z,
                                     DS3D_DEFERRED);
        break;
      case CKConeOutsideVolume:
        // The factor goes to the voice on the same scale as the volume.
        buffer3D->SetConeOutsideVolume(volumeToDevice(m_coneOutsideVolume), DS3D_DEFERRED);
        break;
      default:
        m_changes[kept++] = kind;
    }
  }
  m_changes.resize(kept);
  buffer3D->Release();
}

void Sound3DBuffer::syncOwn() {
  void* face = nullptr;
  if (soundFailed(voice()->QueryInterface(SoundIid::Buffer3D, &face))) return;
  auto* b = static_cast<IDirectSound3DBuffer*>(face);
  SoundVector v;
  if (!soundFailed(b->GetPosition(&v)) && !(Vec3(v.x, v.y, v.z) == m_position))
    b->SetPosition(m_position.x, m_position.y, m_position.z, DS3D_DEFERRED);
  if (!soundFailed(b->GetVelocity(&v)) && !(Vec3(v.x, v.y, v.z) == m_velocity))
    b->SetVelocity(m_velocity.x, m_velocity.y, m_velocity.z, DS3D_DEFERRED);
  float distance = 0;
  if (!soundFailed(b->GetMinDistance(&distance)) && distance != m_minDistance)
    b->SetMinDistance(m_minDistance, DS3D_DEFERRED);
  if (!soundFailed(b->GetMaxDistance(&distance)) && distance != m_maxDistance)
    b->SetMaxDistance(m_maxDistance, DS3D_DEFERRED);
  uint32_t inside = 0, outside = 0;
  if (!soundFailed(b->GetConeAngles(&inside, &outside)) && (inside != m_coneInside || outside != m_coneOutside))
    b->SetConeAngles(m_coneInside, m_coneOutside, DS3D_DEFERRED);
  if (!soundFailed(b->GetConeOrientation(&v)) && !(Vec3(v.x, v.y, v.z) == m_coneOrientation))
    b->SetConeOrientation(m_coneOrientation.x, m_coneOrientation.y, m_coneOrientation.z, DS3D_DEFERRED);
  int32_t volume = 0;
  if (!soundFailed(b->GetConeOutsideVolume(&volume)) && volume != volumeToDevice(m_coneOutsideVolume))
    b->SetConeOutsideVolume(volumeToDevice(m_coneOutsideVolume), DS3D_DEFERRED);
  b->Release();
}

}  // namespace orka::tes2::sound
