#include "engine/core/StringUtil.h"

#include <gtest/gtest.h>

using namespace orka::tes2;

TEST(StringUtil, Comparisons) {
  EXPECT_EQ(compareNoCaseN("abc", "abd", 0), 1);
  EXPECT_TRUE(startsWithNoCase("abc", "xyz", 0));
  EXPECT_TRUE(startsWithNoCase("GetValue", "get", 3));
  EXPECT_FALSE(startsWithNoCase("ge", "get", 3));
  EXPECT_TRUE(equalsNoCase("FileManager", "filemanager"));
  EXPECT_FALSE(equalsNoCase("\xc4", "\xe4"));
  EXPECT_LT(compareNoCase("a", "B"), 0);
  EXPECT_GT(compareNoCase("b", "A"), 0);
}

TEST(StringUtil, CaseConversion) {
  std::string s = "aBc\xe4";
  EXPECT_EQ(toUpperCopy(s), "ABC\xe4");
  EXPECT_EQ(toLowerCopy(s), "abc\xe4");
  EXPECT_EQ(s, "aBc\xe4");
}

TEST(StringUtil, PathHelpers) {
  EXPECT_EQ(getFileExtension("dir.old/readme"), "old/readme");
  EXPECT_EQ(getFileExtension("readme"), "");
  EXPECT_EQ(getFileExtension("archive.tar.gz"), "gz");
  EXPECT_EQ(getFileName("a/b\\c.txt"), "c.txt");
  EXPECT_EQ(getFileName("c.txt"), "c.txt");
  EXPECT_EQ(getFileName("a/b/"), "");
  EXPECT_EQ(getFileDirectory("a\\b\\c.txt", '/'), "a\\b/");
  EXPECT_EQ(getFileDirectory("c.txt", '/'), "");
  EXPECT_EQ(getFileBaseName("a/b.c/d"), "d");
  EXPECT_EQ(getFileBaseName("a/archive.tar.gz"), "archive.tar");
  EXPECT_EQ(removeFileExtension("a\\b.c\\d"), "a/b");
  EXPECT_EQ(removeFileExtension("a\\b\\c"), "a/b/c");
  std::string empty;
  unifySeparatorsWithTrailing(empty, '/');
  EXPECT_EQ(empty, "");
  std::string ab = "a\\b";
  unifySeparatorsWithTrailing(ab, '/');
  EXPECT_EQ(ab, "a/b/");
  std::string trailing = "a/b/";
  unifySeparatorsWithTrailing(trailing, '/');
  EXPECT_EQ(trailing, "a/b/");
  EXPECT_EQ(toDirectoryPath("a\\b\\", '/'), "a/b/");
  EXPECT_EQ(unifySeparatorsCopy("a/b\\c", '\\'), "a\\b\\c");
}

TEST(StringUtil, FormatStringCutsAt255) {
  EXPECT_EQ(formatString("%d-%s", 5, "x"), "5-x");
  EXPECT_EQ(formatString("%s", std::string(400, 'y').c_str()).size(), 255u);
}

TEST(StringUtil, PlainLevelNames) {
  for (const char* name : {"Harbour", "north_ridge-2", "a.b", ".hidden"}) EXPECT_TRUE(isPlainLevelName(name)) << name;
  for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("x..."),
                                 std::string("a/b"), std::string("a\\b"), std::string("a b"), std::string("a\"b"),
                                 std::string("a'b"), std::string("a\tb"), std::string("a\x7f"), std::string("a\0b", 3)})
    EXPECT_FALSE(isPlainLevelName(name)) << name;
}
