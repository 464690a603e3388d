// The custom game page: its mod rows with the running mod marked and
// preselected, the information text and address of the selected mod, the
// restart into a mod, and the visit of a mod's web page that only a plain web
// address reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/StringUtil.h"
#include "menus/CustomGamePage.h"
#include "menus/KsListBoxData.h"
#include "menus/MenuModList.h"
#include "platform/sys/WebPage.h"
#include "tests/menus/MenuApplicationStub.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::menus::testing {
namespace {

using glyx::KsListBoxData;

std::vector<std::string> g_opened;
bool recordOpen(const std::string& address) {
  g_opened.push_back(address);
  return true;
}

class RestartRecorder final : public MenuApplicationStub {
 public:
  void restartKestalexe(const std::string& options, const std::string& mod) override {
    restarts.push_back(options + "|" + mod);
  }
  std::vector<std::string> restarts;
};

class ExitRecorder final : public IOptionsMenu {
 public:
  int32_t getSessionKind() override { return -1; }
  bool isMovieRunning() override { return false; }
  void showErrorText(const std::string&) override {}
  void playMenuOk() override {}
  void playMenuCancel() override {}
  void playMenuInvalid() override {}
  void playMenuHighLight() override {}
  void exitProgram() override { ++exits; }
  IKsHudNode* getHudNode() override { return nullptr; }
  ChatSettings* getChatSettings() override { return nullptr; }
  int exits = 0;
};

class Mods final : public IMenuModList {
 public:
  std::vector<MenuModInfo> getModList() override { return mods; }
  std::string getModId() override { return running; }

  std::vector<MenuModInfo> mods{
      {"Kestal", "Kestal", "", "1.0", "http://127.0.0.1/kestal", "KESTAL_INFO"},
      {"Forge", "Forge_Game", "../../Mods/Forge/serverInfo.tga", "0.3", "http://127.0.0.1/mod", "Made_by_us"},
      {"Plain", "Plain", "", "2", "", ""},
  };
  std::string running = "Forge";
};

class CustomGamePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    previousOpener = platform::setWebPageOpener(&recordOpen);
    g_opened.clear();
    CustomGameLinks links;
    links.application = &application;
    links.menu = &menu;
    links.mods = &mods;
    links.texts.lookupWide = [](const std::string& key) -> std::u16string {
      if (key == "KESTAL_INFO") return u"The base game";
      // As the process's lexicons answer a key they do not hold.
      return tes2::widenCodePage1252(key);
    };
    page.setLinks(links);
    page.setSystem(&system);
    ASSERT_TRUE(page.registerData());
    ASSERT_TRUE(page.registerFunctions());
    list = page.getModList();
  }
  void TearDown() override { platform::setWebPageOpener(previousOpener); }

  bool call(const std::string& name) {
    auto* function = dynamic_cast<glyx::Function*>(system.find(("CustomGame/" + name).c_str()));
    EXPECT_NE(function, nullptr) << name;
    return function ? function->call(system) : false;
  }
  std::vector<float> colour(unsigned row, unsigned entry) {
    float r = 0, g = 0, b = 0, a = 0;
    list->getCellColor(row, entry, r, g, b, a);
    return {r, g, b, a};
  }

  glyx::testing::RecordingSystem system{800, 600};
  RestartRecorder application;
  ExitRecorder menu;
  Mods mods;
  CustomGamePage page;
  KsListBoxData* list = nullptr;
  platform::WebPageOpener previousOpener = nullptr;
};

const std::vector<float> c_running{0.6796f, 0.7109f, 0.5195f, 1};
const std::vector<float> c_grey{0.8f, 0.8f, 0.8f, 1};

TEST_F(CustomGamePageTest, TheRunningModIsMarkedAndPreselected) {
  ASSERT_TRUE(call("InitCustomGame"));
  ASSERT_EQ(list->getColumnCount(), 3);
  EXPECT_EQ(list->getWideCellText(CustomGamePage::c_titleColumn, 1), u"Forge Game");
  EXPECT_EQ(list->getCellText(CustomGamePage::c_versionColumn, 1), "0.3");
  EXPECT_EQ(list->getCellText(CustomGamePage::c_keyColumn, 1), "Forge");
  EXPECT_NE(list->getCellPicture(CustomGamePage::c_iconColumn, 1), nullptr);
  EXPECT_EQ(colour(CustomGamePage::c_titleColumn, 1), c_running);
  EXPECT_EQ(colour(CustomGamePage::c_versionColumn, 1), c_running);
  EXPECT_EQ(colour(CustomGamePage::c_titleColumn, 0), c_grey);
  EXPECT_EQ(colour(CustomGamePage::c_keyColumn, 1), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(list->selected, 1);
  // No lexicon entry: the information text with blanks.
  EXPECT_EQ(page.getInfoText(), u"Made by us");
  EXPECT_EQ(page.getUrl(), "http://127.0.0.1/mod");

  // The id differs in case only: drawn grey, still preselected.
  mods.running = "FORGE";
  list->setSelected(0);
  ASSERT_TRUE(call("InitCustomGame"));
  EXPECT_EQ(colour(CustomGamePage::c_titleColumn, 1), c_grey);
  EXPECT_EQ(list->selected, 1);
  EXPECT_EQ(page.getUrl(), "http://127.0.0.1/mod");
}

TEST_F(CustomGamePageTest, SelectingShowsThatModAndAnEmptyTextEmptiesTheInformation) {
  ASSERT_TRUE(call("InitCustomGame"));
  list->setSelected(0);
  ASSERT_TRUE(call("SelectCustomGame"));
  EXPECT_EQ(page.getInfoText(), u"The base game");
  EXPECT_EQ(page.getUrl(), "http://127.0.0.1/kestal");
  list->setSelected(2);
  ASSERT_TRUE(call("SelectCustomGame"));
  EXPECT_EQ(page.getInfoText(), u"");
  EXPECT_EQ(page.getUrl(), "");
  // A byte above 0x7f with no lexicon entry: still the plain text with blanks.
  mods.mods[2].customGameInfo = "Caf\xe9_\x80_Raid";
  ASSERT_TRUE(call("SelectCustomGame"));
  EXPECT_EQ(page.getInfoText(), u"Caf\u00e9 \u20ac Raid");
}

TEST_F(CustomGamePageTest, ActivatingRestartsIntoTheSelectedMod) {
  ASSERT_TRUE(call("InitCustomGame"));
  list->setSelected(2);
  ASSERT_TRUE(call("ActivateCustomGame"));
  EXPECT_EQ(application.restarts, std::vector<std::string>{"+goToInterface 8|Plain"});
}

TEST_F(CustomGamePageTest, OnlyAPlainWebAddressIsOpenedAndTheProgramEndsEitherWay) {
  ASSERT_TRUE(call("InitCustomGame"));
  ASSERT_TRUE(call("VisitWebPage"));
  EXPECT_EQ(g_opened, std::vector<std::string>{"http://127.0.0.1/mod"});
  EXPECT_EQ(menu.exits, 1);

  for (const char* address : {"file:///etc/passwd", "/usr/bin/xterm", "http://a b", "https://x\n-y", "http://", ""}) {
    g_opened.clear();
    menu.exits = 0;
    mods.mods[2].customGameUrl = address;
    list->setSelected(2);
    ASSERT_TRUE(call("SelectCustomGame"));
    ASSERT_TRUE(call("VisitWebPage"));
    EXPECT_TRUE(g_opened.empty()) << address;
    EXPECT_EQ(menu.exits, 1) << address;
  }
  mods.mods[2].customGameUrl = "HTTPS://127.0.0.1/Mod";
  ASSERT_TRUE(call("SelectCustomGame"));
  g_opened.clear();
  ASSERT_TRUE(call("VisitWebPage"));
  EXPECT_EQ(g_opened, std::vector<std::string>{"HTTPS://127.0.0.1/Mod"});
}

}  // namespace
}  // namespace orka::menus::testing
