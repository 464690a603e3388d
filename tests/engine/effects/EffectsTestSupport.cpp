#include "EffectsTestSupport.h"

#include "engine/core/Distributions.h"
#include "engine/effects/EffectModule.h"
#include "engine/effects/EffectServices.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/io/MemoryStream.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/physics/PhysicsModule.h"
#include "engine/world/physics/PhysicsNodeManager.h"

namespace orka::tes2::effects::test {

int g_testFrame = 1;

namespace {
int testFrame() { return g_testFrame; }
}  // namespace

void EffectsTest::SetUp() {
  ToolFolderTest::SetUp();
  g_testFrame = 1;
  g_effectFrameCount = &testFrame;
  clearNormalSpare();
  m_physics = world::createPhysicsModule();
  g_classManager->registerModule(m_physics);
  m_physics->init();
  world::g_physicsNodeManager = new world::PhysicsNodeManager();
  IModule* module = createEffectModule();
  g_classManager->registerModule(module);
  // The dictionary keeps the commands for the whole run: they go in once.
  static bool initialised = false;
  if (!initialised) {
    module->init();
    initialised = true;
  } else {
    createEffectPools();
    registerEffectTemplateTypes();
  }
  module->release();
}

void EffectsTest::restartWorld() {
  endWorld();
  startWorld();
  IModule* module = createEffectModule();
  g_classManager->registerModule(module);
  module->release();
  registerEffectTemplateTypes();
}

void EffectsTest::TearDown() {
  ToolFolderTest::TearDown();
  world::g_physicsNodeManager->release();
  world::g_physicsNodeManager = nullptr;
  m_physics->shutdown();
  m_physics->release();
  releaseEffectPools();
  particlesDisabled() = false;
  intensityScale() = 1.0f;
}

std::string EffectsTest::written(world::IObjectTemplate* objectTemplate) {
  auto* writer = static_cast<IScriptWriter*>(objectTemplate->queryInterface(IID_IScriptWriter));
  if (!writer) return "<no writer>";
  auto* stream = new io::MemoryStream();
  const bool ok = writer->writeScript(static_cast<io::IMemoryStream*>(stream));
  std::string script(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  return ok ? script : "<failed>";
}

world::IObjectTemplate* EffectsTest::findTemplate(const std::string& name) {
  return world::g_objectTemplateManager ? world::g_objectTemplateManager->findTemplate(name) : nullptr;
}

}  // namespace orka::tes2::effects::test
