#pragma once
// The soldier's sound triggers go to the sound code through this until the
// soldier's sound object learns triggers; null plays nothing.
#include <cstdint>

#include "engine/core/Hook.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

class ISoldierSound {
 public:
  virtual void playTrigger(tes2::world::IObject* soldier, int32_t trigger) = 0;

 protected:
  ~ISoldierSound() = default;
};
extern tes2::Hook<ISoldierSound*> g_soldierSound;

class FireArmsTemplate;
// The fire arms template of an object, or null.
FireArmsTemplate* fireArmsTemplateOf(tes2::world::IObject* object);

}  // namespace orka::ks
