#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ConsoleCommand.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/io/MemoryStream.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/GameTemplateModule.h"
#include "tests/game/templates/weapons/TemplateScriptWorld.h"

namespace orka::ks::test {
namespace {

using FireArmsTest = TemplateScriptWorld;

// Every command of the family once (magType and type both), two barrels with
// rotations, values away from every default.
const char* const c_allCommands =
    "ObjectTemplate.projectileTemplate bullet\n"
    "ObjectTemplate.projectile2Template bullet2\n"
    "ObjectTemplate.setTracerTemplate tracer CRD_UNIFORM/2/5/0\n"
    "ObjectTemplate.visibleDummyProjectileTemplate dummy\n"
    "ObjectTemplate.visibleBarrelTemplate barrel\n"
    "ObjectTemplate.projectilePosition 0/0.1/1.5\n"
    "ObjectTemplate.addFireArmsPosition 0.25/0/0 0/0/5\n"
    "ObjectTemplate.addFireArmsPosition -0.25/0/0 0/0/-5\n"
    "ObjectTemplate.magSize 8\n"
    "ObjectTemplate.numOfMag -1\n"
    "ObjectTemplate.magType 1\n"
    "ObjectTemplate.type 2\n"
    "ObjectTemplate.ammoType 3\n"
    "ObjectTemplate.reloadTime 2.5\n"
    "ObjectTemplate.startUnloaded 1\n"
    "ObjectTemplate.autoReload 1\n"
    "ObjectTemplate.allowReloadOnEmptyClipOnly 1\n"
    "ObjectTemplate.blastAmmoCount 1\n"
    "ObjectTemplate.weaponLink 2\n"
    "ObjectTemplate.selectInhibitLink 4\n"
    "ObjectTemplate.changeWeaponWhenNoAmmo 1\n"
    "ObjectTemplate.destroyVehicleWhenNoAmmo 1\n"
    "ObjectTemplate.selfDestroy 1\n"
    "ObjectTemplate.inputFire c_PIAltFire\n"
    "ObjectTemplate.inputReload c_PIAction\n"
    "ObjectTemplate.delayToUse 0.75\n"
    "ObjectTemplate.timeToNotAllowChange 0\n"
    "ObjectTemplate.roundOfFire 12.5\n"
    "ObjectTemplate.fireDelay 0.2\n"
    "ObjectTemplate.hideDuringFireTime 0.3\n"
    "ObjectTemplate.fireOnce 1\n"
    "ObjectTemplate.altFireOnce 1\n"
    "ObjectTemplate.autoFire 1\n"
    "ObjectTemplate.asynchronyFire 1\n"
    "ObjectTemplate.disableWhenFired 1\n"
    "ObjectTemplate.velocity 350\n"
    "ObjectTemplate.velocityDependentOnHeat 1\n"
    "ObjectTemplate.rotationalSpeed 0/0/20\n"
    "ObjectTemplate.addRootSpeed 0\n"
    "ObjectTemplate.fireingForce 40\n"
    "ObjectTemplate.heatAddWhenFire 0.05\n"
    "ObjectTemplate.coolDownPerSec 0.3\n"
    "ObjectTemplate.timeDelayOnOverHeat 2\n"
    "ObjectTemplate.recoilSpeed 6\n"
    "ObjectTemplate.recoilSize 1.5\n"
    "ObjectTemplate.setHasRecoilForce 1\n"
    "ObjectTemplate.setGoBackOnRecoil 0\n"
    "ObjectTemplate.setRecoilForceUp CRD_UNIFORM/0.5/1/0\n"
    "ObjectTemplate.setRecoilForceLeftRight CRD_NORMAL/0/0.2/1\n"
    "ObjectTemplate.setFireDev 5 1 0.5\n"
    "ObjectTemplate.setMinDev 0.25\n"
    "ObjectTemplate.setFireCameraShakeAnimationState shake\n"
    "ObjectTemplate.fireInCameraDof 1\n"
    "ObjectTemplate.zoomFov 0.6\n"
    "ObjectTemplate.soldierZoomFov 0.5\n"
    "ObjectTemplate.soldierZoomPosition 0/0.1/0.2\n"
    "ObjectTemplate.soldierCameraPosition 0/0.2/0.3\n"
    "ObjectTemplate.useScope 1\n"
    "ObjectTemplate.unZoomBetweenFireTime 0.5\n"
    "ObjectTemplate.sniperSight 1\n"
    "ObjectTemplate.setCrossHairType CHTCrossHair\n"
    "ObjectTemplate.crossHairIcon cross.tga\n"
    "ObjectTemplate.scopeIcon scope.tga\n"
    "ObjectTemplate.sightIcon sight.tga\n"
    "ObjectTemplate.setHudAmmoType ATIconAndHeatBar\n"
    "ObjectTemplate.ammoIcon ammo.tga\n"
    "ObjectTemplate.ammoBar bar.tga\n"
    "ObjectTemplate.ammoBarFill fill.tga\n"
    "ObjectTemplate.ammoBarSize 64\n"
    "ObjectTemplate.ammoBarPosX 7\n"
    "ObjectTemplate.ammoBarPosY -20\n"
    "ObjectTemplate.ammoBarTextPosX 9\n"
    "ObjectTemplate.ammoBarTextPosY 3\n"
    "ObjectTemplate.hasMag 0\n"
    "ObjectTemplate.GUIIndex 4\n";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The lines the animated-bundle writer gives the template, before the family's.
std::string baseLines(FireArmsTemplate* t) {
  auto* stream = new tes2::io::MemoryStream();
  EXPECT_TRUE(t->AnimatedBundleTemplate::writeScript(static_cast<tes2::io::IMemoryStream*>(stream)));
  std::string text(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  return text;
}

TEST_F(FireArmsTest, TheFamilyHasItsSeventyFourCommandsAndTheScriptUsesThemAll) {
  std::set<std::string> registered;
  for (tes2::ConsoleCommand* command : gameTemplateCommandList()) {
    auto* property = dynamic_cast<tes2::world::TemplatePropertyCommand*>(command);
    if (property && property->family() == CLSID_FireArmsTemplate) {
      EXPECT_TRUE(registered.insert(command->getName()).second) << command->getName();
    }
  }
  EXPECT_EQ(registered.size(), 74u);

  std::set<std::string> used;
  std::istringstream lines(c_allCommands);
  for (std::string line; std::getline(lines, line);) used.insert(line.substr(15, line.find(' ') - 15));
  EXPECT_EQ(used, registered);
}

TEST_F(FireArmsTest, FullScriptIsWrittenAndReplaysToTheSameText) {
  ASSERT_EQ(run("ObjectTemplate.create FireArms gun\n"), "gun");
  ASSERT_EQ(run(c_allCommands), "");
  auto* gun = find<FireArmsTemplate>("gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->getClassId(), CLSID_FireArmsTemplate);
  // The values that no line writes back are set as well.
  EXPECT_EQ(gun->projectile2Template, "bullet2");
  EXPECT_EQ(gun->visibleDummyProjectileTemplate, "dummy");
  EXPECT_EQ(gun->magType, 2);
  EXPECT_TRUE(gun->startUnloaded && gun->allowReloadOnEmptyClipOnly && gun->blastAmmoCount);
  EXPECT_TRUE(gun->asynchronyFire && gun->disableWhenFired && gun->sniperSight);
  EXPECT_EQ(gun->weaponLink, 2);
  EXPECT_EQ(gun->selectInhibitLink, 4);
  EXPECT_FLOAT_EQ(gun->timeDelayOnOverHeat, 2.0f);
  EXPECT_EQ(gun->crossHairType, tes2::world::CHTCrossHair);
  EXPECT_EQ(gun->hudAmmoType, tes2::world::ATIconAndHeatBar);
  EXPECT_EQ(gun->sightIcon, "sight.tga");
  EXPECT_EQ(gun->ammoBarPosY, -20);
  EXPECT_FALSE(gun->hasMag);
  EXPECT_EQ(gun->tracerInterval, tes2::RandomDistribution(tes2::CRD_UNIFORM, 2.0f, 5.0f, false));
  ASSERT_EQ(gun->fireArmsPositions.size(), 2u);
  EXPECT_FLOAT_EQ(gun->fireArmsRotations[1].z, -5.0f);

  const std::string first = script("gun");
  for (const char* line : {"ObjectTemplate.projectileTemplate bullet\nObjectTemplate.projectilePosition 0/0.1/1.5\n"
                           "ObjectTemplate.addFireArmsPosition 0.25/0/0 0/0/5\n"
                           "ObjectTemplate.addFireArmsPosition -0.25/0/0 0/0/-5\n",
                           "ObjectTemplate.setTracerTemplate tracer CRD_UNIFORM/2/5/0\n",
                           "ObjectTemplate.reloadtime 2.5\n", "ObjectTemplate.setInputFire c_PIAltFire\n",
                           "ObjectTemplate.setInputReload c_PIAction\n", "ObjectTemplate.coolDownPerSec 0.3\n",
                           "ObjectTemplate.setFireDev 5 1 0.5\n", "ObjectTemplate.timeToNotAllowChange 0\n",
                           "ObjectTemplate.setRecoilForceLeftRight CRD_NORMAL/0/0.2/1\n"})
    EXPECT_TRUE(contains(first, line)) << line << "\nin\n" << first;

  endWorld();
  startWorld();
  ASSERT_EQ(run(first), "gun");
  EXPECT_EQ(script("gun"), first);
  auto* again = find<FireArmsTemplate>("gun");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->inputFire, 23);
  EXPECT_FLOAT_EQ(again->reloadTime, 2.5f);
  EXPECT_EQ(again->fireArmsPositions.size(), 2u);
}

TEST_F(FireArmsTest, FreshTemplateWritesOnlyTheThreeAlwaysLines) {
  run("ObjectTemplate.create FireArms plain\n");
  auto* plain = find<FireArmsTemplate>("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(script("plain"), baseLines(plain) +
                                 "ObjectTemplate.magSize 30\nObjectTemplate.numOfMag 3\nObjectTemplate.velocity 200\n");
  EXPECT_EQ(run("ObjectTemplate.crossHairIcon\n"), "hk.tga");
  EXPECT_EQ(run("ObjectTemplate.scopeIcon\n"), "sniper.tga");
  EXPECT_EQ(run("ObjectTemplate.sightIcon\n"), "scout_ring_128x128.tga");
  EXPECT_EQ(run("ObjectTemplate.ammoBarPosY\n"), "-11");
  EXPECT_EQ(run("ObjectTemplate.addRootSpeed\n"), "1");
  EXPECT_EQ(run("ObjectTemplate.timeToNotAllowChange\n"), "-1");
  EXPECT_EQ(run("ObjectTemplate.inputReload\n"), "24");
  EXPECT_TRUE(plain->dropMagazineOnReload);
}

// One setting on a fresh template: the family lines it writes (after the base).
struct WriteCase {
  const char* script;
  const char* expectedLines;
};

TEST_F(FireArmsTest, LinesFollowTheirConditions) {
  const char* const always = "ObjectTemplate.magSize 30\nObjectTemplate.numOfMag 3\nObjectTemplate.velocity 200\n";
  const WriteCase cases[] = {
      {"ObjectTemplate.reloadTime 2.5\n", "ObjectTemplate.reloadtime 2.5\n"},
      {"ObjectTemplate.inputFire 23\n", "ObjectTemplate.setInputFire c_PIAltFire\n"},
      {"ObjectTemplate.inputFire 35\n", "ObjectTemplate.setInputFire 35\n"},  // no constant for 35
      {"ObjectTemplate.inputReload 9\n", "ObjectTemplate.setInputReload c_PIAction\n"},
      {"ObjectTemplate.type 2\n", "ObjectTemplate.magType 2\n"},
      {"ObjectTemplate.projectileTemplate shell\n",
       "ObjectTemplate.projectileTemplate shell\nObjectTemplate.projectilePosition 0/0/0\n"},
      {"ObjectTemplate.projectilePosition 1/2/3\n", ""},
      {"ObjectTemplate.visibleBarrelTemplate \"long barrel\"\n",
       "ObjectTemplate.visibleBarrelTemplate \"long barrel\"\n"},
      // Barrels survive a replay also without a projectile.
      {"ObjectTemplate.addFireArmsPosition 1/0/0 0/90/0\n", "ObjectTemplate.addFireArmsPosition 1/0/0 0/90/0\n"},
      {"ObjectTemplate.coolDownPerSec 3\n", "ObjectTemplate.coolDownPerSec 3\n"},
      {"ObjectTemplate.setFireDev 5 1 0.5\n", "ObjectTemplate.setFireDev 5 1 0.5\n"},
      {"ObjectTemplate.recoilSpeed 4\nObjectTemplate.recoilSize 2\nObjectTemplate.setGoBackOnRecoil 0\n"
       "ObjectTemplate.setRecoilForceUp CRD_UNIFORM/1/2/0\n",
       ""},
      {"ObjectTemplate.setHasRecoilForce 1\n", "ObjectTemplate.setHasRecoilForce 1\n"},
      {"ObjectTemplate.setHasRecoilForce 1\nObjectTemplate.setGoBackOnRecoil 0\n",
       "ObjectTemplate.setHasRecoilForce 1\nObjectTemplate.setGoBackOnRecoil 0\n"},
      // A random sign alone still differs from the default.
      {"ObjectTemplate.setHasRecoilForce 1\nObjectTemplate.setRecoilForceUp CRD_NONE/1/0/1\n",
       "ObjectTemplate.setHasRecoilForce 1\nObjectTemplate.setRecoilForceUp CRD_NONE/1/0/1\n"},
      {"ObjectTemplate.unZoomBetweenFireTime 0.5\n", "ObjectTemplate.UnZoomBetweenFireTime 0.5\n"},
      {"ObjectTemplate.zoomFov 0.7\nObjectTemplate.soldierZoomFov 0.4\n",
       "ObjectTemplate.zoomFov 0.7\nObjectTemplate.SoldierZoomFov 0.4\n"},
      {"ObjectTemplate.soldierZoomPosition 0/0/1\n", "ObjectTemplate.soldierZoomPosition 0/0/1\n"},
      {"ObjectTemplate.soldierZoomPosition 0/0/0\n", ""},
      {"ObjectTemplate.timeToNotAllowChange 0\n", "ObjectTemplate.timeToNotAllowChange 0\n"},
      {"ObjectTemplate.addRootSpeed 0\n", "ObjectTemplate.addRootSpeed 0\n"},
      {"ObjectTemplate.destroyVehicleWhenNoAmmo 1\n", "ObjectTemplate.destroyVehicleWhenNoAmmo 1\n"},
      {"ObjectTemplate.asynchronyFire 1\nObjectTemplate.disableWhenFired 1\nObjectTemplate.timeDelayOnOverHeat 3\n"
       "ObjectTemplate.setCrossHairType CHTIcon\nObjectTemplate.setHudAmmoType ATIcon\n",
       ""},
  };
  int n = 0;
  for (const WriteCase& c : cases) {
    const std::string name = "case" + std::to_string(n++);
    ASSERT_EQ(run("ObjectTemplate.create FireArms " + name + "\n" + c.script), name) << c.script;
    const std::string text = script(name);
    const std::string base = baseLines(find<FireArmsTemplate>(name));
    ASSERT_EQ(text.substr(0, base.size()), base);
    std::string family = text.substr(base.size());
    // The three lines that are always there, wherever they stand among the others.
    const size_t at = family.find(always);
    ASSERT_NE(at, std::string::npos) << c.script;
    family.erase(at, std::string(always).size());
    EXPECT_EQ(family, c.expectedLines) << c.script;

    // What was written reads back to the same script.
    endWorld();
    startWorld();
    ASSERT_EQ(run(text), name) << text;
    EXPECT_EQ(script(name), text);
  }
}

TEST_F(FireArmsTest, ReadsGiveTheStoredValues) {
  run("ObjectTemplate.create FireArms r\n");
  auto* r = find<FireArmsTemplate>("r");
  run("ObjectTemplate.type 2\n");
  EXPECT_EQ(run("ObjectTemplate.magType\n"), "2");
  run("ObjectTemplate.coolDownPerSec 3\n");
  EXPECT_FLOAT_EQ(r->coolDownPerUpdate, 0.1f);
  EXPECT_EQ(run("ObjectTemplate.coolDownPerSec\n"), "3");
  run("ObjectTemplate.unZoomBetweenFireTime 0.5\n");
  EXPECT_EQ(run("ObjectTemplate.unZoomBetweenFireTime\n"), "1");
  run("ObjectTemplate.unZoomBetweenFireTime 0\n");
  EXPECT_EQ(run("ObjectTemplate.unZoomBetweenFireTime\n"), "0");
  run("ObjectTemplate.destroyVehicleWhenNoAmmo 1\nObjectTemplate.numOfMag -1\n");
  EXPECT_EQ(run("ObjectTemplate.destroyVehicleWhenNoAmmo\n"), "1");
  EXPECT_EQ(run("ObjectTemplate.numOfMag\n"), "-1");
  run("ObjectTemplate.setFireDev 5 1 0.5\n");
  EXPECT_FLOAT_EQ(r->deviationMax, 5.0f);
  EXPECT_FLOAT_EQ(r->deviationPerShot, 1.0f);
  EXPECT_FLOAT_EQ(r->deviationDecay, 0.5f);
  run("ObjectTemplate.setCrossHairType CrossHair\n");
  EXPECT_EQ(r->crossHairType, tes2::world::CHTCrossHair);
  run("ObjectTemplate.setCrossHairType Sniper\n");
  EXPECT_EQ(r->crossHairType, tes2::world::CHTUnknown);
  // The "set" word reaches the property; the written letter cases read back.
  run("ObjectTemplate.setInputFire c_PIAltFire\nObjectTemplate.SoldierZoomFov 0.25\n");
  EXPECT_EQ(r->inputFire, 23);
  EXPECT_FLOAT_EQ(r->soldierZoomFov, 0.25f);
}

TEST_F(FireArmsTest, ConsoleRefusalsChangeNothing) {
  run("ObjectTemplate.create FireArms g\nObjectTemplate.setTracerTemplate t CRD_UNIFORM/1/2/0\n");
  auto* g = find<FireArmsTemplate>("g");
  EXPECT_EQ(run("ObjectTemplate.setTracerTemplate other\n"), "Too few arguments, the min no of arguments is 2!");
  EXPECT_EQ(g->tracerTemplate, "t");
  EXPECT_EQ(run("ObjectTemplate.magSize 5 6\n"), "Properties only takes one argument!");
  EXPECT_EQ(g->magSize, 30);
  // No family a fire arm answers has a radius.
  EXPECT_EQ(run("ObjectTemplate.radius 5\n"), "Unknown object or method!");
  // Text that does not read keeps the slot's last value.
  run("ObjectTemplate.magSize 12\nObjectTemplate.magSize many\n");
  EXPECT_EQ(g->magSize, 12);
}

TEST_F(FireArmsTest, CameraShakeStateComesFromTheStateMachine) {
  run("ObjectTemplate.create FireArms shaker\n");
  auto* shaker = find<FireArmsTemplate>("shaker");
  tes2::geom::destroyAnimationStateMachine();
  run("ObjectTemplate.setFireCameraShakeAnimationState recoil\n");
  EXPECT_EQ(shaker->fireCameraShakeState, -1);

  tes2::geom::initAnimationStateMachine();
  tes2::geom::getAnimationStateMachine()->createState("stand");
  tes2::geom::getAnimationStateMachine()->createState("recoil");
  run("ObjectTemplate.setFireCameraShakeAnimationState recoil\n");
  EXPECT_EQ(shaker->fireCameraShakeState, 1);
  tes2::geom::destroyAnimationStateMachine();
  // Without a machine the index stays.
  run("ObjectTemplate.setFireCameraShakeAnimationState stand\n");
  EXPECT_EQ(shaker->fireCameraShakeState, 1);
  tes2::geom::initAnimationStateMachine();
  run("ObjectTemplate.setFireCameraShakeAnimationState nothing\n");
  EXPECT_EQ(shaker->fireCameraShakeState, -1);
  tes2::geom::destroyAnimationStateMachine();
}

}  // namespace
}  // namespace orka::ks::test
