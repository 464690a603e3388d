// The objective manager and the objectiveManager console commands.
#include "game/templates/ObjectiveManager.h"

#include "engine/core/ConsoleCommand.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayerControlObject.h"
#include "game/templates/GameTemplateKinds.h"
#include "game/templates/GameTemplateModule.h"

namespace orka::ks {

using tes2::ConsoleFunction;
using tes2::world::g_objectManager;
using tes2::world::IObject;

tes2::Hook<ObjectiveManager*> g_objectiveManager{"g_objectiveManager"};

namespace {

bool answersFamily(IObject* object, uint32_t family) {
  tes2::world::IObjectTemplate* t = object ? object->getTemplate() : nullptr;
  return t && t->queryTemplateInterface(family) != nullptr;
}

bool managerExists() { return g_objectiveManager != nullptr; }

tes2::ConsoleObject s_objectiveManager("objectiveManager", tes2::c_fullAccess);

ConsoleFunction s_registerObjectSpawner(
    gameTemplateCommandList(), "registerObjectSpawner", tes2::CKMethod, "void", {"std::string"}, 1, 1,
    [](ConsoleFunction& c) { g_objectiveManager->registerObjectSpawner(c.argText(0)); }, &managerExists);
ConsoleFunction s_setRootObjectSpawner(
    gameTemplateCommandList(), "setRootObjectSpawner", tes2::CKMethod, "void", {"int", "std::string"}, 2, 2,
    [](ConsoleFunction& c) { g_objectiveManager->setRootObjectSpawner(c.argInt(0), c.argText(1)); },
    &managerExists);
ConsoleFunction s_setDefender(
    gameTemplateCommandList(), "setDefender", tes2::CKMethod, "void", {"int"}, 1, 1,
    [](ConsoleFunction& c) { g_objectiveManager->defender = c.argInt(0); }, &managerExists);
ConsoleFunction s_attackerLoseTicketsOnDeath(
    gameTemplateCommandList(), "attackerLoseTicketsOnDeath", tes2::CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(g_objectiveManager->attackerLoseTicketsOnDeath); },
    [](ConsoleFunction& c) { g_objectiveManager->attackerLoseTicketsOnDeath = c.argBool(0); }, &managerExists);
ConsoleFunction s_defenderLoseTicketsOnDeath(
    gameTemplateCommandList(), "defenderLoseTicketsOnDeath", tes2::CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(g_objectiveManager->defenderLoseTicketsOnDeath); },
    [](ConsoleFunction& c) { g_objectiveManager->defenderLoseTicketsOnDeath = c.argBool(0); }, &managerExists);

}  // namespace

IObject* findObjectSpawner(const std::string& name) {
  if (!g_objectManager) return nullptr;
  IObject* object = g_objectManager->findObjectByName(name);
  return answersFamily(object, CLSID_ObjectSpawnerTemplate) ? object : nullptr;
}

IObject* getObjectiveOfSpawner(IObject* spawner) {
  if (!spawner || !g_objectManager) return nullptr;
  auto* asSpawner =
      static_cast<tes2::world::IObjectSpawner*>(spawner->queryInterface(tes2::world::IID_IObjectSpawner));
  if (!asSpawner) return nullptr;
  const int32_t id = asSpawner->getSpawnedObjectId();
  if (id == -1) return nullptr;
  IObject* spawned = g_objectManager->getObjectById(id);
  if (!spawned) spawned = g_objectManager->getNonCollisionObjectById(id);
  return answersFamily(spawned, c_objectiveFamily) ? spawned : nullptr;
}

void ObjectiveManager::registerObjectSpawner(const std::string& name) { m_objectiveSpawners.emplace(name, -1); }

void ObjectiveManager::reset() {
  m_objectives.clear();
  for (auto& [name, id] : m_objectiveSpawners) id = -1;
}

void ObjectiveManager::setRootObjectSpawner(int32_t team, const std::string& name) {
  m_rootSpawners.emplace(team, name);
}

const std::string* ObjectiveManager::rootSpawnerName(int32_t team) const {
  auto found = m_rootSpawners.find(team);
  return found == m_rootSpawners.end() ? nullptr : &found->second;
}

IObject* ObjectiveManager::resolve(const std::string& name, int32_t& objectId) {
  if (!g_objectManager) return nullptr;
  // The spawner list loses a spawner when it goes, so a kept id never dangles.
  if (objectId != -1) {
    if (IObject* kept = g_objectManager->getObjectSpawnerById(objectId)) return kept;
    objectId = -1;
  }
  IObject* found = findObjectSpawner(name);
  if (found) objectId = found->getId();
  return found;
}

IObject* ObjectiveManager::getObjectiveOfRootSpawner(int32_t team) {
  const std::string* name = rootSpawnerName(team);
  if (!name) return nullptr;
  auto registered = m_objectiveSpawners.find(*name);
  if (registered == m_objectiveSpawners.end()) return nullptr;
  return getObjectiveOfSpawner(resolve(registered->first, registered->second));
}

void ObjectiveManager::collectObjectives(std::vector<IObject*>& list) {
  list.clear();
  if (m_clientGame) {
    list = m_objectives;
    return;
  }
  for (auto& [name, objectId] : m_objectiveSpawners)
    if (IObject* objective = getObjectiveOfSpawner(resolve(name, objectId))) list.push_back(objective);
}

}  // namespace orka::ks
