// What a team radio call or a local voice message shows and plays on this
// machine: the line with its grid reference, the radio sound, the minimap
// mark, the soldier's voice, hand sign and lips, the medic and repair markers,
// and everything a message that must not show leaves untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "menus/RadioPage.h"

namespace orka::ks::testing {
namespace {

constexpr int32_t c_local = 7, c_ann = 3, c_eve = 4;

struct Line {
  std::u16string text;
  int32_t playerId;
  int32_t team;
  bool operator==(const Line&) const = default;
};

struct Speech {
  int32_t playerId;
  int32_t handSign;
  std::string letters;
  bool operator==(const Speech&) const = default;
};

struct PointDouble {
  tes2::Vec3 position;
  std::string name;
  int32_t team = 0;
};

// The players and control points the page asks about, and every effect of a
// shown message recorded. Grid squares are 100 units: x picks the letter
// from "A", z the number from 1.
struct DisplayHostDouble : IRadioPageHost {
  tes2::world::IObject* object(size_t index) { return reinterpret_cast<tes2::world::IObject*>(&points[index]); }
  PointDouble* point(tes2::world::IObject* object) { return reinterpret_cast<PointDouble*>(object); }

  bool isLoadingTextShown() override { return false; }
  bool hasLocalPlayer() override { return players.count(c_local) != 0; }
  bool isLocalPlayerAlive() override { return hasLocalPlayer() && players[c_local].alive; }
  int32_t getLocalPlayerId() override { return hasLocalPlayer() ? c_local : -1; }
  bool isLocalPlayerOnFoot() override { return true; }
  int32_t getControlledVehicleCategory() override { return -1; }
  bool getControlledPosition(tes2::Vec3& position) override {
    position = players[c_local].position;
    return true;
  }
  std::vector<tes2::world::IObject*> getControlPoints() override {
    std::vector<tes2::world::IObject*> out;
    for (size_t i = 0; i < points.size(); ++i) out.push_back(object(i));
    return out;
  }
  bool isUnableToChangeTeam(tes2::world::IObject*) override { return false; }
  std::string getControlPointName(tes2::world::IObject* controlPoint) override { return point(controlPoint)->name; }
  bool getPosition(tes2::world::IObject* object, tes2::Vec3& position) override {
    position = point(object)->position;
    return true;
  }
  GameRole getGameRole() override { return NoGame; }
  void sendFromClient(int32_t, bool) override {}
  void sendFromServer(int32_t, int32_t, bool) override {}
  // Keys show as themselves but for the control points' names.
  std::u16string lookupWide(const std::string& key) override {
    const std::string shown = key.rfind("CP_", 0) == 0 ? "Point " + key.substr(3) : key;
    return std::u16string(shown.begin(), shown.end());
  }
  std::u16string getInputKeyName(int32_t) override { return {}; }

  bool findSpeaker(int32_t playerId, RadioSpeaker& speaker) override {
    auto found = players.find(playerId);
    if (found == players.end()) return false;
    speaker = found->second;
    return true;
  }
  int32_t getLocalPlayerTeam() override { return players[c_local].team; }
  int32_t getLocalSoldierKit() override { return localKit; }
  bool isIgnored(int32_t playerId) override { return ignored.count(playerId) != 0; }
  bool getIgnoreRadioText() override { return ignoreText; }
  bool getIgnoreRadioAudio() override { return ignoreAudio; }
  std::string getVoiceLanguage(int32_t playerId) override { return languages[playerId]; }
  int32_t getControlPointTeam(tes2::world::IObject* controlPoint) override { return point(controlPoint)->team; }
  std::string getGridReference(const tes2::Vec3& position) override {
    return std::string(1, char('A' + int(position.x / 100.0f))) + std::to_string(1 + int(position.z / 100.0f));
  }
  void addTeamMessage(const std::u16string& text, int32_t playerId, int32_t team) override {
    lines.push_back({text, playerId, team});
  }
  void addRadioSender(int32_t playerId) override { marked.push_back(playerId); }
  void playRadioSound(int32_t number) override { sounds.push_back(number); }
  void playVoice(int32_t playerId, int32_t voice) override { voices.emplace_back(playerId, voice); }
  void speak(int32_t playerId, int32_t handSign, const std::string& letters) override {
    speeches.push_back({playerId, handSign, letters});
  }
  void setCallMarker(int32_t playerId, int32_t which) override { markers.emplace_back(playerId, which); }

  bool silent() const {
    return lines.empty() && marked.empty() && sounds.empty() && voices.empty() && speeches.empty() && markers.empty();
  }

  std::map<int32_t, RadioSpeaker> players;
  std::vector<PointDouble> points;
  std::map<int32_t, std::string> languages;
  std::map<int32_t, bool> ignored;
  int32_t localKit = 1;
  bool ignoreText = false;
  bool ignoreAudio = false;

  std::vector<Line> lines;
  std::vector<int32_t> marked;
  std::vector<int32_t> sounds;
  std::vector<std::pair<int32_t, int32_t>> voices;
  std::vector<Speech> speeches;
  std::vector<std::pair<int32_t, int32_t>> markers;
};

class RadioDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The local player and Ann on team 1 (Ann in square C4), Eve on team 2.
    host.players[c_local] = {true, "Bob", 1, true, true, {50.0f, 0.0f, 50.0f}};
    host.players[c_ann] = {true, "Ann", 1, true, true, {250.0f, 10.0f, 350.0f}};
    host.players[c_eve] = {true, "Eve", 2, true, true, {20.0f, 0.0f, 20.0f}};
    host.points.push_back({{150.0f, 0.0f, 150.0f}, "CP_1", 1});
    host.points.push_back({{450.0f, 0.0f, 750.0f}, "CP_2", 2});
    host.points.push_back({{750.0f, 0.0f, 50.0f}, "CP_3", 0});
    page.fillControlPoints();
  }

  DisplayHostDouble host;
  RadioPage page{&host};
};

TEST_F(RadioDisplayTest, ATeamRadioCallShowsItsGridLinePlaysItsSoundAndMarksTheSender) {
  page.showRadioMessage(c_ann, 15);
  EXPECT_EQ(host.lines, (std::vector<Line>{{u"[C4] Ann: RADIO_ARMOR_SPOTTED!", c_ann, 1}}));
  EXPECT_EQ(host.sounds, std::vector<int32_t>{14});
  EXPECT_EQ(host.marked, std::vector<int32_t>{c_ann});
  EXPECT_TRUE(host.voices.empty() && host.speeches.empty());

  // Sound numbers do not follow the ids.
  struct Case {
    int32_t id;
    const char16_t* text;
    int32_t sound;
  };
  for (const Case& c : {Case{1, u"RADIO_ROGER", 0}, Case{14, u"RADIO_APC_SUPPORT", 13},
                        Case{13, u"RADIO_ARTILLERY_READY", 11}, Case{57, u"RADIO_LOCAL_GET_FLAG_BACK", 5},
                        Case{58, u"RADIO_LOCAL_PROTECT_FLAGCARRIER", 4}, Case{59, u"RADIO_ARTILLERY_SUPPORT", 12}}) {
    host.lines.clear();
    host.sounds.clear();
    page.showRadioMessage(c_ann, c.id);
    ASSERT_EQ(host.lines.size(), 1u) << c.id;
    EXPECT_EQ(host.lines[0].text, u"[C4] Ann: " + std::u16string(c.text) + u"!") << c.id;
    EXPECT_EQ(host.sounds, std::vector<int32_t>{c.sound}) << c.id;
  }
}

TEST_F(RadioDisplayTest, AControlPointOfTheSendersTeamIsDefendedAnyOtherAttacked) {
  struct Case {
    int32_t sender;
    int32_t id;
    const char16_t* line;
    int32_t sound;
  };
  // The grid reference is the point's, not the sender's.
  for (const Case& c : {Case{c_ann, 22, u"[B2] Ann:  [Point 1] RADIO_DEFEND!", 22},
                        Case{c_ann, 23, u"[E8] Ann:  [Point 2] RADIO_ATTACK!", 21},
                        Case{c_ann, 24, u"[H1] Ann:  [Point 3] RADIO_ATTACK!", 21},
                        Case{c_eve, 23, u"[E8] Eve:  [Point 2] RADIO_DEFEND!", 22}}) {
    host.lines.clear();
    host.sounds.clear();
    page.showRadioMessage(c.sender, c.id);
    ASSERT_EQ(host.lines.size(), 1u) << c.id;
    EXPECT_EQ(host.lines[0].text, c.line);
    EXPECT_EQ(host.sounds, std::vector<int32_t>{c.sound}) << c.id;
  }
}

TEST_F(RadioDisplayTest, IgnoringRadioTextDropsTheLineOnlyAndIgnoringAudioSilencesOnly) {
  host.ignoreText = true;
  page.showRadioMessage(c_ann, 15);
  EXPECT_TRUE(host.lines.empty());
  EXPECT_EQ(host.sounds, std::vector<int32_t>{14});
  EXPECT_EQ(host.marked, std::vector<int32_t>{c_ann});

  // A team mate's local message loses its line too, not its voice or lips.
  page.showLocalMessage(c_ann, 40);
  EXPECT_TRUE(host.lines.empty());
  EXPECT_EQ(host.voices, (std::vector<std::pair<int32_t, int32_t>>{{c_ann, 20}}));
  EXPECT_EQ(host.speeches, (std::vector<Speech>{{c_ann, 2, "MIMI"}}));
  host.voices.clear();
  host.speeches.clear();

  host.ignoreText = false;
  host.ignoreAudio = true;
  host.sounds.clear();
  page.showRadioMessage(c_ann, 15);
  EXPECT_EQ(host.lines.size(), 1u);
  EXPECT_TRUE(host.sounds.empty());

  // Unheard, a soldier on foot still signs and moves his lips.
  page.showLocalMessage(c_ann, 40);
  EXPECT_TRUE(host.voices.empty());
  EXPECT_EQ(host.speeches, (std::vector<Speech>{{c_ann, 2, "MIMI"}}));
  EXPECT_EQ(host.lines.back(), (Line{u"Ann: RADIO_LOCAL_MEDIC", c_ann, 1})) << "no grid reference, no \"!\"";
}

TEST_F(RadioDisplayTest, ASoldierOnFootSpeaksInHisTeamsLanguageAndInAVehicleOnlyHisVoiceIsHeard) {
  host.languages[c_ann] = "German";
  page.showLocalMessage(c_ann, 40);
  EXPECT_EQ(host.voices, (std::vector<std::pair<int32_t, int32_t>>{{c_ann, 20}}));
  EXPECT_EQ(host.speeches, (std::vector<Speech>{{c_ann, 2, "Eim_;i_om_iioie_"}}));

  // No hand sign for the attack call; "none" is outside 0 to 6.
  host.speeches.clear();
  host.languages[c_ann] = "";
  page.showLocalMessage(c_ann, 30);
  ASSERT_EQ(host.speeches.size(), 1u);
  EXPECT_TRUE(host.speeches[0].handSign < 0 || host.speeches[0].handSign > 6);
  EXPECT_EQ(host.speeches[0].letters, "iei");

  host.players[c_ann].onFoot = false;
  host.voices.clear();
  host.speeches.clear();
  page.showLocalMessage(c_ann, 31);
  EXPECT_EQ(host.voices, (std::vector<std::pair<int32_t, int32_t>>{{c_ann, 3}}));
  EXPECT_TRUE(host.speeches.empty());
}

TEST_F(RadioDisplayTest, AnEnemysLocalMessageIsSpokenWithoutALine) {
  page.showLocalMessage(c_eve, 48);
  EXPECT_TRUE(host.lines.empty());
  EXPECT_EQ(host.voices, (std::vector<std::pair<int32_t, int32_t>>{{c_eve, 6}}));
  EXPECT_EQ(host.speeches, (std::vector<Speech>{{c_eve, 1, "EOME"}}));
  EXPECT_EQ(host.marked, std::vector<int32_t>{c_eve});
}

TEST_F(RadioDisplayTest, MedicAndRepairCallsMarkTheCallerForTheRightKitOnly) {
  page.showLocalMessage(c_ann, 40);
  EXPECT_TRUE(host.markers.empty()) << "the local player is no medic";
  host.localKit = 3;
  page.showLocalMessage(c_ann, 40);
  page.showLocalMessage(c_ann, 54);
  page.showLocalMessage(c_local, 40);
  host.localKit = 4;
  page.showLocalMessage(c_ann, 54);
  host.localKit = -1;
  page.showLocalMessage(c_ann, 54);
  EXPECT_EQ(host.markers, (std::vector<std::pair<int32_t, int32_t>>{{c_ann, 1}, {c_ann, 2}}));
}

TEST_F(RadioDisplayTest, TheLocalPlayersOwnMessageShowsWithoutAMarkForHimself) {
  page.showRadioMessage(c_local, 2);
  page.showLocalMessage(c_local, 31);
  EXPECT_EQ(host.lines, (std::vector<Line>{{u"[A1] Bob: RADIO_NEGATIVE!", c_local, 1},
                                           {u"Bob: RADIO_LOCAL_ROGER", c_local, 1}}));
  EXPECT_TRUE(host.marked.empty());
  EXPECT_EQ(host.sounds, std::vector<int32_t>{1});
}

TEST_F(RadioDisplayTest, WhatMustNotShowLeavesEverythingUntouched) {
  // Ids outside the tables, whatever a peer sends, and a point the list lacks.
  for (int32_t id : {0, 3, 7, 25, 28, 29, 40, 50, 54, 60, -1, 65535}) page.showRadioMessage(c_ann, id);
  for (int32_t id : {0, 1, 15, 22, 33, 34, 35, 50, 55, 59, -1, 65535}) page.showLocalMessage(c_ann, id);
  EXPECT_TRUE(host.silent());

  auto both = [&] {
    page.showRadioMessage(c_ann, 15);
    page.showLocalMessage(c_ann, 31);
  };
  page.showRadioMessage(99, 15);
  host.players[c_ann].alive = false;
  both();
  host.players[c_ann].alive = true;
  host.ignored[c_ann] = true;
  both();
  host.ignored.clear();
  host.players[c_local].alive = false;
  both();
  host.players.erase(c_local);
  both();
  EXPECT_TRUE(host.silent());

  // Before the first in-game frame fills the list, and after the level ends.
  host.players[c_local] = {true, "Bob", 1, true, true, {}};
  page.clearControlPoints();
  both();
  EXPECT_TRUE(host.silent());
  page.fillControlPoints();
  both();
  EXPECT_FALSE(host.silent());
}

TEST_F(RadioDisplayTest, ASenderWhoControlsNothingNamesNoSquareButAPointStillDoes) {
  host.players[c_ann].placed = false;
  page.showRadioMessage(c_ann, 15);
  page.showRadioMessage(c_ann, 22);
  EXPECT_EQ(host.lines, (std::vector<Line>{{u"[] Ann: RADIO_ARMOR_SPOTTED!", c_ann, 1},
                                           {u"[B2] Ann:  [Point 1] RADIO_DEFEND!", c_ann, 1}}));
}

TEST_F(RadioDisplayTest, APointGoneWithItsLevelIsNotRead) {
  host.points.pop_back();
  page.showRadioMessage(c_ann, 24);
  EXPECT_TRUE(host.silent());
}

}  // namespace
}  // namespace orka::ks::testing
