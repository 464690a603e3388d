#pragma once
// The sound system's console objects Sound, EnvironmentSound and SoldierSound
// (access level 2), and the listener values that Sound keeps while no
// listener exists. Main thread only.
#include "engine/core/ConsoleCommand.h"
#include "engine/sound/SoundListener.h"

namespace orka::tes2::sound {

// The values a new listener starts with (the sound start-up applies them).
const ListenerFactors& consoleListenerFactors();
// Store the value; a listener that exists hears of it only when it changed.
void setConsoleDopplerFactor(float factor);
void setConsoleRolloffFactor(float factor);
void setConsoleDistanceFactor(float factor);
// Back to the start values (tests).
void resetConsoleListenerFactors();

// The commands of the three console objects; the sound module registers them.
ConsoleCommandList& soundCommandList();

}  // namespace orka::tes2::sound
