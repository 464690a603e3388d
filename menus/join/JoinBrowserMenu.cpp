// The matchmaking manager's view of the join pages, and the pages' view of the manager.
#include "menus/join/JoinBrowserMenu.h"

#include "matchmaking/MatchmakingManager.h"
#include "menus/join/InternetJoinPage.h"
#include "menus/join/LanJoinPage.h"
#include "menus/join/ServerInfoPage.h"

namespace orka::ks {

int32_t JoinBrowserMenu::getConnectionType() {
  // The options' choice counts from the 56k modem; the manager's types from the 28k one.
  const int32_t setting = m_options ? m_options->getConnectionSetting() : 0;
  return setting >= 1 && setting <= 4 ? setting + 1 : 0;
}

bool JoinBrowserMenu::isInternetBrowsing() { return m_menu && m_menu->isInternet(); }

matchmaking::IJoinPage* JoinBrowserMenu::getInternetPage() { return m_internet; }

matchmaking::IJoinPage* JoinBrowserMenu::getLanPage() { return m_lan; }

int32_t JoinBrowserMenu::getServerCount() { return m_serverInfo ? m_serverInfo->numServers : 0; }

void JoinBrowserMenu::refreshBrowsingStatus() {
  if (!m_serverInfo) return;
  // An answer may be the shown server's: its details are read again.
  if (m_serverInfo->showServerInfo && !m_serverInfo->serverAddress.empty())
    m_serverInfo->showServer(m_serverInfo->serverAddress, m_serverInfo->serverPort);
  else
    m_serverInfo->updateTotals();
}

void JoinBrowserMenu::setExpectedServerTotal(int32_t total) {
  if (m_serverInfo) m_serverInfo->totServers = total;
}

void ManagerServerBrowser::openServerBrowser() {
  if (m_manager) m_manager->openServerBrowser();
}

matchmaking::JoinMatchmaking* ManagerServerBrowser::getJoinMatchmaking() {
  return m_manager ? m_manager->getJoinMatchmaking() : nullptr;
}

void ManagerServerBrowser::serverListFullUpdate(const std::string& service) {
  if (auto* join = getJoinMatchmaking()) join->serverListFullUpdate(service);
}

void ManagerServerBrowser::serverListAuxUpdate(const std::string& service, const std::string& address,
                                               uint32_t port, matchmaking::QueryType type) {
  if (auto* join = getJoinMatchmaking()) join->serverListAuxUpdate(service, address, port, type);
}

void ManagerServerBrowser::serverListInfoUpdate(const std::string& service, const std::string& filter,
                                                matchmaking::QueryType type) {
  if (auto* join = getJoinMatchmaking()) join->serverListInfoUpdate(service, filter, type);
}

void ManagerServerBrowser::stopUpdate(const std::string& service) {
  if (auto* join = getJoinMatchmaking()) join->stopUpdate(service);
}

bool ManagerServerBrowser::isUpdating(const std::string& service) {
  auto* join = getJoinMatchmaking();
  return join && join->isUpdating(service);
}

void ManagerServerBrowser::addServer(const std::string& service, const std::string& address, uint32_t serverId,
                                     uint32_t port, const std::string& text) {
  if (auto* join = getJoinMatchmaking()) join->addServer(service, address, serverId, port, text);
}

void ManagerServerBrowser::sortServers(const std::string& service, bool ascending, const std::string& key,
                                       matchmaking::CompareMode mode) {
  if (auto* join = getJoinMatchmaking()) join->sortServers(service, ascending, key, mode);
}

void ManagerServerBrowser::addServerRow(const matchmaking::ServerValues& values, bool isLan) {
  if (m_manager) m_manager->addServerRow(values, isLan);
}

}  // namespace orka::ks
