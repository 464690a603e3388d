#include "menus/PageManagers.h"

#include <gtest/gtest.h>

#include "glyx/NumberData.h"
#include "menus/SettingsFiles.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/menuhost/PageDoubles.h"

namespace orka::menus {
namespace {

using testing::FrontEndFactory;
using testing::InGameFactory;
using testing::PageLog;
using Names = std::vector<std::string>;

const Names c_frontEndTable = {"profile", "general",  "sound", "video",  "controls", "host", "serverInfo",
                               "internet", "lan", "single", "custom", "filter", "join"};
// Without the host page, which is the real one and logs nothing.
Names withoutHost(Names names) {
  std::erase(names, "host");
  return names;
}

TEST(FrontEndManagerTest, MakesDrivesAndDeletesItsPagesInTableOrder) {
  PageLog log;
  FrontEndFactory factory(log);
  glyx::testing::RecordingSystem system(800, 600);
  system.init();
  auto manager = std::make_unique<FrontEndManager>(&factory);
  EXPECT_EQ(frontEndManager(), manager.get());
  EXPECT_EQ(log.with("new "), c_frontEndTable);

  manager->setSystem(&system);
  // The managers pay no heed to the pages' failed answers.
  EXPECT_TRUE(manager->registerData());
  EXPECT_TRUE(manager->registerFunctions());
  EXPECT_EQ(log.with("system "), withoutHost(c_frontEndTable));
  EXPECT_EQ(log.with("data "), withoutHost(c_frontEndTable));
  EXPECT_EQ(log.with("functions "), withoutHost(c_frontEndTable));
  ASSERT_NE(manager->getHostPage(), nullptr);
  EXPECT_EQ(manager->getHostPage()->getSystem(), &system);
  EXPECT_NE(system.find((std::string(HostPage::c_path) + "/ServerName").c_str()), nullptr)
      << "the host page registered its data";

  // The server lists are made with the server information page.
  auto* internet = dynamic_cast<testing::ServerListDouble*>(manager->getInternetJoinPage());
  auto* lan = dynamic_cast<testing::ServerListDouble*>(manager->getLanJoinPage());
  ASSERT_TRUE(internet && lan);
  EXPECT_EQ(internet->serverInfo, manager->getServerInfoPage());
  EXPECT_EQ(lan->serverInfo, manager->getServerInfoPage());

  log.lines.clear();
  manager->linkPages();
  manager->update(0);
  manager->loadProfile();
  manager->selectProfile("Kim");
  EXPECT_EQ(log.lines, (Names{"link serverInfo", "update:0 sound", "update:0 video", "loadProfile profile",
                              "select:Kim profile"}));
  EXPECT_EQ(manager->getProfileName(), "Pat");
  EXPECT_TRUE(manager->isProfileFlagSet());

  EXPECT_EQ(manager->getPage(5), manager->getHostPage());
  EXPECT_EQ(manager->getPage(12), manager->getJoinPage());
  EXPECT_EQ(manager->getPage(-1), nullptr);
  EXPECT_EQ(manager->getPage(13), nullptr);

  KsMenuPages pages;
  manager->fillPages(pages);
  EXPECT_EQ(pages.join, manager->getJoinPage());
  EXPECT_EQ(pages.host, manager->getHostPage());
  EXPECT_EQ(pages.internetJoin, manager->getInternetJoinPage());
  EXPECT_EQ(pages.campaign, manager->getSinglePlayerPage()->getCampaignPage());
  EXPECT_EQ(pages.skirmish, manager->getSinglePlayerPage()->getSkirmishPage());

  EXPECT_TRUE(manager->isProfileViewShown());

  log.lines.clear();
  manager.reset();
  EXPECT_EQ(log.with("delete "), withoutHost(c_frontEndTable));
  EXPECT_EQ(frontEndManager(), nullptr);
}

TEST(FrontEndManagerTest, PagesThatWereNotMadeAreSkipped) {
  PageLog log;
  FrontEndFactory factory(log);
  factory.missing = {"profile", "sound", "host", "serverInfo", "join"};
  FrontEndManager manager(&factory);
  manager.setSystem(nullptr);
  EXPECT_TRUE(manager.registerData());
  EXPECT_TRUE(manager.registerFunctions());
  manager.linkPages();
  manager.update(3);
  manager.loadProfile();
  manager.selectProfile("x");
  EXPECT_EQ(manager.getProfileName(), "");
  EXPECT_FALSE(manager.isProfileFlagSet());
  EXPECT_EQ(log.with("update:3 "), Names{"video"});
  EXPECT_EQ(manager.getJoinPage(), nullptr);
  EXPECT_EQ(log.with("data ").size(), 8u);

  FrontEndManager empty(nullptr);
  EXPECT_TRUE(empty.registerData());
  for (int i = 0; i < FrontEndManager::c_pageCount; ++i) EXPECT_EQ(empty.getPage(i), nullptr);
}

const Names c_inGameCreation = {"primaryAmmo", "soldierAmmo", "ammo", "crossHair", "overheat", "weapon",
                                "soldier", "vehicle", "radio", "toolTip", "changeTeam", "info",
                                "debriefing", "scoreboard", "ticket", "message"};
const Names c_inGameRegister = {"soldier", "vehicle", "primaryAmmo", "soldierAmmo", "ammo", "crossHair",
                                "overheat", "weapon", "toolTip", "radio", "changeTeam", "info",
                                "debriefing", "scoreboard", "ticket", "message"};

TEST(FrontEndManagerTest, SettingsWritersReachTheProfilePageAndTheConfirmationThroughIt) {
  PageLog log;
  FrontEndFactory factory(log);
  FrontEndManager manager(&factory);
  int32_t confirmation = 0;
  FrontEndProfileHost host(&manager, &confirmation);
  EXPECT_EQ(host.getProfileName(), "Pat");
  EXPECT_TRUE(host.isProfileViewShown());
  log.lines.clear();
  host.selectProfile("Custom");
  EXPECT_EQ(log.lines, Names{"select:Custom profile"});
  host.setConfirmation(3);
  EXPECT_EQ(confirmation, 3);

  // Without the manager, the menu host or the profile page: "Custom", no view, nothing set.
  FrontEndProfileHost alone(nullptr, nullptr);
  EXPECT_EQ(alone.getProfileName(), "Custom");
  EXPECT_FALSE(alone.isProfileViewShown());
  alone.selectProfile("Custom");
  alone.setConfirmation(4);
}

TEST(InGameManagerTest, MakesDrivesAndDeletesItsPagesInTheirOrders) {
  PageLog log;
  InGameFactory factory(log);
  glyx::testing::RecordingSystem system(800, 600);
  auto manager = std::make_unique<InGameManager>(&factory);
  EXPECT_EQ(inGameManager(), manager.get());
  EXPECT_EQ(log.with("new "), c_inGameCreation);

  manager->setSystem(&system);
  EXPECT_TRUE(manager->registerData());
  EXPECT_TRUE(manager->registerFunctions());
  Names systemOrder = c_inGameRegister;
  std::swap(systemOrder[8], systemOrder[9]);  // the radio page gets the system before the tool tip
  EXPECT_EQ(log.with("system "), systemOrder);
  EXPECT_EQ(log.with("data "), c_inGameRegister);
  EXPECT_EQ(log.with("functions "), c_inGameRegister);

  // Soldier and vehicle share the cross-hair and the overheat page.
  auto* soldier = dynamic_cast<testing::SoldierDouble*>(manager->getSoldierPage());
  auto* vehicle = dynamic_cast<testing::VehicleDouble*>(manager->getVehiclePage());
  ASSERT_TRUE(soldier && vehicle);
  EXPECT_EQ(soldier->ammo, manager->getSoldierAmmoPage());
  EXPECT_EQ(vehicle->ammo, manager->getAmmoPage());
  EXPECT_EQ(soldier->crossHair, manager->getCrossHairPage());
  EXPECT_EQ(vehicle->crossHair, manager->getCrossHairPage());
  EXPECT_EQ(soldier->overheat, manager->getOverheatPage());
  EXPECT_EQ(vehicle->overheat, manager->getOverheatPage());

  log.lines.clear();
  manager->update(reinterpret_cast<tes2::world::IObject*>(&log));
  EXPECT_EQ(log.lines, (Names{"update:object primaryAmmo", "update:object soldierAmmo", "update:object ammo",
                              "update:object crossHair", "update:object overheat", "update:null weapon",
                              "update:object toolTip", "update:object radio", "update:object changeTeam"}));

  log.lines.clear();
  manager.reset();
  EXPECT_EQ(log.with("delete "), (Names{"primaryAmmo", "soldierAmmo", "ammo", "crossHair", "overheat", "weapon",
                                        "soldier", "vehicle", "radio", "toolTip", "changeTeam", "info",
                                        "debriefing", "scoreboard", "ticket", "message"}));
}

TEST(InGameManagerTest, SoldierAndVehicleValuesReachBothSides) {
  PageLog log;
  InGameFactory factory(log);
  InGameManager manager(&factory);
  auto* soldierAmmo = dynamic_cast<testing::AmmoDouble*>(manager.getSoldierAmmoPage());
  auto* ammo = dynamic_cast<testing::AmmoDouble*>(manager.getAmmoPage());
  ASSERT_TRUE(soldierAmmo && ammo);

  manager.setSoldierAndVehicleIcons(true);
  EXPECT_EQ(soldierAmmo->iconValue, 1);
  EXPECT_EQ(ammo->iconValue, 1);
  EXPECT_EQ(manager.setSoldierAndVehicleIconValue(7), 7);
  ammo->iconValue = 3;
  EXPECT_EQ(manager.getSoldierOrVehicleIconValue(true), 7);
  EXPECT_EQ(manager.getSoldierOrVehicleIconValue(false), 3);

  manager.setSoldierAndVehicleAmmoFlag(true);
  ammo->ammoFlag = false;
  EXPECT_TRUE(manager.getSoldierOrVehicleAmmoFlag(true));
  EXPECT_FALSE(manager.getSoldierOrVehicleAmmoFlag(false));

  log.lines.clear();
  EXPECT_EQ(manager.setCrossHairValue(4), 4);
  EXPECT_EQ(log.lines, (Names{"crossHair:4 crossHair", "crossHair:4 crossHair"}));  // once through each side
  EXPECT_EQ(manager.getCrossHairPage()->getCrossHairValue(), 4);

  log.lines.clear();
  EXPECT_TRUE(manager.flagVehicleAmmoPage());
  EXPECT_EQ(log.lines, Names{"flag ammo"});

  EXPECT_EQ(manager.setScoreboardState(2), manager.getScoreboardPage());
  EXPECT_EQ(manager.getScoreboardPage()->getState(), 2);

  InGameManager empty(nullptr);
  EXPECT_EQ(empty.setScoreboardState(1), nullptr);
  EXPECT_FALSE(empty.flagVehicleAmmoPage());
  EXPECT_EQ(empty.getSoldierOrVehicleIconValue(true), 0);
  empty.update(nullptr);
}

// A name both an in-game and a front-end page register stays twice in the
// registry; looking it up finds the in-game page's, which came first.
TEST(PageManagersTest, InGamePagesRegisterFirstAndWinLookUps) {
  PageLog log;
  InGameFactory inGameFactory(log);
  FrontEndFactory frontEndFactory(log);
  glyx::testing::RecordingSystem system(800, 600);
  system.init();

  InGameManager inGame(&inGameFactory);
  auto* ticket = dynamic_cast<testing::TicketDouble*>(inGame.getTicketPage());
  ASSERT_NE(ticket, nullptr);
  ticket->registeredName = "Shared";
  ticket->registeredPath = "Both";
  ticket->marker = 1;
  inGame.setSystem(&system);
  inGame.registerData();

  FrontEndManager frontEnd(&frontEndFactory);
  auto* filter = dynamic_cast<testing::FilterDouble*>(frontEnd.getFilterPage());
  ASSERT_NE(filter, nullptr);
  filter->registeredName = "Shared";
  filter->registeredPath = "Both";
  filter->marker = 2;
  frontEnd.setSystem(&system);
  frontEnd.registerData();

  auto* found = dynamic_cast<glyx::IntData*>(system.find("Both/Shared"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->value(), 1);
}

}  // namespace
}  // namespace orka::menus
