#include "engine/sound/SoundPatchSet.h"

namespace orka::tes2::sound {

SoundPatchSetFactory g_soundPatchSetFactory = nullptr;

SoundPatchSet* newSoundPatchSet() { return g_soundPatchSetFactory ? g_soundPatchSetFactory() : nullptr; }

}  // namespace orka::tes2::sound
