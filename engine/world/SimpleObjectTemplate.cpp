#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IObject.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/ScriptText.h"
#include "engine/world/SimpleObject.h"

namespace orka::tes2::world {

Hook<IComponentPools*> g_componentPools{"g_componentPools"};

namespace {

constexpr const char* P = "ObjectTemplate.";

std::string flagLine(const char* name, bool on) { return std::string(P) + name + (on ? " 1\n" : " 0\n"); }
std::string numberLine(const char* name, float value) { return std::string(P) + name + " " + scriptNumber(value) + "\n"; }
std::string vectorLine(const char* name, const Vec3& value) {
  return std::string(P) + name + " " + scriptVector(value) + "\n";
}
bool isZero(const Vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

// The armor lines the standard rows write only for armored templates.
void writeArmorLines(const SimpleObjectTemplate& t, std::string& text, bool armored) {
  if (t.hitPoints != 10) text += std::string(P) + "hitpoints " + std::to_string(t.hitPoints) + "\n";
  if (t.maxHitPoints != 10) text += std::string(P) + "maxHitPoints " + std::to_string(t.maxHitPoints) + "\n";
  if (t.material != -1) text += std::string(P) + "material " + std::to_string(t.material) + "\n";
  if (t.criticalDamage != 0.0f) text += numberLine("criticalDamage", t.criticalDamage);
  // Armored templates always carry it; others only when it differs.
  if (armored || t.hpLostWhileCriticalDamage != 1.0f)
    text += numberLine("hpLostWhileCriticalDamage", t.hpLostWhileCriticalDamage);
  size_t count = std::min(t.armorEffectNames.size(),
                          std::min(t.armorEffectPositions.size(), t.armorEffectLevels.size()));
  for (size_t i = 0; i < count; ++i)
    text += std::string(P) + "addArmorEffect " + std::to_string(t.armorEffectLevels[i]) + " " +
            scriptName(t.armorEffectNames[i]) + " " + scriptVector(t.armorEffectPositions[i]) + "\n";
  if (t.sinkInToLandAfterDeathSpeed > 0.0001f)
    text += numberLine("sinkInToLandAfterDeathSpeed", t.sinkInToLandAfterDeathSpeed);
  if (t.damageFromWater) text += flagLine("damageFromWater", true);
}

}  // namespace

const char* gripName(uint8_t grip) {
  switch (grip) {
    case 0: return "c_PGFNoGrip";
    case 2: return "c_PGFRollGrip";
    case 4: return "c_PGFEngineGrip";
    case 8: return "c_PGFRollGripWhenOccupied";
    case 32: return "c_PGFDummyGrip";
    case 36: return "c_PGFEngineDummyGrip";
    case 128: return "c_PGFStaticFriction";
    default: return "c_PGFContactGrip";
  }
}

void defineGripConstants() {
  for (uint8_t grip : {0, 1, 2, 4, 8, 32, 36, 128}) io::defineConsoleConstant(gripName(grip), std::to_string(grip));
}

SimpleObjectTemplate::~SimpleObjectTemplate() {
  for (auto& [level, list] : m_armorEffects) delete list;
  soundScripts.clear();
}

IObjectTemplate* SimpleObjectTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_SimpleObjectTemplate ? this : ObjectTemplate::queryTemplateInterface(family);
}

IObject* SimpleObjectTemplate::createObject() { return new SimpleObject(this); }

void SimpleObjectTemplate::setSinkInToLandAfterDeathSpeed(float speed) {
  sinkInToLandAfterDeathSpeed = speed;
  timeToLiveAfterDeath = 10.0f;
  timeToStartFadeAfterDeath = 8.0f;
  fadeAtTimeToLiveAfterDeath = true;
}

bool SimpleObjectTemplate::writeScript(io::IBasicStream* out) {
  if (!ObjectTemplate::writeScript(out)) return false;

  std::string sound;
  std::string source = g_objectTemplateManager ? g_objectTemplateManager->getTemplateSourceFile(getName()) : "";
  size_t slash = source.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : source.substr(0, slash + 1);
  if (soundScripts.attachToListener && !soundScripts.scriptPaths().empty())
    sound += std::string(P) + "setAttachToListener 1\n";
  // Only a path that lies in the script's folder is written relative to it.
  for (const std::string& path : soundScripts.scriptPaths())
    sound += std::string(P) + "loadSoundScript " +
             scriptName(path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path) + "\n";
  if (!writeAll(out, sound)) return false;

  std::string text;
  if (!geometry.empty()) text += std::string(P) + "geometry " + scriptName(geometry) + "\n";
  if (hasPhysicsBit(PBMobile)) text += flagLine("hasMobilePhysics", true);
  if (drag > 0.0f) text += numberLine("drag", drag);
  if (drag > 0.0f && !isZero(dragOffset)) text += vectorLine("dragOffset", dragOffset);
  if (mass != 1.0f) text += numberLine("mass", mass);
  if (!sameBits(inertiaModifier.x, 1.0f) || !sameBits(inertiaModifier.y, 1.0f) || !sameBits(inertiaModifier.z, 1.0f))
    text += vectorLine("inertiaModifier", inertiaModifier);
  if (hasPhysicsBit(PBCollision)) text += flagLine("hasCollisionPhysics", true);
  if (hasPhysicsBit(PBResponse)) text += flagLine("hasResponsePhysics", true);
  if (hasPhysicsBit(PBDecalEmitter)) text += flagLine("hasDecalEmitter", true);
  if (hasArmor) {
    text += flagLine("hasArmor", true);
    writeArmorLines(*this, text, true);
  }
  if (grip != 1) text += std::string(P) + "grip " + gripName(grip) + "\n";
  if (!aiTemplate.empty()) text += std::string(P) + "aiTemplate " + scriptName(aiTemplate) + "\n";
  if (hasPhysicsBit(PBDynamicShadow)) text += flagLine("hasDynamicShadow", true);
  if (!sameBits(explosionRadius, 15.0f)) text += numberLine("explosionRadius", explosionRadius);
  if (!sameBits(explosionDamage, 10.0f)) text += numberLine("explosionDamage", explosionDamage);
  if (explosionMaterial != 204) text += std::string(P) + "explosionMaterial " + std::to_string(explosionMaterial) + "\n";
  if (!sameBits(explosionForce, 150.0f)) text += numberLine("explosionForce", explosionForce);
  if (!sameBits(explosionForceMod, 1.0f)) text += numberLine("explosionForceMod", explosionForceMod);
  if (!sameBits(explosionForceMax, 300.0f)) text += numberLine("explosionForceMax", explosionForceMax);
  writeExtraLines(text);
  return writeAll(out, text);
}

void SimpleObjectTemplate::writeExtraLines(std::string& text) {
  // Setters with side effects come before the fields they touch.
  if (!hasArmor) writeArmorLines(*this, text, false);
  if (timeToLiveAfterDeath != 10.0f) text += numberLine("timeToLiveAfterDeath", timeToLiveAfterDeath);
  if (timeToStartFadeAfterDeath != 8.0f) text += numberLine("timeToStartFadeAfterDeath", timeToStartFadeAfterDeath);
  if (!fadeAtTimeToLiveAfterDeath) text += flagLine("fadeAtTimeToLiveAfterDeath", false);
  if (resetWhenRemoved) text += flagLine("resetWhenRemoved", true);
  if (canBeRepairedAndDestroyed != resetWhenRemoved)
    text += flagLine("canBeRepairedAndDestroyed", canBeRepairedAndDestroyed);
  if (getCullRadiusScale() != 1.0f) text += numberLine("cullRadiusScale", getCullRadiusScale());
  if (hasPhysicsBit(PBPoint)) text += flagLine("hasPointPhysics", true);
  if (!hasPhysicsBit(PBBundable)) text += flagLine("isBundable", false);
  if (physicsFrequency != 0) text += std::string(P) + "physicsFrequency " + std::to_string(physicsFrequency) + "\n";
  if (collisionGroups != 0) text += std::string(P) + "addToCollisionGroup " + std::to_string(collisionGroups) + "\n";
  if (drag <= 0.0f && !isZero(dragOffset)) text += vectorLine("dragOffset", dragOffset);
  if (!isZero(centerOfMassOffset)) text += vectorLine("centerOfMassOffset", centerOfMassOffset);
  if (damageMod != 1.0f) text += numberLine("damageMod", damageMod);
  if (angleMod != 0.0f) text += numberLine("angleMod", angleMod);
  if (speedMod != 0.05f) text += numberLine("speedMod", speedMod);
  if (waterDamageDelay != 0.0f) text += numberLine("waterDamageDelay", waterDamageDelay);
  if (hpLostWhileUpSideDown != 1.0f) text += numberLine("hpLostWhileUpSideDown", hpLostWhileUpSideDown);
  if (hpLostWhileDamageFromWater != 1.0f) text += numberLine("hpLostWhileDamageFromWater", hpLostWhileDamageFromWater);
  if (destroyed) text += flagLine("destroyed", true);
  if (noCollisionAsDestroyed) text += flagLine("noCollisionAsDestroyed", true);
  if (stayAsDestroyed) text += flagLine("stayAsDestroyed", true);
  if (damageFromDeepWater) text += flagLine("damageFromDeepWater", true);
  if (deepWaterDamageDelay != 1.0f) text += numberLine("deepWaterDamageDelay", deepWaterDamageDelay);
  if (deepWaterLevel != 0.0f) text += numberLine("deepWaterLevel", deepWaterLevel);
  if (hpLostWhileDamageFromDeepWater != 1.0f)
    text += numberLine("hpLostWhileDamageFromDeepWater", hpLostWhileDamageFromDeepWater);
  if (soundScripts.attachToListener && soundScripts.scriptPaths().empty()) text += flagLine("attachToListener", true);
  if (isPortalPassing) text += flagLine("isPortalPassing", true);
  if (!isZero(portalPassingPosition)) text += vectorLine("portalPassingPosition", portalPassingPosition);
}

void SimpleObjectTemplate::setPhysicsComponent(IObject*) {
  ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Should not set PhysicsComponent but PhysicsNodeComponent!";
}

void SimpleObjectTemplate::removePhysicsComponent(IObject*) {
  ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Removing physicsComponent, not physicsNodeComponent!";
}

void SimpleObjectTemplate::createPhysicsNodeComponent(IObject* object) {
  if (!g_componentPools) return;
  PhysicsNodeKind kind = !hasPhysicsBit(PBMobile)  ? PhysicsNodeKind::Static
                         : hasPhysicsBit(PBPoint) ? PhysicsNodeKind::Point
                                                  : PhysicsNodeKind::Mobile;
  IPhysicsNode* node = g_componentPools->createPhysicsNode(kind);
  if (!node) return;
  node->setOwner(object);
  object->setComponent(CIPhysicsNode, node);
  if (kind != PhysicsNodeKind::Static) {
    object->setFlags(OFMobile, 0);
    node->setDrag(drag);
    node->setDragOffset(dragOffset);
    node->setMass(mass);
    if (kind == PhysicsNodeKind::Mobile) node->setCenterOfMassOffset(centerOfMassOffset);
    node->setInertiaModifier(inertiaModifier);
    if (g_physicsNodeManager)
      g_physicsNodeManager->addNode(node);
    else
      ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No physicsNodeManager allocated.";
  }
  node->release();  // the object holds it now
}

void SimpleObjectTemplate::removePhysicsNodeComponent(IObject* object) {
  auto* node = static_cast<IPhysicsNode*>(object->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  if (!node) return;
  // The manager ignores static nodes and holds no reference.
  if (g_physicsNodeManager) g_physicsNodeManager->removeNode(node);
  object->setComponent(CIPhysicsNode, nullptr);
}

void SimpleObjectTemplate::createResponseComponent(IObject* object) {
  if (!g_componentPools) return;
  ResponseKind kind = hasPhysicsBit(PBPoint)    ? ResponseKind::Point
                      : hasPhysicsBit(PBMobile) ? ResponseKind::Mobile
                                                : ResponseKind::Static;
  IResponsePhysics* response = g_componentPools->createResponse(kind);
  if (!response) return;
  object->setComponent(CIResponse, response);
  response->setOwner(object);
  response->setGrip(grip);
  response->setCollisionFlags(collisionGroups);
  response->release();
  if (g_responsePhysicsManager)
    g_responsePhysicsManager->addResponse(object);
  else
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "No responsePhysicsManager allocated.";
}

void SimpleObjectTemplate::removeResponseComponent(IObject* object) {
  if (!object->getComponent(CIResponse, CIResponse)) return;
  if (g_responsePhysicsManager) g_responsePhysicsManager->removeResponse(object);
  object->setComponent(CIResponse, nullptr);
}

void SimpleObjectTemplate::resolveArmorEffects() {
  for (size_t i = 0; i < armorEffectNames.size() && i < armorEffectLevels.size() && i < armorEffectPositions.size();
       ++i) {
    int32_t level = armorEffectLevels[i];
    if (equalsNoCase(armorEffectNames[i], "none")) {
      m_armorEffects.emplace(level, nullptr);
      continue;
    }
    IObjectTemplate* effect = g_objectTemplateManager ? g_objectTemplateManager->findTemplate(armorEffectNames[i]) : nullptr;
    if (!effect) continue;
    ArmorEffectGroup*& list = m_armorEffects[level];
    if (!list) list = new ArmorEffectGroup();
    list->templates.push_back(effect);
    list->positions.push_back(armorEffectPositions[i]);
  }
  m_armorEffectsPending = false;
}

void SimpleObjectTemplate::createArmorComponent(IObject* object) {
  if (m_armorEffectsPending) resolveArmorEffects();
  if (!g_componentPools) return;
  IArmor* armor = g_componentPools->createArmor(&m_armorEffects);
  if (!armor) return;
  // The armor's own order: hit points first (a template at 0 makes a wreck at once).
  armor->setOwner(object);
  armor->setMaxHitPoints(static_cast<float>(maxHitPoints));
  armor->setHitPoints(static_cast<float>(hitPoints));
  armor->setDamageMod(damageMod);
  armor->setDamageFromWater(damageFromWater);
  armor->setSpeedMod(speedMod);
  armor->setCriticalDamage(criticalDamage);
  armor->setAngleMod(angleMod);
  armor->setExplosionRadius(explosionRadius);
  armor->setExplosionMaterial(explosionMaterial);
  armor->setExplosionDamage(explosionDamage);
  armor->setExplosionForce(explosionForce);
  armor->setExplosionForceMod(explosionForceMod);
  armor->setExplosionForceMax(explosionForceMax);
  armor->setHpLostWhileCriticalDamage(hpLostWhileCriticalDamage);
  armor->setHpLostWhileUpSideDown(hpLostWhileUpSideDown);
  armor->setHpLostWhileDamageFromWater(hpLostWhileDamageFromWater);
  armor->setCanBeRepairedAndDestroyed(canBeRepairedAndDestroyed);
  armor->setWaterDamageDelay(waterDamageDelay);
  armor->setHpLostWhileDamageFromDeepWater(hpLostWhileDamageFromDeepWater);
  armor->setDamageFromDeepWater(damageFromDeepWater);
  armor->setDeepWaterLevel(deepWaterLevel);
  armor->setDeepWaterDamageDelay(deepWaterDamageDelay);
  object->setComponent(CIArmor, armor);
  armor->release();
}

void SimpleObjectTemplate::removeArmorComponent(IObject* object) {
  if (object->getComponent(CIArmor, CIArmor)) object->setComponent(CIArmor, nullptr);
}

}  // namespace orka::tes2::world
