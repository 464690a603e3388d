// The property commands of the template base and of simple-object templates,
// in registration order.
#include <cmath>

#include "engine/world/ObjectTemplate.h"
#include "engine/world/TemplateProperty.h"

namespace orka::tes2::world {

namespace {

SimpleObjectTemplate* simple(IObjectTemplate* t) { return static_cast<SimpleObjectTemplate*>(t); }

// Hit points are whole numbers: the smallest one not below the argument.
uint32_t wholeHitPoints(float value) {
  if (std::isnan(value)) return 0;
  double up = std::ceil(static_cast<double>(value));
  if (up < -2147483648.0 || up > 4294967295.0) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(up));
}

#define SIMPLE_VALUE(name, type, getter, setter, field)                                                      \
  TemplateProperty s_##name(                                                                                 \
      #name, CLSID_SimpleObjectTemplate, type,                                                               \
      [](ConsoleFunction& c, IObjectTemplate* t) { c.getter(simple(t)->field); },                            \
      [](ConsoleFunction& c, IObjectTemplate* t) { simple(t)->field = c.setter(0); });
#define SIMPLE_FLOAT(name, field) SIMPLE_VALUE(name, "float", setResultFloat, argFloat, field)
#define SIMPLE_BOOL(name, field) SIMPLE_VALUE(name, "bool", setResultBool, argBool, field)
#define SIMPLE_INT(name, field) SIMPLE_VALUE(name, "int", setResultInt, argInt, field)
#define SIMPLE_VEC3(name, field) SIMPLE_VALUE(name, "Vec3", setResultVec3, argVec3, field)
#define SIMPLE_BIT(name, bit)                                                                               \
  TemplateProperty s_##name(                                                                                \
      #name, CLSID_SimpleObjectTemplate, "bool",                                                            \
      [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultBool(simple(t)->hasPhysicsBit(bit)); },       \
      [](ConsoleFunction& c, IObjectTemplate* t) { simple(t)->setPhysicsBit(bit, c.argBool(0)); });

ConsoleObject s_objectTemplate("ObjectTemplate", c_fullAccess);

void getNetworkableInfo(ConsoleFunction& c, IObjectTemplate* t) { c.setResultText(t->getNetworkableInfo()); }
void setNetworkableInfo(ConsoleFunction& c, IObjectTemplate* t) { t->setNetworkableInfo(c.argText(0)); }

TemplateProperty s_networkableInfo("networkableInfo", CLSID_ObjectTemplate, "std::string", &getNetworkableInfo,
                                   &setNetworkableInfo);
TemplateProperty s_cullRadiusScale(
    "cullRadiusScale", CLSID_ObjectTemplate, "float",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(t->getCullRadiusScale()); },
    [](ConsoleFunction& c, IObjectTemplate* t) { t->setCullRadiusScale(c.argFloat(0)); });
TemplateProperty s_mesh(
    "mesh", CLSID_SimpleObjectTemplate, "std::string",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultText(simple(t)->meshName); },
    [](ConsoleFunction& c, IObjectTemplate* t) { t->setGeometry("MRMMesh:" + c.argText(0)); });
TemplateProperty s_simpleNetworkableInfo("networkableInfo", CLSID_SimpleObjectTemplate, "std::string",
                                         &getNetworkableInfo, &setNetworkableInfo);
SIMPLE_BIT(hasMobilePhysics, PBMobile)
SIMPLE_BIT(hasCollisionPhysics, PBCollision)
SIMPLE_BIT(hasPointPhysics, PBPoint)
TemplateProperty s_addToCollisionGroup("addToCollisionGroup", CLSID_SimpleObjectTemplate, "void", {"U32"}, 1, 1,
                                       [](ConsoleFunction& c, IObjectTemplate* t) {
                                         simple(t)->collisionGroups |= c.argUInt(0);
                                       });
SIMPLE_BIT(hasResponsePhysics, PBResponse)
SIMPLE_INT(physicsFrequency, physicsFrequency)
SIMPLE_BIT(isBundable, PBBundable)
SIMPLE_FLOAT(drag, drag)
SIMPLE_VEC3(dragOffset, dragOffset)
SIMPLE_FLOAT(mass, mass)
SIMPLE_VEC3(centerOfMassOffset, centerOfMassOffset)
SIMPLE_VEC3(inertiaModifier, inertiaModifier)
SIMPLE_BIT(hasDynamicShadow, PBDynamicShadow)
SIMPLE_BIT(hasDecalEmitter, PBDecalEmitter)
TemplateProperty s_geometry(
    "geometry", CLSID_SimpleObjectTemplate, "std::string",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultText(simple(t)->geometry); },
    [](ConsoleFunction& c, IObjectTemplate* t) { t->setGeometry(c.argText(0)); });
TemplateProperty s_grip(
    "grip", CLSID_SimpleObjectTemplate, "int",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(simple(t)->grip); },
    [](ConsoleFunction& c, IObjectTemplate* t) { simple(t)->grip = static_cast<uint8_t>(c.argInt(0) & 0xFF); });
TemplateProperty s_aiTemplate(
    "aiTemplate", CLSID_SimpleObjectTemplate, "std::string",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultText(simple(t)->aiTemplate); },
    [](ConsoleFunction& c, IObjectTemplate* t) { simple(t)->aiTemplate = c.argText(0); });
SIMPLE_BOOL(hasArmor, hasArmor)
SIMPLE_INT(material, material)
TemplateProperty s_hitPoints(
    "hitPoints", CLSID_SimpleObjectTemplate, "float",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(static_cast<float>(simple(t)->hitPoints)); },
    [](ConsoleFunction& c, IObjectTemplate* t) { simple(t)->hitPoints = wholeHitPoints(c.argFloat(0)); });
TemplateProperty s_maxHitPoints(
    "maxHitPoints", CLSID_SimpleObjectTemplate, "float",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(static_cast<float>(simple(t)->maxHitPoints)); },
    [](ConsoleFunction& c, IObjectTemplate* t) { simple(t)->maxHitPoints = wholeHitPoints(c.argFloat(0)); });
SIMPLE_FLOAT(damageMod, damageMod)
SIMPLE_FLOAT(speedMod, speedMod)
SIMPLE_FLOAT(angleMod, angleMod)
TemplateProperty s_addArmorEffect("addArmorEffect", CLSID_SimpleObjectTemplate, "void",
                                  {"int", "std::string", "Vec3"}, 3, 3,
                                  [](ConsoleFunction& c, IObjectTemplate* t) {
                                    simple(t)->armorEffectLevels.push_back(c.argInt(0));
                                    simple(t)->armorEffectNames.push_back(c.argText(1));
                                    simple(t)->armorEffectPositions.push_back(c.argVec3(2));
                                  });
SIMPLE_FLOAT(timeToLiveAfterDeath, timeToLiveAfterDeath)
SIMPLE_BOOL(fadeAtTimeToLiveAfterDeath, fadeAtTimeToLiveAfterDeath)
TemplateProperty s_timeToStartFadeAfterDeath(
    "timeToStartFadeAfterDeath", CLSID_SimpleObjectTemplate, "float",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(simple(t)->timeToStartFadeAfterDeath); },
    [](ConsoleFunction& c, IObjectTemplate* t) {
      simple(t)->timeToStartFadeAfterDeath = c.argFloat(0);
      simple(t)->fadeAtTimeToLiveAfterDeath = true;
    });
TemplateProperty s_resetWhenRemoved(
    "resetWhenRemoved", CLSID_SimpleObjectTemplate, "bool",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultBool(simple(t)->resetWhenRemoved); },
    [](ConsoleFunction& c, IObjectTemplate* t) {
      simple(t)->resetWhenRemoved = c.argBool(0);
      if (c.argBool(0)) simple(t)->canBeRepairedAndDestroyed = true;
    });
SIMPLE_BOOL(damageFromWater, damageFromWater)
SIMPLE_FLOAT(waterDamageDelay, waterDamageDelay)
SIMPLE_FLOAT(criticalDamage, criticalDamage)
SIMPLE_FLOAT(explosionRadius, explosionRadius)
SIMPLE_FLOAT(explosionDamage, explosionDamage)
SIMPLE_INT(explosionMaterial, explosionMaterial)
SIMPLE_FLOAT(explosionForce, explosionForce)
SIMPLE_FLOAT(explosionForceMod, explosionForceMod)
SIMPLE_FLOAT(explosionForceMax, explosionForceMax)
TemplateProperty s_sinkInToLandAfterDeathSpeed(
    "sinkInToLandAfterDeathSpeed", CLSID_SimpleObjectTemplate, "float",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(simple(t)->sinkInToLandAfterDeathSpeed); },
    [](ConsoleFunction& c, IObjectTemplate* t) { simple(t)->setSinkInToLandAfterDeathSpeed(c.argFloat(0)); });
SIMPLE_FLOAT(hpLostWhileCriticalDamage, hpLostWhileCriticalDamage)
SIMPLE_FLOAT(hpLostWhileUpSideDown, hpLostWhileUpSideDown)
SIMPLE_FLOAT(hpLostWhileDamageFromWater, hpLostWhileDamageFromWater)
SIMPLE_BOOL(destroyed, destroyed)
SIMPLE_BOOL(noCollisionAsDestroyed, noCollisionAsDestroyed)
SIMPLE_BOOL(canBeRepairedAndDestroyed, canBeRepairedAndDestroyed)
SIMPLE_BOOL(stayAsDestroyed, stayAsDestroyed)
SIMPLE_BOOL(damageFromDeepWater, damageFromDeepWater)
SIMPLE_FLOAT(deepWaterDamageDelay, deepWaterDamageDelay)
SIMPLE_FLOAT(deepWaterLevel, deepWaterLevel)
SIMPLE_FLOAT(hpLostWhileDamageFromDeepWater, hpLostWhileDamageFromDeepWater)
TemplateProperty s_loadSoundScript("loadSoundScript", CLSID_SimpleObjectTemplate, "void", {"std::string"}, 1, 1,
                                   [](ConsoleFunction& c, IObjectTemplate* t) {
                                     simple(t)->soundScripts.loadSoundScript(c.argText(0));
                                   });
SIMPLE_BOOL(attachToListener, soundScripts.attachToListener)
SIMPLE_BOOL(isPortalPassing, isPortalPassing)
SIMPLE_VEC3(portalPassingPosition, portalPassingPosition)

}  // namespace

}  // namespace orka::tes2::world
