#pragma once
// FireArmsTemplate (class and family 38036): a weapon that a vehicle, a soldier
// or a fire-arms bundle carries. Its commands only store values; the weapon
// object reads them when it is built and while it fires. Template names
// (projectiles, tracer, dummy, barrel) are kept as names and looked up by the
// object, so a script may name a template defined later.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Distributions.h"
#include "engine/core/Vec.h"
#include "game/templates/AnimatedBundleTemplate.h"
#include "game/templates/GameEnumerations.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

class FireArmsTemplate : public AnimatedBundleTemplate {
 public:
  FireArmsTemplate() = default;

  tes2::ClassId getClassId() override { return CLSID_FireArmsTemplate; }
  tes2::world::IObjectTemplate* queryTemplateInterface(uint32_t family) override;
  bool writeScript(tes2::io::IBasicStream* out) override;
  // A FireArms from the fire arms pool; null ("mem err" logged) while the pool does not exist.
  tes2::world::IObject* createObject() override;

  void setFireDev(float maximum, float perShot, float decay) {
    deviationMax = maximum;
    deviationPerShot = perShot;
    deviationDecay = decay;
  }
  void setMinDev(float value) { minDeviation = value; }
  // Keeps the index as it was when there is no animation state machine.
  void setFireCameraShakeAnimationState(const std::string& name);
  void addFireArmsPosition(const tes2::Vec3& position, const tes2::Vec3& rotation) {
    fireArmsPositions.push_back(position);
    fireArmsRotations.push_back(rotation);
  }
  // The stored cool-down is per fixed update (1/30 s).
  void setCoolDownPerSec(float perSecond) { coolDownPerUpdate = perSecond / 30.0f; }
  float getCoolDownPerSec() const { return coolDownPerUpdate * 30.0f; }

  // Projectiles and barrels.
  std::string projectileTemplate;
  std::string projectile2Template;
  std::string tracerTemplate;
  tes2::RandomDistribution tracerInterval{tes2::CRD_NONE, 1.0f, 0.0f, false};
  std::string visibleDummyProjectileTemplate;
  std::string visibleBarrelTemplate;
  tes2::Vec3 projectilePosition;
  // Parallel lists: one entry of each per addFireArmsPosition.
  std::vector<tes2::Vec3> fireArmsPositions;
  std::vector<tes2::Vec3> fireArmsRotations;

  // Magazines and ammunition; magType is also the command "type".
  int32_t magSize = 30;
  int32_t numOfMag = 3;  // -1: one magazine that every reload refills
  int32_t magType = 0;
  int32_t ammoType = 0;
  float reloadTime = 1.0f;
  bool startUnloaded = false;
  bool autoReload = false;
  bool allowReloadOnEmptyClipOnly = false;
  bool blastAmmoCount = false;
  int32_t weaponLink = -1;
  int32_t selectInhibitLink = -1;
  bool changeWeaponWhenNoAmmo = false;
  bool destroyVehicleWhenNoAmmo = false;
  bool selfDestroy = false;
  // No command sets it: a finished reload drops the current magazine.
  bool dropMagazineOnReload = true;

  // Inputs (player input ids) and changing weapons.
  int32_t inputFire = 8;     // c_PIFire
  int32_t inputReload = 24;  // c_PIReload
  float delayToUse = 0.0f;
  float timeToNotAllowChange = -1.0f;

  // Firing and heat.
  float roundOfFire = 10.0f;
  float fireDelay = 0.0f;
  float hideDuringFireTime = 0.0f;
  bool fireOnce = false;
  bool altFireOnce = false;
  bool autoFire = false;
  bool asynchronyFire = false;
  bool disableWhenFired = false;
  float velocity = 200.0f;
  bool velocityDependentOnHeat = false;
  tes2::Vec3 rotationalSpeed;
  bool addRootSpeed = true;
  float fireingForce = 0.0f;
  float heatAddWhenFire = 0.0f;
  float coolDownPerUpdate = 0.0f;
  float timeDelayOnOverHeat = 0.0f;
  bool fireInCameraDof = false;

  // Recoil of the model and of the holder's view.
  float recoilSpeed = 0.0f;
  float recoilSize = 1.0f;
  bool hasRecoilForce = false;
  bool goBackOnRecoil = true;
  tes2::RandomDistribution recoilForceUp{tes2::CRD_NONE, 1.0f, 0.0f, false};
  tes2::RandomDistribution recoilForceLeftRight{tes2::CRD_NONE, 0.0f, 0.0f, false};

  // Deviation.
  float deviationMax = 0.0f;
  float deviationPerShot = 0.0f;
  float deviationDecay = 0.0f;
  float minDeviation = 0.0f;
  int32_t fireCameraShakeState = -1;

  // Zoom and the holder's camera.
  float zoomFov = -1.0f;
  float soldierZoomFov = -1.0f;
  tes2::Vec3 soldierZoomPosition;
  tes2::Vec3 soldierCameraPosition;
  bool useScope = false;
  float unZoomBetweenFireTime = 0.0f;

  // What the HUD shows.
  bool sniperSight = false;
  tes2::world::CrossHairType crossHairType = tes2::world::CHTNone;
  std::string crossHairIcon = "hk.tga";
  std::string scopeIcon = "sniper.tga";
  std::string sightIcon = "scout_ring_128x128.tga";
  tes2::world::AmmoType hudAmmoType = tes2::world::ATNone;
  std::string ammoIcon;
  std::string ammoBar;
  std::string ammoBarFill;
  int32_t ammoBarSize = 0;
  int32_t ammoBarPosX = 5;
  int32_t ammoBarPosY = -11;
  int32_t ammoBarTextPosX = 6;
  int32_t ammoBarTextPosY = 4;
  bool hasMag = true;
  int32_t guiIndex = 0;

 protected:
  ~FireArmsTemplate() override = default;
  // The family's lines, in the writer's one order.
  void writeFireArmsLines(std::string& text) const;
};

}  // namespace orka::ks
