#include "engine/core/StringUtil.h"
#include "tests/engine/core/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>

using namespace orka::tes2;

namespace {
std::string formatUpTo(size_t limit, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatStringV(format, args, limit);
  va_end(args);
  return text;
}
}  // namespace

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

TEST(StringUtil, FormatStringVCutsOnlyWhereAsked) {
  const std::string long400(400, 'y');
  EXPECT_EQ(formatUpTo(std::string::npos, "<%s>", long400.c_str()), "<" + long400 + ">");
  EXPECT_EQ(formatUpTo(300, "%s", long400.c_str()).size(), 300u);
  EXPECT_EQ(formatUpTo(3, "%d", 12345), "123");
}

TEST(StringUtil, FormattedNumbersKeepThePointInADecimalCommaLocale) {
  orka::test::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale installed (scripts/deps.sh generates de_DE.UTF-8)";
  char plain[16];
  std::snprintf(plain, sizeof plain, "%.1f", 2.5);
  const std::string formatted = formatString("%.1f %f", 2.5, 128.0);
  const std::string uncut = formatUpTo(std::string::npos, "%.2f", 0.25);
  comma.restore();
  EXPECT_STREQ(plain, "2,5");
  EXPECT_EQ(formatted, "2.5 128.000000");
  EXPECT_EQ(uncut, "0.25");
}

TEST(StringUtil, PlainLevelNames) {
  for (const char* name : {"Harbour", "north_ridge-2", "a.b", ".hidden"}) EXPECT_TRUE(isPlainLevelName(name)) << name;
  for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("x..."),
                                 std::string("a/b"), std::string("a\\b"), std::string("a b"), std::string("a\"b"),
                                 std::string("a'b"), std::string("a\tb"), std::string("a\x7f"), std::string("a\0b", 3)})
    EXPECT_FALSE(isPlainLevelName(name)) << name;
}
