#pragma once
// The playing side of loaded patches: one group per patch, gathered in a set
// that a sound object owns. Callers hold both through these interfaces.
#include <cstdint>

#include "engine/core/Hook.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class Mat4;
}
namespace orka::tes2::world {
class IObject;
}

namespace orka::tes2::sound {

class SoundPatch;
class SoundPatchList;

class SoundPatchGroup {
 public:
  virtual ~SoundPatchGroup() = default;
  // False when no sample of the patch could be set up.
  virtual bool init(SoundPatch* patch) = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual void update(float seconds) = 0;
  virtual bool isActive() = 0;
  virtual void setRandomPlay(uint32_t value) = 0;
  // Returns the sample count.
  virtual uint32_t setExtern(uint32_t index, float value) = 0;
  virtual void setPosition(const Vec3& position) = 0;
  // The matrix is followed, not copied; null stops following it.
  virtual void setTransform(const Mat4* matrix) = 0;
  virtual void setOwner(world::IObject* owner) = 0;
  virtual void setAttachedToListener(bool on) = 0;
  virtual void setVelocity(const Vec3& velocity) = 0;
  // False for an index out of range or a silent placeholder.
  virtual bool getSoundPosition(uint32_t sample, Vec3& position) = 0;
};

class SoundPatchSet {
 public:
  virtual ~SoundPatchSet() = default;
  // One group per patch of the list; false for a null list or when no group was made.
  virtual bool fill(SoundPatchList* list) = 0;
  virtual void startAll() = 0;
  virtual void start(uint32_t group) = 0;
  virtual void stopAll() = 0;
  virtual void stop(uint32_t group) = 0;
  virtual void updateAll(float seconds) = 0;
  virtual bool anyActive() = 0;
  virtual void setExtern(uint32_t group, uint32_t index, float value) = 0;
  virtual void setExternAll(uint32_t index, float value) = 0;
  virtual void setPositionAll(const Vec3& position) = 0;
  virtual void setTransformAll(const Mat4* matrix) = 0;
  virtual void setOwnerAll(world::IObject* owner) = 0;
  virtual void setAttachedToListenerAll(bool on) = 0;
  // Null for an index out of range.
  virtual SoundPatchGroup* getGroup(uint32_t index) = 0;
};

using SoundPatchSetFactory = SoundPatchSet* (*)();
// Null unless a test installs a double in place of the playing sets.
extern Hook<SoundPatchSetFactory> g_soundPatchSetFactory;

// A new empty set that the caller owns.
SoundPatchSet* newSoundPatchSet();

}  // namespace orka::tes2::sound
