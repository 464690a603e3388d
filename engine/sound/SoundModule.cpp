#include "engine/sound/SoundModule.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/sound/SoundConsole.h"
#include "engine/sound/SoundLog.h"
#include "engine/sound/SoundObject.h"

namespace orka::tes2::sound {

namespace {
// The dictionary keeps what it was given, so a second init must not add the commands twice.
bool g_commandsRegistered = false;
}  // namespace

bool SoundModule::init() {
  // Without the pool no sound object can be made; the rest of the program runs on.
  if (!createSoundObjectPool()) ORKA_SOUND_LOG(DTError) << "mem err";
  if (!g_commandsRegistered) g_commandsRegistered = consoleDictionary().registerCommands(soundCommandList());
  return true;
}

bool SoundModule::shutdown() {
  consoleDictionary().unregisterCommands(soundCommandList());
  return true;
}

IModule* createSoundModule() { return new SoundModule(); }

}  // namespace orka::tes2::sound
