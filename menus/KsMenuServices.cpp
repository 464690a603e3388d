// The menu host's message boxes, session exits and smaller services.
#include "menus/KsMenu.h"

namespace orka::menus {

void KsMenu::showErrorText(const std::string&) {}
void KsMenu::showJoinErrorText(const std::string&) {}
void KsMenu::showInfoText(const std::string&) {}
void KsMenu::showConfirmText(const std::string&) {}
void KsMenu::showJoinInfoText(const std::string&) {}
void KsMenu::hideInfoText() {}
void KsMenu::hideInfoAndErrorText() {}
void KsMenu::stopTextEditing() {}
bool KsMenu::disconnect() { return true; }
bool KsMenu::playIntro() { return true; }
bool KsMenu::rentAServer() { return true; }
bool KsMenu::splashscreenUrl() { return true; }
bool KsMenu::loadCampaignSave(const std::string&, int32_t, const std::string&) { return false; }
std::string KsMenu::getVoiceLanguage(const std::string&) { return {}; }
void KsMenu::printIp() {}
void KsMenu::printLevelName() {}
void KsMenu::printServerName() {}
void KsMenu::forgetPlayer(int32_t) {}
void KsMenu::resetCampaignProgress() {}

}  // namespace orka::menus
