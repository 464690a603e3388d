// What the map's paint tells the rest of the HUD: proximity tips, the ticket
// and message pages' icons, the ticket blinks, artillery calls and desertion.
#include "tests/menus/hudnode/HudNodeSupport.h"

namespace orka::ks::testing {
namespace {

class HudProximityTest : public HudNodeTest {
 protected:
  static HudSupplyDepot depot(bool repair, bool heal) {
    HudSupplyDepot made;
    made.repair = repair;
    made.heal = heal;
    return made;
  }
  // The shows and the hides of one tip.
  static std::vector<std::string> of(const std::vector<std::string>& tips, const std::string& index) {
    std::vector<std::string> out;
    for (const std::string& tip : tips)
      if (tip.find(" " + index) != std::string::npos) out.push_back(tip.substr(0, tip.find(' ')));
    return out;
  }
};

TEST_F(HudProximityTest, TwoDepotsShowTheirTipsOnceEach) {
  world.scene.depots = {depot(true, false), depot(false, true)};
  paint();
  paint();
  const auto tips = world.takeTips();
  EXPECT_EQ(of(tips, "27"), std::vector<std::string>{"show"});
  EXPECT_EQ(of(tips, "26"), std::vector<std::string>{"show"});
  EXPECT_NE(std::find(tips.begin(), tips.end(), "show 27 TOOLTIP_CLOSE_TO_REPAIR 10"), tips.end());
  EXPECT_NE(std::find(tips.begin(), tips.end(), "show 26 TOOLTIP_CLOSE_TO_HEAL 10"), tips.end());
  EXPECT_TRUE(world.ticket.showRepairIcon);
  EXPECT_TRUE(world.ticket.showHealIcon);
  EXPECT_FALSE(world.ticket.showReloadIcon);
}

TEST_F(HudProximityTest, LeavingADepotHidesItsTipAndReturningShowsItAgain) {
  world.scene.depots = {depot(true, false)};
  paint();
  world.takeTips();
  world.scene.depots[0].repair = false;
  paint();
  EXPECT_EQ(of(world.takeTips(), "27"), std::vector<std::string>{"hide"});
  EXPECT_FALSE(world.ticket.showRepairIcon);
  world.scene.depots[0].repair = true;
  paint();
  EXPECT_EQ(of(world.takeTips(), "27"), std::vector<std::string>{"show"});
  EXPECT_TRUE(world.ticket.showRepairIcon);
}

TEST_F(HudProximityTest, WithTipsOffTheIconsStillFollow) {
  world.tipsOn = false;
  world.scene.depots = {depot(true, false)};
  paint();
  EXPECT_TRUE(world.ticket.showRepairIcon);
  world.scene.depots[0].repair = false;
  paint();
  EXPECT_FALSE(world.ticket.showRepairIcon);
  EXPECT_TRUE(world.takeTips().empty());
}

TEST_F(HudProximityTest, ADeadPlayerGetsNoDepotService) {
  world.local.alive = false;
  world.scene.depots = {depot(true, true)};
  paint();
  EXPECT_FALSE(world.ticket.showRepairIcon);
  EXPECT_TRUE(of(world.takeTips(), "27") == std::vector<std::string>{"hide"});
}

TEST_F(HudProximityTest, ObjectiveModeBlinksBelowElevenTickets) {
  world.scene.gameMode = 5;
  world.scene.team1Tickets = 10;
  world.scene.team2Tickets = 11;
  paint();
  EXPECT_TRUE(world.ticket.axisBlink);
  EXPECT_FALSE(world.ticket.alliedBlink);
  world.scene.team1Tickets = 11;
  world.scene.team2Tickets = 10;
  paint();
  EXPECT_FALSE(world.ticket.axisBlink);
  EXPECT_TRUE(world.ticket.alliedBlink);
}

TEST_F(HudProximityTest, OtherModesBlinkForTheTeamWhoseEnemyHoldsMoreThan99) {
  HudControlPoint held;
  held.team = 2;
  held.position = {0, 0, 0};
  held.areaValue = 60;
  world.scene.controlPoints = {held, held};
  paint();
  EXPECT_TRUE(world.ticket.axisBlink);
  EXPECT_FALSE(world.ticket.alliedBlink);
  world.scene.controlPoints.pop_back();
  paint();
  EXPECT_FALSE(world.ticket.axisBlink);
}

TEST_F(HudProximityTest, AnEngineerNearAnOwnMineLightsTheMineIcon) {
  world.local.kit = 4;
  HudMine mine;
  mine.team = 1;
  mine.position = world.local.position;
  mine.position.x += 15;
  world.scene.mines = {mine};
  paint();
  EXPECT_TRUE(world.message.showMineIcon);
  struct Case {
    const char* what;
    float x;
    int32_t team;
    int32_t kit;
    bool onFoot;
    bool lit;
  };
  for (const Case& c : {Case{"16 away", 16, 1, 4, true, false}, Case{"enemy mine", 15, 2, 4, true, false},
                        Case{"medic", 15, 1, 3, true, false}, Case{"vehicle at 30", 30, 1, 3, false, true},
                        Case{"vehicle at 31", 31, 1, 3, false, false}}) {
    world.scene.mines[0].position.x = world.local.position.x + c.x;
    world.scene.mines[0].team = c.team;
    world.local.kit = c.kit;
    world.local.onFoot = c.onFoot;
    paint();
    EXPECT_EQ(world.message.showMineIcon, c.lit) << c.what;
  }
}

TEST_F(HudProximityTest, AVehicleWithAnEntryPointNearbyShowsTheVehicleTipOnce) {
  HudVehicle jeep;
  jeep.position = world.local.position;
  jeep.position.x += 4;
  world.scene.vehicles = {jeep};
  paint();
  paint();
  auto tips = world.takeTips();
  EXPECT_EQ(of(tips, "23"), (std::vector<std::string>{"key", "show"}));
  world.entryPoint = false;
  paint();
  EXPECT_EQ(of(world.takeTips(), "23"), std::vector<std::string>{"hide"});
}

TEST_F(HudProximityTest, AnEnemyControlPointInReachLightsTheFlagIcon) {
  HudControlPoint point;
  point.team = 2;
  point.position = world.local.position;
  point.radius = 10;
  world.scene.controlPoints = {point};
  paint();
  EXPECT_TRUE(world.ticket.controlPointNear);
  EXPECT_TRUE(world.ticket.showFlagIcon);
  EXPECT_EQ(of(world.takeTips(), "25"), std::vector<std::string>{"show"});
  // A base that cannot be taken is no target.
  world.scene.controlPoints[0].base = true;
  paint();
  EXPECT_FALSE(world.ticket.controlPointNear);
  EXPECT_FALSE(world.ticket.showFlagIcon);
  EXPECT_FALSE(world.ticket.showNonTakeableFlagIcon);
  EXPECT_EQ(of(world.takeTips(), "25"), std::vector<std::string>{"hide"});
}

TEST_F(HudProximityTest, OnlyTheOwnTeamsNewArtilleryCameraIsAnnounced) {
  world.local.inArtillery = true;
  HudCamera enemy;
  enemy.id = 4;
  enemy.team = 2;
  enemy.timeLeft = 5;
  enemy.ownerName = "Fritz";
  world.scene.cameras = {enemy};
  paint();
  EXPECT_TRUE(world.chat.empty());
  EXPECT_FALSE(world.ticket.cameraPlaced);
  HudCamera own;
  own.id = 5;
  own.team = 1;
  own.timeLeft = 5;
  own.remaining = 12;
  own.ownerName = "Hans";
  world.scene.cameras = {own, enemy};
  paint();
  paint();
  EXPECT_EQ(world.chat, std::vector<std::string>{"Hans <CALLED_FOR_ARTILLERY>: 12)"});
  EXPECT_TRUE(world.ticket.cameraPlaced);
  world.local.inArtillery = false;
  paint();
  EXPECT_FALSE(world.ticket.cameraPlaced);
}

TEST_F(HudProximityTest, ThePaintKeepsTheControlsChosenCameraAndClearsTheTargetOnceItRanOut) {
  world.local.inArtillery = true;
  HudCamera own;
  own.id = 5;
  own.team = 1;
  own.timeLeft = 5;
  world.scene.cameras = {own};
  node->setChosenArtilleryCamera(5);
  paint();
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 5);
  EXPECT_EQ(world.targetCleared, 0);
  world.scene.cameras[0].timeLeft = 0;
  paint();
  EXPECT_EQ(node->getChosenArtilleryCameraId(), 5);
  EXPECT_EQ(world.targetCleared, 1);
}

TEST_F(HudProximityTest, DesertionSoundsOnceAndShowsTheCentreMessage) {
  world.local.desertionTime = 1;
  paint();
  paint();
  EXPECT_EQ(world.sounds, std::vector<int32_t>{4});
  EXPECT_EQ(world.centre, "<DESSERTION_MESSAGE>");
  world.local.desertionTime = 0.5f;
  paint();
  EXPECT_EQ(world.centre, "");
  world.local.desertionTime = 2;
  paint();
  EXPECT_EQ(world.sounds, (std::vector<int32_t>{4, 4}));
}

TEST_F(HudProximityTest, WhilePickingASpawnATeamWithoutGroupsBlinks) {
  node->setSpawnSelection(true);
  HudSpawnGroup group;
  group.team = 1;
  world.scene.spawnGroups = {group};
  paint();
  EXPECT_FALSE(world.ticket.axisBlink);
  EXPECT_TRUE(world.ticket.alliedBlink);
  // Unless the first living player is of that team.
  HudPlayer ally;
  ally.id = 8;
  ally.team = 2;
  world.scene.players = {ally};
  paint();
  EXPECT_FALSE(world.ticket.alliedBlink);
}

}  // namespace
}  // namespace orka::ks::testing
