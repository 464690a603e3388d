#include "game/spawn/KsSpawnPoint.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/IStream.h"
#include "engine/world/IArmor.h"
#include "engine/world/IGame.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/TemplatePropertyCommand.h"
#include "engine/world/WorldFunctions.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/spawn/SpawnServices.h"
#include "game/templates/GameObjectServices.h"
#include "game/templates/ScriptLines.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::ConsoleFunction;
using tes2::Vec3;

namespace {

constexpr float c_botEntryRadius = 15.0f;
constexpr float c_humanEntryRadius = 5.0f;

KsSpawnPoint* point(IObjectTemplate* t) { return static_cast<KsSpawnPoint*>(t); }

tes2::ConsoleObject s_objectTemplate("ObjectTemplate", tes2::c_fullAccess);

#define POINT_SETTER(command, typeName, body)                                                                   \
  TemplatePropertyCommand s_##command(spawnCommandList(), #command, CLSID_KsSpawnPoint, "void", {typeName}, \
                                      1, 1, [](ConsoleFunction& c, IObjectTemplate* t) { body; });

POINT_SETTER(setSpawnRotation, "Math::Vec3", point(t)->spawnRotation = c.argVec3(0))
POINT_SETTER(setSpawnPositionOffset, "Math::Pos3", point(t)->spawnPositionOffset = c.argVec3(0))
POINT_SETTER(setSpawnPreventionDelay, "float", point(t)->spawnPreventionDelay = c.argFloat(0))
POINT_SETTER(setSpawnId, "unsigned int", point(t)->spawnId = c.argUInt(0))
POINT_SETTER(setGroup, "int", point(t)->group = c.argInt(0))
POINT_SETTER(setSpawnAsParaTroper, "bool", point(t)->spawnAsParaTroper = c.argBool(0))
POINT_SETTER(setAIEnterOnSpawn, "bool", point(t)->AIEnterOnSpawn = c.argBool(0))
POINT_SETTER(setEnterOnSpawn, "bool", point(t)->enterOnSpawn = c.argBool(0))
POINT_SETTER(setMinSpawnHeight, "float", point(t)->minSpawnHeight = c.argFloat(0))

#undef POINT_SETTER

TemplatePropertyCommand s_getSpawnId(spawnCommandList(), "getSpawnId", CLSID_KsSpawnPoint, "unsigned int", {},
                                     0, 0,
                                     [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultUInt(point(t)->spawnId); });
TemplatePropertyCommand s_getGroup(spawnCommandList(), "getGroup", CLSID_KsSpawnPoint, "int", {}, 0, 0,
                                   [](ConsoleFunction& c, IObjectTemplate* t) { c.setResultInt(point(t)->group); });

}  // namespace

IObjectTemplate* KsSpawnPoint::queryTemplateInterface(uint32_t family) {
  return family == CLSID_KsSpawnPoint ? this : SimpleObjectTemplate::queryTemplateInterface(family);
}

IObject* KsSpawnPoint::createObject() {
  if (group == -1) ORKA_LOG(tes2::DTError) << "No SpawnGroup set";
  if (group >= 128) ORKA_LOG(tes2::DTError) << "Spawngroup to big " << getName();
  // Null when the object pool is missing; the pool logs that.
  return new KsSpawnPointObject(this);
}

bool KsSpawnPoint::writeScript(tes2::io::IBasicStream* out) {
  if (!SimpleObjectTemplate::writeScript(out)) return false;
  std::string text;
  ScriptLines lines(text);
  lines.vector("setSpawnRotation", spawnRotation);
  lines.vector("setSpawnPositionOffset", spawnPositionOffset);
  lines.number("setSpawnPreventionDelay", spawnPreventionDelay);
  lines.line("setSpawnId", std::to_string(spawnId));
  lines.integer("setGroup", group);
  lines.line("setEnterOnSpawn", enterOnSpawn ? "1" : "0");
  lines.line("setAIEnterOnSpawn", AIEnterOnSpawn ? "1" : "0");
  lines.line("setSpawnAsParaTroper", spawnAsParaTroper ? "1" : "0");
  return out->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

KsSpawnPointObjectImpl::KsSpawnPointObjectImpl(IObjectTemplate* objectTemplate) : SimpleObjectImpl(objectTemplate) {
  KsSpawnPoint* t = pointTemplate();
  if (!t) return;
  m_spawnRotation = t->spawnRotation;
  m_spawnPositionOffset = t->spawnPositionOffset;
  m_spawnPosition = getPosition() + m_spawnPositionOffset;
  m_spawnPreventionDelay = t->spawnPreventionDelay;
  m_spawnId = t->spawnId;
  m_lastSpawnTime = -m_spawnPreventionDelay;
  m_enabled = t->enabled;
  KsSpawnPointManager* manager = getSpawnPointManager();
  if (manager && manager->getShowDummy()) attachGeometry(this, "soldier_spawn");
}

KsSpawnPoint* KsSpawnPointObjectImpl::pointTemplate() const {
  return m_template ? static_cast<KsSpawnPoint*>(m_template->queryTemplateInterface(CLSID_KsSpawnPoint)) : nullptr;
}

tes2::IBase* KsSpawnPointObjectImpl::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_ISpawnPoint) return static_cast<ISpawnPoint*>(this);
  return SimpleObjectImpl::queryInterface(iid);
}

int32_t KsSpawnPointObjectImpl::getGroupNumber() {
  KsSpawnPoint* t = pointTemplate();
  return t ? t->group : -1;
}

void KsSpawnPointObjectImpl::start() {
  SimpleObjectImpl::start();
  KsSpawnPointManager* manager = getSpawnPointManager();
  if (!manager) return;
  // A point without a group asks for group 4294967295, which the manager reports.
  manager->selectGroup(static_cast<uint32_t>(getGroupNumber()));
  m_registered = manager->addSpawnPoint(this);
}

void KsSpawnPointObjectImpl::leaveManager() {
  if (!m_registered) return;
  m_registered = false;
  if (KsSpawnPointManager* manager = getSpawnPointManager()) manager->removeSpawnPoint(this);
}

void KsSpawnPointObjectImpl::destroy() {
  leaveManager();
  SimpleObjectImpl::destroy();
}

void KsSpawnPointObjectImpl::teardown() {
  // A point released without a destroy must not stay in its group.
  leaveManager();
  SimpleObjectImpl::teardown();
}

void KsSpawnPointObjectImpl::setPosition(const Vec3& position) {
  SimpleObjectImpl::setPosition(position);
  if (KsSpawnPointManager* manager = getSpawnPointManager()) manager->markGroupDirty(getGroupNumber());
}

void KsSpawnPointObjectImpl::setFlags(uint32_t set, uint32_t clear) {
  SimpleObjectImpl::setFlags(set, clear);
  if (KsSpawnPointManager* manager = getSpawnPointManager()) manager->markGroupDirty(getGroupNumber());
}

bool KsSpawnPointObjectImpl::spawnObject(IObject* object, float) {
  if (!object) return false;
  object->setPosition(getPosition());
  return true;
}

bool KsSpawnPointObjectImpl::insideWorld(const Vec3& position) {
  CombatArea area;
  if (!g_spawnGame || !g_spawnGame->getCombatArea(area)) {
    // Without a terrain there is no world size to hold the point to.
    tes2::geom::ITerrain* terrain = tes2::geom::gTerrain;
    if (!terrain) return true;
    area = CombatArea{0.0f, 0.0f, terrain->getWorldSizeX(), terrain->getWorldSizeZ()};
  }
  return position.x >= area.x0 && position.x <= area.x0 + area.extentX && position.z >= area.z0 &&
         position.z <= area.z0 + area.extentZ;
}

bool KsSpawnPointObjectImpl::entryNear(bool isAi, int32_t team, float botRadius, float humanRadius) {
  return findEntryPointNear(getPosition(), team, isAi ? botRadius : humanRadius, 0) != nullptr;
}

bool KsSpawnPointObjectImpl::canSpawn(bool isAi, int32_t team) {
  if (!m_enabled) return false;
  // A point on a vehicle is closed while that vehicle is critically damaged.
  IArmor* armor = nearestArmor(this);
  if (armor && armor->isCritical()) return false;
  const Vec3 position = getPosition();
  if (!insideWorld(position)) return false;
  tes2::geom::ITerrain* terrain = tes2::geom::gTerrain;
  if (terrain && isServer() && g_spawnGame &&
      terrain->getMaterialIndex(position.x, position.z) == g_spawnGame->getMaterialToGiveDamage())
    return false;
  KsSpawnPoint* t = pointTemplate();
  if (!t) return true;
  if (t->minSpawnHeight != -1.0f && terrain) {
    const float ground =
        std::max(terrain->getHeight(position.x, position.z), terrain->getWaterLevel(position.x, position.z));
    if (position.y - ground < t->minSpawnHeight) return false;
  }
  if (t->AIEnterOnSpawn && isAi) return entryNear(true, team, c_botEntryRadius, c_botEntryRadius);
  if (t->enterOnSpawn) return entryNear(isAi, team, c_botEntryRadius, c_humanEntryRadius);
  return true;
}

IObject* KsSpawnPointObjectImpl::findVehicleForSpawn(bool isAi, int32_t team) {
  KsSpawnPoint* t = pointTemplate();
  if (!t) return nullptr;
  float radius;
  if (t->enterOnSpawn)
    radius = isAi ? c_botEntryRadius : c_humanEntryRadius;
  else if (t->AIEnterOnSpawn && isAi)
    radius = c_botEntryRadius;
  else
    return nullptr;
  IPlayerControlObject* found = findEntryPointNear(getPosition(), team, radius, 0);
  if (!found) return nullptr;
  auto* object = static_cast<IObject*>(found->queryInterface(IID_IObject));
  return object ? getRootParent(object) : nullptr;
}

}  // namespace orka::ks
