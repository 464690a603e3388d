#pragma once
// The internet join page and the server information page of a front end,
// the matchmaking manager behind them (its join object has no services: the
// plug-in folder is an empty folder), the menu command module's commands
// registered, and settings files under a folder run through a console. No
// filter page: every server passes. Shared by the tests and the benchmark.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "matchmaking/MatchmakingManager.h"
#include "matchmaking/PluginFolder.h"
#include "menus/KsListBoxData.h"
#include "menus/PageManagers.h"
#include "menus/commands/MenuCommandModule.h"
#include "menus/join/InternetJoinPage.h"
#include "menus/join/JoinBrowserMenu.h"
#include "menus/join/ServerInfoPage.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/MenuApplicationStub.h"

namespace orka::ks::test {

class BrowserMenu final : public IJoinMenu {
 public:
  int32_t getSessionKind() override { return -1; }
  void setSessionKind(int32_t) override {}
  void setRequestedMode(int32_t) override {}
  void setLoadingTextKey(const std::string&) override {}
  void showErrorText(const std::string& id) override { errors.push_back(id); }
  void playMenuOk() override {}
  void playMenuCancel() override {}
  void playMenuInvalid() override {}
  void playMenuHighLight() override {}
  bool isInternet() override { return internet; }
  void setInternet(bool on) override { internet = on; }
  int32_t getMultiplayerMenu() override { return 2; }
  void startPostShowDelay(float) override {}
  std::u16string lookupText(const std::string& key) override { return std::u16string(key.begin(), key.end()); }
  bool getCurrentLevel(std::string&) override { return false; }
  void setLevelName(const std::string&) override {}
  void setPendingConnection(const std::string&) override {}
  std::string getPendingConnection() override { return {}; }
  float getFrameTime() override { return 0; }

  bool internet = true;
  std::vector<std::string> errors;
};

// Settings files live in the temporary folder; scripts run through the console.
class SettingsApplication final : public menus::testing::MenuApplicationStub {
 public:
  explicit SettingsApplication(tes2::io::OldConsole& console) : m_console(console) {}
  void setRoot(const std::string& root) { m_root = root; }
  float getFixedStepLength() override { return 0.1f; }
  menus::MenuCharacterRing* getCharacterRing() override { return nullptr; }
  std::string getReadableSettingsFile(const std::string& name) override { return m_root + "/" + name; }
  std::string getWritableSettingsFile(const std::string& name) override { return m_root + "/" + name; }
  bool runScript(const std::string& path) override {
    std::string output;
    bool ran = m_console.run(path, std::vector<std::string>(8), output);
    scriptOutput += output;
    return ran;
  }

  std::string scriptOutput;

 private:
  tes2::io::OldConsole& m_console;
  std::string m_root;
};

class BrowserPages final : public menus::IFrontEndPageFactory {
 public:
  std::unique_ptr<menus::HostPage> createHostPage() override { return nullptr; }
  std::unique_ptr<menus::IServerInfoPage> createServerInfoPage() override {
    return std::make_unique<ServerInfoPage>();
  }
  std::unique_ptr<menus::IServerListPage> createInternetJoinPage(menus::IServerInfoPage* serverInfo) override {
    return std::make_unique<InternetJoinPage>(static_cast<ServerInfoPage*>(serverInfo));
  }
};

// Builds the pages, the manager and the links; the folder holds the plug-in
// folder and the settings files. Tear down in reverse through the destructor.
class BrowserStack {
 public:
  explicit BrowserStack(const std::string& root) {
    matchmaking::setInstallationFolder(root);
    module = createMenuCommandModule();
    module->init();
    system.init();
    application.setRoot(root);
    BrowserPages factory;
    frontEnd = std::make_unique<menus::FrontEndManager>(&factory);
    page = dynamic_cast<InternetJoinPage*>(frontEnd->getInternetJoinPage());
    info = dynamic_cast<ServerInfoPage*>(frontEnd->getServerInfoPage());
    browserMenu = std::make_unique<JoinBrowserMenu>(&menu, nullptr, page, nullptr, info);
    manager = std::make_unique<matchmaking::MatchmakingManager>(browserMenu.get(), nullptr);
    browser = std::make_unique<ManagerServerBrowser>(manager.get());
    links.menu = &menu;
    links.application = &application;
    links.browser = browser.get();
    page->setLinks(links);
    info->setLinks(links);
    info->setJoinPages(page, nullptr);
    frontEnd->setSystem(&system);
    frontEnd->registerData();
    frontEnd->registerFunctions();
    frontEnd->linkPages();
    list = page->getListModel();
  }
  ~BrowserStack() {
    frontEnd.reset();
    browser.reset();
    manager.reset();
    browserMenu.reset();
    tes2::consoleDictionary().unregisterCommands(menuCommandList());
    tes2::consoleDictionary().unregisterCommands(tes2::getModuleCommandList("menu"));
    module->release();
    matchmaking::setInstallationFolder("");
  }
  BrowserStack(const BrowserStack&) = delete;
  BrowserStack& operator=(const BrowserStack&) = delete;

  tes2::io::OldConsole console;
  tes2::IModule* module = nullptr;
  glyx::testing::RecordingSystem system{800, 600};
  BrowserMenu menu;
  SettingsApplication application{console};
  std::unique_ptr<menus::FrontEndManager> frontEnd;
  InternetJoinPage* page = nullptr;
  ServerInfoPage* info = nullptr;
  std::unique_ptr<JoinBrowserMenu> browserMenu;
  std::unique_ptr<matchmaking::MatchmakingManager> manager;
  std::unique_ptr<ManagerServerBrowser> browser;
  JoinPageLinks links;
  glyx::KsListBoxData* list = nullptr;
};

}  // namespace orka::ks::test
