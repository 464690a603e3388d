#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/templates/PlayerControlObjectTemplate.h"
#include "game/templates/SeatObjectTemplate.h"
#include "tests/engine/input/LogCapture.h"
#include "tests/game/templates/vehicles/VehicleTemplateWorld.h"

namespace orka::ks::test {
namespace {

using ControlObjectTest = VehicleTemplateWorld;

const char* const c_freshLines =
    "ObjectTemplate.setSoldierExitLocation 0/0/0 0/0/0\n"
    "ObjectTemplate.GUIIndex 0\n"
    "ObjectTemplate.setVehicleCategory VCLand\n"
    "ObjectTemplate.setVehicleType 20\n"
    "ObjectTemplate.disableSpawnPointsOnEnter 0\n";

TEST_F(ControlObjectTest, FamilyRegistersItsFortyFiveCommandsInOrder) {
  const std::vector<std::string> registered = familyCommands(CLSID_PlayerControlObjectTemplate);
  const std::vector<std::string> expected = {
      "pcoId", "pcoFlags", "setSoldierExitLocation", "GUIIndex", "vehicleIcon", "vehicleIconPos",
      "numberOfWeaponIcons", "primaryAmmoIcon", "secondaryAmmoIcon", "hasTurretIcon", "crossHairIcon",
      "setPrimaryAmmoBar", "setSecondaryAmmoBar", "setCrossHairType", "setVehicleCategory", "setVehicleType",
      "setToolTipType", "setMinimapIcon", "setMinimapIconSize", "artPos", "dirBarXScale", "dirBarYScaleAbove",
      "dirBarYScaleBelow", "dirBarRotate", "dirBarYScaleMin", "dirBarYScaleMax", "nameTagOffset",
      "hasRestrictedExit", "altSoldierExitPosition", "addPcoPosId", "subPos", "sonarPos", "submarineData",
      "submarineHudDepthModifier", "submarineHudDirModifier", "exitSpeedMod", "disableSpawnPointsOnEnter",
      "dontClearTeamOnExit", "destroyOnExit", "damageForBeingOutSideWorld", "vehicleCameraShake", "vehicleFov",
      "cameraDelayTime", "cameraDelayDistance", "forwardMod"};
  EXPECT_EQ(registered, expected);
}

TEST_F(ControlObjectTest, FreshTemplateAnswersItsFamiliesAndWritesTheFiveAlwaysLines) {
  ASSERT_EQ(run("ObjectTemplate.create PlayerControlObject tank\n"), "tank");
  auto* tank = find<PlayerControlObjectTemplate>("tank");
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->getClassId(), CLSID_PlayerControlObjectTemplate);
  for (uint32_t family : {50370u, 38001u, 38014u, 37999u}) EXPECT_EQ(tank->queryTemplateInterface(family), tank);
  EXPECT_EQ(tank->queryTemplateInterface(CLSID_SeatObjectTemplate), nullptr);
  auto* view = static_cast<IPlayerControlObjectTemplate*>(tank->queryInterface(IID_IPlayerControlObjectTemplate));
  ASSERT_EQ(view, static_cast<IPlayerControlObjectTemplate*>(tank));
  EXPECT_EQ(view->getVehicleType(), tes2::world::VTUnknown);
  EXPECT_EQ(view->getToolTipType(), tes2::world::TTUnknown);
  EXPECT_EQ(view->getMinimapIcon(), "Minimap/minimap_icon_common_16x16.tga");
  EXPECT_EQ(view->getMinimapIconSize(), 16);
  EXPECT_FLOAT_EQ(view->getOffsetScale(), 1.0f);
  EXPECT_FLOAT_EQ(tank->getSubmarineData().maxDepth, -1.0f);

  EXPECT_EQ(script("tank"), bundleLines("tank") + c_freshLines);

  const std::pair<const char*, const char*> reads[] = {
      {"pcoId", "-1"},          {"pcoFlags", "0"},          {"crossHairIcon", "hk.tga"},
      {"dirBarXScale", "100"},  {"dirBarYScaleAbove", "100"}, {"dirBarYScaleBelow", "100"},
      {"exitSpeedMod", "1"},    {"damageForBeingOutSideWorld", "999999"}, {"forwardMod", "-1"},
      {"vehicleCameraShake", "CstNoShake"}, {"vehicleIcon", ""},   {"vehicleIconPos", "0/0"},
  };
  for (const auto& [command, value] : reads)
    EXPECT_EQ(run(std::string("ObjectTemplate.") + command + "\n"), value) << command;
}

TEST_F(ControlObjectTest, FlagsOnlyGrowPositionIdsKeepDuplicatesAndSetPcoIdReachesPcoId) {
  run("ObjectTemplate.create PlayerControlObject gunner\n");
  auto* gunner = find<PlayerControlObjectTemplate>("gunner");
  ASSERT_NE(gunner, nullptr);
  EXPECT_EQ(run("ObjectTemplate.pcoFlags 1\nObjectTemplate.pcoFlags 4\n"), "");
  EXPECT_EQ(run("ObjectTemplate.pcoFlags\n"), "5");
  run("ObjectTemplate.pcoFlags 0\n");
  EXPECT_EQ(run("ObjectTemplate.pcoFlags\n"), "5");

  EXPECT_EQ(run("ObjectTemplate.setPcoId 7\n"), "");
  EXPECT_EQ(gunner->getPcoId(), 7);
  EXPECT_EQ(run("ObjectTemplate.pcoId\n"), "7");

  run("ObjectTemplate.addPcoPosId 3\nObjectTemplate.addPcoPosId 3\n");
  EXPECT_EQ(gunner->getPcoPosIds(), (std::vector<int32_t>{3, 3}));
  const std::string written = script("gunner");
  EXPECT_NE(written.find("ObjectTemplate.setPcoId 7\nObjectTemplate.addPcoPosId 3\nObjectTemplate.addPcoPosId 3\n"
                         "ObjectTemplate.setSoldierExitLocation "),
            std::string::npos)
      << written;
}

TEST_F(ControlObjectTest, ArgumentCountsAreTheConsoles) {
  run("ObjectTemplate.create PlayerControlObject sub\n");
  auto* sub = find<PlayerControlObjectTemplate>("sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(run("ObjectTemplate.submarineData 1 2 3 4 5 6\n"), "Too few arguments, the min no of arguments is 7!");
  EXPECT_EQ(run("ObjectTemplate.submarineData 1 2 3 4 5 6 7 8\n"),
            "Too many arguments, the max no of arguments is 7!");
  EXPECT_FLOAT_EQ(sub->getSubmarineData().maxDepth, -1.0f);
  EXPECT_EQ(script("sub").find("submarineData"), std::string::npos);
  // The HUD methods cannot be read.
  EXPECT_EQ(run("ObjectTemplate.setMinimapIcon\n"), "Too few arguments, the min no of arguments is 1!");
  EXPECT_EQ(run("ObjectTemplate.setToolTipType\n"), "Too few arguments, the min no of arguments is 1!");
  EXPECT_EQ(run("ObjectTemplate.exitSpeedMod 1 2\n"), "Properties only takes one argument!");
}

TEST_F(ControlObjectTest, CameraShakeReadsAndWritesByName) {
  run("ObjectTemplate.create PlayerControlObject turret\n");
  auto* turret = find<PlayerControlObjectTemplate>("turret");
  ASSERT_NE(turret, nullptr);
  run("ObjectTemplate.vehicleCameraShake CstHitShake\n");
  EXPECT_EQ(turret->getVehicleCameraShake(), CstHitShake);
  EXPECT_EQ(run("ObjectTemplate.vehicleCameraShake\n"), "CstHitShake");
  EXPECT_NE(script("turret").find("ObjectTemplate.vehicleCameraShake CstHitShake\n"), std::string::npos);
  // Names match in any case; an unknown word stores the command's last value.
  run("ObjectTemplate.vehicleCameraShake cSTdIEsHAKE\n");
  EXPECT_EQ(turret->getVehicleCameraShake(), CstDieShake);
  run("ObjectTemplate.vehicleCameraShake CstNoShake\nObjectTemplate.vehicleCameraShake Wobble\n");
  EXPECT_EQ(turret->getVehicleCameraShake(), CstNoShake);
  EXPECT_EQ(script("turret").find("vehicleCameraShake"), std::string::npos);
}

// One script on a fresh template: what it reads and how the lines differ from a fresh one's.
struct WriteCase {
  const char* script;
  const char* lines;  // the family's lines after the bundle's
};

TEST_F(ControlObjectTest, LinesFollowTheirConditions) {
  const WriteCase cases[] = {
      // Stored, not written: forwardMod must be above 0, cameraDelayTime too.
      {"ObjectTemplate.forwardMod 0\nObjectTemplate.cameraDelayTime -1\n", c_freshLines},
      {"ObjectTemplate.forwardMod 12.5\nObjectTemplate.cameraDelayTime 0.5\nObjectTemplate.cameraDelayDistance -2\n"
       "ObjectTemplate.vehicleFov 1.2\n",
       "ObjectTemplate.setSoldierExitLocation 0/0/0 0/0/0\nObjectTemplate.GUIIndex 0\n"
       "ObjectTemplate.setVehicleCategory VCLand\nObjectTemplate.setVehicleType 20\n"
       "ObjectTemplate.disableSpawnPointsOnEnter 0\nObjectTemplate.cameraDelayTime 0.5\n"
       "ObjectTemplate.cameraDelayDistance -2\nObjectTemplate.vehicleFov 1.2\nObjectTemplate.forwardMod 12.5\n"},
      // maxDepth 0 is a submarine for the writer, though not for the objects.
      {"ObjectTemplate.submarineData 0.1 0.2 5 2 4 0 20\n",
       "ObjectTemplate.setSoldierExitLocation 0/0/0 0/0/0\nObjectTemplate.GUIIndex 0\n"
       "ObjectTemplate.setVehicleCategory VCLand\nObjectTemplate.setVehicleType 20\n"
       "rem *** 0.1 0.2 5 2 4 0 20\nObjectTemplate.submarineData 0.1 0.2 5 2 4 0 20\n"
       "ObjectTemplate.disableSpawnPointsOnEnter 0\n"},
      // Names are exact: a lower-case one is the fallback, written as its number.
      {"ObjectTemplate.setVehicleCategory land\nObjectTemplate.setVehicleType DefGun\n"
       "ObjectTemplate.disableSpawnPointsOnEnter 1\nObjectTemplate.destroyOnExit 1\n",
       "ObjectTemplate.setSoldierExitLocation 0/0/0 0/0/0\nObjectTemplate.GUIIndex 0\n"
       "ObjectTemplate.setVehicleCategory 3\nObjectTemplate.setVehicleType VTDefGun\n"
       "ObjectTemplate.disableSpawnPointsOnEnter 1\nObjectTemplate.DestroyOnExit 1\n"},
      // The HUD values (but the GUI index) and the exit details are never written.
      {"ObjectTemplate.vehicleIcon tank.tga\nObjectTemplate.dirBarXScale 45\nObjectTemplate.hasRestrictedExit 1\n"
       "ObjectTemplate.altSoldierExitPosition 1/2/3\nObjectTemplate.exitSpeedMod -1\n"
       "ObjectTemplate.dontClearTeamOnExit 1\nObjectTemplate.damageForBeingOutSideWorld 0\n"
       "ObjectTemplate.GUIIndex 3\n",
       "ObjectTemplate.setSoldierExitLocation 0/0/0 0/0/0\nObjectTemplate.GUIIndex 3\n"
       "ObjectTemplate.setVehicleCategory VCLand\nObjectTemplate.setVehicleType 20\n"
       "ObjectTemplate.disableSpawnPointsOnEnter 0\n"},
  };
  for (const WriteCase& c : cases) {
    endWorld();
    startWorld();
    run("ObjectTemplate.create PlayerControlObject v\n");
    EXPECT_EQ(run(c.script), "") << c.script;
    const std::string written = script("v");
    EXPECT_EQ(written, bundleLines("v") + c.lines) << c.script;
    // Each script reads back to itself, the unnamed category among them.
    endWorld();
    startWorld();
    EXPECT_EQ(run(written), "v") << written;
    EXPECT_EQ(script("v"), written);
  }
  // What the last case set but no line carries is back at its default.
  auto* v = find<PlayerControlObjectTemplate>("v");
  ASSERT_NE(v, nullptr);
  EXPECT_FALSE(v->hasRestrictedExit || v->dontClearTeamOnExit);
  EXPECT_FLOAT_EQ(v->exitSpeedMod, 1.0f);
  EXPECT_EQ(v->getVehicleIcon(), "");
  EXPECT_EQ(v->getGUIIndex(), 3);
}

TEST_F(ControlObjectTest, UnwrittenValuesAreHeld) {
  run("ObjectTemplate.create PlayerControlObject v\n"
      "ObjectTemplate.hasRestrictedExit 1\nObjectTemplate.altSoldierExitPosition 1/2/3\n"
      "ObjectTemplate.exitSpeedMod -1\nObjectTemplate.dontClearTeamOnExit 1\n"
      "ObjectTemplate.damageForBeingOutSideWorld 0\nObjectTemplate.forwardMod 0\nObjectTemplate.cameraDelayTime -1\n");
  auto* v = find<PlayerControlObjectTemplate>("v");
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->hasRestrictedExit && v->dontClearTeamOnExit);
  EXPECT_FLOAT_EQ(v->exitSpeedMod, -1.0f);
  EXPECT_FLOAT_EQ(v->damageForBeingOutSideWorld, 0.0f);
  EXPECT_FLOAT_EQ(v->forwardMod, 0.0f);
  EXPECT_FLOAT_EQ(v->cameraDelayTime, -1.0f);
  EXPECT_EQ(run("ObjectTemplate.altSoldierExitPosition\n"), "1/2/3");
}

TEST_F(ControlObjectTest, HudCommandsReachTheInterface) {
  run("ObjectTemplate.create PlayerControlObject hud\n");
  EXPECT_EQ(run("ObjectTemplate.vehicleIconPos 0.5/0.25\n"
                "ObjectTemplate.numberOfWeaponIcons 2\n"
                "ObjectTemplate.primaryAmmoIcon shell.tga\n"
                "ObjectTemplate.secondaryAmmoIcon mg.tga\n"
                "ObjectTemplate.hasTurretIcon 1\n"
                "ObjectTemplate.crossHairIcon cross.tga\n"
                "ObjectTemplate.setPrimaryAmmoBar ABAmmoBarReloadBar\n"
                "ObjectTemplate.setSecondaryAmmoBar HeatBarOnly\n"
                "ObjectTemplate.setCrossHairType CrossHair\n"
                "ObjectTemplate.setToolTipType BF110\n"
                "ObjectTemplate.setMinimapIcon Minimap/tank.tga\n"
                "ObjectTemplate.setMinimapIconSize 32\n"
                "ObjectTemplate.dirBarYScaleMin -5\n"
                "ObjectTemplate.dirBarYScaleMax 5\n"
                "ObjectTemplate.dirBarRotate 2\n"
                "ObjectTemplate.nameTagOffset 0/2.5/0\n"
                "ObjectTemplate.submarineHudDepthModifier 0.5\n"
                "ObjectTemplate.submarineHudDirModifier 0.25\n"),
            "");
  auto* hud = find<PlayerControlObjectTemplate>("hud");
  ASSERT_NE(hud, nullptr);
  auto* view = static_cast<IPlayerControlObjectTemplate*>(hud->queryInterface(IID_IPlayerControlObjectTemplate));
  ASSERT_NE(view, nullptr);
  // A text with a blank is two arguments to a property; quoted it is one.
  EXPECT_EQ(run("ObjectTemplate.vehicleIcon Vehicles/tank icon.tga\n"), "Properties only takes one argument!");
  EXPECT_EQ(view->getVehicleIcon(), "");
  run("ObjectTemplate.vehicleIcon \"Vehicles/tank icon.tga\"\n");
  EXPECT_EQ(view->getVehicleIcon(), "Vehicles/tank icon.tga");
  EXPECT_EQ(run("ObjectTemplate.vehicleIconPos\n"), "0.5/0.25");
  EXPECT_EQ(view->getNumberOfWeaponIcons(), 2);
  EXPECT_EQ(view->getPrimaryAmmoIcon(), "shell.tga");
  EXPECT_EQ(view->getSecondaryAmmoIcon(), "mg.tga");
  EXPECT_TRUE(view->getHasTurretIcon());
  EXPECT_EQ(view->getCrossHairIcon(), "cross.tga");
  EXPECT_EQ(view->getPrimaryAmmoBar(), tes2::world::ABAmmoBarReloadBar);
  EXPECT_EQ(view->getSecondaryAmmoBar(), tes2::world::ABHeatBarOnly);
  EXPECT_EQ(view->getCrossHairType(), tes2::world::CHTCrossHair);
  EXPECT_EQ(view->getToolTipType(), tes2::world::TTBF110);
  EXPECT_EQ(view->getMinimapIcon(), "Minimap/tank.tga");
  EXPECT_EQ(view->getMinimapIconSize(), 32);
  EXPECT_FLOAT_EQ(view->getDirBarYScaleMin(), -5.0f);
  EXPECT_FLOAT_EQ(view->getDirBarYScaleMax(), 5.0f);
  EXPECT_FLOAT_EQ(view->getDirBarRotate(), 2.0f);
  EXPECT_FLOAT_EQ(view->getNameTagOffset().y, 2.5f);
  EXPECT_FLOAT_EQ(hud->getSubmarineHudDepthModifier(), 0.5f);
  EXPECT_EQ(run("ObjectTemplate.submarineHudDirModifier\n"), "0.25");
  EXPECT_EQ(script("hud"), bundleLines("hud") + c_freshLines);
}

// Every value the control object writer puts out, a seat with a flag that has
// no constant, written, replayed in a new world and written again.
TEST_F(ControlObjectTest, FullControlObjectAndSeatReplayToTheSameBytes) {
  ASSERT_EQ(run("ObjectTemplate.create SeatObject driverSeat\n"
                "ObjectTemplate.seatFlags c_SeatShowHalfBodySoldier\n"
                "ObjectTemplate.seatFlags c_SeatIsOutside\n"
                "ObjectTemplate.seatFlags 32\n"
                "ObjectTemplate.seatAnimationUpperBody drive\n"
                "ObjectTemplate.seatAnimationLowerBody \"sit down\"\n"
                "ObjectTemplate.create PlayerControlObject tank\n"
                "ObjectTemplate.addTemplate driverSeat\n"
                "ObjectTemplate.setPcoId 2\n"
                "ObjectTemplate.addPcoPosId 0\n"
                "ObjectTemplate.addPcoPosId 1\n"
                "ObjectTemplate.artPos 1\n"
                "ObjectTemplate.subPos 1\n"
                "ObjectTemplate.sonarPos 1\n"
                "ObjectTemplate.setSoldierExitLocation 1.5/0/-2 0/90/0\n"
                "ObjectTemplate.GUIIndex 4\n"
                "ObjectTemplate.setVehicleCategory VCSea\n"
                "ObjectTemplate.setVehicleType VTSubmarine\n"
                "ObjectTemplate.submarineData 0.05 0.2 10 3 8 60 25.5\n"
                "ObjectTemplate.disableSpawnPointsOnEnter 1\n"
                "ObjectTemplate.destroyOnExit 1\n"
                "ObjectTemplate.cameraDelayTime 0.3\n"
                "ObjectTemplate.cameraDelayDistance 4\n"
                "ObjectTemplate.vehicleCameraShake CstExplosion\n"
                "ObjectTemplate.vehicleFov 0.9\n"
                "ObjectTemplate.forwardMod 7\n"),
            "driverSeattank");
  const std::string first = script("driverSeat") + script("tank");
  for (const char* line :
       {"ObjectTemplate.seatFlags 32\n", "ObjectTemplate.submarineData 0.05 0.2 10 3 8 60 25.5\n",
        "ObjectTemplate.setVehicleCategory VCSea\nObjectTemplate.setVehicleType VTSubmarine\n",
        "ObjectTemplate.vehicleCameraShake CstExplosion\n", "ObjectTemplate.artPos 1\nObjectTemplate.subPos 1\n"})
    EXPECT_NE(first.find(line), std::string::npos) << line << "\nin\n" << first;

  endWorld();
  startWorld();
  {
    tes2::test::LogCapture log;
    EXPECT_EQ(run(first), "driverSeattank");
    EXPECT_TRUE(log.texts().empty()) << log.texts().front();
  }
  EXPECT_EQ(script("driverSeat") + script("tank"), first);
  auto* tank = find<PlayerControlObjectTemplate>("tank");
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->getPcoPosIds(), (std::vector<int32_t>{0, 1}));
  EXPECT_FLOAT_EQ(tank->getSubmarineData().maxDepthDamageRate, 25.5f);
  EXPECT_FLOAT_EQ(tank->getExitRotation().y, 90.0f);
  EXPECT_EQ(find<SeatObjectTemplate>("driverSeat")->getSeatFlags(), 41u);
  EXPECT_EQ(find<SeatObjectTemplate>("driverSeat")->getAnimationLowerBody(), "sit down");
}

}  // namespace
}  // namespace orka::ks::test
