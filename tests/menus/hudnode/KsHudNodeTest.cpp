// The map node's view, its recorded paint and the click that picks a spawn group.
#include <cmath>

#include "tests/menus/hudnode/HudNodeSupport.h"

namespace orka::ks::testing {
namespace {

constexpr float c_pi = 3.14159265f;

TEST_F(HudNodeTest, WithoutALocalPlayerNothingIsDrawn) {
  node->setLocalPlayerId(-1);
  EXPECT_TRUE(paint().empty());
  node->setLocalPlayerId(3);
  world.hasLocal = false;
  EXPECT_TRUE(paint().empty());
  world.hasLocal = true;
  // The map picture, the local ring and the frame at least.
  EXPECT_GE(paint().size(), 11u);
}

TEST_F(HudNodeTest, TheAreaGrowsFromTheMinimapToTheLargeMap) {
  node->updateView(0.0f);
  EXPECT_EQ(std::vector<float>({node->x, node->y, node->width, node->height}),
            std::vector<float>({620, 30, 175, 175}));
  node->setMapMode(true);
  node->updateView(0.1f);
  EXPECT_GT(node->width, 175.0f);
  EXPECT_LT(node->width, 512.0f);
  settle();
  EXPECT_FLOAT_EQ(node->getMapBlend(), 1.0f);
  // The blend only approaches 1: within a thousandth of a pixel.
  EXPECT_NEAR(node->x, 280, 1e-3);
  EXPECT_EQ(node->y, 30);
  EXPECT_NEAR(node->width, 512, 1e-3);
  EXPECT_NEAR(node->height, 512, 1e-3);
  // The frame is the minimap's only.
  EXPECT_TRUE(quadsOf("Minimap/Icon_mapbar_small.tga").empty());
  node->setMapMode(false);
  settle();
  ASSERT_EQ(quadsOf("Minimap/Icon_mapbar_small.tga").size(), 1u);
}

TEST_F(HudNodeTest, NineMapPicturesOneMapWidthApartAtTheMapOpacity) {
  node->setMapPicture(system, "../../Levels/Test/Textures/InGameMap.tga");
  node->setMinimapOpacity(0.4f);
  node->setMapMode(true);
  node->setAlphaTarget(0.5f);
  settle();
  const auto quads = quadsOf("../../Levels/Test/Textures/InGameMap.tga");
  ASSERT_EQ(quads.size(), 9u);
  // The large map shows the whole map: the centre copy spans the area.
  EXPECT_FLOAT_EQ(quads[0].corners[0].x, 280);
  EXPECT_FLOAT_EQ(quads[0].corners[2].x, 792);
  EXPECT_FLOAT_EQ(quads[1].corners[0].x, 280 - 512);
  EXPECT_FLOAT_EQ(quads[0].corners[0].alpha, 0.4f * 0.8f * 0.5f);
  // Even without a clipping parent the copies around the centre one stay inside the node.
  for (const auto& quad : quads) {
    ASSERT_NE(quad.clip, nullptr);
    EXPECT_EQ(std::vector<float>({quad.clip->x, quad.clip->y, quad.clip->width, quad.clip->height}),
              std::vector<float>({paintArea.x, paintArea.y, paintArea.width, paintArea.height}));
  }
}

TEST_F(HudNodeTest, VehicleIconsFollowTheZoomTargetUntilLevelOneSettles) {
  HudVehicle jeep;
  jeep.icon = "Minimap/jeep.tga";
  jeep.iconSize = 16;
  jeep.position = world.local.position;
  world.scene.vehicles.push_back(jeep);
  struct Case {
    float level;
    bool large;
    float size;
  };
  for (const Case& c : {Case{0, false, 8}, Case{1, false, 16}, Case{2, false, 40}, Case{0, true, 16}}) {
    node->setZoomLevel(c.level);
    node->setMapMode(c.large);
    settle();
    const auto quads = quadsOf("Minimap/jeep.tga");
    ASSERT_EQ(quads.size(), 1u) << c.level;
    EXPECT_NEAR(widthOf(quads[0]), c.size, 1e-3) << c.level << " " << c.large;
  }
  // While the zoom moves toward level 1 the target's factor counts.
  node->setMapMode(false);
  node->setZoomLevel(0);
  settle();
  node->setZoomLevel(1);
  node->updateView(0.05f);
  EXPECT_NEAR(widthOf(quadsOf("Minimap/jeep.tga").at(0)), 24, 1e-3);
}

TEST_F(HudNodeTest, VehiclesOfTheOtherTeamAndBeyondTheViewDistanceAreLeftOff) {
  HudPlayer enemy;
  enemy.id = 9;
  enemy.team = 2;
  HudVehicle tank;
  tank.icon = "Minimap/tank.tga";
  tank.position = world.local.position;
  tank.occupants = {9};
  world.scene.players.push_back(enemy);
  world.scene.vehicles.push_back(tank);
  EXPECT_TRUE(quadsOf("Minimap/tank.tga").empty());
  node->setDebugMap(true);
  EXPECT_EQ(quadsOf("Minimap/tank.tga").size(), 1u);
  node->setDebugMap(false);
  world.scene.vehicles[0].occupants.clear();
  world.scene.vehicles[0].team = 0;
  world.scene.vehicleRange = 100;
  world.scene.vehicles[0].position.x += 99;
  EXPECT_EQ(quadsOf("Minimap/tank.tga").size(), 1u);
  world.scene.vehicles[0].position.x += 2;
  EXPECT_TRUE(quadsOf("Minimap/tank.tga").empty());
}

TEST_F(HudNodeTest, ObjectiveTexturesGoByTheStateFraction) {
  struct Case {
    float fraction;
    const char* picture;
  };
  for (const Case& c : {Case{1, "Minimap/Objectives/Objective000.dds"}, Case{0.5f, "Minimap/Objectives/Objective050.dds"},
                        Case{0, "Minimap/Objectives/Objective100.dds"}}) {
    world.scene.objectives = {HudObjective{1, world.local.position, c.fraction}};
    const auto quads = quadsOf(c.picture);
    ASSERT_EQ(quads.size(), 1u) << c.fraction;
    EXPECT_FLOAT_EQ(widthOf(quads[0]), 32);
    // An objective of team 1 shows in team 2's colour.
    EXPECT_FLOAT_EQ(quads[0].corners[0].blue, 0.99609f);
  }
  // A fraction that is no number shows as nothing done rather than reading past the textures.
  world.scene.preGame = false;
  world.scene.objectives = {HudObjective{1, world.local.position, std::nanf("")}};
  EXPECT_EQ(quadsOf("Minimap/Objectives/Objective100.dds").size(), 1u);
  world.scene.preGame = true;
  EXPECT_TRUE(quadsOf("Minimap/Objectives/Objective100.dds").empty());
}

class SpawnPickTest : public HudNodeTest {
 protected:
  void SetUp() override {
    node->setMapMode(true);
    node->setSpawnSelection(true);
    settle();
    world.local.alive = false;
    world.scene.spawnKit = 2;
    // The map's middle lies under the large map's centre (536, 286).
    system.setCurrentPointerPosition({536, 286});
  }
  // The press as the GUI system delivers it: from the link that leads to the node, with that link's area.
  bool press(int button, glyx::Area parent = {0, 0, 800, 600, 0}) {
    glyx::NodeState state;
    state.current = glyx::NodeState::encode(1, true);
    glyx::Node* link = node.get();
    return glyx::deliverButtonPress(system, &link, parent, state, button, 0, 0);
  }
  bool click(glyx::Area parent = {0, 0, 800, 600, 0}) { return press(1, parent); }
  void groupAt(int32_t number, float du) {
    HudSpawnGroup group;
    group.number = number;
    group.team = 1;
    group.position = {(0.5f + du) * 1024, 0, -0.5f * 1024};
    world.scene.spawnGroups.push_back(group);
  }
};

TEST_F(SpawnPickTest, AClickPicksOnlyAGroupWithinReach) {
  groupAt(4, 0.16f);
  groupAt(5, -0.16f);
  ASSERT_TRUE(click());
  EXPECT_EQ(node->getHoveredSpawnGroup(), 0);
  // Nothing picked: nothing is handed on, not even the kit.
  EXPECT_TRUE(world.selected.empty());
  EXPECT_TRUE(world.kits.empty());
  groupAt(6, 0.14f);
  ASSERT_TRUE(click());
  EXPECT_EQ(node->getHoveredSpawnGroup(), 6);
  EXPECT_EQ(node->getChosenSpawnGroup(), 6);
  EXPECT_EQ(world.selected.back(), 6);
  // The dead player takes the spawn screen's kit.
  EXPECT_EQ(world.kits.back(), std::make_pair(3, 2));
  // A later click far from all leaves the hovered group as it was.
  system.setCurrentPointerPosition({290, 286});
  const auto selected = world.selected;
  const auto kits = world.kits;
  ASSERT_TRUE(click());
  EXPECT_EQ(node->getHoveredSpawnGroup(), 6);
  EXPECT_EQ(world.selected, selected);
  EXPECT_EQ(world.kits, kits);
}

TEST_F(SpawnPickTest, AClickIsReadInTheNodesOwnAreaNotTheLinkAbove) {
  groupAt(6, 0.0f);
  // The screen's root area is centred on 0: the large map's centre lies at (-400 + 536, -300 + 286).
  system.setCurrentPointerPosition({-400 + 536, -300 + 286});
  ASSERT_TRUE(click({-400, -300, 800, 600, 0}));
  EXPECT_EQ(node->getHoveredSpawnGroup(), 6);
  // Inside the screen but left of the map: nothing.
  node->clearHoveredSpawnGroup();
  system.setCurrentPointerPosition({-400 + 270, -300 + 286});
  ASSERT_TRUE(click({-400, -300, 800, 600, 0}));
  EXPECT_EQ(node->getHoveredSpawnGroup(), 0);
}

TEST_F(SpawnPickTest, OnATurnedMinimapTheClickPicksTheGroupUnderThePointer) {
  world.local.alive = true;
  node->setMapMode(false);
  node->setZoomLevel(1);
  node->setViewPosition(0.5f, -0.5f, 1.0f);
  settle();
  ASSERT_NEAR(node->getRotation(), 1.0f, 1e-3);
  groupAt(6, 0.06f);
  world.scene.spawnGroups.push_back(world.scene.spawnGroups[0]);
  world.scene.spawnGroups[1].number = 7;
  world.scene.spawnGroups[1].position.x = 0.5f * 1024;
  world.scene.spawnGroups[1].position.z = -0.44f * 1024;
  const auto dots = quadsOf("Minimap/map_dot.tga");
  ASSERT_EQ(dots.size(), 2u);
  for (size_t i = 0; i < dots.size(); ++i) {
    system.setCurrentPointerPosition({(dots[i].corners[0].x + dots[i].corners[2].x) / 2,
                                      (dots[i].corners[0].y + dots[i].corners[2].y) / 2});
    ASSERT_TRUE(click());
    EXPECT_EQ(node->getHoveredSpawnGroup(), world.scene.spawnGroups[i].number) << i;
  }
}

TEST_F(SpawnPickTest, ClicksCountOnlyWhilePickingAndWithTheFirstButton) {
  groupAt(6, 0.0f);
  node->setSpawnSelection(false);
  EXPECT_FALSE(click());
  node->setSpawnSelection(true);
  world.inputBusy = true;
  EXPECT_FALSE(click());
  world.inputBusy = false;
  EXPECT_FALSE(press(2));
  EXPECT_EQ(node->getHoveredSpawnGroup(), 0);
  // Outside the map nothing is chosen.
  system.setCurrentPointerPosition({100, 286});
  EXPECT_TRUE(click());
  EXPECT_EQ(node->getHoveredSpawnGroup(), 0);
  EXPECT_TRUE(world.selected.empty());
}

TEST_F(SpawnPickTest, ApplyingTheChoiceHandsItToTheGame) {
  groupAt(6, 0.0f);
  ASSERT_TRUE(click());
  node->clearHoveredSpawnGroup();
  node->applySpawnSelection();
  EXPECT_EQ(node->getHoveredSpawnGroup(), 6);
  EXPECT_EQ(world.spawns.back(), std::make_pair(3, 6));
}

TEST_F(SpawnPickTest, GroupsOfTheOwnTeamThatCanSpawnAreDrawn) {
  groupAt(6, 0.0f);
  groupAt(7, 0.1f);
  world.scene.spawnGroups[1].canSpawn = false;
  world.scene.selectedSpawnGroup = 6;
  EXPECT_EQ(quadsOf("Minimap/map_dot.tga").size(), 1u);
  EXPECT_EQ(quadsOf("Minimap/map_circle.tga").size(), 1u);
}

TEST_F(HudNodeTest, ARadioSenderBlinksUntilHisEntryRunsOut) {
  EXPECT_FALSE(node->isPlayerBlinking(5));
  EXPECT_EQ(node->addRadioSender(5, 2), 1);
  EXPECT_EQ(node->addRadioSender(6, 1), 2);
  EXPECT_TRUE(node->isPlayerBlinking(5));
  node->setPlayerBlink(0.5f, 1.0f);
  node->updateView(0.4f);
  EXPECT_TRUE(node->isBlinkOn());
  node->updateView(0.4f);
  EXPECT_FALSE(node->isBlinkOn());
  // A period over: each entry loses 1 and the spent one goes.
  node->updateView(0.4f);
  EXPECT_TRUE(node->isPlayerBlinking(5));
  EXPECT_FALSE(node->isPlayerBlinking(6));
  // A blinking team mate is yellow while the blink is on.
  HudPlayer mate;
  mate.id = 5;
  mate.team = 1;
  world.scene.players.push_back(mate);
  node->updateView(0.1f);
  ASSERT_TRUE(node->isBlinkOn());
  const auto quads = quadsOf("Minimap/minimap_icon_soldier_16x16.tga");
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_FLOAT_EQ(quads[0].corners[0].blue, 0.0f);
  EXPECT_FLOAT_EQ(quads[0].corners[0].green, 1.0f);
}

TEST_F(HudNodeTest, TheMapTurnsWithTheHeadingUnlessNorthIsUp) {
  node->setViewPosition(0.5f, -0.5f, 1.0f);
  node->updateView(0.05f);
  EXPECT_FLOAT_EQ(node->getRotation(), 1.0f);
  // Across the half turn the nearer way is taken.
  node->setViewPosition(0.5f, -0.5f, 3.0f);
  node->updateView(0.05f);
  node->setViewPosition(0.5f, -0.5f, -3.0f);
  node->updateView(0.05f);
  EXPECT_NEAR(node->getRotation(), 2 * c_pi - 3.0f, 1e-4);
  node->setStaticMinimap(true);
  EXPECT_FLOAT_EQ(node->getRotation(), 0.0f);
  for (float heading : {0.5f, 2.0f, -1.5f}) {
    node->setViewPosition(0.5f, -0.5f, heading);
    node->updateView(0.05f);
    EXPECT_FLOAT_EQ(node->getRotation(), 0.0f) << heading;
  }
}

TEST_F(HudNodeTest, TheLocalIconStaysInsideTheMinimapAtTheMapEdge) {
  // Level 0 holds the centre at 0.66: the ring's 0.335 from it would leave the minimap, the band holds it at 0.31.
  node->setZoomLevel(0);
  // At the map's east edge the view stops short and the ring moves off centre.
  world.local.position = {1019, 0, -512};
  node->setViewPosition(1019.0f / 1024, -0.5f, 0);
  node->setStaticMinimap(true);
  settle();
  const auto rings = quadsOf("Minimap/minimap_icon_ring_32x32.tga");
  ASSERT_EQ(rings.size(), 1u);
  const float cx = (rings[0].corners[0].x + rings[0].corners[2].x) / 2;
  EXPECT_GT(cx, 620.0f + 175.0f / 2 + 50);
  EXPECT_LE(cx, 795.0f);
}

TEST_F(HudNodeTest, WithoutAControlledObjectNothingIsMeasuredFromTheWorldOrigin) {
  world.local.hasControlledObject = false;
  world.local.position = {0, 0, 0};
  HudVehicle jeep;
  jeep.icon = "Minimap/jeep.tga";
  jeep.position = {512, 0, -512};
  world.scene.vehicles = {jeep};
  world.scene.vehicleRange = 100;
  HudControlPoint point;
  point.team = 2;
  point.radius = 50;
  world.scene.controlPoints = {point};
  EXPECT_TRUE(quadsOf("Minimap/minimap_icon_ring_32x32.tga").empty());
  // The range has no centre: the far vehicle shows; no tip is near.
  EXPECT_EQ(quadsOf("Minimap/jeep.tga").size(), 1u);
  for (const std::string& tip : world.takeTips()) EXPECT_EQ(tip.rfind("show", 0), std::string::npos) << tip;
  EXPECT_FALSE(world.ticket.controlPointNear);
  world.local.hasControlledObject = true;
  EXPECT_EQ(quadsOf("Minimap/minimap_icon_ring_32x32.tga").size(), 1u);
}

TEST_F(HudNodeTest, OldCallsAreCancelledAndFreshOnesShowForTheMatchingKit) {
  HudPlayer caller;
  caller.id = 7;
  caller.team = 1;
  caller.medicCall = true;
  caller.medicCallAge = 3;
  HudPlayer old = caller;
  old.id = 8;
  old.medicCall = false;
  old.engineerCall = true;
  old.engineerCallAge = 26;
  world.scene.players = {caller, old};
  world.scene.spawnKit = 3;
  EXPECT_EQ(quadsOf("Minimap/map_medic.tga").size(), 1u);
  EXPECT_TRUE(world.ticket.medicNeeded);
  EXPECT_FALSE(world.ticket.engineerNeeded);
  EXPECT_EQ(world.cancelled.back(), std::make_pair(8, 2));
  world.scene.spawnKit = 4;
  EXPECT_TRUE(quadsOf("Minimap/map_medic.tga").empty());
  EXPECT_FALSE(world.ticket.medicNeeded);
}

}  // namespace
}  // namespace orka::ks::testing

namespace orka::ks::testing {
namespace {

TEST_F(HudNodeTest, TheMapPathLeadsToTheNodeUntilItGoes) {
  glyx::NameNode mapPath, older;
  node->setMapPartner(&older);
  ASSERT_EQ(older.getNext(), node.get());
  // A new partner takes the node from the old one, which must not dispose of it.
  node->setMapPartner(&mapPath);
  EXPECT_EQ(older.getNext(), nullptr);
  EXPECT_EQ(mapPath.getNext(), node.get());
  // The menu file must not dispose of a node it does not own.
  node.reset();
  EXPECT_EQ(mapPath.getNext(), nullptr);
}

}  // namespace
}  // namespace orka::ks::testing

namespace orka::ks::testing {
namespace {

TEST_F(HudNodeTest, TeamTexturesComeFromTheSkinSetters) {
  HudPlayer mate;
  mate.id = 5;
  mate.team = 1;
  world.scene.players = {mate};
  HudControlPoint base;
  base.team = 1;
  base.base = true;
  HudControlPoint held = base;
  held.team = 2;
  held.base = false;
  world.scene.controlPoints = {base, held};
  node->setTeam1SoldierIcon(system, "Minimap/axis_soldier.tga");
  node->setTeam1ControlPointIcons(system, "conp_axis.tga", "x.tga");
  node->setTeam2ControlPointIcons(system, "conp_allied.tga", "x.tga");
  EXPECT_EQ(quadsOf("Minimap/axis_soldier.tga").size(), 1u);
  EXPECT_TRUE(quadsOf("Minimap/minimap_icon_soldier_16x16.tga").empty());
  const auto bases = quadsOf("Baseflag_x.tga");
  ASSERT_EQ(bases.size(), 1u);
  EXPECT_FLOAT_EQ(widthOf(bases[0]), 32);
  EXPECT_EQ(quadsOf("conp_allied.tga").size(), 1u);
  world.scene.controlPoints[0].team = 2;
  EXPECT_EQ(quadsOf("baseflag_x.tga").size(), 1u);
  // "" goes back to the shared soldier icon.
  node->setTeam1SoldierIcon(system, "");
  EXPECT_EQ(quadsOf("Minimap/minimap_icon_soldier_16x16.tga").size(), 1u);
}

TEST_F(HudNodeTest, AnActiveCombatAreaIsStretchedOntoTheMap) {
  node->setMapMode(true);
  settle();
  HudObjective objective;
  objective.position = {300, 0, -300};
  world.scene.objectives = {objective};
  world.scene.combatArea = true;
  world.scene.areaX = 200;
  world.scene.areaZ = -400;
  world.scene.areaWidth = 200;
  world.scene.areaDepth = 200;
  // The area's middle is the map's middle: the large map's centre.
  const auto quads = quadsOf("Minimap/Objectives/Objective000.dds");
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_NEAR((quads[0].corners[0].x + quads[0].corners[2].x) / 2, 536, 0.01);
  EXPECT_NEAR((quads[0].corners[0].y + quads[0].corners[2].y) / 2, 286, 0.01);
}

TEST_F(HudNodeTest, TheSonarPicksUpContactsInItsSweepAndLetsThemFade) {
  world.local.inSubmarine = true;
  world.local.onFoot = false;
  node->setSonarRotationSpeed(c_pi / 4);
  HudSonarContact contact;
  contact.objectId = 40;
  // Due west of the submarine: bearing 3/2 pi, which the sweep reaches after five or six steps.
  contact.position = world.local.position;
  contact.position.x -= 50;
  world.scene.sonarContacts = {contact};
  std::vector<float> dots;
  for (int frame = 1; frame <= 10; ++frame) {
    float alpha = -1;
    int sonars = 0;
    for (const auto& drawn : paint()) {
      const char* picture = system.getPictureName(drawn.picture);
      const std::string name = picture ? picture : "";
      if (name == "Minimap/map_dot.tga") alpha = drawn.quad.corners[0].alpha;
      if (name == "Submarine/sonar.tga") ++sonars;
    }
    EXPECT_EQ(sonars, 1) << frame;
    dots.push_back(alpha);
  }
  const auto first = std::find_if(dots.begin(), dots.end(), [](float alpha) { return alpha >= 0; });
  ASSERT_NE(first, dots.end());
  EXPECT_GE(first - dots.begin(), 4);
  // Entered at 1, it loses a quarter at every frame, the first one included, and goes.
  ASSERT_GE(dots.end() - first, 4);
  EXPECT_EQ(std::vector<float>(first, first + 4), (std::vector<float>{0.75f, 0.5f, 0.25f, -1}));
}

}  // namespace
}  // namespace orka::ks::testing
