#include "tests/game/templates/ProjectileTestSupport.h"

#include "engine/core/Random.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/OldConsole.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldModule.h"
#include "game/templates/GameTemplateModule.h"
#include "game/templates/ProjectileTemplate.h"

namespace orka::ks::test {

using namespace tes2::world;

void ProjectileWorld::SetUp() {
  m_scene = new tes2::world::test::PhysicsScene();
  tes2::IModule* worldTemplates = createWorldTemplateModule();
  tes2::g_classManager->registerModule(worldTemplates);
  g_objectTemplateManager = static_cast<IObjectTemplateManager*>(
      tes2::g_classManager->createInstance(CLSID_ObjectTemplateManager, IID_IObjectTemplateManager, nullptr));
  tes2::IModule* gameTemplates = createGameTemplateModule();
  tes2::g_classManager->registerModule(gameTemplates);
  // The dictionary keeps commands for the whole run: their lists go in once.
  static bool registered = false;
  if (!registered) {
    tes2::IModule* world = createWorldModule();
    world->init();
    world->release();
    worldTemplates->init();
    gameTemplates->init();
    registered = true;
  } else {
    registerEngineTemplateTypes();
    registerGameTemplateTypes();
    projectilePool().create();
  }
  worldTemplates->release();
  gameTemplates->release();
  tes2::io::setCurrentConsole(tes2::io::getMainConsole());
  m_game = new GameDouble();
  g_game = m_game;
  tes2::Random::clearGaussianSpare();
}

void ProjectileWorld::TearDown() {
  g_game = nullptr;
  m_game->release();
  g_objectTemplateManager->deleteAllTemplates();
  g_objectTemplateManager->release();
  g_objectTemplateManager = nullptr;
  projectilePool().release();
  delete m_scene;
}

std::string ProjectileWorld::run(const std::string& lines) {
  std::string output;
  tes2::io::getMainConsole()->executeText(lines, output, false, true, false, false, true);
  return output;
}

std::string ProjectileWorld::script(IObjectTemplate* objectTemplate) {
  auto* writer = static_cast<tes2::IScriptWriter*>(objectTemplate->queryInterface(tes2::IID_IScriptWriter));
  auto* stream = new tes2::io::MemoryStream();
  EXPECT_TRUE(writer->writeScript(static_cast<tes2::io::IMemoryStream*>(stream)));
  std::string text(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  return text;
}

ProjectileTemplate* ProjectileWorld::projectileTemplate(const std::string& name) {
  IObjectTemplate* t = g_objectTemplateManager->findTemplate(name);
  return t ? static_cast<ProjectileTemplate*>(t->queryTemplateInterface(CLSID_ProjectileTemplate)) : nullptr;
}

void ProjectileWorld::step() {
  m_game->time += tes2::world::test::c_tick;
  g_objectManager->updateTick(tes2::world::test::c_tick, 0, 0);
  m_scene->tick();
}

}  // namespace orka::ks::test
