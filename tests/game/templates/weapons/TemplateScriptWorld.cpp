#include "tests/game/templates/weapons/TemplateScriptWorld.h"

#include "engine/core/ConsoleDictionary.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/input/IoModule.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/WorldModule.h"
#include "engine/world/WorldObject.h"
#include "game/templates/GameTemplateModule.h"
#include "tests/engine/world/EndTestWorld.h"

namespace orka::ks::test {

using namespace tes2;
using namespace tes2::world;

void TemplateScriptWorld::startWorld() {
  m_registry = createClassManager();
  m_previous = world::test::PreviousWorld{};
  g_classManager = m_registry;
  IModule* templateModule = createWorldTemplateModule();
  IModule* gameModule = createGameTemplateModule();
  for (IModule* module : {createCoreModule(), createWorldObjectModule(), templateModule, gameModule}) {
    m_registry->registerModule(module);
    if (module != templateModule && module != gameModule) module->release();
  }
  m_registry->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
  createWorldObjectPools();
  g_objectManager =
      static_cast<IObjectManager*>(m_registry->createInstance(CLSID_ObjectManager, IID_IObjectManager, nullptr));
  g_objectTemplateManager = static_cast<IObjectTemplateManager*>(
      m_registry->createInstance(CLSID_ObjectTemplateManager, IID_IObjectTemplateManager, nullptr));
  // The dictionary keeps commands for the whole run: their lists go in once.
  static bool registered = false;
  if (!registered) {
    IModule* worldModule = createWorldModule();
    worldModule->init();
    worldModule->release();
    templateModule->init();
    // The game module's commands and type names without its constants, which
    // its own tests define.
    tes2::consoleDictionary().registerCommands(gameTemplateCommandList());
    registerGameTemplateTypes();
    io::defineIoConsoleConstants();
    registered = true;
  } else {
    registerEngineTemplateTypes();
    registerGameTemplateTypes();
  }
  templateModule->release();
  gameModule->release();
  io::setCurrentConsole(io::getMainConsole());
}

void TemplateScriptWorld::endWorld() { world::test::endTestWorld(m_registry, m_previous); }

std::string TemplateScriptWorld::run(const std::string& lines) {
  std::string output;
  io::getMainConsole()->executeText(lines, output, false, true, false, false, true);
  return output;
}

IObjectTemplate* TemplateScriptWorld::find(const std::string& name) {
  return g_objectTemplateManager->findTemplate(name);
}

std::string TemplateScriptWorld::script(const std::string& name) {
  IObjectTemplate* found = find(name);
  if (!found) return "no template " + name;
  auto* writer = static_cast<IScriptWriter*>(found->queryInterface(IID_IScriptWriter));
  if (!writer) return "no writer";
  auto* stream = new io::MemoryStream();
  const bool written = writer->writeScript(static_cast<io::IMemoryStream*>(stream));
  std::string text(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  return written ? text : "write failed: " + text;
}

}  // namespace orka::ks::test
