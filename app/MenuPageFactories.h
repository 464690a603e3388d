#pragma once
// The program's menu pages: the front-end and the in-game factories the menu
// host's page managers make their pages with, and the links between the made
// pages and the application. A page the program does not have yet answers
// null and its place stays empty.
#include <memory>
#include <string>

#include "app/ChangeTeamPageHost.h"
#include "app/DebriefingGame.h"
#include "app/MenuModList.h"
#include "app/RadioPageHost.h"
#include "app/VehiclePageHost.h"
#include "app/HudSoldierView.h"
#include "menus/JoinPage.h"
#include "menus/WeaponPage.h"

#include "menus/OptionsPageHosts.h"
#include "menus/PageManagers.h"
#include "menus/join/JoinPageHosts.h"
#include "menus/join/MenuMatchmaking.h"

namespace orka::menus {
class KsMenu;
}

namespace orka::ks {

class AppMessagePageHost;
class PrimaryAmmoPage;
class Setup;
class SetupTicketGame;
class SetupBriefingGame;
class SetupScoreboardGame;
class KsMenuJoinHost;
class KsMenuJoinPageHost;
struct JoinPageHostLinks;

// The join and loading page's view of the running program.
class SetupJoinPageApplication final : public IJoinPageApplication {
 public:
  explicit SetupJoinPageApplication(Setup& setup) : m_setup(setup) {}
  // The program's "menu shown" flag: the frame draws the menus over no game view.
  void setMenuOnly(bool on) override;
  std::string getReconnectPassword() override;
  std::string getCurrentLevelPath() override;
  void checkForPatch() override;
  // 0 finishes the display's load count, anything else starts a new one.
  void refreshLoadCounter(int32_t value) override;

 private:
  Setup& m_setup;
};

// The weapon row's view of the program: the local soldier and the menu's sounds.
class SetupWeaponPageHost final : public IWeaponPageHost {
 public:
  bool isLocalPlayerOnFoot() override;
  void playSelectSound() override;
  void playItemSwitchSound() override;
  // Kept here until the input step reads them.
  void setActiveItem(int32_t item) override { activeItem = item; }
  void setFireSuppression(int32_t count) override { fireSuppression = count; }

  int32_t activeItem = -1;
  int32_t fireSuppression = 0;
};

// The soldier page's view of the game's soldiers and of the menu host's kit items.
class SetupSoldierPageHost final : public ISoldierPageHost {
 public:
  IHudSoldier* viewSoldier(tes2::world::IObject* object) override;
  std::array<int32_t, 5> getPickupTemplateIds() override;

 private:
  HudSoldierView m_view;
};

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
  // The menu host's matchmaking over the join pages it made; the join pages
  // are linked to it by linkPages.
  std::unique_ptr<menus::IMenuMatchmaking> createMatchmaking(menus::KsMenu& menu,
                                                             matchmaking::IMatchmakingSetup* setup,
                                                             ManagerHostReporting* reporting);

 private:
  // The links of the three join pages; the menu host's join face is made on
  // the first call, while the menu host is being built.
  JoinPageLinks joinLinks();
  JoinPageHostLinks joinPageHostLinks(menus::KsMenu& menu, menus::FrontEndManager& pages);
  // The filter and the join page's links, and both in the server lists' links.
  void linkJoinPages(menus::KsMenu& menu, menus::FrontEndManager& pages);

  Setup& m_setup;
  menus::IMenuApplication* m_application;
  IJoinApplication* m_join;
  std::unique_ptr<KsMenuJoinHost> m_joinMenu;
  // The manager behind the join pages; the menu host owns it.
  IServerBrowser* m_browser = nullptr;
  std::unique_ptr<IJoinOptionsPage> m_joinOptions;
  NullFilterPage m_noFilter;
  std::unique_ptr<menus::IDefaultServerAddress> m_defaultAddress;
  // The custom game and filter pages list the installed mods through it.
  SetupModList m_mods;
  SetupJoinPageApplication m_joinPageApplication;
  std::unique_ptr<KsMenuJoinPageHost> m_joinPageMenu;
  std::unique_ptr<IJoinLoadingPage> m_loadingPage;
};

class AppInGamePages final : public menus::IInGamePageFactory {
 public:
  // setup: the application the vehicle page switches control maps through and
  // the debriefing asks for the next level; null: neither.
  explicit AppInGamePages(Setup* setup = nullptr);
  ~AppInGamePages() override;

  std::unique_ptr<menus::ITicketPage> createTicketPage() override;
  std::unique_ptr<menus::IHudPage> createPrimaryAmmoPage() override;
  std::unique_ptr<menus::IAmmoPage> createSoldierAmmoPage() override;
  std::unique_ptr<menus::IAmmoPage> createAmmoPage() override;
  std::unique_ptr<menus::ICrossHairPage> createCrossHairPage() override;
  std::unique_ptr<menus::IHudPage> createOverheatPage() override;
  std::unique_ptr<menus::IHudPage> createWeaponPage() override;
  std::unique_ptr<menus::IHudPage> createToolTipPage() override;
  std::unique_ptr<menus::IMessagePage> createMessagePage() override;
  std::unique_ptr<menus::IRadioPage> createRadioPage() override;
  std::unique_ptr<menus::IVehiclePage> createVehiclePage(menus::IAmmoPage* ammo, menus::ICrossHairPage* crossHair,
                                                         menus::IHudPage* overheat) override;
  std::unique_ptr<menus::IInfoMenuPage> createInfoMenuPage() override;
  std::unique_ptr<menus::IScoreboardPage> createScoreboardPage() override;
  std::unique_ptr<menus::IChangeTeamPage> createChangeTeamPage() override;
  std::unique_ptr<menus::ISoldierPage> createSoldierPage(menus::IAmmoPage* soldierAmmo,
                                                         menus::ICrossHairPage* crossHair,
                                                         menus::IHudPage* overheat) override;
  std::unique_ptr<menus::IDebriefingPage> createDebriefingPage() override;

  SetupWeaponPageHost& weaponHost() { return m_weaponHost; }

 private:
  SetupWeaponPageHost m_weaponHost;
  // The message page's game and menu link; the game's hooks while it lives.
  std::unique_ptr<AppMessagePageHost> m_messageHost;
  SetupRadioPageHost m_radioHost;
  SetupChangeTeamPageHost m_changeTeamHost;
  SetupSoldierPageHost m_soldierHost;
  AppVehiclePageHost m_vehicleHost;
  // The soldier's and the vehicle's ammunition pages show their counts on it; the in-game manager owns it.
  PrimaryAmmoPage* m_primaryAmmo = nullptr;
  // What the ticket page reads of the running game.
  std::unique_ptr<SetupTicketGame> m_ticketGame;
  // What the briefing and the scoreboard read of the running game.
  std::unique_ptr<SetupBriefingGame> m_briefingGame;
  std::unique_ptr<SetupScoreboardGame> m_scoreboardGame;
  // The debriefing's game, menu host and spawn screen.
  SetupDebriefingGame m_debriefingGame;
  KsMenuDebriefingHost m_debriefingMenu;
  AppDebriefingSpawnScreen m_debriefingSpawnScreen;
};

}  // namespace orka::ks
