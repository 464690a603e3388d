#include "game/templates/FireArmsTemplate.h"

#include "engine/geom/AnimationStateMachine.h"
#include "engine/world/ScriptText.h"
#include "game/templates/ScriptLines.h"

namespace orka::ks {

using tes2::RandomDistribution;
using tes2::world::scriptDistribution;
using tes2::world::scriptName;
using tes2::world::scriptNumber;
using tes2::world::scriptVector;

tes2::world::IObjectTemplate* FireArmsTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_FireArmsTemplate ? this : AnimatedBundleTemplate::queryTemplateInterface(family);
}

void FireArmsTemplate::setFireCameraShakeAnimationState(const std::string& name) {
  if (tes2::geom::AnimationStateMachine* machine = tes2::geom::getAnimationStateMachine())
    fireCameraShakeState = machine->findStateIndex(name);
}

void FireArmsTemplate::writeFireArmsLines(std::string& text) const {
  ScriptLines out(text);
  if (!projectileTemplate.empty()) {
    out.line("projectileTemplate", scriptName(projectileTemplate));
    out.vector("projectilePosition", projectilePosition);
  }
  // Barrels are written with their rotations whether or not a projectile is
  // named: visible barrels and dummies stand at them too.
  for (size_t i = 0; i < fireArmsPositions.size() && i < fireArmsRotations.size(); ++i)
    out.line("addFireArmsPosition", scriptVector(fireArmsPositions[i]) + " " + scriptVector(fireArmsRotations[i]));
  if (!tracerTemplate.empty())
    out.line("setTracerTemplate", scriptName(tracerTemplate) + " " + scriptDistribution(tracerInterval));
  if (!visibleBarrelTemplate.empty()) out.line("visibleBarrelTemplate", scriptName(visibleBarrelTemplate));

  out.integer("magSize", magSize);
  out.integer("numOfMag", numOfMag);
  out.number("velocity", velocity);

  if (guiIndex != 0) out.integer("GUIIndex", guiIndex);
  out.numberUnless("hideDuringFireTime", hideDuringFireTime, 0.0f);
  out.flag("autoReload", autoReload);
  if (magType != 0) out.integer("magType", magType);
  if (ammoType != 0) out.integer("ammoType", ammoType);
  out.numberUnless("reloadtime", reloadTime, 1.0f);

  if (hasRecoilForce) {
    out.numberUnless("recoilSpeed", recoilSpeed, 0.0f);
    out.numberUnless("recoilSize", recoilSize, 1.0f);
  }

  out.numberUnless("roundOfFire", roundOfFire, 10.0f);
  out.numberUnless("fireingForce", fireingForce, 0.0f);
  out.inputUnless("setInputFire", inputFire, 8);
  out.inputUnless("setInputReload", inputReload, 24);
  out.flag("autoFire", autoFire);

  out.numberUnless("zoomFov", zoomFov, -1.0f);
  out.numberUnless("SoldierZoomFov", soldierZoomFov, -1.0f);
  out.vectorUnlessZero("soldierZoomPosition", soldierZoomPosition);
  out.vectorUnlessZero("soldierCameraPosition", soldierCameraPosition);
  out.flag("useScope", useScope);
  out.numberUnless("UnZoomBetweenFireTime", unZoomBetweenFireTime, 0.0f);
  out.flag("fireInCameraDof", fireInCameraDof);

  out.vectorUnlessZero("rotationalSpeed", rotationalSpeed);
  out.flag("selfDestroy", selfDestroy);
  out.numberUnless("fireDelay", fireDelay, 0.0f);
  out.numberUnless("heatAddWhenFire", heatAddWhenFire, 0.0f);
  out.numberUnless("coolDownPerSec", getCoolDownPerSec(), 0.0f);
  out.flag("fireOnce", fireOnce);
  out.flag("altFireOnce", altFireOnce);
  out.numberUnless("delayToUse", delayToUse, 0.0f);
  if (!addRootSpeed) out.line("addRootSpeed", "0");
  out.numberUnless("setMinDev", minDeviation, 0.0f);
  if (deviationMax != 0.0f || deviationPerShot != 0.0f || deviationDecay != 0.0f)
    out.line("setFireDev",
             scriptNumber(deviationMax) + " " + scriptNumber(deviationPerShot) + " " + scriptNumber(deviationDecay));

  if (hasRecoilForce) {
    out.line("setHasRecoilForce", "1");
    if (!goBackOnRecoil) out.line("setGoBackOnRecoil", "0");
    out.distributionUnless("setRecoilForceUp", recoilForceUp, RandomDistribution(tes2::CRD_NONE, 1.0f, 0.0f, false));
    out.distributionUnless("setRecoilForceLeftRight", recoilForceLeftRight,
                           RandomDistribution(tes2::CRD_NONE, 0.0f, 0.0f, false));
  }

  out.flag("changeWeaponWhenNoAmmo", changeWeaponWhenNoAmmo);
  out.flag("destroyVehicleWhenNoAmmo", destroyVehicleWhenNoAmmo);
  out.flag("velocityDependentOnHeat", velocityDependentOnHeat);
  // -1 is the default; 0 is a value of its own and must survive a replay.
  out.numberUnless("timeToNotAllowChange", timeToNotAllowChange, -1.0f);
}

bool FireArmsTemplate::writeScript(tes2::io::IBasicStream* out) {
  if (!AnimatedBundleTemplate::writeScript(out)) return false;
  std::string text;
  writeFireArmsLines(text);
  return writeAll(out, text);
}

}  // namespace orka::ks
