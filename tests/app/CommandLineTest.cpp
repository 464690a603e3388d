#include <gtest/gtest.h>

#include <string>

#include "app/AppHosts.h"
#include "app/CommandLine.h"
#include "app/ExpansionMods.h"
#include "app/Setup.h"

namespace orka::ks {
namespace {

enum { Restart = 0, PlayerName = 8, Game = 20 };

CommandLine programOptions() {
  CommandLine line;
  line.addOption(Restart, "restart");
  line.addOption(PlayerName, "playerName");
  line.addOption(Game, "game");
  line.addOption(Game, "mod");  // a second name for an id is ignored
  return line;
}

TEST(CommandLine, ParsesOptionsInTextOrder) {
  struct Case {
    const char* text;
    bool any;
    CommandLine::Pairs pairs;
  };
  const Case cases[] = {
      {"+game Kestal +restart 1", true, {{Game, "Kestal"}, {Restart, "1"}}},
      {"+playerName \"Big Joe\" +game X", true, {{PlayerName, "Big Joe"}, {Game, "X"}}},
      {"+playerName \"Big Joe +game X", true, {{Game, "X"}}},  // nothing for the open quote
      {"+unknown 5 +game Kestal", true, {{Game, "Kestal"}}},
      {"game Kestal restart 1", false, {}},
      {"", false, {}},
      {"+game", true, {}},             // no blank after the name
      {"+Game Kestal", true, {}},      // names are case-sensitive
      {"+mod Tellun1", true, {}},      // the id kept its first name
      {"+game Kestal\t+restart 1", true, {{Game, "Kestal"}, {Restart, "1"}}},
      {"+playerName \"a +game b\"", true, {{PlayerName, "a +game b"}, {Game, "b\""}}},
  };
  CommandLine line = programOptions();
  for (const Case& c : cases) {
    CommandLine::Pairs pairs = {{99, "stale"}};
    EXPECT_EQ(line.parse(c.text, pairs), c.any) << c.text;
    EXPECT_EQ(pairs, c.pairs) << c.text;
  }
}

TEST(CommandLine, LongValuesAreReadWhole) {
  CommandLine line = programOptions();
  const std::string name(300, 'x');
  CommandLine::Pairs pairs;
  ASSERT_TRUE(line.parse("+playerName " + name + " +restart 1", pairs));
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].second, name);
  ASSERT_TRUE(line.parse("+playerName \"" + name + "\"", pairs));
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].second, name);
}

TEST(ExpansionMods, ModToJoinWith) {
  EXPECT_EQ(modToJoinWith("KESTAL", "tellun2"), "tellun2");
  EXPECT_EQ(modToJoinWith("Tellun1", "Tellun2"), "Tellun1");
  EXPECT_EQ(modToJoinWith("Kestal", "OtherMod"), "Kestal");
  std::string name = "kept";
  modPathToExpansionName("MODS/tellun2/", name);
  EXPECT_EQ(name, "Tellun2");
  modPathToExpansionName("mods/Kestal/", name);
  EXPECT_EQ(name, "Tellun2");
}

class ModMenu final : public IKsMenu {
 public:
  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}
  std::string getActiveModName() override { return active; }
  std::string active;
};

TEST(ExpansionMods, AnswersFromTheMenuAndTheCurrentMod) {
  ks::Setup setup;
  auto* menu = new ModMenu();
  setup.menu.reset(menu);
  setup.activeMod.name = "tellun1";
  std::string name;

  menu->active = "TELLUN1";
  EXPECT_TRUE(getActiveExpansionName(name));
  EXPECT_EQ(name, "tellun1");
  EXPECT_TRUE(isActiveExpansionCurrent());
  menu->active = "Tellun2";
  EXPECT_FALSE(isActiveExpansionCurrent());
  menu->active = "";
  EXPECT_FALSE(getActiveExpansionName(name));
  EXPECT_EQ(name, "kestal");

  EXPECT_TRUE(isBaseModCompatible("kestal"));
  EXPECT_TRUE(isJoinableBaseModServer("Kestal"));
  EXPECT_FALSE(isJoinableBaseModServer("Tellun1"));
  setup.activeMod.name = "Kestal";
  EXPECT_FALSE(isBaseModCompatible("Kestal"));
}

}  // namespace
}  // namespace orka::ks
