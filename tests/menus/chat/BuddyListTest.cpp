// The HUD node's buddy list over a settings tree on disk: the profile's
// "BuddyList.con" written by the node and run through a console that knows
// the game's buddy commands, which reach the node through the game's menu host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ConsoleDictionary.h"
#include "engine/io/OldConsole.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/GameHosts.h"
#include "menus/KsHudNode.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "tests/game/module/SetupDouble.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/settings/SettingsTestSupport.h"

namespace orka::ks {
namespace {

constexpr const char* c_file = "mods/Kestal/Settings/Profiles/Custom/BuddyList.con";
constexpr const char* c_patFile = "mods/Kestal/Settings/Profiles/Pat/BuddyList.con";

// The front end's current profile, as the profile page answers it.
class ProfileName final : public menus::IProfilePage {
 public:
  explicit ProfileName(const std::string& name) : m_name(name) {}
  bool registerData() override { return true; }
  void selectProfile(const std::string&) override {}
  bool isProfileFlagSet() override { return false; }
  void loadProfile() override {}
  std::string getProfileName() override { return m_name; }

 private:
  const std::string& m_name;
};

class ProfilePages final : public menus::IFrontEndPageFactory {
 public:
  std::unique_ptr<menus::IProfilePage> createProfilePage() override { return std::make_unique<ProfileName>(profile); }
  std::string profile = "Custom";
};

// The settings paths of the program; scripts run through the test's console.
class BuddyApplication : public menus::test::SettingsApplication {
 public:
  bool runScript(const std::string& path) override {
    std::string output;
    return console && console->run(path, {}, output);
  }
  void printToConsole(const std::string& text) override { printed.push_back(text); }
  tes2::io::OldConsole* console = nullptr;
  std::vector<std::string> printed;
};

struct Player {
  std::string name;
  bool computer = false;
};

class Players : public menus::IMenuGame {
 public:
  bool gameExists() override { return true; }
  void setConnectionType(int32_t) override {}
  void disconnectClient(int32_t) override {}
  void clearClientErrorSuppression() override {}
  bool playerExists(int32_t id) override { return players.count(id) != 0; }
  std::string getPlayerName(int32_t id) override { return playerExists(id) ? players[id].name : ""; }
  bool isComputerPlayer(int32_t id) override { return playerExists(id) && players[id].computer; }
  int32_t findPlayerByName(const std::string& name) override {
    auto lower = [](std::string s) {
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return s;
    };
    for (const auto& [id, player] : players)
      if (lower(player.name) == lower(name)) return id;
    return -1;
  }
  std::map<int32_t, Player> players;
};

// The game's view of the menu: its HUD node, the name additions noted on the way.
class HudMenuHost : public IMenuHost {
 public:
  std::string getActiveModName() override { return {}; }
  std::string getModNameOfLevel(const std::string&) override { return {}; }
  void levelLoaded() override {}
  void localPlayerObjectAdded(tes2::world::IObject*) override {}
  KsHudNode* getHudNode() override { return node; }
  std::string getBuddyListText() override { return node->listBuddies(); }
  bool addBuddy(int32_t playerId) override { return node->addBuddy(playerId); }
  void removeBuddy(int32_t playerId) override { node->removeBuddy(playerId); }
  bool addBuddyByName(const std::string& name) override {
    added.push_back(name);
    return node->addBuddyByName(name);
  }
  KsHudNode* node = nullptr;
  std::vector<std::string> added;
};

class BuddyListTest : public menus::test::SettingsWorldTest {
 protected:
  static void SetUpTestSuite() {
    if (!tes2::consoleDictionary().findCommand("game", "addPlayerToBuddyListByName"))
      tes2::consoleDictionary().registerCommands(gameCommandList());
  }
  void SetUp() override {
    SettingsWorldTest::SetUp();
    application.console = &console;
    menus::KsMenuLinks links;
    links.application = &application;
    links.game = &game;
    links.createSystem = []() -> tes2::menu::Tes2System* { return nullptr; };
    links.frontEndPages = &pages;
    menu = std::make_unique<menus::KsMenu>(links);
    menu->createPageManagers();
    freshNode();
    setup.menu = &host;
    g_gameSetup = &setup;
    game.players = {{7, {"b"}}, {8, {"Dan"}}, {20, {"Bot 1", true}}};
    // As at the game's first created player.
    node->loadBuddyList();
  }
  void TearDown() override {
    g_gameSetup = nullptr;
    menu.reset();
    SettingsWorldTest::TearDown();
  }
  // A node of the menu host's own, as the next game has.
  void freshNode() {
    auto made = std::make_unique<KsHudNode>(system, *menu);
    node = made.get();
    host.node = node;
    menu->swapHudNode(std::move(made));
  }
  std::string typed(const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  }
  std::vector<std::string> names() const { return node->getBuddyNames(); }
  std::vector<int32_t> ids() const { return node->getBuddyIds(); }

  tes2::io::OldConsole console;
  ProfilePages pages;
  BuddyApplication application;
  Players game;
  HudMenuHost host;
  SetupDouble setup;
  glyx::testing::RecordingSystem system;
  std::unique_ptr<menus::KsMenu> menu;
  KsHudNode* node = nullptr;
};

TEST_F(BuddyListTest, AFileOfABAndCLoadsNewestFirstAndSavesSo) {
  writeDiskFile(c_file, KsHudNode::buddyListText({"a", "b", "c"}));
  const std::string before = readDiskFile(c_file);
  node->loadBuddyList();
  EXPECT_EQ(names(), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(ids(), (std::vector<int32_t>{7}));
  EXPECT_TRUE(node->isBuddy(7));
  EXPECT_EQ(readDiskFile(c_file), before) << "no save while the file runs";
  EXPECT_EQ(application.printed,
            (std::vector<std::string>{"Error: failed  to add player <a> to buddylist. Couldn't locate player.",
                                      "Adding <b> (7) to buddylist",
                                      "Error: failed  to add player <c> to buddylist. Couldn't locate player."}));

  node->saveBuddyList();
  EXPECT_EQ(readDiskFile(c_file),
            "game.addPlayerToBuddyListByName \"c\"\n"
            "game.addPlayerToBuddyListByName \"b\"\n"
            "game.addPlayerToBuddyListByName \"a\"\n");
  // Loading again adds nothing twice.
  node->loadBuddyList();
  EXPECT_EQ(names(), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(ids(), (std::vector<int32_t>{7}));
}

TEST_F(BuddyListTest, BotsAndUnknownPlayersAreRefused) {
  EXPECT_FALSE(node->addBuddy(20));
  EXPECT_FALSE(node->addBuddy(99));
  EXPECT_EQ(typed("game.addPlayerToBuddyListByName \"bot 1\""), "0");
  EXPECT_TRUE(ids().empty());
  EXPECT_TRUE(names().empty());
  EXPECT_EQ(readDiskFile(c_file), "");
  EXPECT_EQ(application.printed, (std::vector<std::string>{"Error: failed  to add player <Bot 1> to buddylist"}));
}

TEST_F(BuddyListTest, APlayerAddedTwiceWritesTheFileOnce) {
  EXPECT_EQ(typed("game.addPlayerToBuddyList 8"), "1");
  EXPECT_EQ(readDiskFile(c_file), "game.addPlayerToBuddyListByName \"Dan\"\n");
  std::remove(path(c_file).c_str());
  EXPECT_EQ(typed("game.addPlayerToBuddyList 8"), "0");
  EXPECT_EQ(readDiskFile(c_file), "") << "the second call writes nothing";
  EXPECT_EQ(ids(), (std::vector<int32_t>{8}));

  // A name in another case finds the player; the asked-for spelling is kept as well.
  EXPECT_TRUE(node->addBuddyByName("B"));
  EXPECT_EQ(names(), (std::vector<std::string>{"b", "Dan", "B"}));
  EXPECT_EQ(ids(), (std::vector<int32_t>{7, 8}));
  // Removing him takes every spelling out, so no line of the file adds him back.
  EXPECT_EQ(typed("game.removePlayerFromBuddyList 7"), "");
  EXPECT_EQ(names(), (std::vector<std::string>{"Dan"}));
  EXPECT_EQ(readDiskFile(c_file), "game.addPlayerToBuddyListByName \"Dan\"\n");
}

TEST_F(BuddyListTest, TheNamesBelongToTheProfileFileTheyCameFrom) {
  writeDiskFile(c_file, KsHudNode::buddyListText({"a"}));
  // Nothing loaded yet, as at the main menu: a removal writes nothing over the file.
  freshNode();
  EXPECT_EQ(typed("game.removePlayerFromBuddyList 7"), "");
  EXPECT_EQ(readDiskFile(c_file), KsHudNode::buddyListText({"a"}));
  node->loadBuddyList();
  ASSERT_TRUE(node->addBuddy(8));
  EXPECT_EQ(readDiskFile(c_file), KsHudNode::buddyListText({"Dan", "a"}));

  // Another profile: its file is not written until it was loaded, and then
  // holds its own names only.
  pages.profile = "Pat";
  EXPECT_EQ(typed("game.removePlayerFromBuddyList 8"), "");
  EXPECT_EQ(readDiskFile(c_patFile), "");
  writeDiskFile(c_patFile, KsHudNode::buddyListText({"b"}));
  node->loadBuddyList();
  EXPECT_EQ(names(), (std::vector<std::string>{"b"}));
  EXPECT_EQ(ids(), (std::vector<int32_t>{7}));
  ASSERT_TRUE(node->addBuddy(8));
  EXPECT_EQ(readDiskFile(c_patFile), KsHudNode::buddyListText({"Dan", "b"}));
  EXPECT_EQ(readDiskFile(c_file), KsHudNode::buddyListText({"Dan", "a"}));
}

TEST_F(BuddyListTest, TheListDropsPlayersWhoLeftButKeepsTheirNames) {
  ASSERT_TRUE(node->addBuddy(7));
  ASSERT_TRUE(node->addBuddy(8));
  EXPECT_EQ(typed("game.buddyList"), "id: 8 name: Dan\nid: 7 name: b\n");
  game.players.erase(8);
  EXPECT_EQ(typed("game.buddyList"), "id: 7 name: b\n");
  EXPECT_EQ(ids(), (std::vector<int32_t>{7}));
  // A buddy who left is still one in the file when he comes back.
  game.players[3] = {"Eve"};
  ASSERT_TRUE(node->addBuddy(3));
  EXPECT_EQ(names(), (std::vector<std::string>{"Eve", "Dan", "b"}));

  // The menu host forgets a leaving player without a save; removing one on purpose saves.
  std::remove(path(c_file).c_str());
  menu->forgetPlayer(3);
  EXPECT_FALSE(node->isBuddy(3));
  EXPECT_EQ(readDiskFile(c_file), "");
  EXPECT_EQ(typed("game.removePlayerFromBuddyList 7"), "");
  EXPECT_EQ(readDiskFile(c_file),
            "game.addPlayerToBuddyListByName \"Eve\"\ngame.addPlayerToBuddyListByName \"Dan\"\n");
}

TEST_F(BuddyListTest, ANameFromTheNetworkReadsBackAsOneArgumentOnly) {
  struct Row {
    std::string name, written;
  };
  const std::string longName(200, 'n');
  const Row rows[] = {{"x\"\ngame.quit", "x__game.quit"},
                      {"v_noArg", "v-noArg"},  // the script's own variable
                      {"C_x", "C-x"},
                      {"->", "-_"},
                      {"a\rb", "a_b"},
                      {"a\tb", "a_b"},
                      {longName, longName}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.written.substr(0, 20));
    std::remove(path(c_file).c_str());
    freshNode();
    node->loadBuddyList();
    game.players[9] = {row.name};
    ASSERT_TRUE(node->addBuddy(9));
    const std::string file = readDiskFile(c_file);
    EXPECT_EQ(file, "game.addPlayerToBuddyListByName \"" + row.written + "\"\n");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 1);

    // A fresh node, as in the next game: the file issues that one command and no other.
    freshNode();
    host.added.clear();
    node->loadBuddyList();
    EXPECT_EQ(host.added, (std::vector<std::string>{row.written}));
    EXPECT_EQ(names(), (std::vector<std::string>{row.written}));
  }
}

}  // namespace
}  // namespace orka::ks
