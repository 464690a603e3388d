#pragma once
// The menu of a dedicated server: the menu host with only its host page, so
// the server start reaches the host page's reporting and the host plug-ins
// announce the server through the process's one matchmaking manager. It has
// no window to draw in and takes no input: painting, the input steps and the
// HUD keep IKsMenu's neutral answers, and its frame is the manager's slice
// of work. The game's menu hooks stay off (Setup::menuHost is null).
#include <memory>
#include <string>

#include "app/AppHosts.h"
#include "app/MenuApplication.h"
#include "app/SetupMatchmaking.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "menus/join/MenuMatchmaking.h"

namespace orka::ks {

class Setup;

class ServerMenu final : public IKsMenu {
 public:
  explicit ServerMenu(Setup& setup);
  ~ServerMenu() override;
  ServerMenu(const ServerMenu&) = delete;
  ServerMenu& operator=(const ServerMenu&) = delete;

  menus::KsMenu& host() { return *m_host; }

  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}
  // Nothing is shown: the values pages would give come from the settings.
  bool hasPages() override { return false; }
  void update() override { m_host->update(); }
  std::string getActiveModName() override { return m_host->getActiveModName(); }
  void reloadServerSettings(const ServerSettings& settings) override;
  void startHosting(const std::string& address, int32_t port, bool internet) override;
  void stopHosting() override;
  void setServerAddressText(const std::string& address) override;

 private:
  // The links outlive the menu host, which is declared after them.
  SetupMenuApplication m_application;
  SetupHostApplication m_hostApplication;
  // The base factory makes the host page and nothing else.
  menus::IFrontEndPageFactory m_pages;
  SetupMatchmaking m_matchmakingSetup;
  ManagerHostReporting m_reporting;
  std::unique_ptr<menus::KsMenu> m_host;
};

}  // namespace orka::ks
