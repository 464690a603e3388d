// The level menu script's commands through the console: a script with every
// command fills every field of its level's record, a second line replaces the
// first, the argument count is checked, and nothing changes without a
// current record or is found without the level list.
#include <functional>
#include <string>
#include <vector>

#include "tests/menus/singleplayer/SinglePlayerWorld.h"

namespace orka::menus::testing {
namespace {

struct FieldCase {
  const char* command;
  std::function<std::string(const LevelInfo&)> field;
};

const std::vector<FieldCase>& fieldCases() {
  using L = LevelInfo;
  static const std::vector<FieldCase> cases = {
      {"setAlliedCampaign", [](const L& l) { return l.alliedTexts[L::Campaign]; }},
      {"setAlliedHints", [](const L& l) { return l.alliedTexts[L::Hints]; }},
      {"setAlliedObjectives", [](const L& l) { return l.alliedTexts[L::Objectives]; }},
      {"setAlliedSkirmish", [](const L& l) { return l.alliedTexts[L::Skirmish]; }},
      {"setAxisCampaign", [](const L& l) { return l.axisTexts[L::Campaign]; }},
      {"setAxisHints", [](const L& l) { return l.axisTexts[L::Hints]; }},
      {"setAxisObjectives", [](const L& l) { return l.axisTexts[L::Objectives]; }},
      {"setAxisSkirmish", [](const L& l) { return l.axisTexts[L::Skirmish]; }},
      {"setAlliedDebriefingMajorVictory", [](const L& l) { return l.alliedDebriefing[L::MajorVictory]; }},
      {"setAlliedDebriefingMinorVictory", [](const L& l) { return l.alliedDebriefing[L::MinorVictory]; }},
      {"setAlliedDebriefingMajorDefeat", [](const L& l) { return l.alliedDebriefing[L::MajorDefeat]; }},
      {"setAlliedDebriefingMinorDefeat", [](const L& l) { return l.alliedDebriefing[L::MinorDefeat]; }},
      {"setAxisDebriefingMajorVictory", [](const L& l) { return l.axisDebriefing[L::MajorVictory]; }},
      {"setAxisDebriefingMinorVictory", [](const L& l) { return l.axisDebriefing[L::MinorVictory]; }},
      {"setAxisDebriefingMajorDefeat", [](const L& l) { return l.axisDebriefing[L::MajorDefeat]; }},
      {"setAxisDebriefingMinorDefeat", [](const L& l) { return l.axisDebriefing[L::MinorDefeat]; }},
      {"setMultiplayerBriefingObjectives", [](const L& l) { return l.multiplayerBriefingObjectives; }},
      {"setMultiplayerBriefingMapType", [](const L& l) { return l.multiplayerBriefingMapType; }},
      {"setObjectiveBriefing", [](const L& l) { return l.objectiveTexts[L::Briefing]; }},
      {"setObjectiveAlliedVictory", [](const L& l) { return l.objectiveTexts[L::AlliedVictory]; }},
      {"setObjectiveAlliedDefeat", [](const L& l) { return l.objectiveTexts[L::AlliedDefeat]; }},
      {"setObjectiveAxisVictory", [](const L& l) { return l.objectiveTexts[L::AxisVictory]; }},
      {"setObjectiveAxisDefeat", [](const L& l) { return l.objectiveTexts[L::AxisDefeat]; }},
      {"setLoadPicture", [](const L& l) { return l.loadPicture; }},
      {"setServerInfoIcon", [](const L& l) { return l.serverInfoIcon; }},
      {"setMapId", [](const L& l) { return l.mapId; }},
      {"setBackgroundMusic", [](const L& l) { return l.backgroundMusic; }},
  };
  return cases;
}

class LevelCommandsTest : public SinglePlayerWorld {};

TEST_F(LevelCommandsTest, AMenuScriptFillsEveryFieldOfItsLevel) {
  ASSERT_EQ(fieldCases().size(), 27u);
  std::string script = "game.setLocalized 1\n";
  // Each text names its command; the first map id is replaced by the second line.
  for (const FieldCase& c : fieldCases()) script += std::string("game.") + c.command + " " + c.command + "_text\n";
  script += "game.setMapId second_id\n";
  script += "Game.setAlliedHints \"hints with blanks\"\n";
  writeDiskFile("Kestal/Levels/Alpha/Menu/init.con", script);
  addLevel("Beta", {"GameTypes/conquest.con"});

  LevelList& list = scanLevels();
  ASSERT_EQ(list.getLevelCount(), 2u);
  const LevelInfo& alpha = *list.findLevel("Alpha");
  EXPECT_TRUE(alpha.localized);
  for (const FieldCase& c : fieldCases()) {
    std::string expected = std::string(c.command) + "_text";
    if (std::string(c.command) == "setMapId") expected = "second_id";
    if (std::string(c.command) == "setAlliedHints") expected = "hints with blanks";
    EXPECT_EQ(c.field(alpha), expected) << c.command;
  }
  // The level without a script keeps its empty texts.
  const LevelInfo& beta = *list.findLevel("Beta");
  EXPECT_FALSE(beta.localized);
  for (const FieldCase& c : fieldCases()) EXPECT_EQ(c.field(beta), "") << c.command;
}

TEST_F(LevelCommandsTest, ArgumentCountCurrentRecordAndAvailability) {
  addLevel("Alpha", {"GameTypes/conquest.con"});
  LevelList& list = scanLevels();
  LevelInfo& alpha = *list.findLevel("Alpha");
  ASSERT_EQ(list.getCurrent(), &alpha);

  EXPECT_EQ(run("game.setAlliedCampaign a b"), "Too many arguments, the max no of arguments is 1!");
  EXPECT_EQ(run("game.setAlliedCampaign"), "Too few arguments, the min no of arguments is 1!");
  EXPECT_EQ(alpha.alliedTexts[LevelInfo::Campaign], "");
  EXPECT_EQ(run("game.setAlliedCampaign later"), "");
  EXPECT_EQ(alpha.alliedTexts[LevelInfo::Campaign], "later");
  EXPECT_EQ(run("game.setLocalized 1"), "");
  EXPECT_TRUE(alpha.localized);

  // No current record: every command runs and changes nothing.
  list.setCurrent(nullptr);
  for (const FieldCase& c : fieldCases()) EXPECT_EQ(run(std::string("game.") + c.command + " other"), "");
  EXPECT_EQ(run("game.setLocalized 0"), "");
  EXPECT_TRUE(alpha.localized);
  EXPECT_EQ(alpha.alliedTexts[LevelInfo::Campaign], "later");
  for (const FieldCase& c : fieldCases()) EXPECT_NE(c.field(alpha), "other") << c.command;

  // Without the level list the names are unknown.
  levels.reset();
  EXPECT_EQ(run("game.setMapId x"), "Unknown object or method!");
  EXPECT_EQ(run("game.setLocalized 1"), "Unknown object or method!");
}

}  // namespace
}  // namespace orka::menus::testing
