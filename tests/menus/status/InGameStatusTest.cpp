// The menu host's in-game status step over a game of the test's own and the
// in-game pages' recording doubles: the round clock, the pre-game and restart
// messages, the countdown of a dead player, the chase camera, the tool tips
// and the flag carrier's icons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <cmath>

#include "menus/DirectionBarPage.h"
#include "menus/InGameStatus.h"
#include "menus/KsHudNode.h"
#include "menus/KsHudWorld.h"
#include "menus/KsMenu.h"
#include "tests/menus/HudWorldDouble.h"
#include "tests/menus/MenuApplicationStub.h"
#include "tests/menus/menuhost/PageDoubles.h"

namespace orka::menus {
namespace {

class NoGame final : public IMenuGame {
 public:
  bool gameExists() override { return true; }
  void setConnectionType(int32_t) override {}
  void disconnectClient(int32_t) override {}
  void clearClientErrorSuppression() override {}
};

// The running game as the step reads it; tips and spawn-screen calls are recorded.
class FakeStatus final : public IInGameStatus {
 public:
  bool hasLocalPlayer() override { return localPlayer; }
  bool gameExists() override { return true; }
  int32_t getGameStatus() override { return status; }
  int32_t getPlayMode() override { return mode; }
  int32_t getPlayersNeeded() override { return needed; }
  int32_t getPlayerCount() override { return players; }
  int32_t getRoundEndTime() override { return roundEnd; }
  float getGameClock() override { return clock; }
  bool isLocalPlayerAlive() override { return alive; }
  int32_t getLocalPlayerTeam() override { return team; }
  float getRespawnDelay() override { return respawnDelay; }
  bool isFlagCarrier() override { return carrier; }
  int32_t getChaseTarget() override { return chaseTarget; }
  bool findPlayer(int32_t id, std::string& name, float& hitPoints, float& maximum) override {
    if (id != 7) return false;
    name = "Ann";
    hitPoints = followedHitPoints;
    maximum = followedMaximum;
    return true;
  }
  float getMaxViewDistance() override { return maxViewDistance; }
  int32_t getViewDistancePercent() override { return viewPercent; }
  float getViewDistance() override { return viewDistance; }
  void setViewDistance(float distance) override {
    viewDistance = distance;
    viewDistanceSets.push_back(distance);
  }
  bool toolTipsOn() override { return toolTips; }
  bool radioToolTipsOn() override { return radioToolTips; }
  std::u16string getInputKeyName(int32_t input) override { return u"K" + std::u16string(1, char16_t('0' + input % 10)); }
  int32_t getSpawnKit() override { return kit; }
  void showTip(const StatusTip& tip) override { tips.push_back("show " + describe(tip)); }
  void queueTip(const StatusTip& tip) override { tips.push_back("queue " + describe(tip)); }
  void armSpawnScreen() override { calls.push_back("arm"); }
  void spawned() override { calls.push_back("spawned"); }
  void reopenSpawnScreen() override { calls.push_back("reopen"); }
  tes2::world::IObject* getControlledObject() override { return controlled; }
  bool controlsOwnSoldier() override { return ownSoldier; }
  tes2::Vec3 getControlledPosition() override { return position; }
  bool readControlledTransform(tes2::Mat4& out) override {
    out = transform;
    return hasTransform;
  }
  bool readSoldierPose(int32_t& pose, std::string& icon, bool& parachute) override {
    if (!soldier) return false;
    pose = stance;
    icon = stance == 1 ? "crouch.tga" : "stand.tga";
    parachute = parachuting;
    return true;
  }
  bool readSoldierArmor(float& hitPoints, float& maximum) override {
    hitPoints = 37.5f;
    maximum = 50.0f;
    return soldierArmor;
  }
  int32_t getControlMapId() override { return controlMap; }
  int32_t getControlledVehicleCategory() override { return category; }
  bool controlledHasTurret() override { return turret; }
  bool isSpawnScreenActive() override { return spawnActive; }
  void applyInterfaceMouse() override { mice.push_back("interface"); }
  void applyMouse(MouseGroup group) override {
    const char* names[] = {"infantry", "landSea", "air", "plain"};
    mice.push_back(names[static_cast<int>(group)]);
  }
  bool readKitIcons(KitIcons& icons) override {
    icons.standing = "stand.tga";
    if (!kitTemplate) return false;
    icons.healthBar = "bar.tga";
    icons.healthBarFull = "barFull.tga";
    return true;
  }
  int32_t getSoldierKit() override { return soldierKit; }
  bool readControlledArmor(float& hitPoints, float& minimum, float& maximum) override {
    hitPoints = 30.0f;
    minimum = 10.0f;
    maximum = 110.0f;
    return vehicleArmor;
  }

  static std::string describe(const StatusTip& tip) {
    std::string out = std::to_string(tip.index) + " " + tip.textKey + " " + std::to_string(static_cast<int>(tip.time));
    for (int32_t input : tip.keyInputs) out += " " + std::to_string(input);
    return out;
  }

  bool localPlayer = true, alive = true, carrier = false, toolTips = false, radioToolTips = false;
  int32_t status = c_playing, mode = c_teamDeathmatch, needed = 0, players = 0, roundEnd = 0, team = 1;
  int32_t chaseTarget = -1, kit = 1, stance = 0;
  bool soldier = false, parachuting = false, soldierArmor = false, vehicleArmor = false, ownSoldier = true;
  tes2::world::IObject* controlled = nullptr;
  tes2::Vec3 position{};
  bool hasTransform = false;
  tes2::Mat4 transform;
  float clock = 0.0f, respawnDelay = 0.0f, followedHitPoints = 0.0f, followedMaximum = 0.0f;
  float maxViewDistance = -1.0f, viewDistance = 0.0f;
  int32_t viewPercent = 100;
  // The infantry map shows the cross-hair.
  int32_t controlMap = 0, category = -1, soldierKit = -1;
  bool turret = false;
  bool spawnActive = false, kitTemplate = false;
  std::vector<std::string> mice;
  std::vector<float> viewDistanceSets;
  std::vector<std::string> tips;
  std::vector<std::string> calls;
};

// The HUD's view of an artillery gunner: his team placed a camera and he aims a gun.
class GunnerWorld final : public testing::HudWorldDouble {
 public:
  std::vector<ks::HudCamera> readArtilleryCameras() override {
    ks::HudCamera camera;
    camera.id = 11;
    camera.team = camera.ownerTeam = 1;
    return {camera};
  }
  bool findPlayerTeam(int32_t, int32_t& team) override {
    team = 1;
    return true;
  }
  bool controlsArtillery(int32_t) override { return artillery; }
  bool readArtilleryAim(int32_t, ks::ArtilleryAim& aim) override {
    aim.hasWeapon = weapon;
    return true;
  }

  bool artillery = false, weapon = true;
};

class InGameStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    menu.reset();
    KsMenuLinks links;
    links.application = &app;
    links.game = &game;
    links.inGamePages = &pages;
    links.createHudNode = [this](glyx::System& system, KsMenu& host) -> std::unique_ptr<IKsHudNode> {
      auto made = std::make_unique<ks::KsHudNode>(system, host);
      made->setWorld(&world);
      made->setLocalPlayerId(3);
      node = made.get();
      return made;
    };
    menu = std::make_unique<KsMenu>(links);
    menu->setInGameStatus(&status);
  }
  void step(float seconds = 0.1f) { menu->updateInGameStatus(seconds, tes2::Vec3{0.0f, 0.0f, 1.0f}); }
  std::string text(const std::u16string& wide) const { return KsMenu::toNarrowString(wide); }

  testing::MenuApplicationStub app;
  NoGame game;
  testing::PageLog log;
  testing::InGameFactory pages{log};
  FakeStatus status;
  GunnerWorld world;
  ks::KsHudNode* node = nullptr;
  std::unique_ptr<KsMenu> menu;
};

TEST_F(InGameStatus, WithoutALocalPlayerNothingChanges) {
  status.localPlayer = false;
  status.roundEnd = 125;
  step();
  EXPECT_TRUE(menu->isMainMenu);
  EXPECT_FALSE(menu->showTime);
  EXPECT_FALSE(menu->pickupTemplatesLookedUp);
}

TEST_F(InGameStatus, TheRoundClockShowsMinutesAndSecondsLeftAndAnEndOfZeroHidesIt) {
  status.roundEnd = 200;
  status.clock = 75.0f;
  step();
  EXPECT_TRUE(menu->showTime);
  EXPECT_EQ(menu->timeText, "02:05");
  EXPECT_EQ(menu->minutesLeft, 2);
  EXPECT_EQ(menu->secondsLeft, 5);
  status.roundEnd = 0;
  step();
  EXPECT_FALSE(menu->showTime);
  EXPECT_FALSE(menu->isMainMenu);
  EXPECT_EQ(menu->showDisconnect, 2);
}

TEST_F(InGameStatus, PreGameCountFollowsThePlayersThenTheRestartMessageShowsOnceForUnderFiveSeconds) {
  menu->sessionKind = 2;
  status.needed = 4;
  status.players = 1;
  step(1.0f);
  EXPECT_EQ(text(menu->statusMessage), "INFO_MESSAGE_GAME_NOT_STARTED 3");
  EXPECT_EQ(menu->showDisconnect, 1);
  status.calls.clear();
  status.players = 4;
  for (int i = 0; i < 5; ++i) step(1.0f);
  EXPECT_EQ(text(menu->statusMessage), "INFO_MESSAGE_GAME_IS_RESTARTING");  // 1 s left
  EXPECT_TRUE(status.calls.empty());
  step(1.0f);
  EXPECT_EQ(text(menu->statusMessage), "");
  EXPECT_EQ(status.calls, std::vector<std::string>{"reopen"});
  // A player leaving brings back nothing in this round.
  status.players = 1;
  step(1.0f);
  EXPECT_EQ(text(menu->statusMessage), "");
  // The round's end clears the mark; the next round counts again.
  menu->restartMessageShown = false;
  step(1.0f);
  EXPECT_EQ(text(menu->statusMessage), "INFO_MESSAGE_GAME_NOT_STARTED 3");
}

TEST_F(InGameStatus, ASinglePlayerSessionShowsNoPreGameMessage) {
  menu->sessionKind = 0;
  status.needed = 4;
  step();
  EXPECT_EQ(text(menu->statusMessage), "");
}

TEST_F(InGameStatus, ADeadPlayerCountsDownToSpawnOrToTheRoundsStart) {
  struct Case {
    int32_t gameStatus;
    const char* caption;
  };
  for (const Case& c : {Case{FakeStatus::c_playing, "TIME_TO_SPAWN"}, Case{FakeStatus::c_preGame, "TIME_TO_START"},
                        Case{FakeStatus::c_paused, "TIME_TO_SPAWN"}}) {
    status.status = c.gameStatus;
    status.alive = false;
    status.respawnDelay = 4.9f;
    step();
    EXPECT_EQ(menu->timer, 4) << c.caption;
    EXPECT_EQ(text(menu->timerText), c.caption);
  }
}

TEST_F(InGameStatus, DeathArmsTheSpawnScreenOnceAndSpawningResetsTheTimer) {
  status.alive = true;
  step();
  EXPECT_EQ(status.calls, std::vector<std::string>{"spawned"});
  status.alive = false;
  status.respawnDelay = 3.0f;
  step();
  step();
  EXPECT_EQ(status.calls, (std::vector<std::string>{"spawned", "arm"}));
  EXPECT_EQ(menu->timer, 3);
  status.alive = true;
  step();
  EXPECT_EQ(menu->timer, 0);
  EXPECT_EQ(status.calls, (std::vector<std::string>{"spawned", "arm", "spawned"}));
}

TEST_F(InGameStatus, AFollowedPlayerShowsNameAndHealthAndTheToggleKey) {
  status.alive = false;
  status.chaseTarget = 7;
  status.followedHitPoints = 37.5f;
  status.followedMaximum = 50.0f;
  step();
  EXPECT_TRUE(menu->showChaseCamera);
  EXPECT_EQ(text(menu->chaseCameraName), "Ann[75%]");
  EXPECT_EQ(text(menu->chaseCameraToggle), "K6: DEATH_CAMERA_TOGGLE");
  // His own cross-hair is taken down while he follows; without a follow his control map shows it.
  auto* crossHair = dynamic_cast<testing::CrossHairDouble*>(menu->getInGameManager()->getCrossHairPage());
  ASSERT_NE(crossHair, nullptr);
  crossHair->visible = true;
  step();
  EXPECT_FALSE(crossHair->visible);
  // Without armor the health reads -1.
  status.followedMaximum = 0.0f;
  step();
  EXPECT_EQ(text(menu->chaseCameraName), "Ann[-1%]");
  // A player the game cannot find, or no target, shows no chase camera.
  status.chaseTarget = 9;
  crossHair->visible = true;
  step();
  EXPECT_FALSE(menu->showChaseCamera);
  EXPECT_TRUE(crossHair->visible);
  status.chaseTarget = 7;
  step();
  status.alive = true;
  step();
  EXPECT_FALSE(menu->showChaseCamera);
}

TEST_F(InGameStatus, SpawningQueuesTheInterfaceTipTheKitsTipAndTheCommunicationTip) {
  struct Case {
    int32_t kit;
    bool radioToolTips;
    std::vector<std::string> tips;
  };
  const std::string first = "queue 1 TOOLTIP_INTERFACE 20 24 25 76";
  const std::string last = "queue 22 TOOLTIP_COMMUNICATION 35 69 70 71 72 73 74 75 76";
  for (const Case& c : {Case{5, true, {first, "queue 55 TOOLTIP_ROCKETPACK 25 18 19 20 21", last}},
                        Case{0, true, {first, "queue 2 TOOLTIP_SOLDIER_SCOUT 15 18 19 20 21 22", last}},
                        Case{4, true, {first, "queue 6 TOOLTIP_SOLDIER_ENGINEER 15 18 19 20 21 22 23", last}},
                        Case{6, true, {first, last}}, Case{-1, true, {first, last}}, Case{5, false, {}}}) {
    SetUp();
    status.tips.clear();
    status.kit = c.kit;
    status.radioToolTips = c.radioToolTips;
    step();
    step();  // only the first living step queues them
    EXPECT_EQ(status.tips, c.tips) << "kit " << c.kit;
  }
}

TEST_F(InGameStatus, TheEnterGameTipShowsInConquestAndCoopButNotInTeamDeathmatch) {
  struct Case {
    int32_t mode;
    bool toolTips;
    std::vector<std::string> tips;
  };
  const std::string respawn = "queue 30 TOOLTIP_RESPAWN 10 60";
  const std::string enter = "show 0 TOOLTIP_ENTER_GAME 10";
  for (const Case& c : {Case{FakeStatus::c_conquest, true, {enter, respawn}},
                        Case{FakeStatus::c_coop, true, {enter, respawn}},
                        Case{FakeStatus::c_teamDeathmatch, true, {respawn}},
                        Case{FakeStatus::c_conquest, false, {}}}) {
    status.tips.clear();
    status.mode = c.mode;
    status.toolTips = c.toolTips;
    status.status = FakeStatus::c_playing;
    step();
    EXPECT_EQ(status.tips, c.tips) << "mode " << c.mode;
    // Before the round starts no game tip is offered.
    status.tips.clear();
    status.status = FakeStatus::c_preGame;
    step();
    EXPECT_TRUE(status.tips.empty());
  }
}

// Two frames each: the distance is set once, on the frame it changes.
TEST_F(InGameStatus, TheViewDistanceIsTheVideoOptionsShareOfTheLevelsMaximumSetWhenItChanges) {
  struct Case {
    float maximum;
    int32_t percent, gameStatus;
    std::vector<float> sets;
  };
  for (const Case& c : {Case{800.0f, 50, FakeStatus::c_playing, {400.0f}},
                        Case{800.0f, 100, FakeStatus::c_playing, {800.0f}},
                        Case{-1.0f, 50, FakeStatus::c_playing, {}},
                        Case{800.0f, 50, FakeStatus::c_preGame, {}}}) {
    status.maxViewDistance = c.maximum;
    status.viewPercent = c.percent;
    status.status = c.gameStatus;
    status.viewDistance = 0.0f;
    status.viewDistanceSets.clear();
    step();
    step();
    EXPECT_EQ(status.viewDistanceSets, c.sets) << c.maximum << " " << c.percent << " " << c.gameStatus;
  }
}

TEST_F(InGameStatus, AFlagCarrierLightsHisTeamsIconOnlyInCaptureTheFlag) {
  struct Case {
    int32_t mode, team;
    bool carrier, allied, axis;
  };
  for (const Case& c : {Case{FakeStatus::c_ctf, 1, true, true, false}, Case{FakeStatus::c_ctf, 2, true, false, true},
                        Case{FakeStatus::c_ctf, 1, false, false, false},
                        Case{FakeStatus::c_conquest, 1, true, false, false}}) {
    status.mode = c.mode;
    status.team = c.team;
    status.carrier = c.carrier;
    step();
    EXPECT_EQ(menu->alliedFlagIcon, c.allied) << c.mode << " " << c.team;
    EXPECT_EQ(menu->axisFlagIcon, c.axis) << c.mode << " " << c.team;
  }
}

TEST_F(InGameStatus, TheRoundsEndGoesToTheDebriefingAndStopsTheStep) {
  status.status = FakeStatus::c_endGame;
  status.roundEnd = 125;
  menu->chatBoxSayAll = true;
  step(0.5f);
  EXPECT_EQ(log.with("endOfRound "), std::vector<std::string>{"debriefing"});
  EXPECT_FALSE(menu->chatBoxSayAll);
  EXPECT_FALSE(menu->showTime);
}

TEST_F(InGameStatus, AControlledSoldierSetsThePoseIconParachuteAndHealth) {
  status.soldier = true;
  status.stance = 1;
  status.parachuting = true;
  status.soldierArmor = true;
  step();
  EXPECT_EQ(log.with("pose:"), std::vector<std::string>{"1:crouch.tga soldier"});
  EXPECT_EQ(log.with("hitPoints:"), std::vector<std::string>{"37.500000/50.000000 soldier"});
  auto* ticket = dynamic_cast<testing::TicketDouble*>(menu->getInGameManager()->getTicketPage());
  ASSERT_NE(ticket, nullptr);
  EXPECT_TRUE(ticket->showParachute);
  // Without armor the bar is full.
  status.soldierArmor = false;
  status.soldier = false;
  step();
  EXPECT_EQ(log.with("hitPoints:").back(), "1.000000/1.000000 soldier");
  EXPECT_EQ(log.with("pose:").size(), 1u);
}

TEST_F(InGameStatus, AVehicleGetsItsHitPointsAboveTheMinimumAndTheGridReferenceFollowsThePosition) {
  int placeholder = 0;  // the doubles never look inside the object
  status.controlled = reinterpret_cast<tes2::world::IObject*>(&placeholder);
  status.ownSoldier = false;
  status.vehicleArmor = true;
  status.position = tes2::Vec3{1000.0f, 0.0f, -3000.0f};
  step();
  EXPECT_EQ(log.with("hitPoints:").back(), "20.000000/100.000000 vehicle");
  auto* ticket = dynamic_cast<testing::TicketDouble*>(menu->getInGameManager()->getTicketPage());
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(ticket->mapCoordinate, menu->getMapGridReference(1000.0f, 0.0f, -3000.0f).text);
  EXPECT_FALSE(ticket->mapCoordinate.empty());
  // On his own soldier the vehicle page is left alone.
  status.ownSoldier = true;
  const size_t before = log.with("hitPoints:").size();
  step();
  for (size_t i = before; i < log.with("hitPoints:").size(); ++i)
    EXPECT_EQ(log.with("hitPoints:")[i].find("vehicle"), std::string::npos);
}

TEST_F(InGameStatus, TheMapZoomKeyCyclesTheMinimapThroughItsThreeLevelsFromTheMiddleOne) {
  ASSERT_NE(node, nullptr);
  step();
  EXPECT_FLOAT_EQ(node->getZoomTarget(), 1.5f);
  for (float target : {2.5f, 0.5f, 1.5f}) {
    menu->cycleMapZoom();
    step();
    EXPECT_FLOAT_EQ(node->getZoomTarget(), target);
  }
}

TEST_F(InGameStatus, InAVehicleTheTurretIconFollowsTheViewAndTheDirectionBarShowsOnlyForAnAimedArtilleryGun) {
  int placeholder = 0;  // the doubles never look inside the object
  status.controlled = reinterpret_cast<tes2::world::IObject*>(&placeholder);
  status.ownSoldier = false;
  auto* vehicle = dynamic_cast<testing::VehicleDouble*>(menu->getInGameManager()->getVehiclePage());
  ASSERT_NE(vehicle, nullptr);
  ks::DirectionBarPage bar;
  vehicle->directionBar = &bar;
  // The vehicle turned a quarter to face +x; the view goes along +z: a quarter turn to its left.
  status.hasTransform = true;
  status.transform.setRow(0, {0.0f, 0.0f, -1.0f}, 0.0f);
  status.transform.setRow(2, {1.0f, 0.0f, 0.0f}, 0.0f);
  // The icon shows only for a turret position under control map 3; the angle is worked out only then.
  struct TurretRow {
    int32_t controlMap;
    bool turret, shown;
  };
  for (const TurretRow& row : {TurretRow{3, false, false}, TurretRow{0, true, false}, TurretRow{3, true, true}}) {
    SCOPED_TRACE(std::to_string(row.controlMap) + (row.turret ? " turret" : ""));
    status.controlMap = row.controlMap;
    status.turret = row.turret;
    menu->iconLookRotation = 0.0f;
    step();
    EXPECT_EQ(vehicle->turretIcon, row.shown);
    EXPECT_NEAR(menu->iconLookRotation, row.shown ? -std::acos(0.0f) : 0.0f, 1e-5f);
  }
  // A transform the program cannot give leaves the angle as it was.
  status.hasTransform = false;
  status.transform.setIdentity();
  menu->iconLookRotation = 1.0f;
  step();
  EXPECT_NEAR(menu->iconLookRotation, 1.0f, 1e-5f);

  // On his own soldier the bar is left as it was.
  struct Row {
    bool artillery, weapon, ownSoldier, before, shown;
  };
  for (const Row& row : {Row{true, true, false, false, true}, Row{false, true, false, true, false},
                         Row{true, false, false, true, false}, Row{true, true, true, true, true}}) {
    SCOPED_TRACE(std::to_string(row.artillery) + std::to_string(row.weapon) + std::to_string(row.ownSoldier));
    world.artillery = row.artillery;
    world.weapon = row.weapon;
    status.ownSoldier = row.ownSoldier;
    row.before ? bar.show() : bar.hide();
    step();
    EXPECT_EQ(bar.isVisible(), row.shown);
  }
  // Without a vehicle page nothing breaks.
  vehicle->directionBar = nullptr;
  status.ownSoldier = false;
  step();
}

// In a vehicle (with a direction bar shown before the step) or on foot.
TEST_F(InGameStatus, TheControlMapShowsTheCrossHairAndAScopeWithoutOneIsTakenDownWithTheDirectionBar) {
  int placeholder = 0;  // the doubles never look inside the object
  status.controlled = reinterpret_cast<tes2::world::IObject*>(&placeholder);
  auto* vehicle = dynamic_cast<testing::VehicleDouble*>(menu->getInGameManager()->getVehiclePage());
  auto* crossHair = dynamic_cast<testing::CrossHairDouble*>(menu->getInGameManager()->getCrossHairPage());
  ASSERT_NE(vehicle, nullptr);
  ASSERT_NE(crossHair, nullptr);
  ks::DirectionBarPage bar;
  vehicle->directionBar = &bar;
  struct Row {
    int32_t controlMap;
    bool onFoot, artillery;
    int32_t scope;
    bool shown;
    int32_t scopeAfter;
    bool barAfter;
  };
  for (const Row& row : {Row{0, true, false, 1, true, 1, true}, Row{3, true, false, 1, true, 1, true},
                         Row{5, true, false, 0, false, 0, true}, Row{5, true, false, 1, false, 0, false},
                         Row{-1, true, false, 1, false, 0, false}, Row{17, false, true, 1, true, 1, true},
                         Row{5, false, false, 1, false, 0, false}}) {
    SCOPED_TRACE("map " + std::to_string(row.controlMap) + (row.onFoot ? " on foot" : " in a vehicle"));
    status.controlMap = row.controlMap;
    status.ownSoldier = row.onFoot;
    world.artillery = row.artillery;
    crossHair->crossHair = row.scope;
    crossHair->visible = !row.shown;
    bar.show();
    step();
    EXPECT_EQ(crossHair->visible, row.shown);
    EXPECT_EQ(crossHair->crossHair, row.scopeAfter);
    EXPECT_EQ(bar.isVisible(), row.barAfter);
  }
}

TEST_F(InGameStatus, DeathTakesTheScopeAndTheOverheatBarAndSpawningRedrawsTheVehicleAmmunition) {
  auto* crossHair = dynamic_cast<testing::CrossHairDouble*>(menu->getInGameManager()->getCrossHairPage());
  auto* overheat = dynamic_cast<testing::HudDouble*>(menu->getInGameManager()->getOverheatPage());
  ASSERT_NE(crossHair, nullptr);
  ASSERT_NE(overheat, nullptr);
  step();
  EXPECT_EQ(log.with("flag "), std::vector<std::string>{"ammo"});
  step();
  EXPECT_EQ(log.with("flag ").size(), 1u);  // only on the first living step
  crossHair->crossHair = 1;
  status.alive = false;
  step();
  EXPECT_EQ(crossHair->crossHair, 0);
  EXPECT_FALSE(overheat->isVisible());
  // The bar is taken down once, on the step after death.
  overheat->visible = true;
  step();
  EXPECT_TRUE(overheat->isVisible());
  status.alive = true;
  step();
  EXPECT_EQ(log.with("flag ").size(), 2u);
}

TEST_F(InGameStatus, TheMouseAndTheRadioIconFollowWhatThePlayerControls) {
  int placeholder = 0;  // the doubles never look inside the object
  auto* radio = dynamic_cast<testing::RadioDouble*>(menu->getInGameManager()->getRadioPage());
  auto* debriefing = dynamic_cast<testing::DebriefingDouble*>(menu->getInGameManager()->getDebriefingPage());
  ASSERT_NE(radio, nullptr);
  ASSERT_NE(debriefing, nullptr);
  struct Row {
    bool soldier;
    int32_t category;
    bool alive, spawnScreen;
    int32_t debriefing;
    std::vector<std::string> mice;
    int32_t radioIcon;
  };
  for (const Row& row : {Row{true, -1, true, false, 0, {"infantry"}, 0}, Row{true, -1, false, false, 0, {"interface"}, 0},
                         Row{false, 0, true, false, 0, {"landSea"}, 1}, Row{false, 1, true, false, 0, {"landSea"}, 3},
                         Row{false, 2, true, false, 0, {"air"}, 2}, Row{false, 3, true, false, 0, {"plain"}, 9},
                         Row{false, 2, true, true, 0, {"interface"}, 2}, Row{false, 0, true, false, 1, {"interface"}, 1},
                         Row{false, 2, false, false, 0, {"interface"}, 2}}) {
    SCOPED_TRACE("category " + std::to_string(row.category) + (row.alive ? " alive" : " dead"));
    status.soldier = row.soldier;
    status.ownSoldier = row.soldier;
    status.controlled = reinterpret_cast<tes2::world::IObject*>(&placeholder);
    status.category = row.category;
    status.alive = row.alive;
    status.spawnActive = row.spawnScreen;
    debriefing->showDebriefing = row.debriefing;
    radio->iconType = 9;
    status.mice.clear();
    step();
    EXPECT_EQ(status.mice, row.mice);
    EXPECT_EQ(radio->iconType, row.radioIcon);
  }
}

TEST_F(InGameStatus, TheKitTemplateGivesTheHealthBarsAndAPoselessSoldierPageStandsUp) {
  int placeholder = 0;  // the doubles never look inside the object
  status.controlled = reinterpret_cast<tes2::world::IObject*>(&placeholder);
  status.ownSoldier = false;
  status.soldierKit = 2;
  status.kitTemplate = true;
  step();
  EXPECT_EQ(log.with("healthBar:"), std::vector<std::string>{"bar.tga:barFull.tga soldier"});
  EXPECT_EQ(log.with("pose:"), std::vector<std::string>{"0:stand.tga soldier"});
  // Once it has a pose it keeps it; a kit without its template leaves the bars.
  status.kitTemplate = false;
  step();
  EXPECT_EQ(log.with("healthBar:").size(), 1u);
  EXPECT_EQ(log.with("pose:").size(), 1u);
  // Without a soldier nothing is looked up.
  SetUp();
  log.lines.clear();
  status.soldierKit = -1;
  status.kitTemplate = true;
  step();
  EXPECT_TRUE(log.with("healthBar:").empty());
  EXPECT_TRUE(log.with("pose:").empty());
}

// The loading of a level hands the game's play mode to the create-game page.
TEST_F(InGameStatus, LoadingALevelGivesTheHostPageTheGamesPlayMode) {
  struct LoadingJoin : testing::JoinDouble {
    using JoinDouble::JoinDouble;
    int32_t getLoadState() override { return state; }
    int32_t state = 0;
  };
  LoadingJoin join(log, "join");
  HostPage host;
  KsMenuPages given;
  given.join = &join;
  given.host = &host;
  menu->setPages(given);
  status.mode = FakeStatus::c_teamDeathmatch;
  for (int32_t state : {2, 4, 5}) {
    host.gameType = HostPage::c_conquest;
    join.state = state;
    step();
    EXPECT_EQ(host.gameType, HostPage::c_tdm) << state;
  }
  // Playing leaves it.
  host.gameType = HostPage::c_conquest;
  join.state = 0;
  step();
  EXPECT_EQ(host.gameType, HostPage::c_conquest);
  menu->setPages(KsMenuPages{});  // the menu lets go of the pages before they go
}

}  // namespace
}  // namespace orka::menus
