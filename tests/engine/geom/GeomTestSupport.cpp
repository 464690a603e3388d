#include "GeomTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/ClassManager.h"
#include "engine/core/CoreModule.h"
#include "engine/core/IMemoryPool.h"
#include "engine/geom/AnimationModule.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/Win32FileSystem.h"
#include "platform/sys/Path.h"

namespace orka::tes2::geom::test {

namespace {

// The core module brings the pool classes; the animation module its commands,
// constants and skeleton pools.
class ModulesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    m_core = createCoreModule();
    g_classManager->registerModule(m_core);
    g_classManager->setDefaultClass(IID_IMemoryPool, CLSID_StandardMemoryPool);
    m_animation = createAnimationModule();
    g_classManager->registerModule(m_animation);
    m_animation->init();
  }
  void TearDown() override {
    destroyAnimationStateMachine();
    m_animation->shutdown();
    g_classManager->unregisterModule(m_animation);
    m_animation->release();
    g_classManager->unregisterModule(m_core);
    m_core->release();
  }

 private:
  IModule* m_core = nullptr;
  IModule* m_animation = nullptr;
};

[[maybe_unused]] ::testing::Environment* const s_environment =
    ::testing::AddGlobalTestEnvironment(new ModulesEnvironment);

}  // namespace

void GeomFolderTest::SetUp() {
  m_dir.emplace("geom");
  m_root = m_dir->path().string();
  m_previousFolder = platform::getCurrentFolder();
  ASSERT_TRUE(platform::setCurrentFolder(m_root));
  platform::clearPathCache();
  m_fileSystem = new io::Win32FileSystem();
  m_manager = new io::FileManager();
  m_manager->setFileSystem(m_fileSystem);
  io::g_fileManager = m_manager;
  resetAnimationCacheLoaded();
  destroyAnimationStateMachine();
  m_log.clear();
}

void GeomFolderTest::TearDown() {
  destroyAnimationStateMachine();
  io::g_fileManager = nullptr;
  m_manager->release();
  m_fileSystem->release();
  platform::setCurrentFolder(m_previousFolder);
  m_dir.reset();
}

void GeomFolderTest::writeFile(const std::string& name, const std::string& data) const {
  std::filesystem::path path = std::filesystem::path(m_root) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

std::string GeomFolderTest::readFile(const std::string& name) const {
  return orka::test::readWholeFile(m_root + "/" + name);
}

std::string GeomFolderTest::runScript(const std::string& lines) {
  io::OldConsole* console = io::getMainConsole();
  io::setCurrentConsole(console);
  std::string output;
  console->executeText(lines, output, false, false, false, false, true);
  return output;
}

bool GeomFolderTest::logged(const std::string& text) const {
  auto texts = m_log.texts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace orka::tes2::geom::test
