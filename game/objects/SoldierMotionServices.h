#pragma once
// The soldier's sound triggers go to the sound code through this until the
// soldier's sound object learns triggers; null plays nothing.
#include <cstdint>

#include "engine/core/Hook.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

// A soldier's movement sounds: footsteps by the ground he touches, landings,
// hits, paced by the soldier sound intervals. The soldier owns his player.
class ISoldierSoundPlayer {
 public:
  virtual ~ISoldierSoundPlayer() = default;
  // The material kind of a contact under the feet.
  virtual void playContact(int32_t kind) = 0;
  // The trigger's sound through the soldier's sound object; the step goes to the pacing timers.
  virtual void play(float step, tes2::world::IObject* soldier, int32_t trigger) = 0;
};

class ISoldierSound {
 public:
  virtual void playTrigger(tes2::world::IObject* soldier, int32_t trigger) = 0;
  // A new soldier's player; null where soldiers make no movement sounds.
  virtual ISoldierSoundPlayer* createSoldierSoundPlayer() { return nullptr; }

 protected:
  ~ISoldierSound() = default;
};
extern tes2::Hook<ISoldierSound*> g_soldierSound;

class FireArmsTemplate;
// The fire arms template of an object, or null.
FireArmsTemplate* fireArmsTemplateOf(tes2::world::IObject* object);

}  // namespace orka::ks
