// The menu host and the single-player page as the debriefing reaches them.
#include "menus/DebriefingPage.h"
#include "menus/KsMenu.h"
#include "menus/SinglePlayerPage.h"
#include "menus/SkirmishPage.h"

namespace orka::ks {

namespace {

menus::SinglePlayerPage* singlePlayerPage() {
  menus::FrontEndManager* frontEnd = menus::frontEndManager();
  return frontEnd ? dynamic_cast<menus::SinglePlayerPage*>(frontEnd->getSinglePlayerPage()) : nullptr;
}

}  // namespace

menus::KsMenu* KsMenuDebriefingHost::host() const { return m_menu ? m_menu : menus::menu(); }

int32_t KsMenuDebriefingHost::getSessionKind() {
  menus::KsMenu* menu = host();
  return menu ? menu->sessionKind : -1;
}

void KsMenuDebriefingHost::setMenuMode(int32_t mode) {
  if (menus::KsMenu* menu = host()) menu->requestedMode = mode;
}

bool KsMenuDebriefingHost::takePreGameMusic() {
  menus::KsMenu* menu = host();
  if (!menu || !menu->debriefingMusic) return false;
  menu->debriefingMusic = false;
  return true;
}

void KsMenuDebriefingHost::playMenuMusic(int32_t music) {
  if (menus::KsMenu* menu = host()) menu->playMenuMusic(music);
}

void KsMenuDebriefingHost::refreshMusicVolume() {
  if (menus::KsMenu* menu = host()) menu->updateMenuMusicVolume(0.0f);
}

void KsMenuDebriefingHost::stopHeartbeat() {
  menus::KsMenu* menu = host();
  if (menus::IMenuSoundObject* heartbeat = menu ? menu->getSoundObject(menus::KsMenu::c_heartbeatSound) : nullptr)
    heartbeat->stopAll();
}

std::u16string KsMenuDebriefingHost::lookupText(const std::string& key) {
  menus::KsMenu* menu = host();
  return menu ? menu->lookupText(key) : menus::KsMenu::toWideString(key);
}

bool KsMenuDebriefingHost::isMenuOpen() {
  menus::KsMenu* menu = host();
  menus::IMenuApplication* application = menu ? menu->getLinks().application : nullptr;
  return application && application->isMenuActive();
}

bool KsMenuDebriefingHost::isSinglePlayerGameOver() {
  menus::SinglePlayerPage* page = singlePlayerPage();
  if (!page) return false;
  return (page->campaign() && page->campaign()->isBackToFrontEnd()) ||
         (page->skirmish() && page->skirmish()->finishedFlag != 0);
}

void KsMenuDebriefingHost::setCampaignOutcome(int32_t code) {
  menus::SinglePlayerPage* page = singlePlayerPage();
  if (page && page->campaign()) page->campaign()->setCampaignVictory(code);
}

std::string KsMenuDebriefingHost::getTicketIcon(int32_t team) {
  menus::KsMenu* menu = host();
  if (!menu || (team != 1 && team != 2)) return {};
  return menu->teamTicketIcons[static_cast<size_t>(team - 1)];
}

void KsMenuDebriefingHost::setWasAlive() {
  if (menus::KsMenu* menu = host()) menu->wasAlive = true;
}

void KsMenuDebriefingHost::clearRestartMessageShown() {
  if (menus::KsMenu* menu = host()) menu->restartMessageShown = false;
}

void KsMenuDebriefingHost::hideStatusMessage() {
  if (menus::KsMenu* menu = host()) menu->hideStatusMessage();
}

void KsMenuDebriefingHost::resetTimer() {
  if (menus::KsMenu* menu = host()) menu->timer = 0;
}

}  // namespace orka::ks
