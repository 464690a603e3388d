// The filter page's file "Filter.con" and its commands through a console, and
// "game.setProfile": what each line stores, that a load starts no list
// request, the file's golden form and its safe texts, and when the commands
// exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "glyx/StringData.h"
#include "menus/KsListBoxData.h"
#include "menus/MenuModList.h"
#include "menus/MenuPage.h"
#include "menus/PageManagers.h"
#include "menus/ProfilePage.h"
#include "menus/SettingsFiles.h"
#include "menus/commands/MenuCommandModule.h"
#include "menus/join/FilterPage.h"
#include "menus/join/InternetJoinPage.h"
#include "menus/join/ServerInfoPage.h"
#include "tests/engine/iofile/IoFileTestSupport.h"
#include "tests/menus/commands/BrowserStack.h"

namespace orka::ks::test {
namespace {

class ProfileDouble final : public menus::IProfilePage {
 public:
  bool registerData() override { return true; }
  void selectProfile(const std::string& name) override { selected.push_back(name); }
  bool isProfileFlagSet() override { return false; }
  void loadProfile() override {}
  std::string getProfileName() override { return "Tester"; }
  std::vector<std::string> selected;
};

class CountingBrowser final : public IServerBrowser {
 public:
  void openServerBrowser() override {}
  matchmaking::JoinMatchmaking* getJoinMatchmaking() override { return nullptr; }
  void serverListFullUpdate(const std::string& s) override { calls.push_back("full " + s); }
  void serverListAuxUpdate(const std::string& s, const std::string&, uint32_t, matchmaking::QueryType) override {
    calls.push_back("aux " + s);
  }
  void serverListInfoUpdate(const std::string& s, const std::string& f, matchmaking::QueryType) override {
    calls.push_back("info " + s + " " + f);
  }
  void stopUpdate(const std::string& s) override { calls.push_back("stop " + s); }
  bool isUpdating(const std::string&) override { return false; }
  void addServer(const std::string&, const std::string&, uint32_t, uint32_t, const std::string&) override {}
  void sortServers(const std::string&, bool, const std::string&, matchmaking::CompareMode) override {}
  void addServerRow(const matchmaking::ServerValues&, bool) override {}
  std::vector<std::string> calls;
};

class Mods final : public menus::IMenuModList {
 public:
  std::vector<menus::MenuModInfo> getModList() override {
    return {{"Kestal", "Kestal", "", "1", "", ""}, {"My_Mod", "My_Mod", "", "1", "", ""}};
  }
  std::string getModId() override { return "Kestal"; }
};

class FilterPages final : public menus::IFrontEndPageFactory {
 public:
  std::unique_ptr<menus::IProfilePage> createProfilePage() override {
    if (realProfile) return std::make_unique<menus::ProfilePage>();
    return std::make_unique<ProfileDouble>();
  }
  std::unique_ptr<menus::HostPage> createHostPage() override { return nullptr; }
  std::unique_ptr<menus::IServerInfoPage> createServerInfoPage() override {
    return std::make_unique<ServerInfoPage>();
  }
  std::unique_ptr<menus::IServerListPage> createInternetJoinPage(menus::IServerInfoPage* info) override {
    return std::make_unique<InternetJoinPage>(static_cast<ServerInfoPage*>(info));
  }
  std::unique_ptr<menus::IFilterPage> createFilterPage() override { return std::make_unique<FilterPage>(); }

  bool realProfile = false;
};

constexpr const char* c_file = "Settings/Profiles/Tester/Filter.con";
constexpr const char* c_unknown = "Unknown object or method!";

class FilterFile : public tes2::io::test::FileManagerFolderTest {
 protected:
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    tes2::io::g_fileManager = m_manager;
    std::filesystem::create_directories(path("Settings/Profiles/Tester"));
    module = createMenuCommandModule();
    module->init();
    system.init();
    application.setRoot(m_root);
    FilterPages factory;
    factory.realProfile = m_realProfile;
    frontEnd = std::make_unique<menus::FrontEndManager>(&factory);
    page = dynamic_cast<FilterPage*>(frontEnd->getFilterPage());
    internet = dynamic_cast<InternetJoinPage*>(frontEnd->getInternetJoinPage());
    profile = dynamic_cast<ProfileDouble*>(frontEnd->getProfilePage());
    if (auto* real = dynamic_cast<menus::ProfilePage*>(frontEnd->getProfilePage())) {
      menus::ProfilePageLinks profileLinks;
      profileLinks.application = &application;
      real->setLinks(profileLinks);
    }
    JoinPageLinks joinLinks;
    joinLinks.menu = &menu;
    joinLinks.application = &application;
    joinLinks.browser = &browser;
    joinLinks.filterPage = page;
    internet->setLinks(joinLinks);
    FilterPageLinks links;
    links.menu = &menu;
    links.application = &application;
    links.browser = &browser;
    links.internet = internet;
    links.mods = &mods;
    page->setLinks(links);
    frontEnd->setSystem(&system);
    frontEnd->registerData();
    frontEnd->registerFunctions();
    page->fillCustomGameFilterList();
  }
  void TearDown() override {
    frontEnd.reset();
    tes2::consoleDictionary().unregisterCommands(menuCommandList());
    tes2::consoleDictionary().unregisterCommands(tes2::getModuleCommandList("menu"));
    module->release();
    tes2::io::g_fileManager = nullptr;
    FileManagerFolderTest::TearDown();
  }
  std::string run(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_fullAccess);
    return result;
  }
  bool call(const std::string& name) {
    auto* function = dynamic_cast<glyx::Function*>(system.find(name.c_str()));
    EXPECT_NE(function, nullptr) << name;
    return function ? function->call(system) : false;
  }
  std::string shown(glyx::StringData* data) { return menus::getDataString(system, *data); }

  tes2::io::OldConsole console;
  tes2::IModule* module = nullptr;
  glyx::testing::RecordingSystem system{800, 600};
  BrowserMenu menu;
  SettingsApplication application{console};
  CountingBrowser browser;
  Mods mods;
  std::unique_ptr<menus::FrontEndManager> frontEnd;
  FilterPage* page = nullptr;
  InternetJoinPage* internet = nullptr;
  ProfileDouble* profile = nullptr;
  bool m_realProfile = false;
};

TEST_F(FilterFile, ClearFilterWritesTheEmptyFilters) {
  page->setServerFilter("abc");
  page->setPingFilter("<100");
  page->setNonPasswordOnlyFilter(true);
  page->setDedicatedOnlyFilter(true);
  page->setCustomGameFilter("My_Mod");
  ASSERT_TRUE(call("Filter/ClearFilter"));
  EXPECT_EQ(readDiskFile(c_file),
            "rem *** Saved Filters ***\n"
            "game.setServerFilter \"\"\n"
            "game.setPlayersFilter \"\"\n"
            "game.setPingFilter \"\"\n"
            "game.setGameTypeFilter \"\"\n"
            "game.setMapFilter \"\"\n"
            "game.setNonPasswordOnlyFilter 0\n"
            "game.setDedicatedOnlyFilter 0\n"
            "game.setCustomGameFilter \"FILTER_ALL\"\n");
  EXPECT_EQ(page->getCustomGameList()->selected, 0);
  EXPECT_EQ(page->customGameTitle, u"FILTER_ALL");
  EXPECT_EQ(shown(page->serverData), "");
  EXPECT_FALSE(page->nonPasswordOnly);
  EXPECT_TRUE(browser.calls.empty());
}

TEST_F(FilterFile, TheEightLinesRestoreEveryValueWithoutAListRequest) {
  writeDiskFile(c_file,
                "rem *** Saved Filters ***\n"
                "game.setServerFilter \"my server\"\n"
                "game.setPlayersFilter \"4 and <10\"\n"
                "game.setPingFilter \"<= 80\"\n"
                "game.setGameTypeFilter \"ctf\"\n"
                "game.setMapFilter \"island\"\n"
                "game.setNonPasswordOnlyFilter 1\n"
                "game.setDedicatedOnlyFilter 1\n"
                "game.setCustomGameFilter \"My_Mod\"\n");
  page->loadFilters();
  EXPECT_EQ(application.scriptOutput, "");
  EXPECT_EQ(page->serverText, "my server");
  EXPECT_EQ(shown(page->serverData), "my server");
  EXPECT_EQ(page->playersText, "4 and <10");
  EXPECT_EQ(page->pingText, "<= 80");
  EXPECT_EQ(shown(page->pingData), "<= 80");
  EXPECT_EQ(page->gameTypeText, "ctf");
  EXPECT_EQ(page->mapText, "island");
  EXPECT_TRUE(page->nonPasswordOnly);
  EXPECT_TRUE(page->dedicatedOnly);
  EXPECT_EQ(page->customGameKey, "My_Mod");
  EXPECT_EQ(page->customGameTitle, u"My Mod");
  EXPECT_EQ(page->getCustomGameList()->getCellText(FilterPage::c_keyColumn, 2), "My_Mod");
  EXPECT_EQ(page->getCustomGameList()->selected, 2);
  EXPECT_TRUE(browser.calls.empty());
  EXPECT_FALSE(internet->isUpdating());
  // Nothing is in force until the next "Filter".
  EXPECT_EQ(page->pingCompare, PCNone);

  // An unknown key keeps the previous choice.
  EXPECT_EQ(run("game.setCustomGameFilter \"Gone\""), "");
  EXPECT_EQ(page->customGameKey, "My_Mod");
}

TEST_F(FilterFile, ASwitchThatDoesNotReadKeepsTheLastValue) {
  struct Row {
    const char* first;
    const char* second;
    bool on;
  };
  const Row rows[] = {{"1", "2", true}, {"0", "2", false}, {"1", "0", false}};
  for (const Row& row : rows) {
    for (const char* command : {"game.setNonPasswordOnlyFilter ", "game.setDedicatedOnlyFilter "}) {
      EXPECT_EQ(run(command + std::string(row.first)), "");
      EXPECT_EQ(run(command + std::string(row.second)), "");
    }
    EXPECT_EQ(page->nonPasswordOnly, row.on) << row.first << " then " << row.second;
    EXPECT_EQ(page->dedicatedOnly, row.on) << row.first << " then " << row.second;
  }
}

TEST_F(FilterFile, AQuoteInATextIsWrittenAsUnderscoreAndTheFileStillRuns) {
  page->setServerFilter("my \"best\" server");
  page->setMapFilter("is\tland");
  // The console would read these as a variable and a constant, quoted or not.
  page->setGameTypeFilter("V_ctf");
  page->setPlayersFilter("c_");
  page->saveFilters();
  const std::string text = readDiskFile(c_file);
  EXPECT_NE(text.find("game.setServerFilter \"my _best_ server\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("game.setMapFilter \"is_land\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("game.setGameTypeFilter \"V-ctf\"\n"), std::string::npos) << text;
  page->setServerFilter("");
  page->setGameTypeFilter("");
  page->loadFilters();
  EXPECT_EQ(application.scriptOutput, "");
  EXPECT_EQ(page->serverText, "my _best_ server");
  EXPECT_EQ(page->mapText, "is_land");
  EXPECT_EQ(page->gameTypeText, "V-ctf");
  EXPECT_EQ(page->playersText, "c-");
}

TEST_F(FilterFile, SetProfileReachesTheProfilePageWhileTheFrontEndExists) {
  EXPECT_EQ(run("game.setProfile \"my_profile\""), "");
  EXPECT_EQ(profile->selected, std::vector<std::string>{"my_profile"});
  frontEnd.reset();
  EXPECT_EQ(run("game.setProfile \"other\""), c_unknown);
  EXPECT_EQ(run("game.setServerFilter \"x\""), c_unknown);
}

class ProfileFile : public FilterFile {
 protected:
  ProfileFile() { m_realProfile = true; }
};

TEST_F(ProfileFile, TheProfileNameFileSelectsTheSavedProfile) {
  std::filesystem::create_directories(path("Settings/Profiles/my_profile"));
  writeDiskFile(menus::SettingsFiles::c_profileNameFile, menus::SettingsFiles::profileNameText("my_profile"));
  ASSERT_TRUE(application.runScript(path(menus::SettingsFiles::c_profileNameFile)));
  EXPECT_EQ(application.scriptOutput, "");
  EXPECT_EQ(frontEnd->getProfileName(), "my_profile");
  // Filter.con follows the profile.
  EXPECT_EQ(page->filterFile(), "Settings/Profiles/my_profile/Filter.con");
}

}  // namespace
}  // namespace orka::ks::test
