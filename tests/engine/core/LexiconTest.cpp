#include "engine/core/Lexicon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LexiconWriter.h"
#include "engine/core/CoreModule.h"
#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "tests/common/TempDir.h"

using namespace orka::tes2;
using orka::tes2::testing::LexiconWriter;

namespace {

std::vector<std::string> g_errors;
void recordError(int, const std::string&, const std::string&, int, const std::string&,
                 const std::string& message, const std::string&) {
  g_errors.push_back(message);
}

// Key column, English, German.
const std::vector<LexiconWriter::Row> c_rows = {
    {u"Key", u"English", u"German"},
    {u"menu_start", u"Start", u"Starten"},
    {u"menu_quit", u"Quit", u"Beenden"},
    {u"greek", u"alpha", u"\u03b1\u03b2"},  // beyond U+00FF in German
    {u"empty", u"", u""},
};

struct LexiconPtr {
  Lexicon* lexicon = new Lexicon();
  ~LexiconPtr() { lexicon->release(); }
  Lexicon* operator->() { return lexicon; }
};

class LexiconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_errors.clear();
    setDebugHandler(DTError, recordError);
    ASSERT_TRUE(m_temp.ok());
    dir = m_temp.path();
  }
  void TearDown() override {
    setDebugHandler(DTError, nullptr);
  }
  std::string write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = (dir / name).string();
    EXPECT_TRUE(LexiconWriter::writeFile(path, bytes));
    return path;
  }
  orka::test::TempDir m_temp{"lexicon_test"};
  std::filesystem::path dir;
};

TEST_F(LexiconTest, LoadsTheNamedLanguageColumnAndIgnoresCase) {
  LexiconPtr lexicon;
  write("lexiconAll.dat", LexiconWriter::build(c_rows));
  // The file is found whatever the case of its name.
  ASSERT_TRUE(lexicon->load((dir / "LEXICONALL.DAT").string(), "german"));
  EXPECT_EQ(lexicon->language(), "german");
  std::string text;
  EXPECT_TRUE(lexicon->lookup("menu_start", text));
  EXPECT_EQ(text, "Starten");
  EXPECT_TRUE(lexicon->lookup("MENU_QUIT", text));
  EXPECT_EQ(text, "Beenden");
  EXPECT_TRUE(lexicon->lookup("empty", text));
  EXPECT_EQ(text, "");
  // A text beyond U+00FF has no narrow form.
  text = "unchanged";
  EXPECT_FALSE(lexicon->lookup("greek", text));
  EXPECT_EQ(text, "unchanged");
  std::u16string wide;
  EXPECT_TRUE(lexicon->lookupWide("Greek", wide));
  EXPECT_EQ(wide, u"\u03b1\u03b2");
  EXPECT_FALSE(lexicon->lookupWide("missing", wide));
  // The block is exactly what the sizes announce for keys plus German.
  EXPECT_EQ(lexicon->poolSize(), (11u + 10u + 6u + 6u) + 2u * (8 + 8 + 3 + 1));
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(LexiconTest, RefusedFiles) {
  LexiconPtr lexicon;
  EXPECT_FALSE(lexicon->load((dir / "missing.dat").string(), "English"));
  // No header cell names the language while data rows exist.
  EXPECT_FALSE(lexicon->loadFromMemory(LexiconWriter::build(c_rows), "French"));
  EXPECT_EQ(lexicon->language(), "");
  // Too short to hold the counts.
  EXPECT_FALSE(lexicon->loadFromMemory({1, 0, 0}, "English"));
  // A header row only loads with no entries, whether or not the language is there.
  EXPECT_TRUE(lexicon->loadFromMemory(LexiconWriter::build({{u"Key", u"English"}}), "French"));
  EXPECT_EQ(lexicon->entryCount(), 0u);
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(LexiconTest, TruncatedFileKeepsTheCompleteEntries) {
  std::vector<uint8_t> whole = LexiconWriter::build(c_rows);
  // Cut inside the German text of menu_quit: "Beenden" starts after the
  // header, row 1 and "menu_quit"/"Quit".
  size_t header = 8 + 2 * (4 + 8 + 7);
  size_t row1 = 2 * (11 + 6 + 8);
  size_t cut = header + row1 + 2 * (10 + 5) + 6;
  std::vector<uint8_t> truncated(whole.begin(), whole.begin() + static_cast<long>(cut));
  // The sizes at the end are gone too; pad with one more byte than a cut unit.
  truncated.push_back(0x41);
  LexiconPtr lexicon;
  // The footer was cut off: the last bytes read as sizes do not cover the
  // texts, so what fits is kept and the shortage is reported.
  lexicon->loadFromMemory(truncated, "German");
  std::string text;
  EXPECT_FALSE(lexicon->lookup("menu_quit", text));
  EXPECT_FALSE(lexicon->lookup("greek", text));

  // The same cut with a generous footer appended by hand (sizes with no zero
  // unit, so the cut cell stays open to the end): every complete entry stays.
  std::vector<uint8_t> withSizes(whole.begin(), whole.begin() + static_cast<long>(cut));
  for (int i = 0; i < 3; ++i) LexiconWriter::putI32(withSizes, 0x01000100);
  g_errors.clear();
  ASSERT_TRUE(lexicon->loadFromMemory(withSizes, "German"));
  EXPECT_TRUE(lexicon->lookup("menu_start", text));
  EXPECT_EQ(text, "Starten");
  EXPECT_FALSE(lexicon->lookup("menu_quit", text));
  EXPECT_EQ(lexicon->entryCount(), 1u);
  EXPECT_TRUE(g_errors.empty());
}

TEST_F(LexiconTest, SizesThatDoNotCoverTheFile) {
  struct Case { int32_t adjust; size_t entries; } cases[] = {
      {-2, 3},          // the last text does not fit
      {-1000, 0},       // negative sizes: nothing fits
      {0x3fffffff, 4},  // far too large: the block is held to the file's size
  };
  for (const auto& c : cases) {
    g_errors.clear();
    LexiconPtr lexicon;
    EXPECT_TRUE(lexicon->loadFromMemory(LexiconWriter::build(c_rows, c.adjust), "English")) << c.adjust;
    EXPECT_EQ(lexicon->entryCount(), c.entries) << c.adjust;
    EXPECT_LE(lexicon->poolSize(), LexiconWriter::build(c_rows).size());
    if (c.entries < 4) {
      ASSERT_EQ(g_errors.size(), 1u) << c.adjust;
      EXPECT_EQ(g_errors[0].rfind("Lexicon memory failure ", 0), 0u) << g_errors[0];
    } else {
      EXPECT_TRUE(g_errors.empty());
    }
  }
  // One byte short: every counted byte and the block size are reported.
  g_errors.clear();
  LexiconPtr lexicon;
  lexicon->loadFromMemory(LexiconWriter::build(c_rows, -1), "English");
  ASSERT_EQ(g_errors.size(), 1u);
  EXPECT_EQ(g_errors[0], "Lexicon memory failure 69 67");
}

TEST_F(LexiconTest, CountsBeyondTheFileAreHarmless) {
  std::vector<uint8_t> bytes = LexiconWriter::build(c_rows);
  // Huge row and column counts: reading stops at the end of the file.
  std::vector<uint8_t> huge = bytes;
  huge[0] = huge[1] = huge[2] = 0xff, huge[3] = 0x7f;
  huge[4] = huge[5] = huge[6] = 0xff, huge[7] = 0x7f;
  LexiconPtr lexicon;
  lexicon->loadFromMemory(huge, "English");
  std::vector<uint8_t> negative = bytes;
  negative[7] = 0x80;  // negative column count
  EXPECT_FALSE(lexicon->loadFromMemory(negative, "English"));
}

TEST_F(LexiconTest, CharacterSetAndBuckets) {
  LexiconPtr lexicon;
  ASSERT_TRUE(lexicon->loadFromMemory(
      LexiconWriter::build({{u"Key", u"English"}, {u"a", u"abba"}, {u"b", u"b"}}), "English"));
  std::u16string set;
  lexicon->getCharacterSet(set);
  EXPECT_EQ(set, std::u16string(u"ab\0", 3));
  EXPECT_EQ(Lexicon::bucketOf("Ab"), Lexicon::bucketOf("aB"));
  EXPECT_EQ(Lexicon::bucketOf("ab"), ('a' + 'b') & 1023);
  // Bytes above 0x7f count as negative.
  EXPECT_EQ(Lexicon::bucketOf("\xff"), 1023);
}

TEST_F(LexiconTest, ClassEntryCreatesThroughTheInterface) {
  ClassEntry entry = lexiconClassEntry();
  EXPECT_EQ(entry.classId, 850003u);
  EXPECT_STREQ(entry.classIdString, "orka.tes2.tool.Lexicon.Excel");
  IBase* object = entry.factory(IID_ILexicon, nullptr);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(entry.factory(12345, nullptr), nullptr);
  EXPECT_EQ(object->release(), 0u);
}

TEST_F(LexiconTest, TheLexiconModuleRegistersTheClass) {
  IModule* module = createLexiconModule();
  g_classManager->registerModule(module);
  IBase* object = g_classManager->createInstanceByName("orka.tes2.tool.Lexicon.Excel", IID_ILexicon, nullptr);
  ASSERT_NE(object, nullptr);
  auto* lexicon = static_cast<ILexicon*>(object);
  EXPECT_TRUE(lexicon->load(write("a.dat", LexiconWriter::build(c_rows)), "English"));
  std::string text;
  EXPECT_TRUE(lexicon->lookup("menu_quit", text));
  EXPECT_EQ(text, "Quit");
  lexicon->release();
  g_classManager->unregisterModule(module);
  module->release();
}

class LocalizationTest : public LexiconTest {
 protected:
  std::string modFile, levelFile, otherMod;
  void SetUp() override {
    LexiconTest::SetUp();
    modFile = write("mod.dat", LexiconWriter::build({{u"Key", u"English", u"German", u"French"},
                                                     {u"hello", u"Hello", u"Hallo", u"Bonjour"},
                                                     {u"greek", u"\u03a9", u"\u03a9", u"\u03a9"},
                                                     {u"shared", u"mod", u"mod", u"mod"}}));
    otherMod = write("other.dat", LexiconWriter::build({{u"Key", u"English", u"German", u"French"},
                                                        {u"greek", u"g", u"g", u"g"}}));
    levelFile = write("level.dat", LexiconWriter::build({{u"Key", u"English", u"German", u"French"},
                                                         {u"shared", u"level", u"Ebene", u"niveau"}}));
  }
};

TEST_F(LocalizationTest, LanguagesAndLookupOrder) {
  Localization local;
  EXPECT_EQ(Localization::getLanguageName(1), "German");
  EXPECT_EQ(Localization::getLanguageName(9), "");
  local.setLanguage(1);  // the first choice only records it
  EXPECT_EQ(local.getLanguage(), 1);
  local.loadLexicon(modFile, false, false);
  local.loadLexicon(otherMod, false, false);
  EXPECT_EQ(local.lookup("hello"), "Hallo");
  EXPECT_EQ(local.lookup("shared"), "mod");
  // A text beyond U+00FF falls through to the next lexicon, then to the key.
  EXPECT_EQ(local.lookup("greek"), "g");
  EXPECT_EQ(local.lookupWide("greek"), u"\u03a9");
  local.loadLexicon(levelFile, true, true);
  EXPECT_EQ(local.lookup("shared"), "Ebene");
  EXPECT_EQ(local.lookup("unknown key"), "unknown key");
  // A later choice reloads only the remembered files.
  local.setLanguage(2);
  EXPECT_EQ(local.lexiconCount(), 1u);
  EXPECT_EQ(local.lookup("shared"), "niveau");
  EXPECT_EQ(local.lookup("hello"), "hello");
  local.setLanguage(42);
  EXPECT_EQ(local.getLanguage(), 2);
  EXPECT_EQ(g_errors, std::vector<std::string>{"Localization: no language with index 42"});
  // A file that fails to load is dropped quietly.
  local.loadLexicon((dir / "missing.dat").string(), true, false);
  EXPECT_EQ(local.lexiconFiles().size(), 1u);
}

TEST_F(LocalizationTest, OnlyLexiconWithBeyondLatin1FallsBackToKey) {
  Localization local;
  local.setLanguage(0);
  local.loadLexicon(modFile, false, false);
  EXPECT_EQ(local.lookup("greek"), "greek");
}

TEST(CodePage1252, Widening) {
  EXPECT_EQ(widenCodePage1252("A\x80z"), u"A\u20acz");
  struct Case { unsigned char byte; char16_t unit; } cases[] = {
      {0x00, 0x0000}, {0x7f, 0x007f}, {0x80, 0x20ac}, {0x81, 0x0081}, {0x8d, 0x008d},
      {0x8f, 0x008f}, {0x90, 0x0090}, {0x9d, 0x009d}, {0x92, 0x2019}, {0x9f, 0x0178},
      {0xa0, 0x00a0}, {0xe9, 0x00e9}, {0xff, 0x00ff}};
  for (const auto& c : cases)
    EXPECT_EQ(widenCodePage1252(std::string(1, static_cast<char>(c.byte)))[0], c.unit) << int(c.byte);
  Localization local;
  EXPECT_EQ(local.lookupWide("price \x80"), u"price \u20ac");
}

}  // namespace
