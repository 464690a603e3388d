// The "game" commands of the sound options file. Each writes one value into
// the sound options page and is available only while that page exists.
#include "engine/core/ConsoleCommand.h"
#include "menus/PageManagers.h"
#include "menus/SoundOptionsPage.h"
#include "menus/commands/MenuCommandModule.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

menus::SoundOptionsPage* soundPage() {
  menus::FrontEndManager* manager = menus::frontEndManager();
  return manager ? dynamic_cast<menus::SoundOptionsPage*>(manager->getSoundOptionsPage()) : nullptr;
}

bool soundPageExists() { return soundPage() != nullptr; }

template <void (menus::SoundOptionsPage::*Set)(int32_t)>
void setInt(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (soundPage()->*Set)(call.argInt(0));
}

template <void (menus::SoundOptionsPage::*Set)(bool)>
void setBool(ConsoleFunction& call) {
  if (call.argumentCount() == 1) (soundPage()->*Set)(call.argBool(0));
}

struct SoundCommand : ConsoleFunction {
  SoundCommand(const char* name, const char* type, Execute execute)
      : ConsoleFunction(menuCommandList(), name, CKMethod, "void", {type}, 1, 1, execute, &soundPageExists) {}
};

using Page = menus::SoundOptionsPage;

// The object these belong to, whichever file's commands were made before.
tes2::ConsoleObject s_game("Game", tes2::c_fullAccess);

SoundCommand s_setDisableSound("setDisableSound", "bool", &setBool<&Page::setDisableSound>);
SoundCommand s_setChannels("setChannels", "int", &setInt<&Page::setChannels>);
SoundCommand s_setLocalizedDialog("setLocalizedDialog", "bool", &setBool<&Page::setLocalizedDialog>);
SoundCommand s_setMasterVolume("setMasterVolume", "int", &setInt<&Page::setMasterVolume>);
SoundCommand s_setMenuMusicVolume("setMenuMusicVolume", "int", &setInt<&Page::setMenuMusicVolume>);
SoundCommand s_setMusicOnOff("setMusicOnOff", "int", &setInt<&Page::setMusicOnOff>);
SoundCommand s_setSoundDetail("setSoundDetail", "int", &setInt<&Page::setSoundDetail>);
SoundCommand s_setQuality("setQuality", "int", &setInt<&Page::setQuality>);
SoundCommand s_setHardware("setHardware", "bool", &setBool<&Page::setHardware>);

}  // namespace

}  // namespace orka::ks
