#include "engine/iofile/PathSafety.h"

#include <gtest/gtest.h>

using namespace orka::tes2::io;

TEST(PathSafety, GameTreePaths) {
  struct Case {
    const char* path;
    bool allowed;
  } cases[] = {
      {"Settings/Profile.con", true},
      {"mods\\Kestal\\Settings\\x.con", true},
      {"a/../b.txt", true},
      {"./a/./b", true},
      {"pers:\\Profiles\\Default\\x.con", true},
      {"USER:/x.con", true},
      {"", true},
      {"/etc/passwd", false},
      {"\\windows\\x", false},
      {"C:\\x.txt", false},
      {"c:x.txt", false},
      {"..", false},
      {"../x", false},
      {"a/../../x", false},
      {"a\\..\\..\\x", false},
      {"temp:\\x", false},
      {"pers:\\..\\x", false},
      {"pers:/C:/x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isPathInsideGameTree(c.path), c.allowed) << c.path;
}

TEST(PathSafety, ServerRootPathsRefuseEveryPrefix) {
  EXPECT_TRUE(isConfinedRelativePath("levels/harbour/init.con"));
  EXPECT_FALSE(isConfinedRelativePath("pers:\\x"));
  EXPECT_FALSE(isConfinedRelativePath("a/b/../../../x"));
  EXPECT_FALSE(isConfinedRelativePath(std::string("a\0/../../x", 10)));
}
