// The game's message hooks reaching the menu host's lists: a client's chat,
// kill and centre lines through the client HUD, the listen server's kill
// lines through the menu host, and their copy for the remote console.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AppMenu.h"
#include "app/Setup.h"
#include "engine/core/Localization.h"
#include "engine/net/RemoteConsoleServices.h"
#include "engine/world/IGame.h"
#include "engine/world/Player.h"
#include "game/server/GameServer.h"
#include "game/score/KillLines.h"
#include "glyx/NumberData.h"
#include "menus/KsHudNode.h"
#include "menus/KsListBoxData.h"
#include "menus/PageManagers.h"
#include "tests/app/BlankMenuSystem.h"
#include "tests/common/StubGame.h"
#include "tests/common/TeamPlayer.h"
#include "tests/common/BuildPaths.h"
#include "tests/common/TempDir.h"
#include "tests/engine/core/LexiconWriter.h"

namespace orka::ks {
namespace {

using tes2::test::TeamPlayer;

constexpr int32_t c_chatArea = 0, c_gameInfoArea = 1, c_killArea = 2;

// A game with one player in it; the test owns it.
class OnePlayerGame final : public tes2::test::StubGame {
 public:
  explicit OnePlayerGame(tes2::world::IPlayer* player) : m_player(player) {}
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IGame ? this : nullptr;
  }
  tes2::world::IPlayer* getPlayer(int32_t id) override { return id == m_player->getId() ? m_player : nullptr; }

 private:
  tes2::world::IPlayer* m_player;
};

// The newest line of an area: its text and colour; no text when the area is empty.
struct Line {
  std::u16string text;
  menus::MessageColor color;
};

class AppMenuMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    menu.emplace(setup, [] { return new BlankMenuSystem; });
    ASSERT_NE(host().getChatMessages(), nullptr);
    host().resetMessageLayout();
    ASSERT_NE(g_clientHud, nullptr);
    ASSERT_NE(setup.getMenuHost(), nullptr);
  }
  void TearDown() override {
    for (TeamPlayer* player : {ann, bob, zoe, ida}) player->release();
    // A language chosen again drops the lexicons loaded unremembered.
    if (lexiconLoaded) tes2::localization().setLanguage(tes2::LanguageEnglish);
  }

  menus::KsMenu& host() { return menu->host(); }
  Line newest(int32_t area) {
    const menus::MessageArea& at = host().areas[static_cast<size_t>(area)];
    if (at.count == 0) return {};
    const glyx::ListBoxCell* cell = host().getChatMessages()->cell(1, static_cast<unsigned>(at.startLine + at.count - 1));
    return {cell->wideText, {cell->red, cell->green, cell->blue}};
  }
  // The kill texts in English.
  void loadLexicon() {
    ASSERT_TRUE(dir.ok());
    const std::string path = dir.at("lexicon.dat");
    ASSERT_TRUE(tes2::testing::LexiconWriter::writeFile(
        path, tes2::testing::LexiconWriter::build({{u"Key", u"English"},
                                                   {u"K98", u"Rifle"},
                                                   {u"DEATH", u"died"},
                                                   {u"TEAM_KILL", u"killed a team mate"}})));
    tes2::localization().setLanguage(tes2::LanguageEnglish);
    tes2::localization().loadLexicon(path, false, false);
    lexiconLoaded = true;
  }

  orka::test::TempDir dir{"app-menu-messages"};
  bool lexiconLoaded = false;
  ks::Setup setup;
  std::optional<AppMenu> menu;
  TeamPlayer* ann = new TeamPlayer(3, 1, "Ann");
  TeamPlayer* bob = new TeamPlayer(4, 2, "Bob");
  TeamPlayer* zoe = new TeamPlayer(5, 2, "Zo\xEB");
  TeamPlayer* ida = new TeamPlayer(9, 1, "Ida");
};

bool sameColor(const menus::MessageColor& a, const menus::MessageColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// A client's chat line goes to the chat list in its team's colour unless the
// sender is ignored; a kill line goes to the kill list in the killer's team's
// colour, and only the victim's own text shows.
TEST_F(AppMenuMessages, AClientsLinesLandInTheirListsInTheTeamsColour) {
  // Only a player in the game can be ignored.
  OnePlayerGame game(ida);
  tes2::world::g_game = &game;
  host().getChatSettings().addToIgnoreList(ida->getId());
  tes2::world::g_game = nullptr;
  ASSERT_TRUE(host().getChatSettings().isOnIgnoreList(ida->getId()));
  struct Case {
    const char* what;
    std::function<void()> send;
    int32_t area;
    std::u16string text;  // empty: the area stays empty
    menus::MessageColor color;
    std::u16string own;
  };
  const menus::MessageColor axis = host().axisRadioColor, allied = host().alliedRadioColor;
  const menus::MessageColor plain = host().normalChatColor;
  const std::vector<Case> cases = {
      {"axis chat", [] { g_clientHud->addMessage(u"Ann: hello", 3, 1); }, c_chatArea, u"Ann: hello", axis, u""},
      {"allied chat", [] { g_clientHud->addMessage(u"Bob: hi", 4, 2); }, c_chatArea, u"Bob: hi", allied, u""},
      {"server line", [] { g_clientHud->addMessage(u"Msg", -1, 0); }, c_chatArea, u"Msg", plain, u""},
      {"ignored sender", [] { g_clientHud->addMessage(u"Ida: spam", 9, 1); }, c_chatArea, u"", {}, u""},
      {"allied kill", [] { g_clientHud->addKill(u"Bob [Rifle] Ann", 2); }, c_killArea, u"Bob [Rifle] Ann", allied,
       u""},
      {"own death",
       [] {
         g_clientHud->addKill(u"Ann died", 1);
         g_clientHud->showOwnMessage(u"Ann died");
       },
       c_killArea, u"Ann died", axis, u"Ann died"},
  };
  for (const Case& each : cases) {
    host().clearMessageLines();
    host().hideKillMessage();
    each.send();
    const Line line = newest(each.area);
    EXPECT_EQ(line.text, each.text) << each.what;
    if (!each.text.empty()) {
      EXPECT_TRUE(sameColor(line.color, each.color)) << each.what;
    }
    // A line of one list is in no other.
    EXPECT_EQ(newest(each.area == c_chatArea ? c_killArea : c_chatArea).text, u"") << each.what;
    EXPECT_EQ(host().killMessage, each.own) << each.what;
    EXPECT_EQ(host().showKillMessageFlag, !each.own.empty()) << each.what;
  }
}

// debug.debugOutputMessage's kinds 1 to 4 each put the line in one of the
// message lists; any other kind shows nothing.
TEST_F(AppMenuMessages, ADebugOutputMessageOfKindOneToFourLandsInAList) {
  // The list of each kind; the radio lines' (kind 3) is wherever the layout puts them.
  const std::vector<std::pair<int32_t, int32_t>> kinds = {{1, c_chatArea}, {2, c_gameInfoArea}, {3, -1},
                                                          {4, c_killArea}, {0, -1},          {5, -1}};
  for (const auto& [kind, area] : kinds) {
    host().clearMessageLines();
    setup.getMenuHost()->showDebugMessage("Debug line", kind);
    int32_t lines = 0;
    for (const menus::MessageArea& each : host().areas) lines += each.count;
    EXPECT_EQ(lines, kind >= 1 && kind <= 4 ? 1 : 0) << kind;
    if (area >= 0) {
      EXPECT_EQ(newest(area).text, u"Debug line") << kind;
    }
  }
}

// A lost connection closes the HUD down to the play view: the spawn screen,
// the scoreboard, the radio menu and the full-screen map go.
TEST_F(AppMenuMessages, ALostConnectionClosesTheHudDownToThePlayView) {
  menus::InGameManager* inGame = host().getInGameManager();
  ASSERT_NE(inGame, nullptr);
  ASSERT_NE(inGame->getChangeTeamPage(), nullptr);
  g_clientHud->activateChangeTeamPage();
  ASSERT_TRUE(menu->isInGameMenuActive());
  inGame->setScoreboardState(1);
  host().fullscreenMap = true;
  ASSERT_NE(inGame->getRadioPage(), nullptr);
  inGame->getRadioPage()->show();
  g_clientHud->closeToPlayView();
  EXPECT_FALSE(menu->isInGameMenuActive());
  ASSERT_NE(inGame->getScoreboardPage(), nullptr);
  EXPECT_EQ(inGame->getScoreboardPage()->getState(), 0);
  EXPECT_FALSE(host().getFullscreenMap());
  EXPECT_FALSE(inGame->getRadioPage()->isVisible());
}

// A pause that asked for its message shows the lexicon's pause text while
// the game stands paused; the pause's end takes it away; a pause without
// the message shows none.
TEST_F(AppMenuMessages, APauseThatAskedForItsMessageShowsIt) {
  menu->setPauseMessageShown(true);
  host().showPauseMessage();
  EXPECT_TRUE(host().showPauseMessageFlag);
  EXPECT_FALSE(host().pauseMessage.empty());
  menu->setPauseMessageShown(false);
  EXPECT_FALSE(host().showPauseMessageFlag);
  host().showPauseMessage();
  EXPECT_FALSE(host().showPauseMessageFlag);
}

TEST_F(AppMenuMessages, TheServersCentreLineShowsAndClears) {
  g_clientHud->setCentreMessage(u"Vote: kick Bob");
  EXPECT_TRUE(host().showStatusMessageFlag);
  EXPECT_EQ(host().statusMessage, u"Vote: kick Bob");
  g_clientHud->clearCentreMessage();
  EXPECT_FALSE(host().showStatusMessageFlag);
  EXPECT_EQ(host().statusMessage, u"");
}

// A placed camera's view switches the ammunition pages' icons and, once it
// ends, the HUD's view flag; the server's settings set the crosshair's centre point.
TEST_F(AppMenuMessages, ACameraViewAndTheServersSettingsReachTheHudPages) {
  menus::InGameManager* inGame = host().getInGameManager();
  ASSERT_NE(inGame, nullptr);
  auto* hud = dynamic_cast<KsHudNode*>(host().getHudNode());
  ASSERT_NE(hud, nullptr);
  auto* centre = dynamic_cast<glyx::BoolData*>(host().getSystem()->find("CrossHair/ShowCenterPoint"));
  ASSERT_NE(centre, nullptr);

  g_clientHud->setSoldierAndVehicleIcons(true);
  hud->setArtilleryViewOn(true);
  EXPECT_EQ(inGame->getSoldierOrVehicleIconValue(true), 1);
  EXPECT_EQ(inGame->getSoldierOrVehicleIconValue(false), 1);
  g_clientHud->setSoldierAndVehicleIcons(false);
  g_clientHud->clearViewFlag();
  EXPECT_EQ(inGame->getSoldierOrVehicleIconValue(true), 0);
  EXPECT_EQ(inGame->getSoldierOrVehicleIconValue(false), 0);
  EXPECT_FALSE(hud->isArtilleryViewOn());

  for (bool on : {false, true}) {
    g_clientHud->setCrosshairCentre(on);
    EXPECT_EQ(centre->value(), on);
  }
}

// The listen server's own kill list: the kill text is the lexicon's (the key
// itself when it has none), the line in the killer's team colour, and the
// local victim's own text beside it.
TEST_F(AppMenuMessages, TheListenServersKillLinesTakeTheLexiconsTexts) {
  loadLexicon();
  IMenuHost* server = setup.getMenuHost();
  struct Case {
    const char* what;
    std::function<void()> send;
    std::u16string text;
    menus::MessageColor color;
    bool own;
  };
  const menus::MessageColor axis = host().axisRadioColor, allied = host().alliedRadioColor;
  const std::vector<Case> cases = {
      {"weapon kill", [&] { server->showKillMessage(ann, 1, bob, "K98", false); }, u"Ann [Rifle] Bob", axis, false},
      {"no weapon template",
       [&] { server->showKillMessage(bob, 2, ann, killTextKey(-1), true); }, u"Bob [DEFAULT_KILL_TEXT] Ann", allied,
       true},
      {"death", [&] { server->showDeathMessage(zoe, "DEATH", true); }, u"Zo\u00EB died", allied, true},
      {"team kill", [&] { server->showDeathMessage(ann, "TEAM_KILL", false); }, u"Ann killed a team mate", axis,
       false},
  };
  for (const Case& each : cases) {
    host().clearMessageLines();
    host().hideKillMessage();
    each.send();
    const Line line = newest(c_killArea);
    EXPECT_EQ(line.text, each.text) << each.what;
    EXPECT_TRUE(sameColor(line.color, each.color)) << each.what;
    EXPECT_EQ(host().killMessage, each.own ? each.text : u"") << each.what;
  }
}

// With the sample mod's own lexicon, as the program loads it, the lines of
// play read as sentences: the kill texts of its weapons and of a kill without
// one, a death, a team kill, and the listen server's line of a player joining
// either side.
TEST_F(AppMenuMessages, TheLinesOfPlayReadTheSampleLexicon) {
  tes2::localization().setLanguage(tes2::LanguageEnglish);
  tes2::localization().loadLexicon(ORKA_BUILD_DIR + "/app/mods/Kestal/LexiconAll.dat", false, false);
  lexiconLoaded = true;
  ASSERT_EQ(tes2::localization().lookupWide("JOINED_THE"), u"joined");
  tes2::world::PlayerManager players;
  players.addPlayer(ann);
  players.setLocalPlayer(ann);
  tes2::world::g_playerManager = &players;
  IMenuHost* server = setup.getMenuHost();
  struct Case {
    const char* what;
    std::function<void()> send;
    int32_t area;
    std::u16string text;
  };
  const std::vector<Case> cases = {
      {"rifle", [&] { server->showKillMessage(ann, 1, bob, "Rifle", false); }, c_killArea, u"Ann [Rifle] Bob"},
      {"tank cannon", [&] { server->showKillMessage(bob, 2, ann, "TankCannon", true); }, c_killArea,
       u"Bob [Tank cannon] Ann"},
      {"no weapon", [&] { server->showKillMessage(bob, 2, ann, killTextKey(-1), true); }, c_killArea,
       u"Bob [killed] Ann"},
      {"death", [&] { server->showDeathMessage(zoe, "DEATH", false); }, c_killArea, u"Zo\u00EB died"},
      {"team kill", [&] { server->showDeathMessage(ann, "TEAM_KILL", false); }, c_killArea,
       u"Ann killed a team mate"},
      {"axis join", [&] { GameServer::showJoined(ida, 1); }, c_gameInfoArea, u"Ida joined the Axis"},
      {"allied join", [&] { GameServer::showJoined(zoe, 2); }, c_gameInfoArea, u"Zo\u00EB joined the Allies"},
  };
  for (const Case& each : cases) {
    host().clearMessageLines();
    each.send();
    EXPECT_EQ(newest(each.area).text, each.text) << each.what;
  }
  tes2::world::g_playerManager = nullptr;
  players.removePlayer(ann);
}

// The remote console's operators get the narrow kill line, and the server's
// chat lines, only while its info service has connections and is enabled.
TEST_F(AppMenuMessages, TheRemoteConsoleTakesTheNarrowLineOnlyWhileActive) {
  loadLexicon();
  tes2::net::ConsoleInfoService& info = *setup.consoleInfoListener;
  struct Case {
    bool enabled;
    int32_t connections;
    std::vector<std::string> queued;
  };
  const std::vector<Case> cases = {
      {false, 1, {}},
      {true, 0, {}},
      {true, 2, {"Zo\xEB [Rifle] Ann", "Msg : Ann : hi"}},
  };
  for (const Case& each : cases) {
    info.queue.clear();
    info.enabled = each.enabled;
    info.connectionCount = each.connections;
    setup.getMenuHost()->showKillMessage(zoe, 2, ann, "K98", false);
    EXPECT_EQ(setup.sendRemoteConsoleText("Msg : Ann : hi"), !each.queued.empty());
    EXPECT_EQ(info.queue, each.queued) << each.enabled << " " << each.connections;
  }
  info.connectionCount = 0;
}

}  // namespace
}  // namespace orka::ks
