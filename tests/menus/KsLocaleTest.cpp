// Localised texts: lexicon tables written by lexicons/make_lexicons.sh, the
// string data that look their ids up, and the node that settles them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/BuildProfile.h"
#include "engine/core/Debug.h"
#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "menus/KsLocaleData.h"
#include "tests/common/TempDir.h"
#include "tests/menus/MenusTestSupport.h"

namespace orka::glyx::testing {
namespace {

class KsLocaleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new test::TempDir("lexicons");
    const std::string command = "bash lexicons/make_lexicons.sh '" + s_dir->str() + "'";
    s_made = s_dir->ok() && std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    delete s_dir;
    s_dir = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(s_made) << "lexicons/make_lexicons.sh failed";
    system.init();
    locale.valid = &valid;
    text.localeData = &locale;
    text.valid = &valid;
    text.stringId = &id;
  }
  bool load(const char* file, const char* language = "English") {
    return locale.loadLexicon(system, s_dir->at(file).c_str(), language);
  }
  // The characters the string data yields, up to its 0.
  std::u16string read(KsLocaleStringData& data) {
    std::u16string out;
    for (int i = 0; i < 200; ++i) {
      const int c = data.getChar(system, i);
      if (!c) break;
      out.push_back(static_cast<char16_t>(c));
    }
    return out;
  }
  std::u16string readId(const char* value) {
    id.setString(system, value);
    return read(text);
  }

  static test::TempDir* s_dir;
  static bool s_made;
  RecordingSystem system;
  FloatData valid;
  StringData id{"MENU_OK", "id"};
  KsLocaleData locale;
  KsLocaleStringData text;
};

test::TempDir* KsLocaleTest::s_dir = nullptr;
bool KsLocaleTest::s_made = false;

TEST_F(KsLocaleTest, IdsAreLookedUpWithoutRegardToCaseAndShownAsThemselvesWhenUnknown) {
  EXPECT_EQ(readId("MENU_OK"), u"MENU_OK");
  // The keys found go to the debug log only: nothing in the game's profile,
  // and nothing on stdout in either.
  static std::vector<std::string> s_keys;
  s_keys.clear();
  tes2::setDebugHandler(tes2::DTDebug, [](int, const std::string&, const std::string&, int, const std::string&,
                                          const std::string& message, const std::string&) { s_keys.push_back(message); });
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(load("menu.lex"));
  EXPECT_TRUE(s_keys.empty());
  tes2::setBuildProfile(tes2::BuildProfile::Launcher);
  ASSERT_TRUE(load("menu.lex"));
  tes2::setBuildProfile(tes2::BuildProfile::Game);
  tes2::setDebugHandler(tes2::DTDebug, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(s_keys, (std::vector<std::string>{"found key:MENU_OK", "found key:LINES", "found key:SHARED"}));
  EXPECT_EQ(readId("menu_ok"), u"Okay");
  EXPECT_EQ(readId("NOT_THERE\x80"), u"NOT_THERE\u20ac");
  EXPECT_EQ(locale.lookupText("Menu_Ok"), u"Okay");
  // The language column is chosen without regard to case either.
  ASSERT_TRUE(load("menu.lex", "german"));
  EXPECT_EQ(readId("MENU_OK"), u"Gut");
}

TEST_F(KsLocaleTest, BackslashNReadsAsLineFeedThenCarriageReturn) {
  ASSERT_TRUE(load("menu.lex"));
  const std::u16string expected = u"Line one\n\rLine two";
  EXPECT_EQ(readId("LINES"), expected);
}

TEST_F(KsLocaleTest, ALaterTableWinsAndBrokenFilesChangeNothing) {
  ASSERT_TRUE(load("menu.lex"));
  EXPECT_EQ(locale.lookupText("SHARED"), u"old");
  ASSERT_TRUE(load("patch.lex"));
  EXPECT_EQ(locale.lookupText("shared"), u"new");
  EXPECT_EQ(locale.lookupText("MENU_OK"), u"Okay");  // the older table still answers
  ASSERT_EQ(locale.tableCount(), 2u);

  valid.value = 1;
  locale.resolvedCount = 4;
  for (const char* file : {"german_only.lex", "short_tail.lex", "missing.lex"}) {
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(load(file)) << file;
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(locale.tableCount(), 2u) << file;
    EXPECT_EQ(valid.value, 1) << file;
    EXPECT_EQ(locale.resolvedCount, 4) << file;
  }
  EXPECT_EQ(locale.lookupText("SHARED"), u"new");
  // A good load unsettles the look-ups.
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(load("patch.lex"));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(valid.value, 0);
  EXPECT_EQ(locale.resolvedCount, 0);
  EXPECT_EQ(locale.lastSeenCount, -1);
}

TEST_F(KsLocaleTest, TheNodeRaisesValidAfterTenStableUpdatesAndTextsThenComeFromTheCache) {
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(load("menu.lex"));
  ::testing::internal::GetCapturedStdout();
  KsLocaleNode node;
  node.localeData = &locale;
  NodeState state;
  Area area;
  EXPECT_EQ(readId("MENU_OK"), u"Okay");
  EXPECT_EQ(locale.resolvedCount, 1);  // counted once however often it is read
  EXPECT_TRUE(node.update(system, state, area, 0.1f));  // the count is seen
  for (int i = 0; i < 9; ++i) node.update(system, state, area, 0.1f);
  EXPECT_EQ(valid.value, 0);
  node.update(system, state, area, 0.1f);  // the tenth stable update
  EXPECT_EQ(valid.value, 1);
  // Settled: the id is no longer looked up.
  id.setString(system, "SHARED");
  EXPECT_EQ(read(text), u"Okay");
  // Writing through the string data changes the id and unsettles.
  ASSERT_TRUE(text.setString(system, "SHARED"));
  EXPECT_EQ(valid.value, 0);
  EXPECT_EQ(read(text), u"old");
}

TEST_F(KsLocaleTest, SetFloatStoresSevenDecimalsAsTheId) {
  ASSERT_TRUE(text.setFloat(system, 2.5f));
  EXPECT_STREQ(id.text(), "2.5000000");
  EXPECT_FLOAT_EQ(text.getFloat(system), 2.5f);
  // Without its locale the string data refuses, and reads nothing without an id.
  text.localeData = nullptr;
  EXPECT_FALSE(text.setFloat(system, 1));
  EXPECT_FALSE(text.setString(system, "x"));
  text.stringId = nullptr;
  EXPECT_EQ(read(text), u"");
  EXPECT_EQ(text.getFloat(system), 0);
}

}  // namespace
}  // namespace orka::glyx::testing
