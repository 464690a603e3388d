#include "app/MenuOptionsHosts.h"

namespace orka::ks {

std::unique_ptr<menus::IVideoOptionsPage> makeVideoOptionsPage(Setup& /*setup*/) { return nullptr; }

std::unique_ptr<menus::ISoundOptionsPage> makeSoundOptionsPage(Setup& /*setup*/) { return nullptr; }

std::unique_ptr<menus::IMenuSound> makeMenuSound(Setup& /*setup*/) { return nullptr; }

std::unique_ptr<menus::IMenuSoundScripts> makeMenuSoundScripts(Setup& /*setup*/) { return nullptr; }

}  // namespace orka::ks
