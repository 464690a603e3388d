// The program's content folder: where it finds what the build made of a mod
// when the working folder's mod lacks it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>

#include "app/ContentFolder.h"
#include "platform/sys/DynamicLibrary.h"
#include "tests/app/InFolder.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

// Sets KESTAL_CONTENT_FOLDER (or unsets it) for the scope.
class ContentFolderVariable {
 public:
  explicit ContentFolderVariable(const std::optional<std::string>& value) {
    if (const char* old = std::getenv(c_name)) m_old = old;
    if (value)
      ::setenv(c_name, value->c_str(), 1);
    else
      ::unsetenv(c_name);
  }
  ~ContentFolderVariable() {
    if (m_old)
      ::setenv(c_name, m_old->c_str(), 1);
    else
      ::unsetenv(c_name);
  }

 private:
  static constexpr const char* c_name = "KESTAL_CONTENT_FOLDER";
  std::optional<std::string> m_old;
};

TEST(ContentFolder, ByDefaultItIsTheProgramsOwnFolder) {
  ContentFolderVariable unset(std::nullopt);
  EXPECT_EQ(contentFolder(), platform::getExecutableFolder());
  EXPECT_FALSE(contentFolder().empty());
}

TEST(ContentFolder, AModFileIsTheWorkingFoldersThenTheContentFoldersCopy) {
  orka::test::TempDir dir("content-folder");
  ASSERT_TRUE(dir.ok());
  dir.write("work/mods/M/own.dat", "own");
  dir.write("work/mods/M/both.dat", "work");
  dir.write("made/mods/M/both.dat", "made");
  dir.write("made/mods/M/made.dat", "made");
  InFolder here(dir.at("work"));
  struct Case {
    std::optional<std::string> folder;
    const char* path;
    std::string found;
  };
  const Case cases[] = {
      {dir.at("made"), "mods/M/own.dat", "mods/M/own.dat"},
      {dir.at("made"), "mods/M/both.dat", "mods/M/both.dat"},
      {dir.at("made"), "mods/M/made.dat", dir.at("made") + "/mods/M/made.dat"},
      {dir.at("made"), "mods/M/none.dat", "mods/M/none.dat"},
      // Set and empty: the working folder's mod stands alone.
      {std::string(), "mods/M/made.dat", "mods/M/made.dat"},
  };
  for (const Case& c : cases) {
    ContentFolderVariable variable(c.folder);
    EXPECT_EQ(findModFile(c.path), c.found) << c.path << " with " << c.folder.value_or("(unset)");
  }
}

}  // namespace
}  // namespace orka::ks
