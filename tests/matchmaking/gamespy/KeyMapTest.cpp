// Reading the key map file and translating keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "matchmaking/gamespy/KeyMap.h"
#include "tests/common/TempDir.h"
#include "tests/common/BuildPaths.h"

namespace orka::matchmaking::gamespy {
namespace {

std::vector<KeyMapEntry> entriesOf(const std::string& content) {
  orka::test::TempDir folder("orka-keymap");
  KeyMap map(folder.write("GameSpyKeyMap.ini", content));
  return map.entries();
}

struct LineCase {
  const char* line;
  bool accepted;
  const char* group;
  const char* key;
  const char* value;
};

TEST(KeyMap, LinesSplitIntoGroupKeyAndValue) {
  const LineCase cases[] = {
      {"info.hostname=hostname;\n", true, "info", "hostname", "hostname"},
      {"info.hostname=hostname #name\n", true, "info", "hostname", "hostname "},
      {"info.hostname=hostname\n", true, "info", "hostname", "hostname\n"},
      {"..info.hostname=hostname;\n", true, "info", "hostname", "hostname"},
      {"info.hostname==hostname;\n", true, "info", "hostname", "=hostname"},
      {"basic.a.b=c;\n", true, "basic", "a.b", "c"},
      {"info.hostname=;;#hostname\n", true, "info", "hostname", "hostname\n"},
      {"info.hostname=hostname", true, "info", "hostname", "hostname"},  // last line without a break
      {"# a comment\n", false, "", "", ""},
      {"info.hostname\n", false, "", "", ""},
      {"hostname=hostname;\n", false, "", "", ""},
      {"info.hostname=", false, "", "", ""},
      {"info.hostname=;\n", true, "info", "hostname", "\n"},  // only the ";" is skipped
      {"\n", false, "", "", ""},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<KeyMapEntry> entries = entriesOf(c.line);
    ASSERT_EQ(entries.size(), c.accepted ? 1u : 0u);
    if (!c.accepted) continue;
    EXPECT_EQ(entries[0].group, c.group);
    EXPECT_EQ(entries[0].key, c.key);
    EXPECT_EQ(entries[0].value, c.value);
  }
}

TEST(KeyMap, APartOver127CharactersSkipsItsLine) {
  const std::string k127(127, 'k'), k128(128, 'k');
  std::vector<KeyMapEntry> entries = entriesOf("info." + k127 + "=v;\ninfo." + k128 + "=v;\nrules.k=" + k128 + ";\n" + k128 + ".x=y;\nteams.t=u;\n");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, k127);
  EXPECT_EQ(entries[1].group, "teams");
}

TEST(KeyMap, ALineOver255CharactersGoesOnAsLinesOfItsOwn) {
  // 255 characters are one piece; what follows is read as the next line.
  std::string first = "info.k=" + std::string(247, 'x') + "#";
  ASSERT_EQ(first.size(), 255u);
  std::vector<KeyMapEntry> entries = entriesOf(first + "rules.r=s;\n");
  ASSERT_EQ(entries.size(), 1u);  // the first value is over 127 characters
  EXPECT_EQ(entries[0].group, "rules");
  EXPECT_EQ(entries[0].value, "s");
}

TEST(KeyMap, LookupTakesTheFirstEntryOfAnyGroup) {
  orka::test::TempDir folder("orka-keymap");
  KeyMap map(folder.write("map.ini", "basic.gamename=g1;\ninfo.gamename=g2;\nplayers.playername=player;\n"
                                     "players.playername=again;\n"));
  EXPECT_EQ(map.entries().size(), 4u);  // equal entries are kept too
  EXPECT_EQ(map.lookup("gamename"), "g1");
  EXPECT_EQ(map.lookup("playername"), "player");
  EXPECT_EQ(map.lookup("Gamename"), "Gamename");  // case counts
  EXPECT_EQ(map.lookup("gamenam"), "gamenam");
  EXPECT_EQ(map.lookup(""), "");
}

TEST(KeyMap, AMissingFileSaysSoAndLeavesTheMapEmpty) {
  testing::internal::CaptureStderr();
  KeyMap map("/nonexistent/GameSpyKeyMap.ini");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error locating file\n");
  EXPECT_TRUE(map.entries().empty());
  EXPECT_EQ(map.lookup("hostname"), "hostname");
}

TEST(KeyMap, TheShippedMapReadsWhole) {
  KeyMap map(ORKA_SHIPPED_KEY_MAP);
  EXPECT_EQ(map.lookup("playername"), "player");
  EXPECT_EQ(map.lookup("hostname"), "hostname");
  for (const KeyMapEntry& entry : map.entries()) {
    SCOPED_TRACE(entry.key);
    EXPECT_TRUE(entry.group == "basic" || entry.group == "info" || entry.group == "players" ||
                entry.group == "teams" || entry.group == "rules");
    EXPECT_EQ(entry.value.find_first_of("\\\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace orka::matchmaking::gamespy
