// The program's spawn screen: made by the in-game factory, kept shut by the
// program's routes until they are switched on (then the game's death hook and
// the in-game menu key open it), driven by the input steps as their in-game
// menu page with its kit choice, and its host's view of the team's kits.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AppMenu.h"
#include "app/ChangeTeamPageHost.h"
#include "app/Setup.h"
#include "engine/menu/Tes2System.h"
#include "engine/world/BlockPool.h"
#include "engine/world/Player.h"
#include "game/objects/KsSoldier.h"
#include "game/players/KsPlayer.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/root/GameHosts.h"
#include "menus/ChangeTeamPage.h"
#include "menus/PageManagers.h"
#include "menus/VideoOptionsPage.h"
#include "tests/engine/world/WorldTestSupport.h"
#include "tests/app/BlankMenuSystem.h"

namespace orka::ks {
namespace {

// A dead local player of team 1 who sits in a carrier.
struct CarrierHost final : IChangeTeamPageHost {
  bool hasLocalPlayer() override { return true; }
  int32_t getLocalTeam() override { return 1; }
  bool isLocalPlayerAlive() override { return false; }
  bool isLocalPlayerOnFoot() override { return false; }
  bool hasChosenSpawnPoint() override { return false; }
  std::vector<SpawnScreenPlayer> getPlayers() override { return {}; }
  bool findKitTemplate(int32_t, std::string&) override { return false; }
  bool readKitTexts(const std::string&, int32_t, KitSlotTexts&) override { return false; }
  bool getSpawnGroupTeam(int32_t, int32_t&) override { return false; }
  bool gameExists() override { return true; }
  int32_t getGameStatus() override { return 1; }
  bool requestTeamChange(int32_t) override { return true; }
  void killLocalPlayer() override {}
  void sendKit(int32_t kit) override { sentKits.push_back(kit); }
  void setSpawnKit(int32_t) override {}
  bool getControlledPosition(tes2::Vec3&) override { return false; }
  std::vector<KitDepot> getKitDepots() override { return {}; }
  bool isControlledApc() override { return inCarrier; }
  void holdInput(int32_t steps) override { holdSteps = steps; }
  void applyScreenMouse() override {}
  bool renderWhenSpawnMenu() override { return false; }
  bool getRadioToolTipOption() override { return false; }
  std::u16string lookupWide(const std::string&) override { return {}; }
  bool inCarrier = true;
  std::vector<int32_t> sentKits;
  int32_t holdSteps = 0;
};

class AppMenuChangeTeam : public ::testing::Test {
 protected:
  void SetUp() override {
    menu.emplace(setup, [] { return new BlankMenuSystem; });
    menus::InGameManager* inGame = menu->host().getInGameManager();
    ASSERT_NE(inGame, nullptr);
    page = dynamic_cast<ChangeTeamPage*>(inGame->getChangeTeamPage());
    ASSERT_NE(page, nullptr);
  }

  // Outlives the menu, whose page may point at it.
  CarrierHost host;
  ks::Setup setup;
  std::optional<AppMenu> menu;
  ChangeTeamPage* page = nullptr;
};

TEST_F(AppMenuChangeTeam, TheGamesDeathHookAndTheInGameMenuKeyOpenTheScreen) {
  EXPECT_NE(menu->host().getSystem()->find("Kit/SelectedKit"), nullptr);
  ASSERT_NE(g_clientHud, nullptr);
  g_clientHud->activateChangeTeamPage();
  EXPECT_TRUE(menu->isInGameMenuActive());
  menu->host().currentMode = menus::KsMenu::c_inGame;
  // The display skips the world only when the video options do not ask for it behind the screen.
  auto* video = dynamic_cast<menus::VideoOptionsPage*>(menu->host().getFrontEndManager()->getVideoOptionsPage());
  ASSERT_NE(video, nullptr);
  video->renderWhenSpawnMenu = true;
  EXPECT_FALSE(menu->isChangeTeamPageOpen());
  video->renderWhenSpawnMenu = false;
  EXPECT_TRUE(menu->isChangeTeamPageOpen());
  menu->setChangeTeamPageActive(false);
  EXPECT_FALSE(menu->isInGameMenuActive());
  EXPECT_FALSE(menu->isChangeTeamPageOpen());
}

TEST_F(AppMenuChangeTeam, TheInputStepsChoiceIsTheKitChoice) {
  page->setLinks({&host, nullptr, nullptr});
  EXPECT_TRUE(menu->isInGameMenuSelecting());
  EXPECT_FALSE(menu->isChoiceOpen());
  page->setShowChangeKit(true);
  ASSERT_TRUE(menu->isChoiceOpen());
  // A number key picks and sends its kit.
  menu->setChosenEntry(3);
  menu->chooseEntry();
  EXPECT_EQ(host.sentKits, std::vector<int32_t>{3});
  EXPECT_FALSE(menu->isChoiceOpen());
  // Cycling, then fire, sends the kit cycled to.
  page->setShowChangeKit(true);
  page->setGameKit(3);
  menu->nextEntry();
  menu->chooseEntry();
  EXPECT_EQ(host.sentKits, (std::vector<int32_t>{3, 4}));
  // Out of the carrier an offer still standing is withdrawn: fire and the item keys are the player's again.
  page->setShowChangeKit(true);
  host.inCarrier = false;
  EXPECT_FALSE(menu->isChoiceOpen());
  EXPECT_FALSE(page->isKitChoiceOffered());

  // The done key of the waiting player closes the screen and holds the input.
  page->setActive(true);
  menu->closeInGameMenu();
  EXPECT_FALSE(page->isActive());
  EXPECT_EQ(host.holdSteps, ChangeTeamPage::c_holdSteps);
}

// The name tags ask the menu for the kit the spawn screen holds: the medic's
// and the engineer's slots show health and vehicle states.
TEST_F(AppMenuChangeTeam, TheChosenKitIsTheSpawnScreensKit) {
  EXPECT_EQ(menu->getChosenKit(), 1);
  for (int32_t kit : {3, 4, 0}) {
    page->setSelectedKit(kit);
    EXPECT_EQ(menu->getChosenKit(), kit);
  }
}

// The kit a team mate counts under is the one his soldier carries, not his
// own kit field (his next spawn's kit, or a kit object's id on a client).
TEST(AppMenuChangeTeamHost, TeamMatesCountUnderTheKitTheirSoldierCarries) {
  namespace world = tes2::world;
  world::test::WorldEnvironment environment;
  soldierPool().create();
  auto* soldierTemplate = new KsSoldierTemplate();
  auto* players = new world::PlayerManager();
  world::g_playerManager = players;
  std::vector<KsPlayer*> made;
  std::vector<KsSoldierImpl*> soldiers;
  for (int32_t id : {1, 2}) {
    auto* player = new KsPlayer();
    player->setId(id);
    player->setTeam(1);
    player->setKit(4);
    KsSoldierImpl* soldier = soldierObjectOf(soldierTemplate->createObject());
    ASSERT_NE(soldier, nullptr);
    soldier->kitType = id == 1 ? -1 : 2;
    player->setDefaultVehicle(soldier);
    players->addPlayer(player);
    made.push_back(player);
    soldiers.push_back(soldier);
  }
  players->setLocalPlayer(made[0]);

  SetupChangeTeamPageHost host;
  const std::vector<SpawnScreenPlayer> listed = host.getPlayers();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_TRUE(listed[0].local);
  EXPECT_EQ(listed[1].kit, 2);
  EXPECT_TRUE(listed[1].soldierTemplate);

  for (KsPlayer* player : made) {
    player->setDefaultVehicle(nullptr);
    players->removePlayer(player);
    player->release();
  }
  for (KsSoldierImpl* soldier : soldiers) soldier->destroy();
  world::g_playerManager = nullptr;
  players->release();
  soldierTemplate->release();
  soldierPool().release();
}

}  // namespace
}  // namespace orka::ks
