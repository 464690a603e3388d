// The menu host: construction, start-up, menu files, the frame and input.
#include "menus/KsMenu.h"

#include "engine/menu/Tes2System.h"

namespace orka::menus {

namespace {
KsMenu* g_menu = nullptr;
KsMenu::CreationCheck g_creationCheck = nullptr;
}  // namespace

KsMenu* menu() { return g_menu; }

void KsMenu::setCreationCheck(CreationCheck check) { g_creationCheck = check; }

KsMenu::KsMenu(const KsMenuLinks& links) : m_links(links) { g_menu = this; }

KsMenu::~KsMenu() {
  if (g_menu == this) g_menu = nullptr;
}

void KsMenu::start() {}
void KsMenu::loadMenuFiles(int32_t) {}
void KsMenu::update() {}
void KsMenu::menuStep(float, float) {}
void KsMenu::movePointer(const tes2::io::GameInputState&) {}
void KsMenu::paint() {}
void KsMenu::goToInterface(int32_t) {}
bool KsMenu::isMenuCapturingInput() { return false; }
bool KsMenu::toggleDebugMap() { return false; }
void KsMenu::selectCurrentLevel() {}
std::string KsMenu::getCurrentLevelMapId() { return {}; }
std::string KsMenu::getLevelMapId(const std::string&) { return {}; }
void KsMenu::getDataText(glyx::Data&, std::string& out) { out.clear(); }
std::string KsMenu::toNarrowString(const std::u16string&) { return {}; }
std::u16string KsMenu::toWideString(const std::string&) { return {}; }
std::u16string KsMenu::lookupText(const std::string& key) { return toWideString(key); }

bool KsMenu::registerFunctionsAndData() { return true; }
bool KsMenu::exit() { return true; }
bool KsMenu::exitWhenError() { return true; }
bool KsMenu::startChat() { return true; }
bool KsMenu::sendChat() { return true; }
bool KsMenu::postShowEvent() { return true; }
bool KsMenu::scrollUpChatList() { return true; }
bool KsMenu::scrollDownChatList() { return true; }
bool KsMenu::scrollUpUserList() { return true; }
bool KsMenu::scrollDownUserList() { return true; }
bool KsMenu::playMenuOkSound() { return true; }
bool KsMenu::playMenuCancelSound() { return true; }
bool KsMenu::playMenuCheckSound() { return true; }
bool KsMenu::playMenuHighLightSound() { return true; }
bool KsMenu::playMenuInvalidSound() { return true; }
bool KsMenu::playMenuUnCheckSound() { return true; }
bool KsMenu::playMenuStartGameSound() { return true; }
bool KsMenu::playLoadMenuOkSound() { return true; }
bool KsMenu::playLoadMenuCancelSound() { return true; }
bool KsMenu::playLoadMenuHighLightSound() { return true; }
bool KsMenu::playLoadMenuStartGameSound() { return true; }
void KsMenu::playMenuSound(int32_t, bool) {}
void KsMenu::setSoundObject(int32_t, std::unique_ptr<IMenuSoundObject>) {}
IMenuSoundObject* KsMenu::getSoundObject(int32_t) const { return nullptr; }
void KsMenu::setMusicStream(int32_t, std::unique_ptr<IMenuMusicStream>) {}
IMenuMusicStream* KsMenu::getMusicStream(int32_t) const { return nullptr; }
void KsMenu::playMenuMusic(int32_t) {}
void KsMenu::stopMenuMusic() {}
void KsMenu::updateMenuMusicVolume(float) {}

}  // namespace orka::menus
