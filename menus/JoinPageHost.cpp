#include "menus/JoinPageHost.h"

#include "menus/KsMenu.h"

namespace orka::ks {

KsMenuJoinPageHost::KsMenuJoinPageHost(menus::KsMenu& menu, const JoinPageHostLinks& links)
    : m_menu(menu), m_links(links) {}

KsMenuJoinPageHost::~KsMenuJoinPageHost() = default;

int32_t KsMenuJoinPageHost::getSessionKind() { return m_menu.sessionKind; }
void KsMenuJoinPageHost::setSessionKind(int32_t kind) { m_menu.sessionKind = kind; }
bool KsMenuJoinPageHost::isInternet() { return m_menu.joinIsInternet; }
std::u16string KsMenuJoinPageHost::lookupText(const std::string& key) { return m_menu.lookupText(key); }
void KsMenuJoinPageHost::showErrorText(const std::string& key) { m_menu.showErrorText(key); }
// "ShowErrorText" 2: the error line offering the update.
void KsMenuJoinPageHost::showUpdateErrorText(const std::string& key) { m_menu.showJoinErrorText(key); }
// "ShowInfoText" 3: the question line.
void KsMenuJoinPageHost::showQuestionText(const std::string& key) { m_menu.showJoinInfoText(key); }

std::string KsMenuJoinPageHost::getStoredMessageText() {
  std::string text = m_links.storedMessageText ? m_links.storedMessageText() : std::string();
  return text.empty() ? "ERROR_DISCONNECT_FROM_SERVER" : text;
}

void KsMenuJoinPageHost::playMenuInvalid() { m_menu.playMenuInvalidSound(); }
void KsMenuJoinPageHost::playMenuMusic(int32_t stream) { m_menu.playMenuMusic(stream); }

void KsMenuJoinPageHost::stopMenuMusic() { m_menu.stopMenuMusic(); }

void KsMenuJoinPageHost::returnToMenuLook() {
  m_menu.showDisconnect = 0;
  m_menu.showInfoTextValue = 0;
  m_menu.initEffect = 2;
}

void KsMenuJoinPageHost::showLoadingLook() {
  m_menu.initEffect = 2;
  m_menu.showBackground = true;
  if (m_links.clearDisconnectConfirmations) m_links.clearDisconnectConfirmations();
}

void KsMenuJoinPageHost::playLoadingMusic(const std::string& path) {
  if (m_loadingMusic || !m_menu.musicAllowed()) return;
  m_loadingMusic = m_menu.createMusicStream(path);
  if (!m_loadingMusic) return;
  m_loadingMusic->play(true);
  m_loadingMusic->setVolume(m_menu.musicVolume());
}

void KsMenuJoinPageHost::stopLoadingMusic() {
  if (m_loadingMusic) m_loadingMusic->play(false);
  m_loadingMusic.reset();
}

void KsMenuJoinPageHost::continueInternetJoin() {
  if (m_links.continueInternetJoin) m_links.continueInternetJoin();
}

}  // namespace orka::ks
