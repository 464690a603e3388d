#include "ToolTestSupport.h"

#include <filesystem>
#include <fstream>

#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/MemoryStream.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "engine/tool/EditorModule.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldModule.h"
#include "engine/world/WorldObject.h"
#include "platform/sys/Path.h"
#include "tests/engine/world/EndTestWorld.h"

namespace orka::tes2::tool::test {

using namespace world;

std::string writtenScript(IObjectTemplate* objectTemplate) {
  auto* writer = static_cast<IScriptWriter*>(objectTemplate->queryInterface(IID_IScriptWriter));
  auto* stream = new io::MemoryStream();
  EXPECT_TRUE(writer->writeScript(static_cast<io::IMemoryStream*>(stream)));
  std::string text(reinterpret_cast<const char*>(stream->getBuffer()), stream->getSize());
  stream->release();
  return text;
}

void ToolFolderTest::SetUp() {
  m_dir.emplace("tool");
  m_root = m_dir->path().string();
  m_previousFolder = platform::getCurrentFolder();
  ASSERT_TRUE(platform::setCurrentFolder(m_root));
  platform::clearPathCache();
  m_fileSystem = new io::Win32FileSystem();
  m_manager = new io::FileManager();
  m_manager->setFileSystem(m_fileSystem);
  io::g_fileManager = m_manager;
  startWorld();
}

void ToolFolderTest::TearDown() {
  endWorld();
  io::g_fileManager = nullptr;
  m_manager->release();
  m_fileSystem->release();
  platform::setCurrentFolder(m_previousFolder);
  m_dir.reset();
}

void ToolFolderTest::startWorld() {
  m_registry = createClassManager();
  m_previous = world::test::PreviousWorld{};
  g_classManager = m_registry;
  IModule* templateModule = createWorldTemplateModule();
  IModule* worldModule = createWorldModule();
  IModule* editorModule = createEditorModule();
  for (IModule* module : {createCoreModule(), createWorldObjectModule(), templateModule}) {
    m_registry->registerModule(module);
    if (module != templateModule) module->release();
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
    worldModule->init();
    editorModule->init();
    templateModule->init();
    registered = true;
  } else {
    registerEngineTemplateTypes();
  }
  templateModule->release();
  worldModule->release();
  editorModule->release();
  io::setCurrentConsole(io::getMainConsole());
}

void ToolFolderTest::endWorld() { world::test::endTestWorld(m_registry, m_previous); }

std::string ToolFolderTest::run(const std::string& lines) {
  io::OldConsole* console = io::getMainConsole();
  std::string output;
  console->executeText(lines, output, false, true, false, false, true);
  return output;
}

void ToolFolderTest::writeFile(const std::string& name, const std::string& data) const {
  std::filesystem::path path = std::filesystem::path(m_root) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

std::string ToolFolderTest::readFile(const std::string& name) const {
  return orka::test::readWholeFile(m_root + "/" + name);
}

}  // namespace orka::tes2::tool::test
