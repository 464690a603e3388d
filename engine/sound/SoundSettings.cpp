#include "engine/sound/SoundSettings.h"

namespace orka::tes2::sound {

SoundSettings& soundSettings() {
  static SoundSettings settings;
  return settings;
}

}  // namespace orka::tes2::sound
