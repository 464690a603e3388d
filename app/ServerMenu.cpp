#include "app/ServerMenu.h"

#include "menus/HostPage.h"

namespace orka::ks {

ServerMenu::ServerMenu(Setup& setup)
    : m_application(setup), m_hostApplication(setup), m_matchmakingSetup(setup) {
  menus::KsMenuLinks links;
  links.application = &m_application;
  links.frontEndPages = &m_pages;
  links.hostApplication = &m_hostApplication;
  links.hostReporting = &m_reporting;
  links.createMatchmaking = [this](menus::KsMenu&) -> std::unique_ptr<menus::IMenuMatchmaking> {
    return std::make_unique<MenuMatchmaking>(JoinBrowserPages{}, &m_matchmakingSetup, &m_reporting);
  };
  m_host = std::make_unique<menus::KsMenu>(links);
}

// The menu host stops the reporting services before the manager goes.
ServerMenu::~ServerMenu() { m_host.reset(); }

void ServerMenu::reloadServerSettings(const ServerSettings& settings) {
  if (menus::HostPage* page = m_host->getPages().host) page->showSettings(settings);
}

void ServerMenu::startHosting(const std::string& address, int32_t port, bool internet) {
  if (menus::HostPage* page = m_host->getPages().host) page->startReporting(address, port, internet);
}

void ServerMenu::stopHosting() {
  if (menus::HostPage* page = m_host->getPages().host) page->stopReporting();
}

void ServerMenu::setServerAddressText(const std::string& address) {
  if (menus::HostPage* page = m_host->getPages().host) page->hostAddress = address;
}

}  // namespace orka::ks
