// The property commands of the hand fire arms (38039), fire arms (38036) and
// fire arms bundle (38041) families, in that order in the command list. Names
// shared between fire arms and bundles never meet: no template answers both.
#include "engine/core/ConsoleCommand.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/FireArmsBundleTemplate.h"
#include "game/templates/FireArmsTemplate.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/HandFireArmsTemplate.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using tes2::world::IObjectTemplate;
using tes2::world::TemplateFieldProperty;
using tes2::world::TemplatePropertyCommand;
using Access = TemplatePropertyCommand::Access;

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

FireArmsTemplate* fireArms(IObjectTemplate* t) { return static_cast<FireArmsTemplate*>(t); }
HandFireArmsTemplate* hand(IObjectTemplate* t) { return static_cast<HandFireArmsTemplate*>(t); }
FireArmsBundleTemplate* bundle(IObjectTemplate* t) { return static_cast<FireArmsBundleTemplate*>(t); }

// A method of the family with exactly its listed arguments.
template <tes2::ClassId Family>
struct Method final : TemplatePropertyCommand {
  Method(const char* name, std::initializer_list<const char*> argumentTypes, Access run)
      : TemplatePropertyCommand(gameTemplateCommandList(), name, Family, "void", argumentTypes,
                                static_cast<int>(argumentTypes.size()), static_cast<int>(argumentTypes.size()), run) {}
};

// A property of the family read and written through accessors.
template <tes2::ClassId Family>
struct Property final : TemplatePropertyCommand {
  Property(const char* name, const char* typeName, Access get, Access set)
      : TemplatePropertyCommand(gameTemplateCommandList(), name, Family, typeName, get, set) {}
};

#define FIELD(Template, family, command, typeName, field)                                              \
  TemplateFieldProperty<Template, decltype(Template::field)> s_##family##_##command(                   \
      gameTemplateCommandList(), #command, CLSID_##Template, typeName, &Template::field);

// Hand fire arms.

Property<CLSID_HandFireArmsTemplate> s_itemIndex(
    "itemIndex", "int", [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(hand(t)->getItemIndex()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { hand(t)->setItemIndex(c.argInt(0)); });
Property<CLSID_HandFireArmsTemplate> s_itemType(
    "itemType", "int", [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(hand(t)->getItemType()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { hand(t)->setItemType(c.argInt(0)); });
FIELD(HandFireArmsTemplate, hand, cantSelectWhenNoAmmo, "bool", cantSelectWhenNoAmmo)
Method<CLSID_HandFireArmsTemplate> s_setTurnDev("setTurnDev", {"float", "float", "float", "float"},
                                                [](ConsoleFunction& c, IObjectTemplate* t) {
                                                  hand(t)->setTurnDev(c.argFloat(0), c.argFloat(1), c.argFloat(2),
                                                                      c.argFloat(3));
                                                });
Method<CLSID_HandFireArmsTemplate> s_setSpeedDev("setSpeedDev", {"float", "float", "float", "float"},
                                                 [](ConsoleFunction& c, IObjectTemplate* t) {
                                                   hand(t)->setSpeedDev(c.argFloat(0), c.argFloat(1), c.argFloat(2),
                                                                        c.argFloat(3));
                                                 });
Method<CLSID_HandFireArmsTemplate> s_setMiscDev("setMiscDev", {"float", "float", "float"},
                                                [](ConsoleFunction& c, IObjectTemplate* t) {
                                                  hand(t)->setMiscDev(c.argFloat(0), c.argFloat(1), c.argFloat(2));
                                                });
Method<CLSID_HandFireArmsTemplate> s_setDevMod("setDevMod", {"float", "float", "float"},
                                               [](ConsoleFunction& c, IObjectTemplate* t) {
                                                 hand(t)->stanceModifiers = {c.argFloat(0), c.argFloat(1),
                                                                             c.argFloat(2)};
                                               });

// Fire arms: projectiles, magazines, inputs and links.

#define FIRE_ARMS(command, typeName, field) FIELD(FireArmsTemplate, fireArms, command, typeName, field)

FIRE_ARMS(projectileTemplate, "std::string", projectileTemplate)
FIRE_ARMS(projectile2Template, "std::string", projectile2Template)
Method<CLSID_FireArmsTemplate> s_setTracerTemplate("setTracerTemplate", {"std::string", "RandomDistribution"},
                                                   [](ConsoleFunction& c, IObjectTemplate* t) {
                                                     fireArms(t)->tracerTemplate = c.argText(0);
                                                     fireArms(t)->tracerInterval =
                                                         TemplatePropertyCommand::argDistribution(c, 1);
                                                   });
FIRE_ARMS(visibleDummyProjectileTemplate, "std::string", visibleDummyProjectileTemplate)
FIRE_ARMS(visibleBarrelTemplate, "std::string", visibleBarrelTemplate)
FIRE_ARMS(projectilePosition, "Math::Vec3", projectilePosition)
Method<CLSID_FireArmsTemplate> s_addFireArmsPosition("addFireArmsPosition", {"Math::Vec3", "Vec3"},
                                                     [](ConsoleFunction& c, IObjectTemplate* t) {
                                                       fireArms(t)->addFireArmsPosition(c.argVec3(0), c.argVec3(1));
                                                     });
FIRE_ARMS(magSize, "int", magSize)
FIRE_ARMS(numOfMag, "int", numOfMag)
FIRE_ARMS(magType, "int", magType)
FIRE_ARMS(type, "int", magType)
FIRE_ARMS(ammoType, "int", ammoType)
FIRE_ARMS(reloadTime, "float", reloadTime)
FIRE_ARMS(startUnloaded, "bool", startUnloaded)
FIRE_ARMS(autoReload, "bool", autoReload)
FIRE_ARMS(allowReloadOnEmptyClipOnly, "bool", allowReloadOnEmptyClipOnly)
FIRE_ARMS(blastAmmoCount, "bool", blastAmmoCount)
FIRE_ARMS(weaponLink, "int", weaponLink)
FIRE_ARMS(selectInhibitLink, "int", selectInhibitLink)
FIRE_ARMS(changeWeaponWhenNoAmmo, "bool", changeWeaponWhenNoAmmo)
FIRE_ARMS(destroyVehicleWhenNoAmmo, "bool", destroyVehicleWhenNoAmmo)
FIRE_ARMS(selfDestroy, "bool", selfDestroy)
FIRE_ARMS(inputFire, "int", inputFire)
FIRE_ARMS(inputReload, "int", inputReload)
FIRE_ARMS(delayToUse, "float", delayToUse)
FIRE_ARMS(timeToNotAllowChange, "float", timeToNotAllowChange)

// Fire arms: firing, heat, recoil and deviation.

FIRE_ARMS(roundOfFire, "float", roundOfFire)
FIRE_ARMS(fireDelay, "float", fireDelay)
FIRE_ARMS(hideDuringFireTime, "float", hideDuringFireTime)
FIRE_ARMS(fireOnce, "bool", fireOnce)
FIRE_ARMS(altFireOnce, "bool", altFireOnce)
FIRE_ARMS(autoFire, "bool", autoFire)
FIRE_ARMS(asynchronyFire, "bool", asynchronyFire)
FIRE_ARMS(disableWhenFired, "bool", disableWhenFired)
FIRE_ARMS(velocity, "float", velocity)
FIRE_ARMS(velocityDependentOnHeat, "bool", velocityDependentOnHeat)
FIRE_ARMS(rotationalSpeed, "Vec3", rotationalSpeed)
FIRE_ARMS(addRootSpeed, "bool", addRootSpeed)
FIRE_ARMS(fireingForce, "float", fireingForce)
FIRE_ARMS(heatAddWhenFire, "float", heatAddWhenFire)
Property<CLSID_FireArmsTemplate> s_coolDownPerSec(
    "coolDownPerSec", "float",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(fireArms(t)->getCoolDownPerSec()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { fireArms(t)->setCoolDownPerSec(c.argFloat(0)); });
FIRE_ARMS(timeDelayOnOverHeat, "float", timeDelayOnOverHeat)
FIRE_ARMS(recoilSpeed, "float", recoilSpeed)
FIRE_ARMS(recoilSize, "float", recoilSize)
Method<CLSID_FireArmsTemplate> s_setHasRecoilForce("setHasRecoilForce", {"bool"},
                                                   [](ConsoleFunction& c, IObjectTemplate* t) {
                                                     fireArms(t)->hasRecoilForce = c.argBool(0);
                                                   });
Method<CLSID_FireArmsTemplate> s_setGoBackOnRecoil("setGoBackOnRecoil", {"bool"},
                                                   [](ConsoleFunction& c, IObjectTemplate* t) {
                                                     fireArms(t)->goBackOnRecoil = c.argBool(0);
                                                   });
Method<CLSID_FireArmsTemplate> s_setRecoilForceUp("setRecoilForceUp", {"RandomDistribution"},
                                                  [](ConsoleFunction& c, IObjectTemplate* t) {
                                                    fireArms(t)->recoilForceUp =
                                                        TemplatePropertyCommand::argDistribution(c, 0);
                                                  });
Method<CLSID_FireArmsTemplate> s_setRecoilForceLeftRight("setRecoilForceLeftRight", {"RandomDistribution"},
                                                         [](ConsoleFunction& c, IObjectTemplate* t) {
                                                           fireArms(t)->recoilForceLeftRight =
                                                               TemplatePropertyCommand::argDistribution(c, 0);
                                                         });
Method<CLSID_FireArmsTemplate> s_setFireDev("setFireDev", {"float", "float", "float"},
                                            [](ConsoleFunction& c, IObjectTemplate* t) {
                                              fireArms(t)->setFireDev(c.argFloat(0), c.argFloat(1), c.argFloat(2));
                                            });
Method<CLSID_FireArmsTemplate> s_setMinDev("setMinDev", {"float"}, [](ConsoleFunction& c, IObjectTemplate* t) {
  fireArms(t)->setMinDev(c.argFloat(0));
});
Method<CLSID_FireArmsTemplate> s_setFireCameraShakeAnimationState(
    "setFireCameraShakeAnimationState", {"std::string"},
    [](ConsoleFunction& c, IObjectTemplate* t) { fireArms(t)->setFireCameraShakeAnimationState(c.argText(0)); });
FIRE_ARMS(fireInCameraDof, "bool", fireInCameraDof)

// Fire arms: zoom, camera and HUD.

FIRE_ARMS(zoomFov, "float", zoomFov)
FIRE_ARMS(soldierZoomFov, "float", soldierZoomFov)
FIRE_ARMS(soldierZoomPosition, "Vec3", soldierZoomPosition)
FIRE_ARMS(soldierCameraPosition, "Vec3", soldierCameraPosition)
FIRE_ARMS(useScope, "bool", useScope)
// Reads as a switch (1 or 0); the time itself is what the writer gives back.
Property<CLSID_FireArmsTemplate> s_unZoomBetweenFireTime(
    "unZoomBetweenFireTime", "float",
    [](ConsoleFunction& c, IObjectTemplate* t) {
      c.setResultFloat(fireArms(t)->unZoomBetweenFireTime != 0.0f ? 1.0f : 0.0f);
    },
    [](ConsoleFunction& c, IObjectTemplate* t) { fireArms(t)->unZoomBetweenFireTime = c.argFloat(0); });
FIRE_ARMS(sniperSight, "bool", sniperSight)
Method<CLSID_FireArmsTemplate> s_setCrossHairType("setCrossHairType", {"orka::tes2::world::CrossHairType"},
                                                  [](ConsoleFunction& c, IObjectTemplate* t) {
                                                    fireArms(t)->crossHairType =
                                                        static_cast<tes2::world::CrossHairType>(c.argInt(0));
                                                  });
FIRE_ARMS(crossHairIcon, "std::string", crossHairIcon)
FIRE_ARMS(scopeIcon, "std::string", scopeIcon)
FIRE_ARMS(sightIcon, "std::string", sightIcon)
Method<CLSID_FireArmsTemplate> s_setHudAmmoType("setHudAmmoType", {"orka::tes2::world::AmmoType"},
                                                [](ConsoleFunction& c, IObjectTemplate* t) {
                                                  fireArms(t)->hudAmmoType =
                                                      static_cast<tes2::world::AmmoType>(c.argInt(0));
                                                });
FIRE_ARMS(ammoIcon, "std::string", ammoIcon)
FIRE_ARMS(ammoBar, "std::string", ammoBar)
FIRE_ARMS(ammoBarFill, "std::string", ammoBarFill)
FIRE_ARMS(ammoBarSize, "int", ammoBarSize)
FIRE_ARMS(ammoBarPosX, "int", ammoBarPosX)
FIRE_ARMS(ammoBarPosY, "int", ammoBarPosY)
FIRE_ARMS(ammoBarTextPosX, "int", ammoBarTextPosX)
FIRE_ARMS(ammoBarTextPosY, "int", ammoBarTextPosY)
FIRE_ARMS(hasMag, "bool", hasMag)
FIRE_ARMS(GUIIndex, "int", guiIndex)

#undef FIRE_ARMS

// Fire arms bundles.

FIELD(FireArmsBundleTemplate, bundle, inputFire, "int", inputFire)
FIELD(FireArmsBundleTemplate, bundle, inputReload, "int", inputReload)
FIELD(FireArmsBundleTemplate, bundle, roundOfFire, "float", roundOfFire)
FIELD(FireArmsBundleTemplate, bundle, reloadTime, "float", reloadTime)
Property<CLSID_FireArmsBundleTemplate> s_bundleNumOfMag(
    "numOfMag", "int", [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(bundle(t)->getNumOfMag()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { bundle(t)->setNumOfMag(c.argInt(0)); });
FIELD(FireArmsBundleTemplate, bundle, fireAllAtOnce, "bool", fireAllAtOnce)

#undef FIELD

}  // namespace

}  // namespace orka::ks
