#include "menus/join/JoinBrowserMenu.h"

#include "matchmaking/MatchmakingManager.h"

namespace orka::ks {

int32_t JoinBrowserMenu::getConnectionType() { return matchmaking::CTLanT1; }
bool JoinBrowserMenu::isInternetBrowsing() { return false; }
matchmaking::IJoinPage* JoinBrowserMenu::getInternetPage() { return nullptr; }
matchmaking::IJoinPage* JoinBrowserMenu::getLanPage() { return nullptr; }
int32_t JoinBrowserMenu::getServerCount() { return 0; }
void JoinBrowserMenu::refreshBrowsingStatus() {}
void JoinBrowserMenu::setExpectedServerTotal(int32_t) {}

void ManagerServerBrowser::openServerBrowser() {}
matchmaking::JoinMatchmaking* ManagerServerBrowser::getJoinMatchmaking() { return nullptr; }
void ManagerServerBrowser::serverListFullUpdate(const std::string&) {}
void ManagerServerBrowser::serverListAuxUpdate(const std::string&, const std::string&, uint32_t,
                                               matchmaking::QueryType) {}
void ManagerServerBrowser::stopUpdate(const std::string&) {}
bool ManagerServerBrowser::isUpdating(const std::string&) { return false; }
void ManagerServerBrowser::addServer(const std::string&, const std::string&, uint32_t, uint32_t,
                                     const std::string&) {}
void ManagerServerBrowser::sortServers(const std::string&, bool, const std::string&, matchmaking::CompareMode) {}
void ManagerServerBrowser::addServerRow(const matchmaking::ServerValues&, bool) {}

}  // namespace orka::ks
