#pragma once
// The menu host's matchmaking: the one matchmaking manager of the process,
// which the menu host owns and updates once a frame, with the join pages'
// view of it, and the host page's reporting face over the same manager.
// Main thread only.
#include <cstdint>
#include <string>

#include "matchmaking/MatchmakingManager.h"
#include "menus/HostPageHosts.h"
#include "menus/KsMenuHosts.h"
#include "menus/join/JoinBrowserMenu.h"

namespace orka::ks {

// The host page's hosting over the manager. It is made before the menu host
// (the host page is linked to it while the menu host is built) and told the
// manager once that exists; without one every request does nothing.
class ManagerHostReporting final : public menus::IHostReporting {
 public:
  void setManager(matchmaking::MatchmakingManager* manager) { m_manager = manager; }

  void startHosting(const std::string& address) override;
  bool hasHost() override { return host() != nullptr; }
  void setHostPort(int32_t port) override;
  void startServices(const std::string& name) override;
  void stopServices(const std::string& name) override;

 private:
  matchmaking::HostMatchmaking* host() const { return m_manager ? m_manager->getHostMatchmaking() : nullptr; }

  matchmaking::MatchmakingManager* m_manager = nullptr;
};

// The pages the manager writes rows to; a dedicated server has none.
struct JoinBrowserPages {
  IJoinMenu* menu = nullptr;
  IJoinOptionsPage* options = nullptr;
  InternetJoinPage* internet = nullptr;
  LanJoinPage* lan = nullptr;
  ServerInfoPage* serverInfo = nullptr;
};

class MenuMatchmaking final : public menus::IMenuMatchmaking {
 public:
  // The reporting face, when given, reaches this manager until it goes.
  MenuMatchmaking(const JoinBrowserPages& pages, matchmaking::IMatchmakingSetup* setup,
                  ManagerHostReporting* reporting);
  ~MenuMatchmaking() override;
  MenuMatchmaking(const MenuMatchmaking&) = delete;
  MenuMatchmaking& operator=(const MenuMatchmaking&) = delete;

  // Every loaded plug-in does its slice of work.
  void update() override { m_manager.update(); }

  matchmaking::MatchmakingManager& manager() { return m_manager; }
  // The join pages' requests.
  IServerBrowser& browser() { return m_browser; }

 private:
  JoinBrowserMenu m_browserMenu;
  matchmaking::MatchmakingManager m_manager;
  ManagerServerBrowser m_browser;
  ManagerHostReporting* m_reporting;
};

}  // namespace orka::ks
