#include "engine/sound/SoundModule.h"

#include "engine/sound/SoundLog.h"
#include "engine/sound/SoundObject.h"

namespace orka::tes2::sound {

bool SoundModule::init() {
  // Without the pool no sound object can be made; the rest of the program runs on.
  if (!createSoundObjectPool()) ORKA_SOUND_LOG(DTError) << "mem err";
  return true;
}

IModule* createSoundModule() { return new SoundModule(); }

}  // namespace orka::tes2::sound
