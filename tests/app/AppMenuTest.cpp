// The program's menu: which menu start-up installs, and the menu host with
// the program's own pages over the sample mod's compiled menus, read into a
// GUI system that draws nothing: the create-game screen's fields are the host
// page's own objects.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/AppMenu.h"
#include "app/ServerMenu.h"
#include "app/MessagePageHost.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/io/InputState.h"
#include "engine/menu/Tes2System.h"
#include "engine/world/BlockPool.h"
#include "engine/world/Player.h"
#include "game/objects/Objective.h"
#include "game/players/KsPlayer.h"
#include "game/templates/ControlPoint.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/ObjectiveTemplates.h"
#include "glyx/EventRecord.h"
#include "glyx/IStream.h"
#include "glyx/Node.h"
#include "glyx/StringData.h"
#include "game/module/CampaignStatistics.h"
#include "game/module/ChatHudAppearance.h"
#include "matchmaking/MatchmakingManager.h"
#include "menus/ChangeTeamPage.h"
#include "menus/CrossHairPage.h"
#include "menus/CustomGamePage.h"
#include "menus/DirectionBarPage.h"
#include "menus/DebriefingPage.h"
#include "menus/GeneralOptionsPage.h"
#include "menus/HostPage.h"
#include "menus/KsHudNode.h"
#include "menus/JoinPage.h"
#include "menus/VideoOptionsPage.h"
#include "menus/MessagePage.h"
#include "menus/PrimaryAmmoPage.h"
#include "menus/SinglePlayerPage.h"
#include "menus/SkirmishPage.h"
#include "menus/SoldierPage.h"
#include "menus/TicketPage.h"
#include "menus/ToolTipPage.h"
#include "menus/WeaponPage.h"
#include "menus/join/FilterPage.h"
#include "menus/join/InternetJoinPage.h"
#include "menus/join/LanJoinPage.h"
#include "menus/join/ServerInfoPage.h"
#include "menus/KsEditData.h"
#include "menus/KsEditNode.h"
#include "menus/KsListBoxData.h"
#include "engine/menu/RendererClasses.h"
#include "menus/MenuPage.h"
#include "menus/join/InternetJoinPage.h"
#include "tests/app/FolderFileManager.h"
#include "tests/app/InFolder.h"
#include "tests/common/StubGame.h"
#include "tests/common/TeamPlayer.h"
#include "tests/common/TempDir.h"
#include "tests/engine/tool/FakeGame.h"
#include "tests/engine/world/WorldTestSupport.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks {
namespace {

using tes2::test::TeamPlayer;

namespace fs = std::filesystem;

// The compiled menus of the build's copy of the sample mod.
const fs::path c_compiledMenus = fs::path(ORKA_BUILD_DIR) / "mods/Kestal/menu";

// Menu files from a folder; pictures, fonts and painting left out.
class FolderMenuSystem final : public tes2::menu::Tes2System {
 public:
  explicit FolderMenuSystem(fs::path folder) : Tes2System(800, 600), m_folder(std::move(folder)) {}
  glyx::IStream* openFile(const char* name) override {
    std::string bytes;
    if (!name || !orka::test::readWholeFile((m_folder / name).string(), bytes)) return nullptr;
    return new glyx::MemoryIStream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  glyx::PictureHandle loadPicture(const char*) override { return nullptr; }
  glyx::FontHandle loadFont(const char*) override { return nullptr; }
  void unloadPictureGroup(int32_t) override {}
  void beginPaint() override {}
  void endPaint() override {}

 private:
  fs::path m_folder;
};

// Every node reachable from the registered ones through their next links.
std::vector<glyx::Node*> reachableNodes(glyx::System& system) {
  std::vector<glyx::Node*> nodes;
  std::set<glyx::Node*> seen;
  system.forEachObject([&](glyx::Object* object) {
    for (auto* node = dynamic_cast<glyx::Node*>(object); node && seen.insert(node).second; node = node->getNext())
      nodes.push_back(node);
  });
  return nodes;
}

TEST(AppMenu, StartUpInstallsTheMenuHostOnlyForAGraphicalClientWithTheMenusAndTheirFiles) {
  orka::test::TempDir dir("app-menu");
  ASSERT_TRUE(dir.ok());
  InFolder here(dir.str());
  FolderFileManager files;
  ks::Setup setup;

  EXPECT_EQ(makeAppMenu(setup, false), nullptr);
  // A dedicated server: the menu host that reports it, which shows nothing.
  setup.dedicated = true;
  // Either menu answers the mod this run plays: the server-info's map id, the
  // event log and the content checksums key on it.
  setup.activeMod.name = "Tellun2";
  std::unique_ptr<IKsMenu> server = makeAppMenu(setup, false);
  ASSERT_NE(dynamic_cast<ServerMenu*>(server.get()), nullptr);
  EXPECT_FALSE(server->hasPages());
  EXPECT_EQ(server->getActiveModName(), "Tellun2");
  server.reset();
  setup.dedicated = false;
  // No front-end file: the stand-in without pages, which claims nothing.
  std::unique_ptr<IKsMenu> menu = makeAppMenu(setup, true);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->hasPages());

  fs::create_directories(dir.at("menu"));
  dir.write("menu/Fraymark", "");
  menu = makeAppMenu(setup, true);
  ASSERT_NE(dynamic_cast<AppMenu*>(menu.get()), nullptr);
  EXPECT_TRUE(menu->hasPages());
  EXPECT_EQ(menu->getActiveModName(), "Tellun2");
  menu.reset();

  // With the menus off the start-up plays without them.
  setup.useMenu = false;
  menu = makeAppMenu(setup, true);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->hasPages());
}

// A running game with an active combat area; the test owns it.
class CombatAreaGame final : public tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IGame ? this : nullptr;
  }
  bool getUseActiveCombatArea() override { return use; }
  void getActiveCombatArea(int32_t& x0, int32_t& z0, int32_t& width, int32_t& depth) override {
    x0 = 1000, z0 = 500, width = 2048, depth = 1024;
  }
  bool use = true;
};

// A decided round with a local Axis player and nothing else.
class RoundEndGame final : public IDebriefingGame {
 public:
  bool getLocalPlayer(DebriefingPlayer& player) override {
    player = {"Ann", 1, 10, 1, 0, 0, true};
    return true;
  }
  bool getLocalCounts(DebriefingCounts& /*counts*/) override { return true; }
  int32_t getVictoryType() override { return 1; }
  int32_t getGamePlayMode() override { return tes2::world::GPM_CONQUEST; }
  bool getCampaign(DebriefingCampaign& /*campaign*/) override { return false; }
  std::string getNextLevelName() override { return {}; }
  std::vector<DebriefingPlayer> getSortedPlayers() override { return {}; }
  bool findTemplate(int32_t /*id*/, DebriefingTemplate& /*found*/) override { return false; }
};

// A conquest round of an Axis player.
class RoundTicketGame final : public ITicketGame {
 public:
  bool gameExists() override { return true; }
  int32_t getGameStatus() override { return tes2::world::GSPlaying; }
  int32_t getGamePlayMode() override { return tes2::world::GPM_CONQUEST; }
  bool getTeamScores(int32_t /*team*/, TicketTeamScores& /*scores*/) override { return false; }
  int32_t getLocalPlayerTeam() override { return 1; }
  int32_t getStartingTickets(int32_t /*team*/) override { return 0; }
  std::vector<int32_t> getControlPointOwners() override { return {}; }
};

class AppMenuOverTheModsMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(c_compiledMenus / "Fraymark")) GTEST_SKIP() << "the mod's menus are not compiled";
    ASSERT_TRUE(dir.ok());
    here.emplace(dir.str());
    files.emplace();
    // The sample level as the level list finds it.
    std::filesystem::create_directories(dir.at("Kestal/Levels/Harbour/GameTypes"));
    dir.write("Kestal/Levels/Harbour/GameTypes/Conquest.con", "");
    menu.emplace(setup, [] { return new FolderMenuSystem(c_compiledMenus); });
    menu->loadMenuFiles(7);
    menu->completeSetUp();
    menu->paintPages(nullptr);
  }

  glyx::System& system() { return *menu->host().getSystem(); }
  // A GUI button pressed and let go by the first player, each followed by a frame.
  void press(int button) {
    system().buttonPress(button, 1, 1);
    menu->paintPages(nullptr);
    system().buttonRelease(button, 1);
    menu->paintPages(nullptr);
  }

  orka::test::TempDir dir{"app-menu-mod"};
  std::optional<InFolder> here;
  std::optional<FolderFileManager> files;
  ks::Setup setup;
  std::optional<AppMenu> menu;
};

TEST_F(AppMenuOverTheModsMenus, TheProgramsPagesAreMadeAndTheFrontEndShows) {
  const menus::KsMenuPages& pages = menu->pages();
  EXPECT_NE(pages.host, nullptr);
  EXPECT_NE(pages.profile, nullptr);
  EXPECT_NE(pages.generalOptions, nullptr);
  EXPECT_NE(pages.controls, nullptr);
  EXPECT_NE(pages.internetJoin, nullptr);
  EXPECT_NE(pages.lanJoin, nullptr);
  EXPECT_EQ(menu->host().currentMode, menus::KsMenu::c_frontEnd);
  // The menu host owns the process's matchmaking manager; the server lists browse through it.
  ASSERT_NE(menu->host().getMatchmaking(), nullptr);
  ASSERT_NE(matchmaking::g_matchmakingManager, nullptr);
  auto* info = dynamic_cast<ServerInfoPage*>(menu->host().getFrontEndManager()->getServerInfoPage());
  ASSERT_NE(info, nullptr);
  ASSERT_NE(info->getLinks().browser, nullptr);
  EXPECT_EQ(info->getLinks().browser->getJoinMatchmaking(), nullptr);
  info->getLinks().browser->openServerBrowser();
  EXPECT_EQ(info->getLinks().browser->getJoinMatchmaking(), matchmaking::g_matchmakingManager->getJoinMatchmaking());
  EXPECT_NE(matchmaking::g_matchmakingManager->getJoinMatchmaking(), nullptr);
  EXPECT_NE(system().find("FraymarkMenu"), nullptr);

  menus::FrontEndManager* frontEnd = menu->host().getFrontEndManager();
  ASSERT_NE(frontEnd, nullptr);
  EXPECT_NE(dynamic_cast<menus::SinglePlayerPage*>(frontEnd->getSinglePlayerPage()), nullptr);
  EXPECT_NE(dynamic_cast<menus::CustomGamePage*>(frontEnd->getCustomGamePage()), nullptr);
  auto* filter = dynamic_cast<FilterPage*>(frontEnd->getFilterPage());
  auto* join = dynamic_cast<JoinPage*>(frontEnd->getJoinPage());
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(join, nullptr);
  menus::InGameManager* inGame = menu->host().getInGameManager();
  ASSERT_NE(inGame, nullptr);
  EXPECT_NE(dynamic_cast<PrimaryAmmoPage*>(inGame->getPrimaryAmmoPage()), nullptr);
  EXPECT_NE(inGame->getSoldierAmmoPage(), nullptr);
  EXPECT_NE(inGame->getAmmoPage(), nullptr);
  EXPECT_NE(dynamic_cast<CrossHairPage*>(inGame->getCrossHairPage()), nullptr);
  EXPECT_NE(inGame->getOverheatPage(), nullptr);
  EXPECT_NE(dynamic_cast<WeaponPage*>(inGame->getWeaponPage()), nullptr);
  auto* toolTip = dynamic_cast<ToolTipPage*>(inGame->getToolTipPage());
  ASSERT_NE(toolTip, nullptr);

  // The filter works on the internet list; the server lists filter and load through the real pages.
  auto* internet = dynamic_cast<InternetJoinPage*>(frontEnd->getInternetJoinPage());
  ASSERT_NE(internet, nullptr);
  EXPECT_EQ(filter->getLinks().internet, internet);
  EXPECT_NE(filter->getLinks().mods, nullptr);
  EXPECT_EQ(internet->getLinks().filterPage, filter);
  ASSERT_NE(internet->getLinks().loadingPage, nullptr);
  auto* serverInfo = dynamic_cast<ServerInfoPage*>(frontEnd->getServerInfoPage());
  ASSERT_NE(serverInfo, nullptr);
  EXPECT_EQ(serverInfo->getLinks().filterPage, filter);
  // The loading face is the join page's: the attempt count lands there.
  internet->getLinks().loadingPage->setAttemptCount(2);
  EXPECT_EQ(join->getPasswordAttempts(), 2);

  // The general options reach the tool-tip page through their link only.
  auto* general = dynamic_cast<menus::GeneralOptionsPage*>(frontEnd->getGeneralOptionsPage());
  ASSERT_NE(general, nullptr);
  general->setRadioToolTip(true);
  EXPECT_TRUE(toolTip->getShowRadioToolTip());
}

// The tool-tip key's side of the menu reaches the HUD's tool tip and the
// general options' switch: a tip on screen is seen and closed, and the
// switch turns tool tips off and on again.
TEST_F(AppMenuOverTheModsMenus, TheToolTipKeyClosesTheTipOnScreenAndSwitchesToolTips) {
  menus::InGameManager* inGame = menu->host().getInGameManager();
  auto* toolTip = dynamic_cast<ToolTipPage*>(inGame ? inGame->getToolTipPage() : nullptr);
  ASSERT_NE(toolTip, nullptr);
  menu->setToolTipsOn(true);
  EXPECT_TRUE(menu->getToolTipsOn());
  EXPECT_FALSE(menu->isToolTipShown());
  toolTip->showToolTip(ToolTipInfo(23, "TOOLTIP_CLOSE_TO_VEHICLE", 10.0f, false, 0, 1, false));
  EXPECT_TRUE(menu->isToolTipShown());
  menu->setToolTipText(u"on", u"H: off");
  EXPECT_EQ(toolTip->getStateText(), u"on");
  EXPECT_EQ(toolTip->getStateChangeText(), u"H: off");
  menu->hideToolTip();
  EXPECT_FALSE(menu->isToolTipShown());
  menu->setToolTipsOn(false);
  EXPECT_FALSE(menu->getToolTipsOn());
  menu->markToolTipClosing();
  EXPECT_TRUE(toolTip->getFadeToolTipText());
  // Switched off, a tip is not shown at all.
  toolTip->showToolTip(ToolTipInfo(24, "TOOLTIP_CLOSE_TO_FLAG", 10.0f, false, 0, 1, false));
  EXPECT_FALSE(menu->isToolTipShown());
}

TEST_F(AppMenuOverTheModsMenus, TheSoldierPageHitsBlinksAndTheFullScreenMapAreTheMenuHosts) {
  menus::InGameManager* inGame = menu->host().getInGameManager();
  ASSERT_NE(inGame, nullptr);
  auto* soldier = dynamic_cast<SoldierPage*>(inGame->getSoldierPage());
  ASSERT_NE(soldier, nullptr);
  EXPECT_NE(system().find("Soldier/SoldierHealthBarFullIcon"), nullptr);
  // Not a soldier: the page keeps what it shows.
  soldier->setHitPoints(3.0f, 4.0f);
  soldier->update(nullptr);
  EXPECT_EQ(soldier->getHitPoints(), 3.0f);

  menu->toggleFullscreenMap();
  EXPECT_TRUE(menu->host().getFullscreenMap());
  EXPECT_TRUE(menu->getFullscreenMap());
  menu->toggleFullscreenMap();
  EXPECT_FALSE(menu->getFullscreenMap());

  ASSERT_NE(g_clientHud, nullptr);
  g_clientHud->setHitIndicator(5, 0.5f);
  EXPECT_EQ(menu->host().hitFromDir, 5);
  EXPECT_EQ(menu->host().hitFromDirAlpha, 0.5f);

  menu->host().setCameraBlink(0.25f, 2.0f);
  ASSERT_NE(setup.getMenuHost()->getAppearance(), nullptr);
  EXPECT_EQ(setup.getMenuHost()->getAppearance()->cameraBlink[1], 2.0f);

  // The grid over the running game's combat area: x0 1000, z0 500, 2048 wide, 1024 deep.
  CombatAreaGame game;
  tes2::world::g_game = &game;
  EXPECT_EQ(menu->host().getMapGridReference(2024.0f, 0.0f, 1524.0f).text, "D1");
  game.use = false;
  EXPECT_EQ(menu->host().getMapGridReference(600.0f, 0.0f, 3000.0f).text, "B3");
  tes2::world::g_game = nullptr;
}

// A fire press the item choice did not take marks the aim on the vehicle's direction bar.
TEST_F(AppMenuOverTheModsMenus, AFirePressMarksTheVehiclesDirectionBar) {
  menus::InGameManager* inGame = menu->host().getInGameManager();
  ASSERT_NE(inGame, nullptr);
  menus::IVehiclePage* vehicle = inGame->getVehiclePage();
  DirectionBarPage* bar = vehicle ? vehicle->getDirectionBarPage() : nullptr;
  ASSERT_NE(bar, nullptr);
  bar->setBar(40.0f, 200.0f, 128.0f);
  menu->markFire();
  bar->setBar(60.0f, 10.0f, 128.0f);
  EXPECT_EQ(bar->getOldDirectionBarX(), 40.0f);
  EXPECT_EQ(bar->getOldDirectionBarY(), 200.0f);
}

TEST_F(AppMenuOverTheModsMenus, TheHudsThumbnailMapIsTheTicketPagesHudMap) {
  menus::InGameManager* inGame = menu->host().getInGameManager();
  ASSERT_NE(inGame, nullptr);
  auto* ticket = dynamic_cast<TicketPage*>(inGame->getTicketPage());
  ASSERT_NE(ticket, nullptr);
  EXPECT_NE(ticket->getLinks().game, nullptr);
  ASSERT_NE(setup.hudMaps, nullptr);
  EXPECT_TRUE(setup.hudMaps->getThumbnailMap());
  setup.hudMaps->setThumbnailMap(false);
  EXPECT_FALSE(ticket->getHudMap());
  auto* data = dynamic_cast<glyx::Data*>(system().find("Ticket/HudMap"));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(menus::getDataString(system(), *data), "false");
  // The ticket page's own setter is what the menu reads back.
  ticket->setHudMap(true);
  EXPECT_TRUE(setup.hudMaps->getThumbnailMap());
  // The full-screen map stays the menu's.
  setup.hudMaps->toggleFullscreenMap();
  EXPECT_TRUE(menu->getFullscreenMap());
  // The level start runs the menu's first in-game set-up.
  ASSERT_NE(setup.menuHost, nullptr);
  setup.menuHost->levelLoaded();
  EXPECT_TRUE(menu->host().gameSoundsReady);
  menu.reset();
  EXPECT_EQ(setup.hudMaps, nullptr);
}

TEST_F(AppMenuOverTheModsMenus, TheDebriefingIsOnePageForTheFrameTheGameAndTheCampaign) {
  menus::InGameManager* inGame = menu->host().getInGameManager();
  ASSERT_NE(inGame, nullptr);
  auto* page = dynamic_cast<DebriefingPage*>(inGame->getDebriefingPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(system().find("Debriefing/DebriefingList"), page->getRankingList());
  ASSERT_NE(setup.menuHost, nullptr);
  EXPECT_EQ(setup.menuHost->getDebriefingPage(), page);
  EXPECT_EQ(menu->pages().debriefing, static_cast<menus::IMenuDebriefingPage*>(page));
  auto* single = dynamic_cast<menus::SinglePlayerPage*>(menu->host().getFrontEndManager()->getSinglePlayerPage());
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->campaign()->getLinks().debriefing, static_cast<menus::ICampaignDebriefingPage*>(page));

  // The grade's outcome lands in the campaign page; the game is not over.
  ASSERT_NE(page->getLinks().menu, nullptr);
  page->getLinks().menu->setCampaignOutcome(9);
  EXPECT_EQ(single->campaign()->getCampaignVictory(), 9);
  EXPECT_FALSE(page->getLinks().menu->isSinglePlayerGameOver());

  // The scoreboard key at a round's end is the player's switch; the frame's
  // result and the game's command both reach the page.
  menu->toggleDebriefingDetails();
  EXPECT_TRUE(page->toggledByPlayer);
  RoundEndGame round;
  DebriefingLinks links = page->getLinks();
  links.game = &round;
  page->setLinks(links);
  menu->updateDebriefing(2);
  EXPECT_EQ(page->showDebriefing, 1);
  page->showDebriefing = 0;
  setup.menuHost->updateDebriefing(2);
  EXPECT_EQ(page->showDebriefing, 1);
}

// The display's HUD pass runs the in-game status step, which ends rounds for
// the debriefing: the loading menu holds through the round's end, and the next
// round, through pre-game or straight into play, gets its in-game menus, its
// ticket blinks and the result music back.
TEST_F(AppMenuOverTheModsMenus, ASecondRoundStartsWithTheDebriefingDownAndTheTicketsBlinking) {
  menus::InGameManager* inGame = menu->host().getInGameManager();
  ASSERT_NE(inGame, nullptr);
  auto* page = dynamic_cast<DebriefingPage*>(inGame->getDebriefingPage());
  auto* tickets = dynamic_cast<TicketPage*>(inGame->getTicketPage());
  auto* spawnScreen = dynamic_cast<ChangeTeamPage*>(inGame->getChangeTeamPage());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(tickets, nullptr);
  ASSERT_NE(spawnScreen, nullptr);
  RoundEndGame round;
  DebriefingLinks links = page->getLinks();
  links.game = &round;
  page->setLinks(links);
  RoundTicketGame ticketGame;
  TicketPageLinks ticketLinks = tickets->getLinks();
  ticketLinks.game = &ticketGame;
  tickets->setLinks(ticketLinks);
  auto* game = new tes2::tool::test::FakeGame();
  tes2::world::g_game = game;
  setup.gameRunning = true;
  tes2::world::PlayerManager players;
  auto* local = new KsPlayer();
  local->setId(3);
  local->setTeam(1);
  local->setAlive(true);
  players.addPlayer(local);
  players.setLocalPlayer(local);
  tes2::world::g_playerManager = &players;
  const auto frame = [&] {
    menu->update();
    menu->drawHud(0.1f, 1.0f, local, tes2::Vec3{0.0f, 0.0f, 1.0f});
  };

  // The second round has no pre-game countdown.
  const int32_t nextStatus[] = {tes2::world::GSPreGame, tes2::world::GSPlaying};
  for (int roundNumber = 1; roundNumber <= 2; ++roundNumber) {
    SCOPED_TRACE(roundNumber);
    game->status = tes2::world::GSEndGame;
    menu->update();
    // The input step's result alone (no HUD frame: the Escape menu, the HUD
    // off) readies the next round's restart message and spawn screen.
    menu->host().restartMessageShown = true;
    spawnScreen->setReopenAfterRespawnDelay(false);
    menu->updateDebriefing(1);
    EXPECT_FALSE(menu->host().restartMessageShown);
    EXPECT_TRUE(spawnScreen->getReopenAfterRespawnDelay());
    menu->drawHud(0.1f, 1.0f, local, tes2::Vec3{0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(page->isShown());
    EXPECT_EQ(menu->host().requestedMode, menus::KsMenu::c_loading);
    // Another frame keeps the debriefing's menu file.
    frame();
    EXPECT_EQ(menu->host().requestedMode, menus::KsMenu::c_loading);
    tickets->setAlliedTicketBlink(true);
    EXPECT_FALSE(tickets->getAlliedTicketBlink());

    // The scoreboard the player kept up goes with the round.
    page->scoreboardShown = page->toggledByPlayer = true;
    game->status = nextStatus[roundNumber - 1];
    frame();
    EXPECT_FALSE(page->isShown());
    EXPECT_FALSE(page->scoreboardShown);
    EXPECT_FALSE(page->toggledByPlayer);
    EXPECT_EQ(menu->host().requestedMode, menus::KsMenu::c_inGame);
    EXPECT_TRUE(menu->host().debriefingMusic);
    tickets->setAlliedTicketBlink(true);
    EXPECT_TRUE(tickets->getAlliedTicketBlink());
    tickets->setAlliedTicketBlink(false);
    menu->host().debriefingMusic = false;
  }

  tes2::world::g_playerManager = nullptr;
  players.removePlayer(local);
  local->release();
  tes2::world::g_game = nullptr;
  game->release();
}

TEST_F(AppMenuOverTheModsMenus, TheStartUpsCallsReachTheirPages) {
  menus::FrontEndManager* frontEnd = menu->host().getFrontEndManager();
  auto* join = dynamic_cast<JoinPage*>(frontEnd->getJoinPage());
  ASSERT_NE(join, nullptr);
  menu->setConnectionError(2);
  EXPECT_TRUE(join->getShowPassword());
  menu->setJoinFailure(4);
  EXPECT_TRUE(join->getShowFailedToJoin());
  // "+password": the join uses it, and a restart to join carries it on.
  menu->setJoinPassword("s3cret");
  EXPECT_EQ(join->getPassword(), "s3cret");
  auto* typed = dynamic_cast<glyx::Data*>(system().find("Password/NewPassword"));
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(menus::getDataString(system(), *typed), "s3cret");

  auto* singlePlayer = dynamic_cast<menus::SinglePlayerPage*>(frontEnd->getSinglePlayerPage());
  ASSERT_NE(singlePlayer, nullptr);
  singlePlayer->setTeam(2);
  EXPECT_EQ(menu->getSinglePlayerTeam(), 2);
  EXPECT_FALSE(menu->isCampaignPlayed());

  EXPECT_EQ(menu->getCampaignStatistics(), &menu->host().playerStats);
}

// The game's playerStats lines fill the menu's record while the menu lives;
// without one (a dedicated server) the game finds no menu.
TEST_F(AppMenuOverTheModsMenus, TheGameReachesTheMenusCampaignStatisticsWhileTheMenuLives) {
  IMenuHost* host = setup.getMenuHost();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->getCampaignStatistics(), &menu->host().playerStats);
  EXPECT_EQ(host->getModNameOfLevel("Kestal/Levels/Harbour/"), "");
  menu.reset();
  EXPECT_EQ(setup.getMenuHost(), nullptr);
}

// The HUD map node: the game finds it, it follows "MapPath" of the in-game
// file, and the console's blink settings reach it.
TEST_F(AppMenuOverTheModsMenus, TheHudNodeIsTheGamesAndFollowsTheMapPath) {
  IMenuHost* host = setup.getMenuHost();
  ASSERT_NE(host, nullptr);
  KsHudNode* hud = host->getHudNode();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(static_cast<menus::IKsHudNode*>(hud), menu->host().getHudNode());
  auto* mapPath = dynamic_cast<glyx::Node*>(system().find("MapPath"));
  ASSERT_NE(mapPath, nullptr);
  EXPECT_EQ(mapPath->getNext(), hud);
  ChatHudAppearance* look = host->getAppearance();
  ASSERT_NE(look, nullptr);
  look->playerBlink[0] = 0.2f;
  look->playerBlink[1] = 0.4f;
  hud->updateView(0.1f);
  EXPECT_TRUE(hud->isBlinkOn());
  hud->updateView(0.15f);
  EXPECT_FALSE(hud->isBlinkOn());
}

// The game telling the HUD that the local player got out reaches the HUD
// node through the vehicle page: the vehicle (artillery) view goes off.
TEST_F(AppMenuOverTheModsMenus, TheLocalPlayerGettingOutSwitchesTheHudsViewOff) {
  auto* hud = dynamic_cast<KsHudNode*>(menu->host().getHudNode());
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(menu->host().getInGameManager()->getVehiclePage(), nullptr);
  ASSERT_NE(g_clientHud, nullptr);
  hud->setArtilleryViewOn(true);
  g_clientHud->exitVehicle(nullptr, false);
  EXPECT_TRUE(hud->isArtilleryViewOn());
  g_clientHud->exitVehicle(nullptr, true);
  EXPECT_FALSE(hud->isArtilleryViewOn());
}

struct RecordingSound final : menus::IMenuSoundObject {
  explicit RecordingSound(std::vector<int32_t>& fired) : fired(fired) {}
  void fireTrigger(int32_t trigger) override { fired.push_back(trigger); }
  std::vector<int32_t>& fired;
};

// The message list's texts from the top.
std::vector<std::u16string> messageLines(menus::KsMenu& host) {
  std::vector<std::u16string> lines;
  glyx::KsListBoxData* list = host.getChatMessages();
  for (unsigned i = 0; list && list->cell(1, i); ++i)
    if (!list->cell(1, i)->wideText.empty()) lines.push_back(list->cell(1, i)->wideText);
  return lines;
}

// The debug tool's message text is a line of the in-game message list.
TEST_F(AppMenuOverTheModsMenus, TheDebugToolsMessageTextIsALineOfTheMessageList) {
  setup.getMenuHost()->showMessageText("A line of the debug tool");
  const std::vector<std::u16string> lines = messageLines(menu->host());
  EXPECT_NE(std::find(lines.begin(), lines.end(), u"A line of the debug tool"), lines.end())
      << ::testing::PrintToString(lines.size());
}

// The message page is the program's; the game's control point, objective and
// flag hooks reach it while the menu lives, from the server through the menu
// host and on a client through the client HUD.
TEST_F(AppMenuOverTheModsMenus, TheGamesEventsReachTheMessagePage) {
  menus::InGameManager* inGame = menu->host().getInGameManager();
  ASSERT_NE(inGame, nullptr);
  ASSERT_NE(dynamic_cast<MessagePage*>(inGame->getMessagePage()), nullptr);
  EXPECT_NE(system().find("ShowMineIcon"), nullptr);
  auto* hooks = dynamic_cast<AppMessagePageHost*>(g_controlPointHud.get());
  ASSERT_NE(hooks, nullptr);
  EXPECT_EQ(dynamic_cast<AppMessagePageHost*>(g_hudMessages.get()), hooks);
  EXPECT_EQ(dynamic_cast<AppMessagePageHost*>(g_clientHud.get()), hooks);

  std::vector<int32_t> flagSounds;
  menu->host().setSoundObject(menus::KsMenu::c_ctfSound, std::make_unique<RecordingSound>(flagSounds));
  tes2::world::PlayerManager players;
  auto* axis = new TeamPlayer(3, 1, "Kurt");
  auto* fallen = new TeamPlayer(4, 2, "Dale", false);
  players.addPlayer(axis);
  players.addPlayer(fallen);
  tes2::world::g_playerManager = &players;

  // The server hands an Axis player's return of the flag to the menu host.
  setup.getMenuHost()->showFlagMessage(4, axis);
  // A client hears of the Allies carrier's drop, and of a drop by a living player.
  g_clientHud->showMessagePage(6, 4);
  g_clientHud->showMessagePage(7, 3);
  g_clientHud->showMessagePage(0, 99);
  EXPECT_EQ(messageLines(menu->host()), (std::vector<std::u16string>{u" [TEAM_CHAT_ALLIES]: Kurt RETURNED_THE_FLAG",
                                                                    u" [TEAM_CHAT_ALLIES]: Dale DROPPED_THE_FLAG"}));
  EXPECT_EQ(flagSounds, (std::vector<int32_t>{4}));

  tes2::world::g_playerManager = nullptr;
  axis->release();
  fallen->release();
  menu.reset();
  EXPECT_EQ(g_controlPointHud, nullptr);
  EXPECT_EQ(g_hudMessages, nullptr);
  EXPECT_EQ(g_clientHud, nullptr);
}

// A control point changing hands and a completed objective reach the page
// through the program's hooks: the game passes the point's place in the
// object manager's list, which finds the second point's name, not the first's.
TEST_F(AppMenuOverTheModsMenus, AControlPointAndAnObjectiveReachTheMessagePage) {
  auto* game = new tes2::tool::test::FakeGame();
  game->status = tes2::world::GSPlaying;
  tes2::world::g_game = game;
  // The world's pools and object manager, and the objectives' pool.
  std::optional<tes2::world::test::WorldEnvironment> world(std::in_place);
  objectivePool().create();
  ASSERT_NE(g_controlPointHud, nullptr);
  ASSERT_NE(g_hudMessages, nullptr);

  std::vector<tes2::world::IObject*> made;
  for (const char* name : {"CP_QUAY", "CP_PIER"}) {
    auto* pointTemplate = new ControlPointTemplate();
    pointTemplate->setName(name);
    pointTemplate->team = 1;
    pointTemplate->controlPointName = name;
    made.push_back(pointTemplate->createObject());
    made.back()->start();
    pointTemplate->release();
  }
  auto* pier = dynamic_cast<ControlPointImpl*>(made[1]);
  ASSERT_NE(pier, nullptr);
  ASSERT_EQ(pier->getIndex(), 1);
  pier->setOwner(2);

  auto* objectiveTemplate = new TimerObjectiveTemplate();
  objectiveTemplate->setName("bridge");
  objectiveTemplate->team = 1;
  objectiveTemplate->objectiveName = "BRIDGE";
  made.push_back(objectiveTemplate->createObject());
  objectiveTemplate->release();
  ASSERT_NE(dynamic_cast<ObjectiveImpl*>(made.back()), nullptr);
  g_hudMessages->objectiveCompleted(*made.back(), 1, "the game's own text");

  EXPECT_EQ(messageLines(menu->host()),
            (std::vector<std::u16string>{u"[CP_PIER] ALLIES_CAPTURED ", u"[BRIDGE] AXIS_OBJECTIVE_TIMER_TIMED_OUT1 "}));

  for (tes2::world::IObject* object : made) object->release();
  objectivePool().release();
  world.reset();
  tes2::world::g_game = nullptr;
  game->release();
}

// The characters the game's input step took reach the chat box through the
// application's ring; Enter sends what was typed and the ring is read empty.
TEST_F(AppMenuOverTheModsMenus, TypedCharactersAndEnterSendTheChatLine) {
  menus::KsMenu& host = menu->host();
  ASSERT_TRUE(host.chatBoxData && host.sayAllData);
  glyx::KsEditNode field;
  field.text = host.chatBoxData;
  field.editData = host.sayAllData;
  host.sayAllData->bind(&field);
  field.lastArea = glyx::Area{0, 0, 400, 20, 0};
  auto* game = new tes2::tool::test::FakeGame();
  tes2::world::g_game = game;

  menu->openSayAllChat();
  EXPECT_TRUE(setup.chatActive);
  tes2::io::GameInputState input;
  EXPECT_TRUE(menu->editChatLine(input, u"ab\r"));
  EXPECT_EQ(game->chats, (std::vector<std::string>{"ab"}));
  EXPECT_EQ(host.getLinks().application->getCharacterRing()->count, 0);
  EXPECT_FALSE(setup.chatActive);

  host.sayAllData->bind(nullptr);
  tes2::world::g_game = nullptr;
  game->release();
}

TEST(AppMenuHost, ADedicatedServerHasNoMenuHost) {
  ks::Setup setup;
  EXPECT_EQ(setup.getMenuHost(), nullptr);
  AppMenuHost host(setup);
  EXPECT_EQ(host.getCampaignStatistics(), nullptr);
}

TEST(AppMenuPages, TheJoinPagesViewOfTheProgram) {
  ks::Setup setup;
  SetupJoinPageApplication application(setup);
  setup.reconnectPassword = "r1";
  setup.gameLevelPath = "Kestal/Levels/Harbour/";
  EXPECT_EQ(application.getReconnectPassword(), "r1");
  EXPECT_EQ(application.getCurrentLevelPath(), "Kestal/Levels/Harbour/");
  application.setMenuOnly(true);
  EXPECT_TRUE(setup.menuShown);
  application.setMenuOnly(false);
  EXPECT_FALSE(setup.menuShown);
  // Without a display the load counter is left alone.
  application.refreshLoadCounter(1);

  // No player manager: nobody is on foot; the sounds need no menu.
  SetupWeaponPageHost weapons;
  EXPECT_FALSE(weapons.isLocalPlayerOnFoot());
  weapons.playSelectSound();
  weapons.playItemSwitchSound();
  weapons.setActiveItem(3);
  weapons.setFireSuppression(1);
  EXPECT_EQ(weapons.activeItem, 3);
  EXPECT_EQ(weapons.fireSuppression, 1);
}

// The menu key waits for the video options' unapplied changes, and the
// scoreboard key for the loading text: both are the pages' own state.
TEST_F(AppMenuOverTheModsMenus, TheInputStepsReadTheVideoChangesAndTheLoadingTextOfThePages) {
  auto* video = dynamic_cast<menus::VideoOptionsPage*>(menu->pages().videoOptions);
  auto* join = dynamic_cast<JoinPage*>(menu->pages().join);
  ASSERT_NE(video, nullptr);
  ASSERT_NE(join, nullptr);
  EXPECT_EQ(menu->getPendingVideoChanges(), 0.0f);
  video->pendingChanges = 3;
  EXPECT_EQ(menu->getPendingVideoChanges(), 3.0f);
  video->pendingChanges = 0;
  EXPECT_FALSE(menu->getShowLoadingText());
  join->setShowLoadingText(true);
  EXPECT_TRUE(menu->getShowLoadingText());
  join->setShowLoadingText(false);
  EXPECT_FALSE(menu->getShowLoadingText());
}

// The menu key over a game: its fade is the splash timer, which the main
// menu holds off; the splash screen makes the key end the program; closing
// the menu takes its info and error boxes down.
TEST_F(AppMenuOverTheModsMenus, TheMenuKeysFadeExitAndClosingAreTheMenuHosts) {
  menus::KsMenu& host = menu->host();
  host.isMainMenu = true;
  host.splashTime = 0.0f;
  menu->startFade();
  EXPECT_EQ(menu->getFadeTime(), 0.0f) << "the main menu starts no fade";
  host.isMainMenu = false;
  menu->startFade();
  EXPECT_EQ(menu->getFadeTime(), 2.0f);
  host.splashTime = 0.5f;
  menu->startFade();
  EXPECT_EQ(menu->getFadeTime(), 0.5f) << "a running fade is not restarted";

  EXPECT_FALSE(menu->isExitPending());
  host.isSplashscreen = true;
  EXPECT_TRUE(menu->isExitPending());
  host.isSplashscreen = false;

  host.showInfoText("INFO_MESSAGE_MAP_NOT_FOUND");
  host.showErrorText("ERROR_KICKED_FROM_SERVER");
  ASSERT_NE(host.showInfoTextValue, 0);
  ASSERT_NE(host.showErrorTextValue, 0);
  menu->clearMenuRequests();
  EXPECT_EQ(host.showInfoTextValue, 0);
  EXPECT_EQ(host.showErrorTextValue, 0);
}

TEST_F(AppMenuOverTheModsMenus, TheCreateGameFieldsAreTheHostPagesOwn) {
  menus::HostPage* host = menu->pages().host;
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->serverNameData, nullptr);
  EXPECT_EQ(system().find("Host/Create/ServerName"), host->serverNameData);

  glyx::KsEditNode* nameField = nullptr;
  bool passwordField = false;
  for (glyx::Node* node : reachableNodes(system())) {
    auto* edit = dynamic_cast<glyx::KsEditNode*>(node);
    if (edit && edit->text == host->serverNameData) nameField = edit;
    if (edit && edit->text == host->passwordData) passwordField = true;
  }
  ASSERT_NE(nameField, nullptr);
  EXPECT_TRUE(passwordField);

  // Down from the first entry to "Host a game", the main page's entry 12, and Return open the create-game screen.
  for (int entry = 1; entry < 12; ++entry) press(glyx::Downwards);
  press(glyx::Enter);
  EXPECT_TRUE(host->initialised);
  // A character typed into its name field changes the page's own data.
  host->serverNameData->setString(system(), "Fort");
  nameField->startEditing(system());
  nameField->cursor = 4;
  glyx::Area area;
  area.width = 300;
  glyx::NodeState state;
  nameField->onUnicodePress(system(), area, state, 'Q', 1, 1);
  nameField->stopEditing(system());
  EXPECT_EQ(menus::getDataString(system(), *host->serverNameData), "FortQ");

  // The keys of the hosting test: Ok adds the level the list starts with, two
  // Downs reach "HostLanGame".
  ASSERT_EQ(host->levelsList->getColumnCount(), 1u);
  press(glyx::Select);
  EXPECT_EQ(host->levelsList->getColumnCount(), 0u);
  EXPECT_EQ(host->selectedLevelsList->getColumnCount(), 1u);
  press(glyx::Downwards);
  press(glyx::Downwards);
  auto* buttons = dynamic_cast<glyx::Node*>(system().find("HostCreate/Buttons"));
  auto* list = buttons ? dynamic_cast<glyx::NodeListNode*>(buttons->getNext()) : nullptr;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->nodeList.indexOf(list->nodeList.current()), 2);
}

// A restart's requests reach the pages: "+joinServer" the list's own in-place
// join, the interface number the menu files' "Navigate".
TEST_F(AppMenuOverTheModsMenus, ARestartsJoinAndInterfaceReachTheJoinPages) {
  menus::KsMenu& host = menu->host();
  IKsMenu& requests = *menu;
  setup.menuShown = true;
  requests.setCurrentInterface(6);
  requests.joinServer("10.1.2.3:14567", true);
  EXPECT_EQ(host.navigate, 6);
  EXPECT_TRUE(host.joinIsInternet);
  EXPECT_EQ(host.sessionKind, 2);
  EXPECT_EQ(host.requestedMode, menus::KsMenu::c_loading);
  // The internet join waits for the loading screen before the client starts.
  EXPECT_FALSE(setup.gameRunning);
  EXPECT_TRUE(setup.menuShown);

  host.sessionKind = -1;
  host.setRequestedMode(menus::KsMenu::c_frontEnd);
  requests.setCurrentInterface(7);
  requests.joinServer("10.1.2.4:14567", false);
  EXPECT_EQ(host.navigate, 7);
  EXPECT_FALSE(host.joinIsInternet);
  EXPECT_EQ(host.sessionKind, 2);
  EXPECT_EQ(host.requestedMode, menus::KsMenu::c_loading);
  // The LAN join starts the client at once (no client class here, so it goes no further).
  EXPECT_TRUE(setup.gameRunning);
  EXPECT_FALSE(setup.menuShown);
  setup.display->updateLoadCounter(false);
}

// What the game client and the display report reach the join page: the
// loading frames its progress, a kick the menus with the reason shown.
TEST_F(AppMenuOverTheModsMenus, LoadingFramesAndAKickReachTheJoinPage) {
  menus::KsMenu& host = menu->host();
  IKsMenu& reports = *menu;
  auto* join = dynamic_cast<JoinPage*>(host.getFrontEndManager()->getJoinPage());
  ASSERT_NE(join, nullptr);
  for (float percent : {10.0f, 40.0f, 75.0f}) {
    reports.setLoadingProgress(percent, 0.1f);
    EXPECT_FLOAT_EQ(join->getLoadPercent(), percent);
  }
  EXPECT_TRUE(join->isLoadingStarted());

  host.sessionKind = 2;
  setup.menuShown = false;
  reports.reportDisconnect(4);
  EXPECT_TRUE(setup.menuShown) << "the menus cover the game again";
  EXPECT_EQ(host.showErrorTextValue, 1);
  EXPECT_EQ(host.errorText, host.lookupText("ERROR_KICKED_FROM_SERVER"));
  EXPECT_EQ(host.sessionKind, -1);
  EXPECT_FALSE(join->isLoadingStarted());
  // Only the first reason of a run shows.
  reports.reportDisconnect(5);
  EXPECT_EQ(host.errorText, host.lookupText("ERROR_KICKED_FROM_SERVER"));
  // The front end shows the line until Escape.
  menu->paintPages(nullptr);
  EXPECT_EQ(host.showErrorTextValue, 1);
  system().unicodePress(27, 1, 1);
  system().unicodeRelease(27, 1);
  menu->paintPages(nullptr);
  EXPECT_EQ(host.showErrorTextValue, 0);
}

// The server's order to load shows the join page's loading text, with the
// server's address kept, until the level is loaded: while it shows the chat
// line stays shut; after the load it opens again.
TEST_F(AppMenuOverTheModsMenus, TheLoadingTextShowsFromTheServersLoadOrderUntilTheLevelIsLoaded) {
  menus::KsMenu& host = menu->host();
  auto* join = dynamic_cast<JoinPage*>(host.getFrontEndManager()->getJoinPage());
  ASSERT_NE(join, nullptr);
  ASSERT_NE(setup.menuHost, nullptr);
  IKsMenu& reports = *menu;
  reports.showLoading("10.0.0.7:14567");
  EXPECT_TRUE(join->getShowLoadingText());
  EXPECT_TRUE(menu->getShowLoadingText());
  EXPECT_EQ(join->getServerAddress(), "10.0.0.7:14567");
  host.openSayAll();
  EXPECT_FALSE(host.chatBoxSayAll) << "no chat while the level loads";

  setup.menuHost->levelLoaded();
  EXPECT_FALSE(join->getShowLoadingText());
  host.openSayAll();
  EXPECT_TRUE(host.chatBoxSayAll);
}

// The join page's host reaches the other pages: a loading frame clears
// every page's disconnect confirmation, and reason 13 shows the message the
// server left.
TEST_F(AppMenuOverTheModsMenus, TheJoinPagesHostClearsTheOtherPagesConfirmationsAndShowsTheServersMessage) {
  menus::KsMenu& host = menu->host();
  menus::FrontEndManager* pages = host.getFrontEndManager();
  auto* lan = dynamic_cast<LanJoinPage*>(pages->getLanJoinPage());
  auto* internet = dynamic_cast<InternetJoinPage*>(pages->getInternetJoinPage());
  menus::HostPage* hostPage = pages->getHostPage();
  auto* skirmish = dynamic_cast<menus::SkirmishPage*>(pages->getSinglePlayerPage()->getSkirmishPage());
  ASSERT_TRUE(lan && internet && hostPage && skirmish);
  lan->joinConfirm = 2;
  internet->joinConfirm = 1;
  internet->addJoinConfirm = 2;
  hostPage->lanDisconnectConfirm = 2;
  hostPage->internetDisconnectConfirm = 1;
  skirmish->showDisconnectConfirm = 2;
  menu->setLoadingProgress(20.0f, 0.1f);
  EXPECT_EQ(lan->joinConfirm, 0);
  EXPECT_EQ(internet->joinConfirm, 0);
  EXPECT_EQ(internet->addJoinConfirm, 0);
  EXPECT_EQ(hostPage->lanDisconnectConfirm, 0);
  EXPECT_EQ(hostPage->internetDisconnectConfirm, 0);
  EXPECT_EQ(skirmish->showDisconnectConfirm, 0);

  host.showServerMessage("SERVER_FULL_FOR_TONIGHT");
  host.sessionKind = 2;
  menu->reportDisconnect(13);
  EXPECT_EQ(host.showErrorTextValue, 1);
  EXPECT_EQ(host.errorText, host.lookupText("SERVER_FULL_FOR_TONIGHT"));
}

// The loading screen over a loaded level (the briefing, "LoadState" 5): a
// press dismisses it and the spawn screen opens; while the level still
// loads the same press does nothing.
TEST_F(AppMenuOverTheModsMenus, APressOnTheBriefingOpensTheSpawnScreen) {
  menus::KsMenu& host = menu->host();
  auto* join = dynamic_cast<JoinPage*>(host.getFrontEndManager()->getJoinPage());
  menus::InGameManager* inGame = host.getInGameManager();
  ASSERT_NE(join, nullptr);
  ASSERT_NE(inGame, nullptr);
  auto* spawnScreen = dynamic_cast<ChangeTeamPage*>(inGame->getChangeTeamPage());
  ASSERT_NE(spawnScreen, nullptr);
  host.setRequestedMode(menus::KsMenu::c_loading);
  menu->paintPages(nullptr);
  ASSERT_EQ(host.currentMode, menus::KsMenu::c_loading);

  join->setLoadState(JoinPage::c_loadStarting);
  press(glyx::Select);
  EXPECT_EQ(join->getLoadState(), JoinPage::c_loadStarting);
  EXPECT_FALSE(spawnScreen->isActive());

  join->setLoadState(JoinPage::c_loadBriefingFilled);
  press(glyx::Select);
  EXPECT_EQ(join->getLoadState(), JoinPage::c_loadBriefingDismissed);
  EXPECT_TRUE(spawnScreen->isActive());
}

}  // namespace
}  // namespace orka::ks
