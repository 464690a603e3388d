#include "menus/join/MenuMatchmaking.h"

namespace orka::ks {

void ManagerHostReporting::startHosting(const std::string& address) {
  if (m_manager) m_manager->startHosting(address);
}

void ManagerHostReporting::setHostPort(int32_t port) {
  if (matchmaking::HostMatchmaking* hostObject = host()) hostObject->gamePort = port;
}

void ManagerHostReporting::startServices(const std::string& name) {
  if (matchmaking::HostMatchmaking* hostObject = host()) hostObject->start(name);
}

void ManagerHostReporting::stopServices(const std::string& name) {
  if (matchmaking::HostMatchmaking* hostObject = host()) hostObject->stop(name);
}

MenuMatchmaking::MenuMatchmaking(const JoinBrowserPages& pages, matchmaking::IMatchmakingSetup* setup,
                                 ManagerHostReporting* reporting)
    : m_browserMenu(pages.menu, pages.options, pages.internet, pages.lan, pages.serverInfo),
      m_manager(&m_browserMenu, setup),
      m_browser(&m_manager),
      m_reporting(reporting) {
  if (m_reporting) m_reporting->setManager(&m_manager);
}

MenuMatchmaking::~MenuMatchmaking() {
  if (m_reporting) m_reporting->setManager(nullptr);
}

}  // namespace orka::ks
