#include "app/MenuPageFactories.h"

#include "app/MenuOptionsHosts.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/HostPage.h"
#include "menus/KsMenu.h"
#include "menus/ProfilePage.h"
#include "menus/join/InternetJoinPage.h"
#include "menus/join/KsMenuJoinHost.h"
#include "menus/join/LanJoinPage.h"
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

AppFrontEndPages::AppFrontEndPages(Setup& setup, menus::IMenuApplication* application, IJoinApplication* join)
    : m_setup(setup), m_application(application), m_join(join) {}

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
  return links;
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

// Made by the pages' own work, wired at merge.
std::unique_ptr<menus::ISinglePlayerPage> AppFrontEndPages::createSinglePlayerPage() { return nullptr; }
std::unique_ptr<menus::ICustomGamePage> AppFrontEndPages::createCustomGamePage() { return nullptr; }
std::unique_ptr<menus::IFilterPage> AppFrontEndPages::createFilterPage() { return nullptr; }
std::unique_ptr<menus::IJoinPage> AppFrontEndPages::createJoinPage() { return nullptr; }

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
    controls->setLinks(links);
  }
}

}  // namespace orka::ks
