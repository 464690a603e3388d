// The console objects FileManager, FileChangeManager, ResourceManager and
// BitStream, called the way the console calls them.
#include <gtest/gtest.h>

#include "FsvcTestSupport.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/IoGlobals.h"
#include "engine/iofile/BitStreamSettings.h"
#include "engine/iofile/FileChangeManager.h"
#include "engine/iofile/ResourceManager.h"

using namespace orka::tes2;
using namespace orka::tes2::io;
using orka::tes2::test::FolderFileSystem;
using orka::tes2::test::LogCollector;
using orka::tes2::test::StubFileManager;
using orka::tes2::test::TempDir;

namespace {

const ConsoleDictionary& dictionary() {
  static ConsoleDictionary* d = [] {
    auto* made = new ConsoleDictionary();
    made->registerCommands(getModuleCommandList("io"));
    return made;
  }();
  return *d;
}

// Runs object.command with the argument texts as a full-access script line
// would; returns the result text, or "error: ..." when a check refused it.
std::string call(const std::string& object, const std::string& command, std::vector<std::string> args = {}) {
  ConsoleCallCheck check;
  if (!checkConsoleCall(dictionary(), object, command, static_cast<int>(args.size()), c_totalAccess, false, check))
    return "error: " + check.message;
  std::string result;
  check.command->invoke(result, args.data(), static_cast<int>(args.size()));
  return result;
}

class FileServiceCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_disk = new FolderFileSystem(m_dir.str());
    m_files.disk = m_disk;
    g_fileManager = &m_files;
  }
  void TearDown() override {
    g_fileManager = nullptr;
    m_disk->release();
  }
  TempDir m_dir;
  FolderFileSystem* m_disk = nullptr;
  StubFileManager m_files;
};

}  // namespace

TEST_F(FileServiceCommandsTest, FileManagerCommandsPassTheirArguments) {
  m_dir.write("Settings/a.con", "a");
  m_dir.write("Settings/b.con", "b");
  EXPECT_EQ(call("fileManager", "fileExists", {"Settings/a.con"}), "1");
  EXPECT_EQ(call("FileManager", "fileExists", {"Settings/none.con"}), "0");

  // copyFile never overwrites.
  EXPECT_EQ(call("fileManager", "copyFile", {"Settings/a.con", "Settings/b.con"}), "0");
  EXPECT_EQ(orka::tes2::test::readWholeFile(m_dir.str() + "/Settings/b.con"), "b");
  EXPECT_EQ(call("fileManager", "copyFile", {"Settings/a.con", "Settings/c.con"}), "1");
  EXPECT_EQ(call("fileManager", "moveFile", {"Settings/c.con", "Settings/d.con"}), "1");
  EXPECT_EQ(call("fileManager", "deleteFile", {"Settings/d.con"}), "1");
  EXPECT_EQ(call("fileManager", "fileExists", {"Settings/d.con"}), "0");

  EXPECT_EQ(call("fileManager", "addMergeDirectory", {"mods/Kestal/", "Levels"}), "1");
  EXPECT_EQ(call("fileManager", "addPathOverload", {"/", "Objects"}), "1");
  EXPECT_EQ(call("fileManager", "removePathOverload", {"/", "Objects"}), "0");
  EXPECT_EQ(call("fileManager", "removeMergeDirectory", {"Levels"}), "0");
  EXPECT_EQ(m_files.calls, (std::vector<std::string>{"mountArchiveDirectory mods/Kestal/ Levels",
                                                      "addPathOverload / Objects", "removePathOverload / Objects"}));

  EXPECT_EQ(call("fileManager", "addMergeDirectory", {"mods/Kestal/"}).rfind("error: ", 0), 0u);
  EXPECT_EQ(m_files.calls.size(), 3u);

  g_fileManager = nullptr;  // the commands exist only with the file manager
  EXPECT_EQ(call("fileManager", "fileExists", {"Settings/a.con"}).rfind("error: ", 0), 0u);
}

TEST_F(FileServiceCommandsTest, FileCommandsRefusePathsOutsideTheGameFolders) {
  m_dir.write("game/Settings/a.con", "a");
  m_dir.write("outside.txt", "keep");
  auto* game = new FolderFileSystem(m_dir.str() + "/game");
  m_files.disk = game;
  struct Case {
    const char* command;
    std::vector<std::string> args;
  } cases[] = {
      {"deleteFile", {"../outside.txt"}},
      {"deleteFile", {m_dir.str() + "/outside.txt"}},
      {"moveFile", {"../outside.txt", "Settings/x.con"}},
      {"moveFile", {"Settings/a.con", "C:\\x.con"}},
      {"copyFile", {"Settings/a.con", "Settings/../../copied.txt"}},
      {"copyFile", {"temp:\\x", "Settings/y.con"}},
  };
  for (const Case& c : cases) {
    LogCollector log;
    EXPECT_EQ(call("fileManager", c.command, c.args), "0") << c.command << " " << c.args[0];
    EXPECT_TRUE(log.contains("leaves the game's folders")) << c.command;
  }
  EXPECT_TRUE(std::filesystem::exists(m_dir.path() / "outside.txt"));
  EXPECT_FALSE(std::filesystem::exists(m_dir.path() / "copied.txt"));
  EXPECT_TRUE(std::filesystem::exists(m_dir.path() / "game/Settings/a.con"));
  EXPECT_EQ(call("fileManager", "copyFile", {"Settings/a.con", "pers:\\Profiles\\a.con"}), "0");  // allowed, no such folder here
  m_files.disk = m_disk;
  game->release();
}

TEST(FileServiceCommands, FileChangeManagerProperties) {
  auto* manager = new FileChangeManager();
  g_fileChangeManager = manager;
  EXPECT_EQ(call("fileChangeManager", "delayTime"), "0.1");
  EXPECT_EQ(call("fileChangeManager", "enable"), "0");
  call("fileChangeManager", "delayTime", {"0.25"});
  call("fileChangeManager", "setEnable", {"1"});
  EXPECT_FLOAT_EQ(manager->getDelayTime(), 0.25f);
  EXPECT_TRUE(manager->isEnabled());
  EXPECT_EQ(call("fileChangeManager", "getEnable"), "1");
  g_fileChangeManager = nullptr;
  EXPECT_EQ(call("fileChangeManager", "enable").rfind("error: ", 0), 0u);
  manager->release();
}

TEST(FileServiceCommands, ResourceManagerCommands) {
  auto* manager = new ResourceManager();
  g_resourceManager = manager;
  EXPECT_EQ(call("resourceManager", "memoryLimit"), "50000");
  EXPECT_EQ(call("resourceManager", "memoryLimit", {"100"}), "");
  EXPECT_EQ(manager->memoryLimitBytes(), 102400u);
  EXPECT_EQ(call("resourceManager", "getMemoryLimit"), "100");
  EXPECT_EQ(call("resourceManager", "tempPrintPriorityList"), "");
  g_resourceManager = nullptr;
  EXPECT_EQ(call("resourceManager", "memoryLimit").rfind("error: ", 0), 0u);
  manager->release();
}

TEST(FileServiceCommands, BitStreamRelativeCompression) {
  EXPECT_TRUE(relativeCompressionEnabled);
  EXPECT_EQ(call("bitStream", "relativeCompressionEnabled"), "1");
  call("bitStream", "relativeCompressionEnabled", {"0"});
  EXPECT_FALSE(relativeCompressionEnabled);
  EXPECT_EQ(call("BitStream", "relativeCompressionEnabled"), "0");
  relativeCompressionEnabled = true;
  ConsoleCommand* command = dictionary().findCommand("bitStream", "relativeCompressionEnabled");
  ASSERT_NE(command, nullptr);
  EXPECT_FALSE(command->isDynamic());
  // The "io" list also holds the console's own static objects when their
  // library is loaded whole; only the file services' objects are checked.
  int checked = 0;
  for (ConsoleCommand* c : dictionary().getCommandList()) {
    const std::string object = c->getObjectName();
    if (object == "fileManager" || object == "fileChangeManager" || object == "resourceManager") {
      EXPECT_TRUE(c->isDynamic()) << c->getName();
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
  EXPECT_EQ(command->getAccess(), c_fullAccess);
}
