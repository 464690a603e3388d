#include "tests/game/templates/objectives/ObjectiveWorld.h"

#include <algorithm>

#include "engine/world/BlockPool.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/Armor.h"
#include "game/objects/Objective.h"
#include "game/templates/ObjectiveManager.h"
#include "game/templates/ObjectiveTemplates.h"

namespace orka::ks::test {

using tes2::world::g_objectManager;

namespace {

// Armour for templates that ask for it; no physics.
struct ArmorOnlyPools final : tes2::world::IComponentPools {
  tes2::world::IPhysicsNode* createPhysicsNode(tes2::world::PhysicsNodeKind) override { return nullptr; }
  tes2::world::IResponsePhysics* createResponse(tes2::world::ResponseKind) override { return nullptr; }
  tes2::world::IArmor* createArmor(const tes2::world::ArmorEffectTable* effects) override {
    return tes2::world::physicsComponentPools().createArmor(effects);
  }
} s_armorOnly;

}  // namespace

void ObjectiveWorld::SetUp() {
  TemplateScriptWorld::SetUp();
  objectivePool().create();
  tes2::world::createArmorPool();
  tes2::world::g_componentPools = &s_armorOnly;
  game = new tes2::tool::test::FakeGame();
  game->status = tes2::world::GSPlaying;
  tes2::world::g_game = game;
  m_players = new tes2::world::PlayerManager();
  tes2::world::g_playerManager = m_players;
  g_scoreManager = &scores;
  g_hudMessages = &hud;
  g_strategicAreaManager = &areas;
  g_objectiveAttackerTicketsMod = 100;
  // Each test starts from the kinds' own texts, whatever an earlier one set.
  TimerObjectiveTemplate::completionTexts().defaulted = false;
  DestroyTargetObjectiveTemplate::completionTexts().defaulted = false;
  ANDCompositeObjectiveTemplate::completionTexts().defaulted = false;
}

void ObjectiveWorld::TearDown() {
  // Spawners go last: objectives look their components up while they go.
  std::stable_partition(m_objects.begin(), m_objects.end(),
                        [](IObject* o) { return !dynamic_cast<SpawnerDoubleImpl*>(o); });
  for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
    if (IObject* parent = (*it)->getParent()) parent->removeChild(*it);
  for (IObject* object : m_objects) {
    g_objectManager->removeObjectSpawner(object);
    g_objectManager->removeFromGrid(object);
    object->setName("");
    object->release();
  }
  m_objects.clear();
  delete g_objectiveManager;
  g_objectiveManager = nullptr;
  g_scoreManager = nullptr;
  g_hudMessages = nullptr;
  g_strategicAreaManager = nullptr;
  tes2::world::g_playerManager = nullptr;
  m_players->release();
  for (TeamPlayer* player : m_playerList) player->release();
  tes2::world::g_game = nullptr;
  game->release();
  tes2::world::g_componentPools = nullptr;
  tes2::world::releaseArmorPool();
  TemplateScriptWorld::TearDown();
}

IObject* ObjectiveWorld::keep(IObject* object) {
  m_objects.push_back(object);
  return object;
}

SpawnerDouble* ObjectiveWorld::addSpawner(const std::string& name) {
  if (!find("spawnerTemplate")) run("ObjectTemplate.create ObjectSpawner spawnerTemplate\n");
  auto* spawner = new SpawnerDouble(find("spawnerTemplate"));
  spawner->setName(name);
  g_objectManager->addObjectSpawner(spawner);
  keep(spawner);
  return spawner;
}

IObject* ObjectiveWorld::addSpawned(const char* templateName) {
  IObject* object = find(templateName)->createObject();
  g_objectManager->addToGrid(object);
  object->start();
  return keep(object);
}

IObject* ObjectiveWorld::spawnObjective(const std::string& spawnerName, const char* templateName) {
  IObject* objective = addSpawned(templateName);
  addSpawner(spawnerName)->spawnedId = objective->getId();
  return objective;
}

void ObjectiveWorld::removeSpawner(SpawnerDouble* spawner) {
  g_objectManager->removeObjectSpawner(spawner);
  spawner->setName("");
  std::erase(m_objects, spawner);
  spawner->release();
}

TeamPlayer* ObjectiveWorld::addPlayer(int32_t id, int32_t team) {
  auto* player = new TeamPlayer(id, team);
  m_playerList.push_back(player);
  m_players->addPlayer(player);
  return player;
}

void ObjectiveWorld::step(IObject* object, float dt, int count) {
  for (int i = 0; i < count; ++i) object->update(dt, 0);
}

}  // namespace orka::ks::test
