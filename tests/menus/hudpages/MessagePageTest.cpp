// The message page: the mine warning at the registry's root, and the lines and
// sounds of control points changing hands, objectives completed and the flag
// events. No lexicon is loaded, so each text shows as its key.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "menus/MessagePage.h"
#include "tests/menus/hudpages/HudPagesSupport.h"

namespace orka::ks::testing {
namespace {

using tes2::world::IObject;
using tes2::world::IPlayer;

// The page hands players and objectives to its host without looking at them,
// so the double names them by address.
struct Named {
  std::string name;
  bool alive = true;
};

struct ObjectiveDouble {
  std::string nameKey;
  int32_t team = 0;
  std::string completionKey;
};

class MessageHostDouble final : public IMessagePageHost {
 public:
  bool findControlPointName(int32_t id, std::string& nameKey) override {
    for (const auto& [pointId, name] : points)
      if (pointId == id) {
        nameKey = name;
        return true;
      }
    return false;
  }
  bool getLocalPlayerTeam(int32_t& team) override {
    if (!localTeam) return false;
    team = *localTeam;
    return true;
  }
  bool getObjectiveTexts(IObject* objective, std::string& nameKey, int32_t& team,
                         std::string& completionKey) override {
    for (ObjectiveDouble& known : objectives)
      if (objective == asObject(known)) {
        nameKey = known.nameKey;
        team = known.team;
        completionKey = known.completionKey;
        return true;
      }
    return false;
  }
  std::string getPlayerName(IPlayer* player) override { return named(player).name; }
  bool isPlayerAlive(IPlayer* player) override { return named(player).alive; }
  void addChatMessage(const std::u16string& text, int32_t team) override { lines.emplace_back(text, team); }
  void playGamePlaySound(int32_t number) override { gamePlaySounds.push_back(number); }
  void playCtfSound(int32_t number) override { ctfSounds.push_back(number); }

  static IObject* asObject(ObjectiveDouble& objective) { return reinterpret_cast<IObject*>(&objective); }
  static IPlayer* asPlayer(Named& player) { return reinterpret_cast<IPlayer*>(&player); }
  static Named& named(IPlayer* player) { return *reinterpret_cast<Named*>(player); }

  void clear() {
    lines.clear();
    gamePlaySounds.clear();
    ctfSounds.clear();
  }

  std::vector<std::pair<int32_t, std::string>> points;
  std::optional<int32_t> localTeam;
  std::vector<ObjectiveDouble> objectives;
  std::vector<std::pair<std::u16string, int32_t>> lines;
  std::vector<int32_t> gamePlaySounds;
  std::vector<int32_t> ctfSounds;
};

using Lines = std::vector<std::pair<std::u16string, int32_t>>;
using Sounds = std::vector<int32_t>;

class MessagePageTest : public HudPagesTest {
 protected:
  MessageHostDouble host;
  MessagePage page{&host};
};

TEST_F(MessagePageTest, MineIconIsBoolDataAtTheRoot) {
  page.setSystem(&system);
  ASSERT_TRUE(page.registerData());
  EXPECT_EQ(value("ShowMineIcon"), 0.0f);
  page.setShowMineIcon(true);
  EXPECT_EQ(value("ShowMineIcon"), 1.0f);
  EXPECT_TRUE(page.getShowMineIcon());
  EXPECT_TRUE(shownErrors().empty());
}

TEST_F(MessagePageTest, MineIconThatCannotBeMadeShowsTheRegisterError) {
  menus::setAllocationFailure([](const std::string& name) { return name == "ShowMineIcon"; });
  page.setSystem(&system);
  EXPECT_TRUE(page.registerData());
  EXPECT_EQ(shownErrors(), (std::vector<std::string>{"Error RegisterData: Failed to register: ShowMineIcon in "}));
  EXPECT_TRUE(std::isnan(value("ShowMineIcon")));
}

TEST_F(MessagePageTest, ControlPointLinesAndSoundsFollowTheLocalTeam) {
  host.points = {{0, "QUAY"}, {3, "HARBOUR_GATE"}, {3, "SECOND_WITH_THE_ID"}};
  const struct {
    int32_t oldTeam, newTeam;
    std::optional<int32_t> localTeam;
    Lines lines;
    Sounds sounds;
  } cases[] = {
      {1, 2, 2, {{u"[HARBOUR_GATE] ALLIES_CAPTURED ", 2}}, {0}},
      {1, 2, 1, {{u"[HARBOUR_GATE] ALLIES_CAPTURED ", 2}}, {1}},
      {2, 1, 1, {{u"[HARBOUR_GATE] AXIS_CAPTURED ", 1}}, {0}},
      {0, 1, 2, {{u"[HARBOUR_GATE] AXIS_CAPTURED ", 1}}, {}},
      {1, 2, std::nullopt, {{u"[HARBOUR_GATE] ALLIES_CAPTURED ", 2}}, {}},
      // Turning neutral: no line, only the side that lost it hears it.
      {2, 0, 2, {}, {1}},
      {2, 0, 1, {}, {}},
      {1, 3, 1, {}, {1}},
  };
  for (const auto& c : cases) {
    host.clear();
    host.localTeam = c.localTeam;
    page.controlPointCaptured(c.oldTeam, c.newTeam, 3);
    EXPECT_EQ(host.lines, c.lines) << c.oldTeam << " -> " << c.newTeam;
    EXPECT_EQ(host.gamePlaySounds, c.sounds) << c.oldTeam << " -> " << c.newTeam;
    EXPECT_TRUE(host.ctfSounds.empty());
  }
}

TEST_F(MessagePageTest, UnknownControlPointAddsAndPlaysNothing) {
  host.points = {{0, "QUAY"}};
  host.localTeam = 2;
  page.controlPointCaptured(1, 2, 1);
  EXPECT_TRUE(host.lines.empty());
  EXPECT_TRUE(host.gamePlaySounds.empty());
}

TEST_F(MessagePageTest, ObjectiveLinesCarryTheNameWhenThereIsOne) {
  host.objectives = {{"BRIDGE", 1, "AXIS_DESTROYED_OBJECTIVE1"},
                     {"", 2, "ALLIES_DESTROYED_OBJECTIVE1"},
                     {"RADIO", 0, "NEITHER"},
                     {"RADIO", 3, "NEITHER"}};
  host.localTeam = 1;
  for (ObjectiveDouble& objective : host.objectives) page.objectiveMessage(MessageHostDouble::asObject(objective));
  ObjectiveDouble unknown;
  page.objectiveMessage(MessageHostDouble::asObject(unknown));
  page.objectiveMessage(nullptr);
  EXPECT_EQ(host.lines,
            (Lines{{u"[BRIDGE] AXIS_DESTROYED_OBJECTIVE1 ", 1}, {u"ALLIES_DESTROYED_OBJECTIVE1 ", 2}}));
  EXPECT_TRUE(host.gamePlaySounds.empty());
  EXPECT_TRUE(host.ctfSounds.empty());
}

TEST_F(MessagePageTest, FlagEventsByKind) {
  Named living{"Kurt", true};
  Named fallen{"Dale\xe9", false};
  const struct {
    int32_t kind;
    Named* player;
    Lines lines;
    Sounds sounds;
  } cases[] = {
      {0, &living, {{u" [TEAM_CHAT_AXIS]: Kurt STOLE_THE_FLAG", 0}}, {0}},
      {1, &living, {{u" [TEAM_CHAT_ALLIES]: Kurt STOLE_THE_FLAG", 0}}, {1}},
      {2, &living, {{u" [TEAM_CHAT_AXIS]: Kurt CAPTURED_THE_FLAG", 0}}, {2}},
      {3, &living, {{u" [TEAM_CHAT_ALLIES]: Kurt CAPTURED_THE_FLAG", 0}}, {3}},
      // An Axis player returning the flag is announced under the Allies.
      {4, &living, {{u" [TEAM_CHAT_ALLIES]: Kurt RETURNED_THE_FLAG", 0}}, {4}},
      {5, &living, {{u" [TEAM_CHAT_AXIS]: Kurt RETURNED_THE_FLAG", 0}}, {5}},
      // A drop counts only when the carrier fell; it has no sound.
      {6, &fallen, {{u" [TEAM_CHAT_ALLIES]: Dale\u00e9 DROPPED_THE_FLAG", 0}}, {}},
      {7, &fallen, {{u" [TEAM_CHAT_AXIS]: Dale\u00e9 DROPPED_THE_FLAG", 0}}, {}},
      {6, &living, {}, {}},
      {7, &living, {}, {}},
      {8, &living, {}, {}},
      {-1, &living, {}, {}},
  };
  for (const auto& c : cases) {
    host.clear();
    page.addMessage(c.kind, MessageHostDouble::asPlayer(*c.player));
    EXPECT_EQ(host.lines, c.lines) << c.kind;
    EXPECT_EQ(host.ctfSounds, c.sounds) << c.kind;
    EXPECT_TRUE(host.gamePlaySounds.empty());
  }
  page.addMessage(0, nullptr);
  EXPECT_TRUE(host.lines.empty());
}

TEST_F(MessagePageTest, WithoutAHostNothingHappens) {
  MessagePage alone;
  alone.controlPointCaptured(1, 2, 0);
  alone.objectiveMessage(nullptr);
  Named player{"Kurt"};
  alone.addMessage(0, MessageHostDouble::asPlayer(player));
  EXPECT_FALSE(alone.getShowMineIcon());
}

}  // namespace
}  // namespace orka::ks::testing
