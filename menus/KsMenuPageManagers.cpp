// The menu host's page managers.
#include "menus/KsMenu.h"

#include "engine/menu/Tes2System.h"
#include "menus/PageManagers.h"

namespace orka::menus {

void KsMenu::createPageManagers() {
  // The in-game pages register first: a name both register stays the in-game page's.
  m_inGame = new InGameManager(m_links.inGamePages);
  m_inGame->setSystem(m_system);
  m_inGame->registerData();
  m_inGame->registerFunctions();

  m_frontEnd = new FrontEndManager(m_links.frontEndPages);
  m_frontEnd->setSystem(m_system);
  m_frontEnd->registerData();
  m_frontEnd->registerFunctions();
  m_frontEnd->linkPages();

  KsMenuPages pages;
  m_inGame->fillPages(pages);
  m_frontEnd->fillPages(pages);
  if (HostPage* host = pages.host) {
    HostPageLinks links;
    links.menu = this;
    links.application = m_links.hostApplication;
    links.reporting = m_links.hostReporting;
    links.joinPage = m_frontEnd->getJoinPage();
    links.optionsPage = m_frontEnd->getGeneralOptionsPage();
    links.infoPage = m_inGame->getInfoMenuPage();
    host->setLinks(links);
  }
  setPages(pages);
}

void KsMenu::deletePageManagers() {
  m_pages = KsMenuPages();
  delete m_inGame;
  m_inGame = nullptr;
  delete m_frontEnd;
  m_frontEnd = nullptr;
}

}  // namespace orka::menus
