#include "app/MenuPageFactories.h"

#include "app/ChangeTeamPageHost.h"
#include "app/GameDisplay.h"
#include "app/MessagePageHost.h"
#include "app/MenuOptionsHosts.h"
#include "app/Setup.h"
#include "app/SinglePlayerHosts.h"
#include "app/RoundScreenGames.h"
#include "app/TicketPageGame.h"
#include "engine/world/IPlayer.h"
#include "game/objects/KsSoldier.h"
#include "menus/AmmoPage.h"
#include "menus/ChangeTeamPage.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/CrossHairPage.h"
#include "menus/CampaignPage.h"
#include "menus/CustomGamePage.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/HostPage.h"
#include "menus/InfoMenuPage.h"
#include "menus/JoinPageHost.h"
#include "menus/KsMenu.h"
#include "menus/MessagePage.h"
#include "menus/OverheatPage.h"
#include "menus/PrimaryAmmoPage.h"
#include "menus/ProfilePage.h"
#include "menus/ScoreboardPage.h"
#include "menus/SkirmishPage.h"
#include "menus/SoldierAmmoPage.h"
#include "menus/SoldierPage.h"
#include "menus/ToolTipPage.h"
#include "menus/VehiclePage.h"
#include "menus/join/FilterPage.h"
#include "menus/join/InternetJoinPage.h"
#include "menus/join/KsMenuJoinHost.h"
#include "menus/join/LanJoinPage.h"
#include "menus/join/ManagedPageFaces.h"
#include "menus/join/ServerInfoPage.h"

namespace orka::ks {

namespace {

// The general options page's part in joining.
class GeneralJoinOptions final : public IJoinOptionsPage {
 public:
  explicit GeneralJoinOptions(menus::GeneralOptionsPage& page) : m_page(page) {}
  void saveWithoutConfirmation() override { m_page.saveWithoutConfirmation(); }
  void loadOptions() override { m_page.loadOptions(); }
  std::string getPlayerName() override { return m_page.getPlayerName(); }
  int32_t getConnectionSetting() override { return m_page.getConnectionSetting(); }

 private:
  menus::GeneralOptionsPage& m_page;
};

// The internet list's default server, written with the general options.
class InternetDefaultAddress final : public menus::IDefaultServerAddress {
 public:
  explicit InternetDefaultAddress(InternetJoinPage& page) : m_page(page) {}
  void getDefaultIp(std::string& address, int32_t& port) override {
    address = m_page.getDefaultAddress();
    port = m_page.getAddPort();
  }
  void setDefaultIp(const std::string& address, int32_t port) override { m_page.setDefaultIp(address, port); }

 private:
  InternetJoinPage& m_page;
};

}  // namespace

void SetupJoinPageApplication::setMenuOnly(bool on) { m_setup.menuShown = on; }

std::string SetupJoinPageApplication::getReconnectPassword() { return m_setup.reconnectPassword; }

std::string SetupJoinPageApplication::getCurrentLevelPath() { return m_setup.gameLevelPath; }

void SetupJoinPageApplication::checkForPatch() { m_setup.checkForPatch(); }

void SetupJoinPageApplication::refreshLoadCounter(int32_t value) {
  if (m_setup.display) m_setup.display->updateLoadCounter(value != 0);
}

// The local player steers his own soldier, not a vehicle or a gun.
bool SetupWeaponPageHost::isLocalPlayerOnFoot() {
  tes2::world::IPlayer* local = tes2::world::g_playerManager ? tes2::world::g_playerManager->getLocalPlayer() : nullptr;
  return local && dynamic_cast<KsSoldierImpl*>(local->getVehicle()) != nullptr;
}

void SetupWeaponPageHost::playSelectSound() {
  if (menus::KsMenu* host = menus::menu()) host->playMenuSelect();
}

void SetupWeaponPageHost::playItemSwitchSound() {
  if (menus::KsMenu* host = menus::menu()) host->playMenuSound2();
}

IHudSoldier* SetupSoldierPageHost::viewSoldier(tes2::world::IObject* object) {
  return m_view.reset(object) ? &m_view : nullptr;
}

std::array<int32_t, 5> SetupSoldierPageHost::getPickupTemplateIds() {
  if (menus::KsMenu* host = menus::menu()) return host->pickupTemplateIds;
  return {-1, -1, -1, -1, -1};
}

AppFrontEndPages::AppFrontEndPages(Setup& setup, menus::IMenuApplication* application, IJoinApplication* join)
    : m_setup(setup), m_application(application), m_join(join), m_mods(setup), m_joinPageApplication(setup) {}

AppFrontEndPages::~AppFrontEndPages() = default;

std::unique_ptr<menus::IProfilePage> AppFrontEndPages::createProfilePage() {
  return std::make_unique<menus::ProfilePage>();
}

std::unique_ptr<menus::IGeneralOptionsPage> AppFrontEndPages::createGeneralOptionsPage() {
  auto page = std::make_unique<menus::GeneralOptionsPage>();
  m_joinOptions = std::make_unique<GeneralJoinOptions>(*page);
  return page;
}

std::unique_ptr<menus::ISoundOptionsPage> AppFrontEndPages::createSoundOptionsPage() {
  return makeSoundOptionsPage(m_setup);
}

std::unique_ptr<menus::IVideoOptionsPage> AppFrontEndPages::createVideoOptionsPage() {
  return makeVideoOptionsPage(m_setup);
}

std::unique_ptr<menus::IControlsOptionsPage> AppFrontEndPages::createControlsOptionsPage() {
  return std::make_unique<menus::ControlsOptionsPage>();
}

std::unique_ptr<menus::HostPage> AppFrontEndPages::createHostPage() { return std::make_unique<menus::HostPage>(); }

JoinPageLinks AppFrontEndPages::joinLinks() {
  if (!m_joinMenu && menus::menu()) m_joinMenu = std::make_unique<KsMenuJoinHost>(*menus::menu());
  JoinPageLinks links;
  links.menu = m_joinMenu.get();
  links.application = m_application;
  links.join = m_join;
  links.optionsPage = m_joinOptions.get();
  links.filterPage = &m_noFilter;
  links.browser = m_browser;
  return links;
}

std::unique_ptr<menus::IMenuMatchmaking> AppFrontEndPages::createMatchmaking(menus::KsMenu& menu,
                                                                              matchmaking::IMatchmakingSetup* setup,
                                                                              ManagerHostReporting* reporting) {
  JoinBrowserPages join;
  join.menu = joinLinks().menu;
  join.options = m_joinOptions.get();
  if (menus::FrontEndManager* pages = menu.getFrontEndManager()) {
    join.internet = dynamic_cast<InternetJoinPage*>(pages->getInternetJoinPage());
    join.lan = dynamic_cast<LanJoinPage*>(pages->getLanJoinPage());
    join.serverInfo = dynamic_cast<ServerInfoPage*>(pages->getServerInfoPage());
  }
  auto made = std::make_unique<MenuMatchmaking>(join, setup, reporting);
  m_browser = &made->browser();
  return made;
}

std::unique_ptr<menus::IServerInfoPage> AppFrontEndPages::createServerInfoPage() {
  return std::make_unique<ServerInfoPage>(joinLinks());
}

std::unique_ptr<menus::IServerListPage> AppFrontEndPages::createInternetJoinPage(menus::IServerInfoPage* serverInfo) {
  auto page = std::make_unique<InternetJoinPage>(dynamic_cast<ServerInfoPage*>(serverInfo), joinLinks());
  m_defaultAddress = std::make_unique<InternetDefaultAddress>(*page);
  return page;
}

std::unique_ptr<menus::IServerListPage> AppFrontEndPages::createLanJoinPage(menus::IServerInfoPage* serverInfo) {
  return std::make_unique<LanJoinPage>(dynamic_cast<ServerInfoPage*>(serverInfo), joinLinks());
}

std::unique_ptr<menus::ISinglePlayerPage> AppFrontEndPages::createSinglePlayerPage() {
  return makeSinglePlayerPage(m_setup);
}

std::unique_ptr<menus::ICustomGamePage> AppFrontEndPages::createCustomGamePage() {
  menus::CustomGameLinks links;
  // No menu link: its "Exit" goes to the menu host of the moment.
  links.application = m_application;
  links.mods = &m_mods;
  return std::make_unique<menus::CustomGamePage>(links);
}

// Linked to the menu host and the internet list once every page is made.
std::unique_ptr<menus::IFilterPage> AppFrontEndPages::createFilterPage() { return std::make_unique<FilterPage>(); }

// The menu host's face is made with the links, once the host is built.
std::unique_ptr<menus::IJoinPage> AppFrontEndPages::createJoinPage() { return std::make_unique<JoinPage>(); }

void AppFrontEndPages::linkPages(menus::KsMenu& menu) {
  menus::FrontEndManager* pages = menu.getFrontEndManager();
  if (!pages) return;
  auto* general = dynamic_cast<menus::GeneralOptionsPage*>(pages->getGeneralOptionsPage());
  auto* controls = dynamic_cast<menus::ControlsOptionsPage*>(pages->getControlsPage());
  if (general) {
    menus::GeneralOptionsLinks links;
    links.application = m_application;
    links.game = menu.getLinks().game;
    links.controls = controls;
    links.internetJoin = m_defaultAddress.get();
    if (menus::InGameManager* inGame = menu.getInGameManager())
      links.toolTip = dynamic_cast<menus::IToolTipPage*>(inGame->getToolTipPage());
    general->setLinks(links);
  }
  if (auto* profile = dynamic_cast<menus::ProfilePage*>(pages->getProfilePage())) {
    menus::ProfilePageLinks links;
    links.application = m_application;
    links.generalOptions = general;
    links.sound = dynamic_cast<menus::IOptionsSoundPage*>(pages->getSoundOptionsPage());
    links.video = dynamic_cast<menus::IOptionsVideoPage*>(pages->getVideoOptionsPage());
    links.controls = controls;
    profile->setLinks(links);
  }
  if (controls) {
    menus::ControlsPageLinks links = controls->getLinks();
    links.application = m_application;
    links.refreshRadioPage = [] {
      menus::InGameManager* inGame = menus::inGameManager();
      if (menus::IRadioPage* radio = inGame ? inGame->getRadioPage() : nullptr) radio->setKeysDirty();
    };
    controls->setLinks(links);
  }
  linkJoinPages(menu, *pages);
}

// What the join page asks of the other pages: the internet join's pending
// client, their disconnect confirmations, the server's message.
JoinPageHostLinks AppFrontEndPages::joinPageHostLinks(menus::KsMenu& menu, menus::FrontEndManager& pages) {
  JoinPageHostLinks links;
  links.continueInternetJoin = [&pages] {
    if (auto* internet = dynamic_cast<InternetJoinPage*>(pages.getInternetJoinPage())) internet->startClient();
  };
  links.clearDisconnectConfirmations = [&pages] {
    if (auto* lan = dynamic_cast<LanJoinPage*>(pages.getLanJoinPage())) lan->joinConfirm = 0;
    if (auto* internet = dynamic_cast<InternetJoinPage*>(pages.getInternetJoinPage())) {
      internet->joinConfirm = 0;
      internet->addJoinConfirm = 0;
    }
    if (menus::HostPage* host = pages.getHostPage()) {
      host->lanDisconnectConfirm = 0;
      host->internetDisconnectConfirm = 0;
    }
    if (menus::ISinglePlayerPage* single = pages.getSinglePlayerPage()) {
      if (auto* skirmish = dynamic_cast<menus::SkirmishPage*>(single->getSkirmishPage()))
        skirmish->showDisconnectConfirm = 0;
      if (auto* campaign = dynamic_cast<menus::CampaignPage*>(single->getCampaignPage()))
        campaign->setShowDisconnectConfirm(0);
    }
  };
  links.storedMessageText = [&menu] { return menu.serverMessage; };
  return links;
}

void AppFrontEndPages::linkJoinPages(menus::KsMenu& menu, menus::FrontEndManager& pages) {
  auto* internet = dynamic_cast<InternetJoinPage*>(pages.getInternetJoinPage());
  auto* filter = dynamic_cast<FilterPage*>(pages.getFilterPage());
  if (filter) {
    FilterPageLinks links;
    links.menu = joinLinks().menu;
    links.application = m_application;
    links.internet = internet;
    links.mods = &m_mods;
    filter->setLinks(links);
    // The filter page lists the mods before the internet page first opens.
    filter->fillCustomGameFilterList();
  }
  if (auto* join = dynamic_cast<JoinPage*>(pages.getJoinPage())) {
    m_joinPageMenu = std::make_unique<KsMenuJoinPageHost>(menu, joinPageHostLinks(menu, pages));
    JoinLoadingLinks links;
    links.menu = m_joinPageMenu.get();
    links.application = m_application;
    links.game = &m_joinPageApplication;
    links.sound = menu.getLinks().sound;
    join->setLinks(links);
    m_loadingPage = std::make_unique<ManagedLoadingPage>(join);
  }
  // The server lists were made with the stand-in filter and no loading page.
  JoinPageLinks links = joinLinks();
  if (filter) links.filterPage = filter;
  links.loadingPage = m_loadingPage.get();
  // A join fills the briefing as it starts the client: the loading screen
  // then lets a press dismiss it for the spawn screen.
  if (menus::InGameManager* inGame = menu.getInGameManager()) links.infoPage = inGame->getInfoMenuPage();
  if (auto* info = dynamic_cast<ServerInfoPage*>(pages.getServerInfoPage())) info->setLinks(links);
  if (internet) internet->setLinks(links);
  if (auto* lan = dynamic_cast<LanJoinPage*>(pages.getLanJoinPage())) lan->setLinks(links);
}

AppInGamePages::AppInGamePages(Setup* setup) : m_vehicleHost(setup), m_debriefingGame(setup) {}

AppInGamePages::~AppInGamePages() = default;

std::unique_ptr<menus::ITicketPage> AppInGamePages::createTicketPage() {
  if (!m_ticketGame) m_ticketGame = std::make_unique<SetupTicketGame>();
  TicketPageLinks links;
  links.game = m_ticketGame.get();
  return std::make_unique<TicketPage>(links);
}

std::unique_ptr<menus::IInfoMenuPage> AppInGamePages::createInfoMenuPage() {
  if (!m_briefingGame) m_briefingGame = std::make_unique<SetupBriefingGame>();
  InfoMenuPageLinks links;
  links.game = m_briefingGame.get();
  // The briefing dismissed, the player chooses his kit and spawn point.
  links.openSpawnScreen = [] { setSpawnScreenActive(true); };
  return std::make_unique<InfoMenuPage>(links);
}

std::unique_ptr<menus::IScoreboardPage> AppInGamePages::createScoreboardPage() {
  if (!m_scoreboardGame) m_scoreboardGame = std::make_unique<SetupScoreboardGame>();
  ScoreboardPageLinks links;
  links.game = m_scoreboardGame.get();
  return std::make_unique<ScoreboardPage>(links);
}

std::unique_ptr<menus::IHudPage> AppInGamePages::createPrimaryAmmoPage() {
  auto page = std::make_unique<PrimaryAmmoPage>();
  m_primaryAmmo = page.get();
  return page;
}

std::unique_ptr<menus::IAmmoPage> AppInGamePages::createSoldierAmmoPage() {
  return std::make_unique<SoldierAmmoPage>(m_primaryAmmo);
}

std::unique_ptr<menus::IAmmoPage> AppInGamePages::createAmmoPage() {
  return std::make_unique<AmmoPage>(m_primaryAmmo);
}

std::unique_ptr<menus::ICrossHairPage> AppInGamePages::createCrossHairPage() {
  return std::make_unique<CrossHairPage>();
}

std::unique_ptr<menus::IHudPage> AppInGamePages::createOverheatPage() { return std::make_unique<OverheatPage>(); }

std::unique_ptr<menus::IHudPage> AppInGamePages::createWeaponPage() {
  return std::make_unique<WeaponPage>(&m_weaponHost);
}

std::unique_ptr<menus::IHudPage> AppInGamePages::createToolTipPage() { return std::make_unique<ToolTipPage>(); }

std::unique_ptr<menus::IMessagePage> AppInGamePages::createMessagePage() {
  if (!m_messageHost) m_messageHost = std::make_unique<AppMessagePageHost>();
  return std::make_unique<MessagePage>(m_messageHost.get());
}

std::unique_ptr<menus::ISoldierPage> AppInGamePages::createSoldierPage(menus::IAmmoPage* soldierAmmo,
                                                                      menus::ICrossHairPage* crossHair,
                                                                      menus::IHudPage* overheat) {
  return std::make_unique<SoldierPage>(dynamic_cast<SoldierAmmoPage*>(soldierAmmo),
                                       dynamic_cast<CrossHairPage*>(crossHair), dynamic_cast<OverheatPage*>(overheat),
                                       &m_soldierHost);
}

std::unique_ptr<menus::IRadioPage> AppInGamePages::createRadioPage() {
  return std::make_unique<RadioPage>(&m_radioHost);
}

// The menu host and the in-game manager are the process's, found at each call.
std::unique_ptr<menus::IChangeTeamPage> AppInGamePages::createChangeTeamPage() {
  ChangeTeamPageLinks links;
  links.host = &m_changeTeamHost;
  return std::make_unique<ChangeTeamPage>(links);
}

std::unique_ptr<menus::IDebriefingPage> AppInGamePages::createDebriefingPage() {
  DebriefingLinks links;
  links.game = &m_debriefingGame;
  links.menu = &m_debriefingMenu;
  links.spawnScreen = &m_debriefingSpawnScreen;
  return std::make_unique<DebriefingPage>(links);
}

std::unique_ptr<menus::IVehiclePage> AppInGamePages::createVehiclePage(menus::IAmmoPage* ammo,
                                                                       menus::ICrossHairPage* crossHair,
                                                                       menus::IHudPage* overheat) {
  VehiclePageLinks links;
  links.host = &m_vehicleHost;
  links.submarineHost = &m_vehicleHost;
  return std::make_unique<VehiclePage>(ammo, crossHair, overheat, links);
}

}  // namespace orka::ks
