#include "menus/join/KsMenuJoinHost.h"

#include "menus/KsMenu.h"
#include "menus/LevelList.h"

namespace orka::ks {

int32_t KsMenuJoinHost::getSessionKind() { return m_menu.getSessionKind(); }
void KsMenuJoinHost::setSessionKind(int32_t kind) { m_menu.setSessionKind(kind); }
void KsMenuJoinHost::setRequestedMode(int32_t mode) { m_menu.setRequestedMode(mode); }
void KsMenuJoinHost::setLoadingTextKey(const std::string& key) { m_menu.setLoadingTextKey(key); }
void KsMenuJoinHost::showErrorText(const std::string& id) { m_menu.showErrorText(id); }
void KsMenuJoinHost::playMenuOk() { m_menu.playMenuOk(); }
void KsMenuJoinHost::playMenuCancel() { m_menu.playMenuCancel(); }
void KsMenuJoinHost::playMenuInvalid() { m_menu.playMenuInvalid(); }
void KsMenuJoinHost::playMenuHighLight() { m_menu.playMenuHighLight(); }
bool KsMenuJoinHost::isInternet() { return m_menu.joinIsInternet; }
void KsMenuJoinHost::setInternet(bool internet) { m_menu.joinIsInternet = internet; }
int32_t KsMenuJoinHost::getMultiplayerMenu() { return m_menu.isInMultiplayerMenu; }
void KsMenuJoinHost::startPostShowDelay(float seconds) { m_menu.splashTime = seconds; }
std::u16string KsMenuJoinHost::lookupText(const std::string& key) { return m_menu.lookupText(key); }

bool KsMenuJoinHost::getCurrentLevel(std::string& name) {
  menus::LevelList* levels = menus::levelList();
  menus::LevelInfo* current = levels ? levels->getCurrent() : nullptr;
  if (!current) return false;
  name = current->displayName;
  return true;
}

float KsMenuJoinHost::getFrameTime() {
  menus::IMenuApplication* application = m_menu.getLinks().application;
  return application ? application->getFixedStepLength() : 0.0f;
}

}  // namespace orka::ks
