#pragma once
// The menu side the matchmaking manager writes server rows through: the two
// join pages, their lists, the menu's internet flag and the information
// page's counters.
#include <cstdint>

#include "matchmaking/MatchmakingHosts.h"
#include "menus/join/JoinPageHosts.h"

namespace orka::matchmaking {
class MatchmakingManager;
}

namespace orka::ks {

class JoinBrowserMenu final : public matchmaking::IMatchmakingMenu {
 public:
  JoinBrowserMenu(IJoinMenu* menu, IJoinOptionsPage* options, InternetJoinPage* internet, LanJoinPage* lan,
                  ServerInfoPage* serverInfo)
      : m_menu(menu), m_options(options), m_internet(internet), m_lan(lan), m_serverInfo(serverInfo) {}

  int32_t getConnectionType() override;
  bool isInternetBrowsing() override;
  matchmaking::IJoinPage* getInternetPage() override;
  matchmaking::IJoinPage* getLanPage() override;
  // "NumServers".
  int32_t getServerCount() override;
  // The information page recounts (and re-shows the server it holds).
  void refreshBrowsingStatus() override;
  // "TotServers".
  void setExpectedServerTotal(int32_t total) override;

 private:
  IJoinMenu* m_menu;
  IJoinOptionsPage* m_options;
  InternetJoinPage* m_internet;
  LanJoinPage* m_lan;
  ServerInfoPage* m_serverInfo;
};

// The matchmaking manager behind the pages' requests.
class ManagerServerBrowser : public IServerBrowser {
 public:
  explicit ManagerServerBrowser(matchmaking::MatchmakingManager* manager) : m_manager(manager) {}

  void openServerBrowser() override;
  matchmaking::JoinMatchmaking* getJoinMatchmaking() override;
  void serverListFullUpdate(const std::string& service) override;
  void serverListAuxUpdate(const std::string& service, const std::string& address, uint32_t port,
                           matchmaking::QueryType type) override;
  void serverListInfoUpdate(const std::string& service, const std::string& filter,
                            matchmaking::QueryType type) override;
  void stopUpdate(const std::string& service) override;
  bool isUpdating(const std::string& service) override;
  void addServer(const std::string& service, const std::string& address, uint32_t serverId, uint32_t port,
                 const std::string& text) override;
  void sortServers(const std::string& service, bool ascending, const std::string& key,
                   matchmaking::CompareMode mode) override;
  void addServerRow(const matchmaking::ServerValues& values, bool isLan) override;

 private:
  matchmaking::MatchmakingManager* m_manager;
};

}  // namespace orka::ks
