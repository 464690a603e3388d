// The property commands of the Projectile family (38037).
#include <cmath>

#include "engine/world/TemplatePropertyCommand.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/ProjectileTemplate.h"

namespace orka::ks {

namespace {

using tes2::ConsoleFunction;
using tes2::ConsoleObject;
using tes2::world::IObjectTemplate;
using tes2::world::TemplateFieldProperty;
using tes2::world::TemplatePropertyCommand;

ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

ProjectileTemplate* projectile(IObjectTemplate* t) { return static_cast<ProjectileTemplate*>(t); }

// One field, one command: the table the family's commands are made of.
#define PROJECTILE_FIELD(command, type, field)                                              \
  TemplateFieldProperty<ProjectileTemplate, decltype(ProjectileTemplate::field)> s_##command( \
      gameTemplateCommandList(), #command, CLSID_ProjectileTemplate, type, &ProjectileTemplate::field);

PROJECTILE_FIELD(timeToLive, "RandomDistribution", timeToLive)
// Read as a float; a value is cut towards zero to the whole number kept.
TemplatePropertyCommand s_damageType(
    gameTemplateCommandList(), "damageType", CLSID_ProjectileTemplate, "float",
    [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultFloat(static_cast<float>(projectile(t)->damageType)); },
    [](ConsoleFunction& c, IObjectTemplate* t) {
      const float value = c.argFloat(0);
      // Out of the integer range (or no number) there is no whole number to keep.
      if (std::isfinite(value) && std::fabs(value) < 2147483648.0f) projectile(t)->damageType = static_cast<int32_t>(value);
    });
PROJECTILE_FIELD(explodeNearEnemyDistance, "float", explodeNearEnemyDistance)
PROJECTILE_FIELD(gravityModifier, "float", gravityModifier)
PROJECTILE_FIELD(endEffectTemplate, "std::string", endEffectTemplate)
PROJECTILE_FIELD(startEffectTemplate, "std::string", startEffectTemplate)
PROJECTILE_FIELD(hasCollisionEffect, "bool", hasCollisionEffect)
PROJECTILE_FIELD(hasOnTimeEffect, "bool", hasOnTimeEffect)
PROJECTILE_FIELD(invisibleAtEndEffect, "bool", invisibleAtEndEffect)
PROJECTILE_FIELD(dieAfterColl, "bool", dieAfterColl)
PROJECTILE_FIELD(dieAtObjectHit, "bool", dieAtObjectHit)
PROJECTILE_FIELD(stopAtEndEffect, "bool", stopAtEndEffect)
PROJECTILE_FIELD(invisible, "bool", invisible)
PROJECTILE_FIELD(material2, "int", material2)
// Set as an integer, kept as a float, read back cut towards zero.
TemplatePropertyCommand s_radius(
    gameTemplateCommandList(), "radius", CLSID_ProjectileTemplate, "int",
    [](ConsoleFunction& c, IObjectTemplate* t) {
      const float value = projectile(t)->radius;
      c.setResultInt(std::isfinite(value) && std::fabs(value) < 2147483648.0f ? static_cast<int32_t>(value) : 0);
    },
    [](ConsoleFunction& c, IObjectTemplate* t) { projectile(t)->radius = static_cast<float>(c.argInt(0)); });
PROJECTILE_FIELD(minDamage, "float", minDamage)
PROJECTILE_FIELD(distToStartLoseDamage, "float", distToStartLoseDamage)
PROJECTILE_FIELD(distToMinDamage, "float", distToMinDamage)
PROJECTILE_FIELD(isSticky, "bool", isSticky)
PROJECTILE_FIELD(damageOwner, "bool", damageOwner)
PROJECTILE_FIELD(detonateOnWaterCollision, "bool", detonateOnWaterCollision)
PROJECTILE_FIELD(forceOnExplosion, "float", forceOnExplosion)
PROJECTILE_FIELD(tracerScaler, "float", tracerScaler)
PROJECTILE_FIELD(fadeOnDist, "bool", fadeOnDist)
PROJECTILE_FIELD(minDist, "float", minDist)
PROJECTILE_FIELD(maxDist, "float", maxDist)
PROJECTILE_FIELD(minDistAlpha, "float", minDistAlpha)
PROJECTILE_FIELD(maxDistAlpha, "float", maxDistAlpha)
PROJECTILE_FIELD(YModOnExplosion, "float", yModOnExplosion)
PROJECTILE_FIELD(useMMOnEndEffect, "bool", useMMOnEndEffect)
PROJECTILE_FIELD(noFFSound, "bool", noFFSound)
PROJECTILE_FIELD(timeToRemoveTK, "float", timeToRemoveTK)
PROJECTILE_FIELD(addToProjectileList, "bool", addToProjectileList)
PROJECTILE_FIELD(projectileType, "int", projectileType)
PROJECTILE_FIELD(ProximityFusePrimer, "float", proximityFusePrimer)

#undef PROJECTILE_FIELD

}  // namespace

}  // namespace orka::ks
