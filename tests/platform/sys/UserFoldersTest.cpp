#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/sys/UserFolders.h"
#include "tests/common/TempDir.h"

namespace orka::platform {
namespace {

// Sets or clears an environment variable for the scope.
class EnvValue {
 public:
  EnvValue(const char* name, const char* value) : m_name(name) {
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    if (old) m_old = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~EnvValue() {
    if (m_had) ::setenv(m_name, m_old.c_str(), 1);
    else ::unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::string m_old;
  bool m_had = false;
};

int modeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

TEST(UserFolders, DocumentsFolderPrefersTheDocumentsSetting) {
  struct Case {
    const char* documents;
    const char* home;
    std::string expected;
  } cases[] = {{"/d/docs", "/h", "/d/docs"}, {nullptr, "/h", "/h"}, {"", "/h", "/h"}, {nullptr, nullptr, ""}};
  for (const Case& c : cases) {
    EnvValue documents("XDG_DOCUMENTS_DIR", c.documents);
    EnvValue home("HOME", c.home);
    EXPECT_EQ(documentsFolder(), c.expected);
  }
}

TEST(UserFolders, PermissionChanges) {
  test::TempDir dir("userfolders");
  ASSERT_TRUE(dir.ok());
  std::string file = dir.write("a.con", "x");
  ::chmod(file.c_str(), 0444);
  EXPECT_TRUE(makeOwnerWritable(file));
  EXPECT_EQ(modeOf(file), 0644);

  std::string folder = dir.at("locked");
  ::mkdir(folder.c_str(), 0600);
  EXPECT_TRUE(makeOwnerWritable(folder));
  EXPECT_EQ(modeOf(folder), 0700);

  EXPECT_TRUE(makeOwnerOnly(file));
  EXPECT_EQ(modeOf(file), 0600);

  EXPECT_FALSE(makeOwnerWritable(dir.at("missing")));
  EXPECT_FALSE(makeOwnerOnly(""));
}

}  // namespace
}  // namespace orka::platform
