#include "tests/game/spawnpoints/SpawnWorld.h"

#include "engine/geom/IScriptWriter.h"
#include "engine/io/MemoryStream.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/WorldModule.h"
#include "engine/world/physics/PhysicsNode.h"

namespace orka::ks::test {

namespace s_world = tes2::world;

IObject* SpawnGameDouble::spawnObject(IObjectTemplate* objectTemplate, const Vec3& position, const Vec3& at) {
  if (refuse) return nullptr;
  auto* made = new Vehicle(objectTemplate);
  made->setPosition(position);
  made->start();
  made->addNode();
  if (onMade) onMade(made);
  this->made.push_back(made);
  angles.push_back(at);
  return made;
}

void VehicleImpl::addNode() {
  auto* node = new PhysicsNode();
  setComponent(CIPhysicsNode, node);
  node->release();
}

void SpawnWorld::SetUp() {
  DepotWorld::SetUp();
  tes2::IModule* module = createSpawnModule();
  tes2::g_classManager->registerModule(module);
  // The dictionary keeps the module's commands for the whole run.
  static bool commandsRegistered = false;
  if (!commandsRegistered) {
    module->init();
    commandsRegistered = true;
  } else {
    registerSpawnTemplateTypes();
  }
  module->release();
  m_manager = new KsSpawnPointManager();
  m_previousManager = s_world::g_spawnPointManager;
  s_world::g_spawnPointManager = m_manager;
  m_terrain = new TestTerrain();
  m_previousTerrain = tes2::geom::gTerrain;
  tes2::geom::gTerrain = m_terrain;
  g_spawnGame = &m_spawnGame;
  auto* jeep = static_cast<SimpleObjectTemplate*>(makeTemplate("PlayerControlObject", "jeep"));
  jeep->hasArmor = true;
  jeep->hitPoints = 100;
  jeep->maxHitPoints = 100;
  jeep->criticalDamage = 20.0f;
}

void SpawnWorld::TearDown() {
  for (IObject* made : m_spawnGame.made) m_objects.push_back(made);
  DepotWorld::TearDown();
  g_spawnGame = nullptr;
  tes2::geom::gTerrain = m_previousTerrain;
  m_terrain->release();
  s_world::g_spawnPointManager = m_previousManager;
  m_manager->release();
}

ObjectSpawnerImpl* SpawnWorld::spawner(const std::string& lines, const Vec3& position, const std::string& name) {
  makeTemplate("ObjectSpawner", name, "ObjectTemplate.setObjectTemplate 0 jeep\n" + lines);
  return dynamic_cast<ObjectSpawnerImpl*>(object(name, position));
}

KsSpawnPointObjectImpl* SpawnWorld::spawnPoint(const Vec3& position, const std::string& lines, const std::string& name) {
  if (!g_objectTemplateManager->findTemplate(name))
    makeTemplate("SpawnPoint", name, "ObjectTemplate.setGroup 1\n" + lines);
  return dynamic_cast<KsSpawnPointObjectImpl*>(object(name, position));
}

VehicleImpl* SpawnWorld::vehicle(const Vec3& position, int32_t team) {
  auto* made = new Vehicle(g_objectTemplateManager->findTemplate("jeep"));
  made->control.team = team;
  made->setPosition(position);
  made->start();
  made->addNode();
  m_objects.push_back(made);
  return made;
}

void SpawnWorld::wreck(IObject* object) {
  static_cast<IArmor*>(object->getComponent(CIArmor, IID_IArmor))->setHitPoints(0.0f);
}

std::string SpawnWorld::objectScript(IObject* object) {
  auto* writer = static_cast<tes2::IScriptWriter*>(object->queryInterface(tes2::IID_IScriptWriter));
  auto* stream = new tes2::io::MemoryStream();
  EXPECT_TRUE(writer->writeScript(static_cast<tes2::io::IMemoryStream*>(stream)));
  std::string text(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  return text;
}

}  // namespace orka::ks::test
