// The spawn point manager's aids for level designers: dummy geometry on the
// hidden spawn objects, lines from control points to their spawn points and
// the id lists.
#include <algorithm>
#include <string>

#include "engine/rend/DebugDrawers.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/spawn/SpawnLineDisplay.h"
#include "game/templates/ControlPointTemplate.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

using tes2::world::g_objectManager;
using tes2::world::IObject;
using tes2::world::ObjectMap;

namespace {

constexpr uint32_t c_lineVertices = 2000;
constexpr uint32_t c_lineColour = 0xff0000;
const char* const c_spawnPointDummy = "soldier_spawn";
const char* const c_objectSpawnerDummy = "vehicle_spawn";

IObject* objectOf(ISpawnPoint* point) {
  return point ? static_cast<IObject*>(point->queryInterface(tes2::world::IID_IObject)) : nullptr;
}

IObject* findObject(int32_t id) {
  if (!g_objectManager) return nullptr;
  if (IObject* object = g_objectManager->getObjectById(id)) return object;
  if (IObject* object = g_objectManager->getNonCollisionObjectById(id)) return object;
  const ObjectMap& all = g_objectManager->getAllObjects();
  auto it = all.find(id);
  return it == all.end() ? nullptr : it->second;
}

void showDummy(IObject* object, const char* geometry, bool on) {
  if (on) {
    tes2::world::attachGeometry(object, geometry);
    object->setFlags(tes2::world::OFVisible, 0);
  } else {
    object->setFlags(0, tes2::world::OFVisible);
  }
}

// "id" and the id of every object of the map whose template is of the class.
std::string listOfClass(const ObjectMap& objects, tes2::ClassId classId) {
  std::string text;
  for (const auto& [id, object] : objects)
    if (tes2::world::templateClassOf(object) == classId) text += "id" + std::to_string(id) + "\n";
  return text;
}

}  // namespace

SpawnLineDisplay::SpawnLineDisplay() = default;
SpawnLineDisplay::~SpawnLineDisplay() = default;

SpawnLineDisplay& KsSpawnPointManager::lineDisplay() {
  if (!m_lines) m_lines = std::make_unique<SpawnLineDisplay>();
  return *m_lines;
}

void KsSpawnPointManager::setShowDummy(bool on) {
  m_showDummy = on;
  for (ISpawnPoint* point : m_spawnPoints)
    if (IObject* object = objectOf(point)) showDummy(object, c_spawnPointDummy, on);
  if (!g_objectManager) return;
  for (const auto& [id, object] : g_objectManager->getNonCollisionObjectMap())
    if (tes2::world::templateClassOf(object) == CLSID_ObjectSpawnerTemplate)
      showDummy(object, c_objectSpawnerDummy, on);
}

void KsSpawnPointManager::collectLines() {
  SpawnLineDisplay& display = lineDisplay();
  if (g_objectManager) {
    for (IObject* point : g_objectManager->getControlPoints()) {
      auto* t = point && point->getTemplate()
                    ? point->getTemplate()->queryTemplateInterface(CLSID_ControlPointTemplate)
                    : nullptr;
      if (!t) continue;
      SpawnGroup* group = getGroup(static_cast<uint32_t>(static_cast<ControlPointTemplate*>(t)->spawnGroupId));
      if (!group) continue;
      for (ISpawnPoint* spawnPoint : group->spawnPoints)
        if (IObject* target = objectOf(spawnPoint))
          display.lines.push_back({point->getId(), target->getId(), c_lineColour});
    }
  }
  display.collected = true;
}

void KsSpawnPointManager::drawLines() {
  SpawnLineDisplay& display = lineDisplay();
  if (!display.drawer) display.drawer = std::make_unique<tes2::DebugLineDrawer>(c_lineVertices, false);
  if (!display.collected) collectLines();
  // Lines follow their objects; a line whose object is gone goes with it.
  auto& lines = display.lines;
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [](const SpawnLine& line) { return !findObject(line.fromId) || !findObject(line.toId); }),
              lines.end());
  for (const SpawnLine& line : lines)
    display.drawer->drawLine(findObject(line.fromId)->getPosition(), findObject(line.toId)->getPosition(),
                             tes2::Color32{line.colour});
}

const std::vector<SpawnLine>& KsSpawnPointManager::lines() { return lineDisplay().lines; }

std::string KsSpawnPointManager::listSpawnPoints() {
  std::string text;
  for (ISpawnPoint* point : m_spawnPoints)
    if (IObject* object = objectOf(point)) text += "id" + std::to_string(object->getId()) + "\n";
  return text;
}

std::string KsSpawnPointManager::listControlPoints() {
  return g_objectManager ? listOfClass(g_objectManager->getCollisionObjectMap(), CLSID_ControlPointTemplate) : "";
}

std::string KsSpawnPointManager::listObjectSpawners() {
  return g_objectManager ? listOfClass(g_objectManager->getNonCollisionObjectMap(), CLSID_ObjectSpawnerTemplate)
                         : "";
}

}  // namespace orka::ks
