#pragma once
// The program's menu pages: the front-end and the in-game factories the menu
// host's page managers make their pages with, and the links between the made
// pages and the application. A page the program does not have yet answers
// null and its place stays empty.
#include <memory>

#include "menus/OptionsPageHosts.h"
#include "menus/PageManagers.h"
#include "menus/join/JoinPageHosts.h"

namespace orka::menus {
class KsMenu;
}

namespace orka::ks {

class Setup;
class KsMenuJoinHost;

class AppFrontEndPages final : public menus::IFrontEndPageFactory {
 public:
  // The application and the join application are the menu's own and outlive the pages.
  AppFrontEndPages(Setup& setup, menus::IMenuApplication* application, IJoinApplication* join);
  ~AppFrontEndPages() override;

  std::unique_ptr<menus::IProfilePage> createProfilePage() override;
  std::unique_ptr<menus::IGeneralOptionsPage> createGeneralOptionsPage() override;
  std::unique_ptr<menus::ISoundOptionsPage> createSoundOptionsPage() override;
  std::unique_ptr<menus::IVideoOptionsPage> createVideoOptionsPage() override;
  std::unique_ptr<menus::IControlsOptionsPage> createControlsOptionsPage() override;
  std::unique_ptr<menus::HostPage> createHostPage() override;
  std::unique_ptr<menus::IServerInfoPage> createServerInfoPage() override;
  std::unique_ptr<menus::IServerListPage> createInternetJoinPage(menus::IServerInfoPage* serverInfo) override;
  std::unique_ptr<menus::IServerListPage> createLanJoinPage(menus::IServerInfoPage* serverInfo) override;
  std::unique_ptr<menus::ISinglePlayerPage> createSinglePlayerPage() override;
  std::unique_ptr<menus::ICustomGamePage> createCustomGamePage() override;
  std::unique_ptr<menus::IFilterPage> createFilterPage() override;
  std::unique_ptr<menus::IJoinPage> createJoinPage() override;

  // Once the menu host has made every page: the pages' links to each other.
  void linkPages(menus::KsMenu& menu);

 private:
  // The links of the three join pages; the menu host's join face is made on
  // the first call, while the menu host is being built.
  JoinPageLinks joinLinks();

  Setup& m_setup;
  menus::IMenuApplication* m_application;
  IJoinApplication* m_join;
  std::unique_ptr<KsMenuJoinHost> m_joinMenu;
  std::unique_ptr<IJoinOptionsPage> m_joinOptions;
  NullFilterPage m_noFilter;
  std::unique_ptr<menus::IDefaultServerAddress> m_defaultAddress;
};

class AppInGamePages final : public menus::IInGamePageFactory {
 public:
  std::unique_ptr<menus::IHudPage> createPrimaryAmmoPage() override { return nullptr; }
  std::unique_ptr<menus::IAmmoPage> createSoldierAmmoPage() override { return nullptr; }
  std::unique_ptr<menus::IAmmoPage> createAmmoPage() override { return nullptr; }
  std::unique_ptr<menus::ICrossHairPage> createCrossHairPage() override { return nullptr; }
  std::unique_ptr<menus::IHudPage> createOverheatPage() override { return nullptr; }
  std::unique_ptr<menus::IHudPage> createWeaponPage() override { return nullptr; }
  std::unique_ptr<menus::IHudGroupPage> createSoldierPage(menus::IAmmoPage*, menus::ICrossHairPage*,
                                                          menus::IHudPage*) override {
    return nullptr;
  }
  std::unique_ptr<menus::IHudGroupPage> createVehiclePage(menus::IAmmoPage*, menus::ICrossHairPage*,
                                                          menus::IHudPage*) override {
    return nullptr;
  }
  std::unique_ptr<menus::IHudPage> createRadioPage() override { return nullptr; }
  std::unique_ptr<menus::IHudPage> createToolTipPage() override { return nullptr; }
  std::unique_ptr<menus::IChangeTeamPage> createChangeTeamPage() override { return nullptr; }
  std::unique_ptr<menus::IInfoMenuPage> createInfoMenuPage() override { return nullptr; }
  std::unique_ptr<menus::IDebriefingPage> createDebriefingPage() override { return nullptr; }
  std::unique_ptr<menus::IScoreboardPage> createScoreboardPage() override { return nullptr; }
  std::unique_ptr<menus::ManagedPage> createTicketPage() override { return nullptr; }
  std::unique_ptr<menus::ManagedPage> createMessagePage() override { return nullptr; }
};

}  // namespace orka::ks
