// The program's radio page: made by the in-game factory, reached by the input
// step's radio keys through the menu, told by the controls page to read its
// key names again, its view of a program that runs no game, and the game's
// radio events reaching its display.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AppMenu.h"
#include "app/MessagePageHost.h"
#include "app/Setup.h"
#include "engine/io/InputState.h"
#include "engine/menu/Tes2System.h"
#include "engine/world/Player.h"
#include "game/players/KsPlayer.h"
#include "menus/ControlsOptionsPage.h"
#include "menus/JoinPage.h"
#include "menus/KsHudNode.h"
#include "menus/PageManagers.h"
#include "menus/RadioPage.h"
#include "tests/app/BlankMenuSystem.h"

namespace orka::ks {
namespace {

// Two capturable points the page only hands back; nothing else.
struct TwoPointsHost final : IRadioPageHost {
  bool isLoadingTextShown() override { return false; }
  bool hasLocalPlayer() override { return false; }
  bool isLocalPlayerAlive() override { return false; }
  int32_t getLocalPlayerId() override { return -1; }
  bool isLocalPlayerOnFoot() override { return false; }
  int32_t getControlledVehicleCategory() override { return -1; }
  bool getControlledPosition(tes2::Vec3&) override { return false; }
  std::vector<tes2::world::IObject*> getControlPoints() override {
    return {reinterpret_cast<tes2::world::IObject*>(&marks[0]), reinterpret_cast<tes2::world::IObject*>(&marks[1])};
  }
  bool isUnableToChangeTeam(tes2::world::IObject*) override { return false; }
  std::string getControlPointName(tes2::world::IObject*) override { return "CP"; }
  bool getPosition(tes2::world::IObject*, tes2::Vec3&) override { return false; }
  GameRole getGameRole() override { return NoGame; }
  void sendFromClient(int32_t, bool) override {}
  void sendFromServer(int32_t, int32_t, bool) override {}
  std::u16string lookupWide(const std::string&) override { return u"Point"; }
  std::u16string getInputKeyName(int32_t) override { return {}; }
  int marks[2] = {};
};

class AppMenuRadio : public ::testing::Test {
 protected:
  void SetUp() override {
    menu.emplace(setup, [] { return new BlankMenuSystem; });
    menus::InGameManager* inGame = menu->host().getInGameManager();
    ASSERT_NE(inGame, nullptr);
    radio = dynamic_cast<RadioPage*>(inGame->getRadioPage());
    ASSERT_NE(radio, nullptr);
    controls = dynamic_cast<menus::ControlsOptionsPage*>(menu->host().getFrontEndManager()->getControlsPage());
    ASSERT_NE(controls, nullptr);
  }

  ks::Setup setup;
  TwoPointsHost points;
  std::optional<AppMenu> menu;
  RadioPage* radio = nullptr;
  menus::ControlsOptionsPage* controls = nullptr;
};

TEST_F(AppMenuRadio, TheRadioKeysReachTheShownPage) {
  EXPECT_NE(menu->host().getSystem()->find("Radio/ShowRadioIcons"), nullptr);
  ASSERT_TRUE(menu->isRadioMenuShown());
  menu->selectRadioEntry(8);
  EXPECT_EQ(radio->getRadioCategory(), 8);
  menu->selectRadioEntry(8);
  EXPECT_EQ(radio->getRadioCategory(), 0);
  radio->hide();
  EXPECT_FALSE(menu->isRadioMenuShown());
}

TEST_F(AppMenuRadio, TheControlsPageMarksTheKeyNamesAndTheInGameStatusStepRereadsThem) {
  // Rows 68 to 77 each get a name of their own; only 69 to 76 are radio keys.
  for (int32_t row = 68; row <= 77; ++row) {
    const std::string digits = std::to_string(row);
    controls->placeBinding(row, u"R" + std::u16string(digits.begin(), digits.end()), "IDKey_" + digits);
  }
  tes2::io::GameInputState state{};
  // The front end's input steps leave the names for the first in-game status
  // step, which reads them after a profile switch there.
  menu->handleGameInput(0.01f, state);
  EXPECT_TRUE(radio->areKeysDirty());
  EXPECT_EQ(radio->getKeyText(0), u"");

  tes2::world::PlayerManager players;
  auto* local = new KsPlayer();
  local->setId(3);
  local->setAlive(true);
  players.addPlayer(local);
  players.setLocalPlayer(local);
  tes2::world::g_playerManager = &players;
  const auto hud = [&] { menu->drawHud(0.01f, 1.0f, local, tes2::Vec3{0.0f, 0.0f, 1.0f}); };
  hud();
  EXPECT_FALSE(radio->areKeysDirty());
  for (int32_t n = 1; n <= 8; ++n) {
    const std::string digits = std::to_string(68 + n);
    EXPECT_EQ(radio->getKeyText(n - 1), u"R" + std::u16string(digits.begin(), digits.end())) << n;
  }
  for (int32_t i = 0; i < RadioPage::c_keyTexts; ++i) {
    EXPECT_NE(radio->getKeyText(i), u"R68") << i;
    EXPECT_NE(radio->getKeyText(i), u"R77") << i;
  }

  controls->placeBinding(69, u"Q", "IDKey_Q");
  ASSERT_TRUE(controls->getLinks().refreshRadioPage);
  controls->getLinks().refreshRadioPage();
  EXPECT_TRUE(radio->areKeysDirty());
  hud();
  EXPECT_FALSE(radio->areKeysDirty());
  EXPECT_EQ(radio->getKeyText(0), u"Q");
  tes2::world::g_playerManager = nullptr;
  players.removePlayer(local);
  local->release();
}

TEST_F(AppMenuRadio, StoppingTheGameEmptiesTheControlPointList) {
  radio->setHost(&points);
  setup.gameRunning = true;
  radio->fillControlPoints();
  ASSERT_EQ(radio->getNumberOfControlPoints(), 2);
  ASSERT_EQ(radio->getControlPointList().size(), 2u);
  EXPECT_TRUE(setup.stopGame());
  EXPECT_EQ(radio->getNumberOfControlPoints(), -1);
  EXPECT_TRUE(radio->getControlPointList().empty());
  EXPECT_EQ(radio->getControlPointText(0), u"");
}

TEST_F(AppMenuRadio, WithoutAGameNothingIsSentOrListed) {
  SetupRadioPageHost host;
  EXPECT_FALSE(host.hasLocalPlayer());
  EXPECT_FALSE(host.isLocalPlayerAlive());
  EXPECT_FALSE(host.isLocalPlayerOnFoot());
  EXPECT_EQ(host.getControlledVehicleCategory(), -1);
  tes2::Vec3 at;
  EXPECT_FALSE(host.getControlledPosition(at));
  EXPECT_EQ(host.getGameRole(), IRadioPageHost::NoGame);
  EXPECT_TRUE(host.getControlPoints().empty());
  EXPECT_FALSE(host.isUnableToChangeTeam(nullptr));
  host.sendFromClient(1, true);
  host.sendFromServer(0, 1, true);

  // The join page's loading text holds the radio keys.
  auto* join = dynamic_cast<JoinPage*>(menu->host().getFrontEndManager()->getJoinPage());
  ASSERT_NE(join, nullptr);
  EXPECT_FALSE(host.isLoadingTextShown());
  join->setShowLoadingText(true);
  EXPECT_TRUE(host.isLoadingTextShown());
  menu->selectRadioEntry(3);
  EXPECT_EQ(radio->getRadioCategory(), 0);
  join->setShowLoadingText(false);
  menu->selectRadioEntry(3);
  EXPECT_EQ(radio->getRadioCategory(), 3);
}

TEST_F(AppMenuRadio, TheGamesRadioEventsReachTheDisplayWhichReadsThePlayersAndTheChatSettings) {
  // Released however the test ends, so no later test meets these players.
  struct InstalledPlayers {
    tes2::world::PlayerManager* manager = new tes2::world::PlayerManager();
    std::vector<KsPlayer*> made;
    InstalledPlayers() { tes2::world::g_playerManager = manager; }
    ~InstalledPlayers() {
      tes2::world::g_playerManager = nullptr;
      for (KsPlayer* player : made) {
        manager->removePlayer(player);
        player->release();
      }
      manager->release();
    }
  } installed;
  tes2::world::PlayerManager* players = installed.manager;
  std::vector<KsPlayer*>& made = installed.made;
  for (auto [id, name] : {std::pair{3, "Bob"}, std::pair{4, "Ann"}, std::pair{6, "Cid"}, std::pair{8, "Dan"}}) {
    auto* player = new KsPlayer();
    player->setId(id);
    player->setName(name);
    player->setTeam(1);
    player->setAlive(true);
    players->addPlayer(player);
    made.push_back(player);
  }
  players->setLocalPlayer(made[0]);

  SetupRadioPageHost host;
  RadioSpeaker ann;
  ASSERT_TRUE(host.findSpeaker(4, ann));
  EXPECT_EQ(ann.name, "Ann");
  EXPECT_EQ(ann.team, 1);
  EXPECT_TRUE(ann.alive);
  EXPECT_FALSE(ann.onFoot || ann.placed) << "she controls nothing";
  EXPECT_FALSE(host.findSpeaker(9, ann));
  EXPECT_EQ(host.getLocalPlayerTeam(), 1);
  EXPECT_EQ(host.getLocalSoldierKit(), -1) << "no soldier";
  // The lips speak the language the team's voices were loaded in.
  EXPECT_EQ(host.getVoiceLanguage(4), menu->host().getVoiceLanguage(menu->host().team1VoiceTemplate));
  EXPECT_FALSE(host.getVoiceLanguage(4).empty());
  EXPECT_EQ(host.getVoiceLanguage(9), "");

  auto* node = dynamic_cast<KsHudNode*>(menu->host().getHudNode());
  ASSERT_NE(node, nullptr);
  radio->fillControlPoints();
  // The client's event handling and the listen server's menu host both reach
  // the page; the minimap marks the speaker.
  AppMessagePageHost hud;
  hud.showRadioMessage(4, 15, true);
  EXPECT_TRUE(node->isPlayerBlinking(4));
  ASSERT_NE(setup.menuHost, nullptr);
  setup.menuHost->showRadioMessage(6, 31, false);
  EXPECT_TRUE(node->isPlayerBlinking(6));

  // Dead, a speaker shows nothing.
  made[3]->setAlive(false);
  hud.showRadioMessage(8, 15, true);
  EXPECT_FALSE(node->isPlayerBlinking(8));

  menus::ChatSettings& chat = menu->host().getChatSettings();
  EXPECT_FALSE(host.isIgnored(8) || host.getIgnoreRadioText() || host.getIgnoreRadioAudio());
  chat.setIgnoreRadioText(true);
  chat.setIgnoreRadioAudio(true);
  EXPECT_TRUE(host.getIgnoreRadioText() && host.getIgnoreRadioAudio());

  radio->clearControlPoints();
}

}  // namespace
}  // namespace orka::ks
