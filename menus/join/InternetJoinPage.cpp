#include "menus/join/InternetJoinPage.h"

#include "menus/join/ServerListCache.h"

namespace orka::ks {

InternetJoinPage::InternetJoinPage(ServerInfoPage* serverInfo, const JoinPageLinks& links)
    : m_serverInfo(serverInfo), m_links(links) {}
InternetJoinPage::~InternetJoinPage() = default;
bool InternetJoinPage::registerData() { return true; }
bool InternetJoinPage::registerFunctions() { return true; }
void InternetJoinPage::step() {}
void InternetJoinPage::saveServerList() { saveServerListFile(*this); }
void InternetJoinPage::update(float) {}
bool InternetJoinPage::startInternetJoin() { return true; }
bool InternetJoinPage::updateInternetServers() { return true; }
bool InternetJoinPage::refreshInternetServers() { return true; }
bool InternetJoinPage::joinInternetGame() { return true; }
bool InternetJoinPage::selectInternetServer() { return true; }
bool InternetJoinPage::postHideInternetServers() { return true; }
bool InternetJoinPage::loadInternetServers() {
  loadServerListFile(*this);
  return true;
}
bool InternetJoinPage::scrollUpInternetServerList() { return true; }
bool InternetJoinPage::scrollDownInternetServerList() { return true; }
bool InternetJoinPage::addServer() { return true; }
bool InternetJoinPage::joinAddServer() { return true; }
bool InternetJoinPage::sortServerAsc() { return true; }
bool InternetJoinPage::sortServerDesc() { return true; }
bool InternetJoinPage::sortPlayersAsc() { return true; }
bool InternetJoinPage::sortPlayersDesc() { return true; }
bool InternetJoinPage::sortPingAsc() { return true; }
bool InternetJoinPage::sortPingDesc() { return true; }
bool InternetJoinPage::sortGameAsc() { return true; }
bool InternetJoinPage::sortGameDesc() { return true; }
bool InternetJoinPage::sortMapAsc() { return true; }
bool InternetJoinPage::sortMapDesc() { return true; }
void InternetJoinPage::clearList() {}
void InternetJoinPage::setDefaultIp(const std::string& address, int32_t port) {
  defaultAddress = address;
  addPort = port;
}
void InternetJoinPage::connectToServer(const std::string&) {}
void InternetJoinPage::startClient() {}
void InternetJoinPage::reloadFromCache() {}
void InternetJoinPage::startFullUpdate() {}
void InternetJoinPage::setMirroring(bool) {}
void InternetJoinPage::beginServerRecord() { m_record = {}; }
void InternetJoinPage::endServerRecord() {}
matchmaking::JoinMatchmaking* InternetJoinPage::getJoinMatchmaking() const { return nullptr; }
matchmaking::IServerList* InternetJoinPage::getServerList() { return nullptr; }
matchmaking::ServerFilters InternetJoinPage::getFilters() { return {}; }
bool InternetJoinPage::getServerToSelect(std::string&, std::string&) { return false; }

}  // namespace orka::ks
