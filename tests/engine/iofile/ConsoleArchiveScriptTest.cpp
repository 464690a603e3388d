// The console's archive-only right with real archives: a command reserved for
// scripts read out of an archive runs from a script in a mounted flat archive
// and is refused from loose scripts, also after a loose script ran an archived one.
#include <gtest/gtest.h>

#include "IoFileTestSupport.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/iofile/FileManager.h"
#include "engine/iofile/FlatArchive.h"
#include "engine/iofile/FlatArchiveWriter.h"
#include "engine/iofile/Win32FileSystem.h"

namespace orka::tes2::io {
namespace {

int s_unlocks = 0;

ConsoleObject s_secret("ArchiveSecret", c_archiveOnlyAccess);
ConsoleFunction s_unlock(getModuleCommandList("consoleArchiveTest"), "unlock", CKMethod, "void",
                         {}, 0, 0, [](ConsoleFunction&) { ++s_unlocks; });

class ConsoleArchiveScriptTest : public test::FileManagerFolderTest {
 protected:
  void SetUp() override {
    FileManagerFolderTest::SetUp();
    static bool registered =
        consoleDictionary().registerCommands(getModuleCommandList("consoleArchiveTest"));
    (void)registered;
    s_unlocks = 0;
    g_fileManager = m_manager;
  }
  void TearDown() override {
    g_fileManager = nullptr;
    FileManagerFolderTest::TearDown();
  }
  std::string transcript() const {
    std::string out;
    for (const std::string& line : console.getOutputLines()) out += line + "\n";
    return out;
  }

  OldConsole console;
};

TEST_F(ConsoleArchiveScriptTest, ArchiveOnlyCommandRunsOnlyFromArchivedScripts) {
  ASSERT_TRUE(writeFlatArchive(path("Archives/scripts.tsa"),
                               {{"scripts/packed.con", "archiveSecret.unlock\nv_result = packed\n"}},
                               true));
  ASSERT_TRUE(m_manager->mountArchive(path("Archives"), "scripts.tsa"));
  writeDiskFile("loose/loose.con", "archiveSecret.unlock\n");
  writeDiskFile("loose/mixed.con",
                "run scripts/packed -> v_got\n"
                "archiveSecret.unlock\n"
                "v_result = v_got\n");

  std::string output;
  ASSERT_TRUE(console.run("scripts/packed", {}, output));
  EXPECT_EQ(output, "packed");
  EXPECT_EQ(s_unlocks, 1);
  EXPECT_EQ(transcript(), "");

  ASSERT_TRUE(console.run(path("loose/loose"), {}, output));
  EXPECT_EQ(s_unlocks, 1);
  EXPECT_EQ(transcript(), "Error " + path("loose/loose.con") + " (0): archiveSecret.unlock\n" +
                              "Error " + path("loose/loose.con") + ": Unauthorised method!\n");

  // The archived script's right ends with it: the loose script that ran it is refused.
  ASSERT_TRUE(console.run(path("loose/mixed"), {}, output));
  EXPECT_EQ(output, "packed");
  EXPECT_EQ(s_unlocks, 2);
  EXPECT_NE(transcript().find("Error " + path("loose/mixed.con") +
                              " (1): archiveSecret.unlock\nError " + path("loose/mixed.con") +
                              ": Unauthorised method!\n"),
            std::string::npos);

  // A line typed at the console is refused too.
  std::string result;
  EXPECT_EQ(console.execute("archiveSecret.unlock", result, c_totalAccess), 2);
  EXPECT_EQ(result, "Unauthorised method!");
  EXPECT_EQ(s_unlocks, 2);
}

}  // namespace
}  // namespace orka::tes2::io
