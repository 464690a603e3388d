#include "game/templates/ProjectileTemplate.h"

#include <sstream>

#include "engine/geom/IGeometryTemplateManager.h"
#include "engine/world/ScriptText.h"
#include "engine/world/physics/IMaterialManager.h"
#include "game/templates/Projectile.h"

namespace orka::ks {

using namespace tes2::world;

namespace {

constexpr const char* P = "ObjectTemplate.";
constexpr uint32_t c_projectileCollisionGroup = 8;  // c_CGProjectiles

std::string line(const char* name, const std::string& value) { return std::string(P) + name + " " + value + "\n"; }

}  // namespace

ProjectileTemplate::ProjectileTemplate() {
  setFlags(TFCreateNotInGrid | TFPreCacheObject, 0);
  setPhysicsBit(PBMobile, true);
  setPhysicsBit(PBCollision, true);
  setPhysicsBit(PBResponse, true);
  setPhysicsBit(PBPoint, true);
  collisionGroups |= c_projectileCollisionGroup;
  drag = 0.0f;
}

IObjectTemplate* ProjectileTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_ProjectileTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

IObject* ProjectileTemplate::createObject() { return new Projectile(this); }

void ProjectileTemplate::setGeometry(const std::string& name) {
  BundleTemplate::setGeometry(name);
  if (tes2::geom::g_geometryTemplateManager) tes2::geom::g_geometryTemplateManager->getTemplate(name);
}

void ProjectileTemplate::resolveNames() {
  if (!materialEntry && g_materialManager) materialEntry = g_materialManager->getMaterialEntry(material);
  // Both names are looked up again only while the start effect is unknown.
  if (!startEffect && g_objectTemplateManager) {
    startEffect = g_objectTemplateManager->findTemplate(startEffectTemplate);
    endEffect = g_objectTemplateManager->findTemplate(endEffectTemplate);
  }
}

bool ProjectileTemplate::writeScript(tes2::io::IBasicStream* out) {
  if (!BundleTemplate::writeScript(out)) return false;
  std::ostringstream distribution;
  distribution.imbue(std::locale::classic());
  timeToLive.write(distribution);
  std::string text = line("timeToLive", distribution.str());
  if (!endEffectTemplate.empty()) text += line("endEffectTemplate", endEffectTemplate);
  if (gravityModifier != 1.0f) text += line("gravityModifier", scriptNumber(gravityModifier));
  if (damageType != 0) text += line("damageType", std::to_string(damageType));
  text += line("material", std::to_string(material));
  text += line("material2", std::to_string(material2));
  if (radius != 10.0f) text += line("radius", scriptNumber(radius));
  if (invisible) text += line("invisible", "1");
  if (stopAtEndEffect) text += line("stopAtEndEffect", "1");
  if (!dieAfterColl) text += line("dieAfterColl", "0");
  if (hasOnTimeEffect) text += line("hasOnTimeEffect", "1");
  if (hasCollisionEffect) text += line("hasCollisionEffect", "1");
  if (!detonateOnWaterCollision) text += line("detonateOnWaterCollision", "0");
  if (!(explodeNearEnemyDistance < 0.0f)) text += line("explodeNearEnemyDistance", scriptNumber(explodeNearEnemyDistance));
  return writeAll(out, text);
}

}  // namespace orka::ks
