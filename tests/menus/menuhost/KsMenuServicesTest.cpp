#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/menu/Tes2System.h"
#include "glyx/StringData.h"
#include "menus/KsEditData.h"
#include "menus/KsEditNode.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "menus/SinglePlayerMenuHosts.h"
#include "tests/common/TempDir.h"
#include "tests/menus/MenuApplicationStub.h"
#include "tests/menus/menuhost/PageDoubles.h"

namespace orka::menus {
namespace {

using Names = std::vector<std::string>;

class ApplicationDouble : public testing::MenuApplicationStub {
 public:
  void setQuitRequest() override { quit = true; }
  void restartKestalexe(const std::string& options, const std::string& mod) override {
    restarts.push_back(options + "|" + mod);
  }
  int32_t getBuildNumber() override { return 1450; }
  std::string getVersionTitle() override { return "Kestal 1.0"; }
  std::string getLanguageName() override { return language; }
  std::string language = "English";
  std::string getModPath() override { return "Mods/Kestal"; }
  float getFixedStepLength() override { return 0.02f; }
  bool hasRenderer() override { return renderer; }
  bool hasDisplay() override { return display; }
  void playMovie(const std::string& path) override { movies.push_back(path); }
  std::string getIntroMoviePath() override { return introMovie; }
  std::string getRentAServerUrl() override { return rentUrl; }
  std::string getReadableSettingsFile(const std::string& name) override { return "user/" + name; }
  bool runScript(const std::string& path) override {
    scripts.push_back(path);
    if (onRun) onRun();
    return true;
  }
  // What the script's lines do.
  std::function<void()> onRun;
  void printToConsole(const std::string& text) override { printed.push_back(text); }

  bool quit = false;
  bool renderer = true;
  bool display = true;
  std::string introMovie;
  std::string rentUrl;
  Names restarts, movies, scripts, printed;
};

class GameDouble : public IMenuGame {
 public:
  bool gameExists() override { return true; }
  void setConnectionType(int32_t) override {}
  void disconnectClient(int32_t reason) override { calls.push_back("disconnect:" + std::to_string(reason)); }
  void clearClientErrorSuppression() override { calls.push_back("clearSuppression"); }
  std::string getCurrentLevelFolder() override { return "kestal/levels/Gulch/"; }
  bool hasLocalPlayer() override { return localPlayer; }
  bool playerExists(int32_t playerId) override { return playerId == 12; }
  bool getTemplateVoiceLanguage(const std::string& name, std::string& language) override {
    if (name != "Rifleman") return false;
    language = "Japanese";
    return true;
  }
  bool localPlayer = true;
  Names calls;
};

class SoundDouble : public IMenuSound {
 public:
  bool setSoundGroupVolume(const std::string& name, float volume) override {
    calls.push_back(name + "=" + std::to_string(static_cast<int>(volume)));
    return true;
  }
  void setMasterVolume(float) override {}
  void updateStreams(float) override {}
  Names calls;
};

class HudDouble : public IKsHudNode {
 public:
  bool getDebugMap() override { return false; }
  void setDebugMap(bool) override {}
  void setMapPicture(glyx::System&, const std::string& picture) override { calls.push_back("map " + picture); }
  bool isBuddy(int32_t) override { return false; }
  void removeBuddy(int32_t playerId) override { calls.push_back("removeBuddy " + std::to_string(playerId)); }
  glyx::Node* getMapNode() override { return nullptr; }
  void setMapPartner(glyx::Node*) override {}
  void runLevelSetUp() override {}
  Names calls;
};

// Keeps the names of the pictures asked for, with the group current at the time.
class PictureSystem : public tes2::menu::Tes2System {
 public:
  PictureSystem() : Tes2System(800, 600) {}
  glyx::PictureHandle loadPicture(const char* name) override {
    requested.push_back(name);
    groups.push_back(pictureGroup);
    return nullptr;
  }
  Names requested;
  std::vector<int32_t> groups;
};

Names g_errors;
void keepError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
               const std::string&) {
  g_errors.push_back(message);
}

class KsMenuServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_errors.clear();
    tes2::setDebugHandler(tes2::DTError, keepError);
    links.application = &application;
    links.game = &game;
    links.sound = &sound;
    host = std::make_unique<KsMenu>(links);
    previousSystem = host->swapSystem(&system);
    previousHud = host->swapHudNode(std::make_unique<HudDouble>());
    hud = static_cast<HudDouble*>(host->getHudNode());
    previousPages = host->getPages();
  }
  void TearDown() override {
    // A test's own pages live on its stack; the menu host's destructor reaches the pages it holds.
    host->setPages(previousPages);
    host->swapSystem(previousSystem);
    host->swapHudNode(std::move(previousHud));
    host.reset();
    tes2::setDebugHandler(tes2::DTError, nullptr);
  }

  ApplicationDouble application;
  GameDouble game;
  SoundDouble sound;
  KsMenuLinks links;
  PictureSystem system;
  std::unique_ptr<KsMenu> host;
  tes2::menu::Tes2System* previousSystem = nullptr;
  std::unique_ptr<IKsHudNode> previousHud;
  KsMenuPages previousPages;
  HudDouble* hud = nullptr;
  testing::PageLog log;
};

TEST(HeadingAngleTest, FollowsTheQuadrants) {
  constexpr float pi = 3.1415927f;
  const tes2::Vec3 a(10.0f, 5.0f, 20.0f);
  struct Case {
    tes2::Vec3 b;
    float expected;
  };
  const Case cases[] = {
      {{10.0f, 0.0f, 30.0f}, pi + pi / 2},               // straight ahead along z
      {{10.0f, 5.0f, 20.0f}, pi + pi / 2},               // the same point
      {{7.0f, 0.0f, 23.0f}, pi / 4},                      // left and ahead, dx == dz
      {{7.0f, 0.0f, 20.0f + 3.0f * std::sqrt(3.0f)}, std::atan(std::sqrt(3.0f))},  // atan(dz / dx)
      {{13.0f, 0.0f, 23.0f}, pi / 2 + pi / 4},            // right and ahead: atan(dx / dz) + pi/2
      {{11.0f, 0.0f, 18.0f}, pi + std::atan(2.0f)},      // right and behind: atan(dz / dx) + pi
      {{9.0f, 0.0f, 18.0f}, pi + pi / 2 + std::atan(0.5f)},  // left and behind
      {{15.0f, 0.0f, 20.0f}, pi + pi / 2},               // right, level: base 0
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(KsMenu::headingAngle(a, c.b), c.expected, 1e-5f) << c.b.x << " " << c.b.z;
  }
}

TEST_F(KsMenuServicesTest, PicturesAreRequestedOnlyWithARenderer) {
  application.renderer = false;
  host->loadServerInfoPictures();
  host->preloadHudTextures();
  EXPECT_TRUE(system.requested.empty());

  application.renderer = true;
  system.pictureGroup = 1;
  host->loadServerInfoPictures();
  EXPECT_EQ(system.requested, (Names{"Menu/serverInfo/serverInfo_tellun2.tga", "Menu/serverInfo/serverInfo_tellun1.tga",
                                     "Menu/serverInfo/unknown_game.tga"}));
  system.requested.clear();
  system.pictureGroup = 2;
  host->preloadHudTextures();
  ASSERT_EQ(system.requested.size(), 185u);
  EXPECT_EQ(system.requested.front(), "Ammo/Icon_artillery.tga");
  EXPECT_EQ(system.requested[14], "Debriefing/classes/bot_dead_16x16.tga");
  EXPECT_EQ(system.requested[103], "Ammobar_empty_32x64.tga");
  EXPECT_EQ(system.requested[182], "Kits/Icon_scout_axis_selected.tga");
  EXPECT_EQ(system.requested[183], "empty.tga");
  EXPECT_EQ(system.requested.back(), "hk.tga");
  EXPECT_EQ(std::count(system.groups.begin(), system.groups.end(), 2), 185);
}

TEST_F(KsMenuServicesTest, TheLevelsMapGoesToTheHud) {
  host->setInGameMap();
  EXPECT_EQ(hud->calls, Names{"map ../../kestal/levels/Gulch/Textures/InGameMap.tga"});
  host->getChatSettings().addToIgnoreList(12);
  host->forgetPlayer(12);
  EXPECT_EQ(hud->calls.back(), "removeBuddy 12");
  EXPECT_FALSE(host->getChatSettings().isOnIgnoreList(12));
}

TEST_F(KsMenuServicesTest, DisconnectRestartsOwnGamesAndLeavesJoinedOnes) {
  struct Case {
    int32_t kind;
    std::string restart;
  };
  for (const Case& c : {Case{0, "+goToInterface 0|"}, Case{1, "+goToInterface 1|"}, Case{4, "+goToInterface 1|"},
                        Case{3, "+goToInterface 3|"}}) {
    application.restarts.clear();
    host->sessionKind = c.kind;
    EXPECT_TRUE(host->disconnect());
    EXPECT_EQ(application.restarts, Names{c.restart}) << c.kind;
  }
  EXPECT_TRUE(game.calls.empty());

  testing::JoinDouble join(log, "join");
  KsMenuPages pages;
  pages.join = &join;
  host->setPages(pages);
  for (int32_t kind : {2, -1}) {
    application.restarts.clear();
    game.calls.clear();
    log.lines.clear();
    host->sessionKind = kind;
    host->showDisconnect = 1;
    EXPECT_TRUE(host->disconnect());
    EXPECT_TRUE(application.restarts.empty());
    EXPECT_EQ(host->sessionKind, -1);
    EXPECT_EQ(host->showDisconnect, 0);
    EXPECT_EQ(sound.calls.back(), "Default=0");
    EXPECT_EQ(log.lines, Names{"suppressError join"});
    EXPECT_EQ(game.calls, (Names{"disconnect:1", "clearSuppression"}));
  }
}

// An "xdg-open" first on the search path that writes its argument count and
// arguments to a file.
class StubOpener {
 public:
  StubOpener() {
    const std::string script = dir.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + dir.str() +
                                                         "/args.tmp\"\nmv \"" + dir.str() + "/args.tmp\" \"" +
                                                         dir.str() + "/args\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    setenv("PATH", (dir.str() + ":" + oldPath).c_str(), 1);
  }
  ~StubOpener() { setenv("PATH", oldPath.c_str(), 1); }
  // What the stub was given ("" when it did not run within the time limit).
  std::string arguments(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    const std::string file = dir.at("args");
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string text = test::readWholeFile(file);
    std::filesystem::remove(file);
    return text;
  }
  test::TempDir dir{"s85c-open"};
  std::string oldPath;
};

TEST_F(KsMenuServicesTest, RentAServerOpensOnlyAPlainWebAddress) {
  StubOpener opener;
  ASSERT_TRUE(opener.dir.ok());
  testing::ServerListDouble internet(log, "internet", nullptr);
  KsMenuPages pages;
  pages.internetJoin = &internet;
  host->setPages(pages);

  application.rentUrl = "https://example.invalid/x";
  EXPECT_TRUE(host->rentAServer());
  EXPECT_EQ(opener.arguments(std::chrono::seconds(10)), "1\nhttps://example.invalid/x\n");
  EXPECT_TRUE(application.quit);
  EXPECT_EQ(log.with("saveServerList "), Names{"internet"});

  for (const char* address :
       {"file:///etc/passwd", "a b", "https://a b", "https://x\n-y", "https://", "-x http://y", ""}) {
    g_errors.clear();
    application.rentUrl = address;
    EXPECT_TRUE(host->rentAServer());
    EXPECT_EQ(opener.arguments(std::chrono::milliseconds(300)), "") << address;
    EXPECT_EQ(g_errors, Names{std::string("RentAServer: not a web address, not opened: ") + address});
  }

  // No promotional page to open; the list is still saved and the program quits.
  application.quit = false;
  log.lines.clear();
  EXPECT_TRUE(host->splashscreenUrl());
  EXPECT_EQ(opener.arguments(std::chrono::milliseconds(300)), "");
  EXPECT_TRUE(application.quit);
  EXPECT_EQ(log.with("saveServerList "), Names{"internet"});
}

TEST_F(KsMenuServicesTest, CampaignSavesRunAsScriptsOnlyForPlainNames) {
  host->campaignCounters.fill(5);
  host->campaignIndexA = host->campaignIndexB = 3;
  host->campaignLevelsWon.push_back("Gulch");
  // An earlier save's statistics: a count keeps its first value, so the next save must find none.
  host->playerStats.totKills = 40;
  host->playerStats.totBulletsFired["RifleA"] = 9;
  application.onRun = [this] {
    EXPECT_EQ(host->playerStats.totKills, 0);
    host->playerStats.totBulletsFired.emplace("RifleA", 4);
  };
  EXPECT_TRUE(host->loadCampaignSave("P", 2, "s"));
  EXPECT_EQ(host->playerStats.totBulletsFired, (std::map<std::string, int32_t>{{"RifleA", 4}}));
  application.onRun = nullptr;
  EXPECT_EQ(application.scripts, Names{"user/save/P/2/s.con"});
  EXPECT_EQ(host->campaignCounters, (std::array<int32_t, 7>{}));
  EXPECT_EQ(host->campaignIndexA, -1);
  EXPECT_EQ(host->campaignIndexB, -1);
  EXPECT_TRUE(host->campaignLevelsWon.empty());

  application.scripts.clear();
  const std::pair<std::string, std::string> refused[] = {
      {"../P", "s"}, {"P", "../../x"}, {"a/b", "s"}, {"P", "s\\t"}, {"..", "s"}, {"P", ""}, {"P\n", "s"}};
  for (const auto& [profile, save] : refused) {
    g_errors.clear();
    host->campaignIndexA = 3;
    EXPECT_FALSE(host->loadCampaignSave(profile, 1, save)) << profile << " " << save;
    EXPECT_EQ(host->campaignIndexA, -1);
    EXPECT_EQ(g_errors, Names{"Campaign save refused: profile \"" + profile + "\", save \"" + save +
                              "\" must each be one plain name"});
  }
  EXPECT_TRUE(application.scripts.empty());
}

TEST_F(KsMenuServicesTest, LevelStatisticsComeFromAFreshRecordAndOnlyForPlainNames) {
  ks::KsMenuCampaignHost campaign(host.get());
  // A figure left from an earlier file must not show up in the next level's.
  host->playerStats.kills = 9;
  host->playerStats.bulletsFired["Old"] = 3;
  host->playerStats.totKills = 40;
  application.onRun = [this] {
    EXPECT_EQ(host->playerStats.kills, 0);
    EXPECT_TRUE(host->playerStats.bulletsFired.empty());
    EXPECT_EQ(host->playerStats.victoryType, -1);
    EXPECT_EQ(host->playerStats.winner, -1);
    ks::CampaignStatistics& record = host->playerStats;
    record.score = 12;
    record.kills = 3;
    record.deaths = 1;
    record.victoryType = 2;
    record.winner = 1;
    record.vehicleDestroyed["TankA"] = 2;
    record.bulletsFired["RifleA"] = 4;
    record.bulletsGivingDamage["RifleA"] = 1;
  };
  LevelStatistics statistics;
  EXPECT_TRUE(campaign.loadLevelStatistics("Custom", 1, "Old_Port", statistics));
  EXPECT_EQ(application.scripts, Names{"user/save/Custom/1/Old_Port.con"});
  EXPECT_EQ(statistics.score, 12);
  EXPECT_EQ(statistics.kills, 3);
  EXPECT_EQ(statistics.deaths, 1);
  EXPECT_EQ(statistics.victoryType, 2);
  EXPECT_EQ(statistics.winner, 1);
  EXPECT_EQ(statistics.vehiclesDestroyed, (std::map<std::string, int32_t>{{"TankA", 2}}));
  EXPECT_EQ(statistics.bulletsFired, (std::map<std::string, int32_t>{{"RifleA", 4}}));
  EXPECT_EQ(statistics.bulletsGivingDamage, (std::map<std::string, int32_t>{{"RifleA", 1}}));

  // A file that ran but set nothing (no statistics lines, or lines the console
  // refused) is no statistics; one that sets only zeros still is.
  application.onRun = nullptr;
  EXPECT_FALSE(campaign.loadLevelStatistics("Custom", 1, "Old_Port", statistics));
  application.onRun = [this] {
    host->playerStats.victoryType = 0;
    host->playerStats.winner = 0;
  };
  EXPECT_TRUE(campaign.loadLevelStatistics("Custom", 1, "Old_Port", statistics));
  EXPECT_EQ(statistics.victoryType, 0);
  EXPECT_EQ(statistics.kills, 0);

  application.scripts.clear();
  application.onRun = nullptr;
  for (const auto& [profile, folder] : std::vector<std::pair<std::string, std::string>>{
           {"../P", "L"}, {"P", "../../Settings/x"}, {"P", "a\\b"}, {"P", ""}, {"P", ".."}}) {
    host->playerStats.kills = 5;
    LevelStatistics refused;
    refused.kills = 7;
    EXPECT_FALSE(campaign.loadLevelStatistics(profile, 1, folder, refused)) << profile << " " << folder;
    EXPECT_EQ(host->playerStats.kills, 0);
    EXPECT_EQ(refused.kills, 0);
  }
  EXPECT_TRUE(application.scripts.empty());
}

TEST_F(KsMenuServicesTest, TheSinglePlayerFacesReachTheirNamedMembers) {
  ks::KsMenuSinglePlayerHost singlePlayer(host.get());
  ks::KsMenuCampaignHost campaign(host.get());
  host->inGameMark = true;
  host->frontEndTimer = 0.0f;
  singlePlayer.leaveGame();
  EXPECT_FALSE(host->inGameMark);
  EXPECT_FLOAT_EQ(host->frontEndTimer, 2.0f);
  singlePlayer.setPendingCampaignStart();
  EXPECT_TRUE(host->pendingSinglePlayerStart);
  host->pendingSinglePlayerStart = false;
  singlePlayer.setSessionKind(4);
  EXPECT_EQ(campaign.getSessionKind(), 4);

  // The debriefing's music is spent once.
  host->debriefingMusic = true;
  EXPECT_TRUE(campaign.takeDebriefingMusic());
  EXPECT_FALSE(campaign.takeDebriefingMusic());
  EXPECT_FALSE(host->debriefingMusic);

  host->teamPictures = {"axis.tga", "allied.tga"};
  EXPECT_EQ(campaign.getTeamPicture(1), "axis.tga");
  EXPECT_EQ(campaign.getTeamPicture(2), "allied.tga");
  EXPECT_EQ(campaign.getTeamPicture(0), "");
  EXPECT_EQ(campaign.getTeamPicture(3), "");

  host->inGameMark = true;
  campaign.showFrontEnd();
  EXPECT_FALSE(host->inGameMark);
  EXPECT_EQ(host->requestedMode, KsMenu::c_frontEnd);
  campaign.showLoadingMenu();
  EXPECT_EQ(host->requestedMode, KsMenu::c_loading);
}

TEST_F(KsMenuServicesTest, MessageBoxesEndTextEditingFirst) {
  glyx::KsEditData playerName("ConfirmEditPlayerName");
  glyx::KsEditData numbers("EditDataInt");
  glyx::KsEditNode field, numberField;
  playerName.bind(&field);
  numbers.bind(&numberField);
  host->confirmEditPlayerName = &playerName;
  host->editDataInt = &numbers;
  testing::FilterDouble filter(log, "filter");
  KsMenuPages pages;
  pages.filter = &filter;
  host->setPages(pages);
  glyx::WstringData infoData(u"", "InfoText");
  host->infoTextData = &infoData;
  field.startEditing(system);
  numberField.startEditing(system);
  ASSERT_EQ(system.getLockCount(), 2);

  host->showConfirmText("NoSuchKey");
  EXPECT_FALSE(field.editing);
  EXPECT_FALSE(numberField.editing);
  EXPECT_EQ(system.getLockCount(), 0);
  EXPECT_TRUE(numbers.intNodes);
  EXPECT_EQ(log.with("stopEditing "), Names{"filter"});
  EXPECT_EQ(host->showInfoTextValue, 2);
  EXPECT_EQ(host->infoText, host->lookupText("NoSuchKey"));

  struct Case {
    void (KsMenu::*show)(const std::string&);
    int32_t info, error;
  };
  for (const Case& c : {Case{&KsMenu::showInfoText, 1, 0}, Case{&KsMenu::showJoinInfoText, 3, 0},
                        Case{&KsMenu::showErrorText, 0, 1}, Case{&KsMenu::showJoinErrorText, 0, 2}}) {
    host->hideInfoAndErrorText();
    (host.get()->*c.show)("Key");
    EXPECT_EQ(host->showInfoTextValue, c.info);
    EXPECT_EQ(host->showErrorTextValue, c.error);
  }
  host->showInfoText("Key");
  host->hideInfoText();
  EXPECT_EQ(host->showInfoTextValue, 0);
  EXPECT_EQ(host->showErrorTextValue, 2);
  host->confirmEditPlayerName = nullptr;
  host->editDataInt = nullptr;
  host->infoTextData = nullptr;
}

TEST_F(KsMenuServicesTest, IntroVoiceAndPrinters) {
  testing::SoundOptionsDouble soundOptions(log, "sound");
  KsMenuPages pages;
  pages.soundOptions = &soundOptions;
  host->setPages(pages);

  EXPECT_TRUE(host->playIntro());
  EXPECT_TRUE(host->movieRunning);
  EXPECT_EQ(application.movies, Names{"Movies/intro.bik"});
  application.introMovie = "Mods/X/Movies/intro.bik";
  host->playIntro();
  EXPECT_EQ(application.movies.back(), "Mods/X/Movies/intro.bik");
  application.display = false;
  host->playIntro();
  EXPECT_EQ(application.movies.size(), 2u);

  application.language = "German";
  EXPECT_EQ(host->getVoiceLanguage("Rifleman"), "German");
  soundOptions.localized = false;
  EXPECT_EQ(host->getVoiceLanguage("Rifleman"), "Japanese");
  EXPECT_EQ(host->getVoiceLanguage("Nobody"), "German");

  HostPage hostPage;
  hostPage.serverName = "Fort";
  hostPage.startReporting("10.0.0.1", 14567, false);
  pages.host = &hostPage;
  host->setPages(pages);
  host->printIp();
  host->printLevelName();  // no level list, no current level: nothing
  host->printServerName();
  EXPECT_EQ(application.printed, (Names{"10.0.0.1", "Fort"}));
  game.localPlayer = false;
  host->printIp();
  host->printServerName();
  EXPECT_EQ(application.printed.size(), 2u);
}

// The menu host's managers: the pages it is given reach its page faces and
// the host page's links.
TEST(KsMenuPageManagersTest, ManagersFillThePageFaces) {
  ApplicationDouble application;
  application.renderer = false;
  testing::PageLog pageLog;
  testing::FrontEndFactory frontEnd(pageLog);
  testing::InGameFactory inGame(pageLog);
  KsMenuLinks links;
  links.application = &application;
  links.frontEndPages = &frontEnd;
  links.inGamePages = &inGame;
  KsMenu menuHost(links);
  if (!menuHost.getInGameManager()) menuHost.createPageManagers();
  ASSERT_NE(menuHost.getInGameManager(), nullptr);
  ASSERT_NE(menuHost.getFrontEndManager(), nullptr);
  EXPECT_EQ(pageLog.with("data ").front(), "soldier");
  EXPECT_EQ(pageLog.with("data ").back(), "join");
  EXPECT_EQ(pageLog.with("link "), Names{"serverInfo"});
  const KsMenuPages& pages = menuHost.getPages();
  EXPECT_EQ(pages.join, menuHost.getFrontEndManager()->getJoinPage());
  EXPECT_EQ(pages.host, menuHost.getFrontEndManager()->getHostPage());
  EXPECT_EQ(pages.generalOptions, menuHost.getFrontEndManager()->getGeneralOptionsPage());
  EXPECT_EQ(pages.changeTeam, menuHost.getInGameManager()->getChangeTeamPage());
  EXPECT_EQ(pages.info, menuHost.getInGameManager()->getInfoMenuPage());
  EXPECT_NE(pages.campaign, nullptr);

  menuHost.deletePageManagers();
  EXPECT_EQ(menuHost.getPages().join, nullptr);
  const Names deleted = pageLog.with("delete ");
  ASSERT_EQ(deleted.size(), 28u);
  EXPECT_EQ(deleted.front(), "primaryAmmo");  // the in-game pages go first
  EXPECT_EQ(deleted[15], "message");
  EXPECT_EQ(deleted[16], "profile");
  EXPECT_EQ(deleted.back(), "join");
}

}  // namespace
}  // namespace orka::menus
