// The menu host's message lists, ignore list and single-line texts.
#include "menus/KsMenu.h"

namespace orka::menus {

void KsMenu::addPlayerMessage(const std::u16string&, int32_t, int32_t) {}
void KsMenu::addGameInfoMessage(const std::u16string&, int32_t) {}
void KsMenu::addRadioMessage(const std::u16string&, int32_t, int32_t) {}
void KsMenu::addKillMessage(const std::u16string&, int32_t, int32_t) {}
void KsMenu::addMessageByType(const std::string&, int32_t, int32_t) {}
void KsMenu::addMessageLine(const std::u16string&, int32_t, int32_t, int32_t, bool) {}
void KsMenu::removeOldestLine(int32_t) {}
void KsMenu::tickMessageLines(float) {}
void KsMenu::clearMessages() {}
void KsMenu::clearMessageLines() {}
void KsMenu::resetMessageLayout() {}
void KsMenu::setMessageLineCounts(int32_t, int32_t, int32_t) {}
void KsMenu::setChatLines(int32_t) {}
void KsMenu::setGameInfoLines(int32_t) {}
void KsMenu::setKillLines(int32_t) {}
void KsMenu::applyMessageLineCounts() {}
void KsMenu::setOldChatListStyle(bool) {}
void KsMenu::setOldChatListHistory(int32_t) {}
void KsMenu::setMessageRemoveTime(float) {}
std::string KsMenu::describeMessageLines() const { return {}; }
void KsMenu::addToIgnoreList(int32_t) {}
void KsMenu::removeFromIgnoreList(int32_t) {}
bool KsMenu::isOnIgnoreList(int32_t) const { return false; }
std::string KsMenu::listIgnoredPlayers() { return {}; }
void KsMenu::setIgnoreRadioText(bool) {}
void KsMenu::setIgnoreRadioAudio(bool) {}
void KsMenu::setIgnoreRadioAudioAndText(bool) {}
std::string KsMenu::describeRadioIgnore() const { return {}; }
void KsMenu::showStatusMessage(const std::u16string&) {}
void KsMenu::hideStatusMessage() {}
void KsMenu::showPauseMessage() {}
void KsMenu::hidePauseMessage() {}
void KsMenu::showDisconnectMessage(const std::u16string&) {}
void KsMenu::hideDisconnectMessage() {}
void KsMenu::showServerMessage(const std::string&) {}
bool KsMenu::timeOutServerMessage() { return true; }
void KsMenu::showKillMessage(const std::u16string&) {}
void KsMenu::hideKillMessage() {}
void KsMenu::setTimerText(const std::u16string&, int32_t) {}
void KsMenu::setCameraTimerText(const std::u16string&, int32_t) {}
void KsMenu::setCameraTimer(int32_t) {}
void KsMenu::setOutsideText(const std::u16string&, int32_t) {}
void KsMenu::setOutsideTime(int32_t) {}
void KsMenu::printToConsole(const std::string&) {}
int32_t KsMenu::parseBlendFunc(const std::string&) { return 0; }
std::string KsMenu::blendFuncName(int32_t) { return {}; }
bool KsMenu::sayAll() { return true; }
bool KsMenu::sayTeam() { return true; }

}  // namespace orka::menus
