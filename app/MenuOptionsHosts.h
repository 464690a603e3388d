#pragma once
// The video and sound option pages over the application's renderer, window
// and sound, and the menu's sound and music faces over the engine's sound.
// Each is made for the application object's life; null when the application
// has nothing for it to work on.
#include <memory>

#include "menus/KsMenuHosts.h"
#include "menus/PageManagers.h"

namespace orka::ks {

class Setup;

std::unique_ptr<menus::IVideoOptionsPage> makeVideoOptionsPage(Setup& setup);
std::unique_ptr<menus::ISoundOptionsPage> makeSoundOptionsPage(Setup& setup);
std::unique_ptr<menus::IMenuSound> makeMenuSound(Setup& setup);
std::unique_ptr<menus::IMenuSoundScripts> makeMenuSoundScripts(Setup& setup);

}  // namespace orka::ks
