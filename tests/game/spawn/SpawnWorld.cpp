#include "tests/game/spawn/SpawnWorld.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/WorldModule.h"
#include "game/spawn/SpawnModule.h"

namespace orka::ks::test {

using namespace tes2::world;

tes2::IBase* SpawnPointDoubleImpl::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_ISpawnPoint) return static_cast<ISpawnPoint*>(this);
  return CompositeObjectImpl::queryInterface(iid);
}

bool SpawnPointDoubleImpl::canSpawn(bool isAi, int32_t team) {
  if (acceptedTeam != -2 && team != acceptedTeam) return false;
  return isAi ? acceptsBots : acceptsHumans;
}

void SpawnWorld::SetUp() {
  TemplateScriptWorld::SetUp();
  m_game = new tes2::tool::test::FakeGame();
  g_game = m_game;
  m_savedTerrain = tes2::geom::gTerrain;
  tes2::geom::gTerrain = &m_terrain;
  tes2::IModule* module = createSpawnModule();
  tes2::g_classManager->registerModule(module);
  // The dictionary keeps commands for the whole run: the list goes in once.
  static bool registered = false;
  if (!registered) {
    module->init();
    registered = true;
  }
  module->release();
  m_savedManager = g_spawnPointManager;
  g_spawnPointManager = nullptr;
  ASSERT_NE(replaceSpawnPointManager(), nullptr);
  ASSERT_NE(getSpawnPointManager(), nullptr);
}

void SpawnWorld::TearDown() {
  for (IObject* object : m_objects) object->release();
  if (g_spawnPointManager) g_spawnPointManager->release();
  g_spawnPointManager = m_savedManager;
  tes2::geom::gTerrain = m_savedTerrain;
  g_game = nullptr;
  m_game->release();
  TemplateScriptWorld::TearDown();
}

SpawnPointDouble* SpawnWorld::addPoint(uint32_t group, const tes2::Vec3& position, IObject* parent) {
  auto* point = new SpawnPointDouble();
  point->group = static_cast<int32_t>(group);
  if (parent) parent->addChild(point);
  point->setPosition(position);
  manager().selectGroup(group);
  EXPECT_TRUE(manager().addSpawnPoint(point));
  m_objects.push_back(point);
  return point;
}

void SpawnWorld::skipToObjectId(int32_t id) {
  while (g_objectManager->newObjectId() < id - 1) {
  }
}

}  // namespace orka::ks::test
