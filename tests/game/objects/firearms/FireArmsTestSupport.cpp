#include "tests/game/objects/firearms/FireArmsTestSupport.h"

#include "engine/world/BlockPool.h"
#include "engine/world/IObjectTemplate.h"
#include "game/templates/ProjectileTemplate.h"

namespace orka::ks::test {

using namespace tes2::world;

std::vector<IObject*> FireArmsGame::multiSpawn(IObjectTemplate* objectTemplate, int32_t count) {
  ++multiSpawnCalls;
  std::vector<IObject*> made;
  for (int32_t i = 0; i < count; ++i) {
    IObject* object = objectTemplate->createObject();
    if (!object) break;
    object->addRef();
    object->start();
    spawned.push_back(object);
    made.push_back(object);
  }
  return made;
}

void FireArmsGame::releaseSpawned() {
  for (IObject* object : spawned) object->release();
  spawned.clear();
}

void FireArmsWorld::SetUp() {
  TemplateScriptWorld::SetUp();
  projectilePool().create();
  fireArmsPool().create();
  m_game = new FireArmsGame();
  g_game = m_game;
}

void FireArmsWorld::TearDown() {
  for (FireArms* weapon : m_weapons) {
    if (IObject* parent = weapon->getParent()) parent->removeChild(weapon);
    weapon->release();
  }
  m_weapons.clear();
  m_game->releaseSpawned();
  TemplateScriptWorld::TearDown();
  g_game = nullptr;
  m_game->release();
  fireArmsPool().release();
  projectilePool().release();
}

FireArms* FireArmsWorld::make(const std::string& templateName) {
  IObjectTemplate* t = find(templateName);
  EXPECT_NE(t, nullptr) << templateName;
  if (!t) return nullptr;
  auto* weapon = static_cast<FireArms*>(t->createObject());
  EXPECT_NE(weapon, nullptr);
  if (!weapon) return nullptr;
  weapon->addRef();
  m_weapons.push_back(weapon);
  weapon->start();
  return weapon;
}

void FireArmsWorld::step(FireArms* weapon, int count) {
  for (int i = 0; i < count; ++i) {
    weapon->update(c_step, 0);
    ++m_game->stepNumber;
  }
}

}  // namespace orka::ks::test
