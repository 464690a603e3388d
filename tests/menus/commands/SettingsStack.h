#pragma once
// The front end with the real general options, controls and internet join
// pages, an in-game manager with only a cross-hair page, the menu command
// module's commands registered and a console to run settings lines. The menu
// host, the HUD node, the game and the tool-tip page are recording stand-ins.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "menus/ControlGroupPages.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/KsMenuHosts.h"
#include "menus/OptionsPageHosts.h"
#include "menus/PageManagers.h"
#include "menus/SettingsFiles.h"
#include "menus/commands/MenuCommandModule.h"
#include "menus/join/InternetJoinPage.h"
#include "menus/join/ServerInfoPage.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/commands/BrowserStack.h"

namespace orka::ks::test {

class HudDouble final : public menus::IKsHudNode {
 public:
  bool getDebugMap() override { return false; }
  void setDebugMap(bool) override {}
  void setMapPicture(glyx::System&, const std::string&) override {}
  bool isBuddy(int32_t) override { return false; }
  void removeBuddy(int32_t) override {}
  glyx::Node* getMapNode() override { return nullptr; }
  void setMapPartner(glyx::Node*) override {}
  void runLevelSetUp() override {}
  void setStaticMinimap(bool on) override {
    staticMinimap = on;
    ++staticMinimapSets;
  }
  void setMinimapOpacity(float value) override { opacity = value; }

  bool staticMinimap = false;
  int staticMinimapSets = 0;
  float opacity = -2.0f;
};

class OptionsMenuDouble final : public menus::IOptionsMenu {
 public:
  int32_t getSessionKind() override { return sessionKind; }
  bool isMovieRunning() override { return false; }
  void showErrorText(const std::string&) override {}
  void playMenuOk() override {}
  void playMenuCancel() override {}
  void playMenuInvalid() override {}
  void playMenuHighLight() override {}
  void exitProgram() override {}
  menus::IKsHudNode* getHudNode() override { return hud; }
  menus::ChatSettings* getChatSettings() override { return nullptr; }

  int32_t sessionKind = -1;
  menus::IKsHudNode* hud = nullptr;
};

// The game root object as the general page asks it.
class GameDouble final : public menus::IMenuGame {
 public:
  bool gameExists() override { return exists; }
  void setConnectionType(int32_t type) override { connectionTypes.push_back(type); }
  bool isNetworkGame() override { return network; }
  bool isGameServer() override { return server; }
  void disconnectClient(int32_t) override {}
  void clearClientErrorSuppression() override {}

  bool exists = false;
  bool network = false;
  bool server = false;
  std::vector<int32_t> connectionTypes;
};

class ToolTipDouble final : public menus::IToolTipPage {
 public:
  void hideToolTip() override { ++hides; }
  void setToolTipsOn(bool on) override { toolTipsOn = on; }
  void setText(const std::u16string& first, const std::u16string& second) override {
    firstText = first;
    secondText = second;
  }
  void setShowRadioToolTip(bool on) override { showRadioToolTip = on; }

  int hides = 0;
  bool toolTipsOn = false;
  bool showRadioToolTip = false;
  std::u16string firstText, secondText;
};

class ProfilesDouble final : public menus::ISettingsProfileHost {
 public:
  std::string getProfileName() override { return profile; }
  void selectProfile(const std::string& name) override { profile = name; }
  bool isProfileViewShown() override { return false; }
  void setConfirmation(int32_t value) override { confirmation = value; }

  std::string profile = "Custom";
  int32_t confirmation = -1;
};

// The internet page's address as the general page's writer reads it.
class DefaultAddress final : public menus::IDefaultServerAddress {
 public:
  explicit DefaultAddress(InternetJoinPage* page) : m_page(page) {}
  void getDefaultIp(std::string& address, int32_t& port) override {
    address = m_page->getDefaultAddress();
    port = m_page->getAddPort();
  }
  void setDefaultIp(const std::string& address, int32_t port) override { m_page->setDefaultIp(address, port); }

 private:
  InternetJoinPage* m_page;
};

class CrossHairDouble final : public menus::ICrossHairPage {
 public:
  bool registerData() override { return true; }
  void update(tes2::world::IObject*) override {}
  void setCrossHairValue(int32_t) override {}
  int32_t getCrossHairValue() override { return 0; }
  float getRadiusScale() override { return radiusScale; }
  void setRadiusScale(float scale) override { radiusScale = scale; }
  float getDeviationScale() override { return deviationScale; }
  void setDeviationScale(float scale) override { deviationScale = scale; }

  float radiusScale = 5.0f;
  float deviationScale = 5.0f;
};

class SettingsFrontEndPages final : public menus::IFrontEndPageFactory {
 public:
  std::unique_ptr<menus::IGeneralOptionsPage> createGeneralOptionsPage() override {
    return withGeneral ? std::make_unique<menus::GeneralOptionsPage>() : nullptr;
  }
  std::unique_ptr<menus::IControlsOptionsPage> createControlsOptionsPage() override {
    return withControls ? std::make_unique<menus::ControlsOptionsPage>() : nullptr;
  }
  std::unique_ptr<menus::HostPage> createHostPage() override { return nullptr; }
  std::unique_ptr<menus::IServerInfoPage> createServerInfoPage() override {
    return std::make_unique<ServerInfoPage>();
  }
  std::unique_ptr<menus::IServerListPage> createInternetJoinPage(menus::IServerInfoPage* serverInfo) override {
    if (!withInternet) return nullptr;
    return std::make_unique<InternetJoinPage>(static_cast<ServerInfoPage*>(serverInfo));
  }

  bool withGeneral = true;
  bool withInternet = true;
  bool withControls = true;
};

class CrossHairOnlyPages final : public menus::IInGamePageFactory {
 public:
  std::unique_ptr<menus::ICrossHairPage> createCrossHairPage() override {
    return std::make_unique<CrossHairDouble>();
  }
};

// Settings files under root; tear down in reverse through the destructor.
class SettingsStack {
 public:
  explicit SettingsStack(const std::string& root, SettingsFrontEndPages pages = {}) {
    module = createMenuCommandModule();
    module->init();
    system.init();
    application.setRoot(root);
    frontEnd = std::make_unique<menus::FrontEndManager>(&pages);
    general = dynamic_cast<menus::GeneralOptionsPage*>(frontEnd->getGeneralOptionsPage());
    internet = dynamic_cast<InternetJoinPage*>(frontEnd->getInternetJoinPage());
    controls = dynamic_cast<menus::ControlsOptionsPage*>(frontEnd->getControlsPage());
    menu.hud = &hud;
    if (internet) {
      address = std::make_unique<DefaultAddress>(internet);
      JoinPageLinks joinLinks;
      joinLinks.menu = &joinMenu;
      joinLinks.application = &application;
      internet->setLinks(joinLinks);
    }
    if (general) {
      menus::GeneralOptionsLinks links;
      links.menu = &menu;
      links.application = &application;
      links.game = &game;
      links.toolTip = &toolTip;
      links.internetJoin = address.get();
      links.profiles = &profiles;
      links.texts.lookup = [](const std::string& key) { return key == "DEFAULT_PLAYER_NAME" ? "Soldier" : key; };
      links.texts.lookupWide = [](const std::string& key) { return std::u16string(key.begin(), key.end()); };
      general->setLinks(links);
    }
    frontEnd->setSystem(&system);
    frontEnd->registerData();
    frontEnd->registerFunctions();
    frontEnd->linkPages();
    CrossHairOnlyPages inGamePages;
    inGame = std::make_unique<menus::InGameManager>(&inGamePages);
    crossHair = static_cast<CrossHairDouble*>(inGame->getCrossHairPage());
  }
  ~SettingsStack() {
    inGame.reset();
    frontEnd.reset();
    tes2::consoleDictionary().unregisterCommands(menuCommandList());
    tes2::consoleDictionary().unregisterCommands(tes2::getModuleCommandList("menu"));
    module->release();
  }
  SettingsStack(const SettingsStack&) = delete;
  SettingsStack& operator=(const SettingsStack&) = delete;

  tes2::io::OldConsole console;
  tes2::IModule* module = nullptr;
  glyx::testing::RecordingSystem system{800, 600};
  BrowserMenu joinMenu;
  SettingsApplication application{console};
  OptionsMenuDouble menu;
  HudDouble hud;
  GameDouble game;
  ToolTipDouble toolTip;
  ProfilesDouble profiles;
  std::unique_ptr<DefaultAddress> address;
  std::unique_ptr<menus::FrontEndManager> frontEnd;
  std::unique_ptr<menus::InGameManager> inGame;
  menus::GeneralOptionsPage* general = nullptr;
  InternetJoinPage* internet = nullptr;
  menus::ControlsOptionsPage* controls = nullptr;
  CrossHairDouble* crossHair = nullptr;
};

}  // namespace orka::ks::test
