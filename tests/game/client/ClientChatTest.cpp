#include <gtest/gtest.h>

#include <array>

#include "game/client/ClientChat.h"

namespace orka::ks {
namespace {

std::string fakeLocalise(const std::string& key) { return "<" + key + ">"; }

TEST(ClientChat, ReceivedLinesCarryNameAndTeamTag) {
  const ChatSender allies{"Bob", 2};
  const ChatSender axis{"Ann", 1};
  const ChatSender spectator{"Cid", 0};
  struct Case {
    const ChatSender* sender;
    bool toAll, plain;
    const char* expected;
  } cases[] = {
      {&allies, false, false, "Bob [<TEAM_CHAT_ALLIES>]: go"},
      {&axis, false, false, "Ann [<TEAM_CHAT_AXIS>]: go"},
      {&spectator, false, false, "Cid: go"},
      {&allies, true, false, "Bob: go"},
      {&allies, true, true, "go"},
      {nullptr, true, false, "go"},  // unknown sender: the text alone
  };
  for (const Case& c : cases)
    EXPECT_EQ(composeChatLine(c.sender, "go", c.toAll, c.plain, fakeLocalise), c.expected) << c.expected;
}

TEST(ClientChat, EchoLines) {
  EXPECT_EQ(composeEchoLine("Ann", 1, "hi", true), "Ann: hi");
  EXPECT_EQ(composeEchoLine("Ann", 1, "hi", false), "Ann [axis]: hi");
  EXPECT_EQ(composeEchoLine("Ann", 2, "hi", false), "Ann [allied]: hi");
  EXPECT_EQ(composeEchoLine("Ann", 0, "hi", false), "Ann: hi");
}

struct Tables {
  std::array<uint8_t, 256> maps{}, kick{}, kickTeam{};
  VoteTables view() { return {maps.data(), kick.data(), kickTeam.data()}; }
};

TEST(ClientChat, NewKickVoteClearsTheTableAndAnnounces) {
  Tables t;
  t.kick[9] = 4;
  const std::string line = applyVoteNotice({1, 7, 0x83, 5}, t.view(), {});
  EXPECT_EQ(line, "New Kick Player-vote Issued. Vote Cast On Player 7. (3 cast of 5 needed)");
  EXPECT_EQ(t.kick[9], 0);
  EXPECT_EQ(t.kick[7], 3);

  // A later vote of the same poll keeps the table and drops the head.
  EXPECT_EQ(applyVoteNotice({1, 9, 0x01, 5}, t.view(), {}), "Vote Cast On Player 9. (1 cast of 5 needed)");
  EXPECT_EQ(t.kick[7], 3);
}

TEST(ClientChat, VoteKinds) {
  Tables t;
  EXPECT_EQ(applyVoteNotice({2, 4, 0x82, 3}, t.view(), {}),
            "New Kick Team-player-vote Issued. Vote Cast On Player 4. (2 cast of 3 needed)");
  EXPECT_EQ(t.kickTeam[4], 2);
  EXPECT_EQ(applyVoteNotice({0, 1, 0x81, 2}, t.view(), {"a", "b"}),
            "New Map-vote Issued. Vote Cast On Map 1, b. (1 cast of 2 needed)");
  // A map index beyond the list names no map rather than reading past it.
  EXPECT_EQ(applyVoteNotice({0, 200, 0x01, 2}, t.view(), {"a"}), "Vote Cast On Map 200, . (1 cast of 2 needed)");
  // No votes cast: the table follows, nothing is shown.
  t.kick[5] = 2;
  EXPECT_EQ(applyVoteNotice({1, 5, 0x00, 2}, t.view(), {}), "");
  EXPECT_EQ(t.kick[5], 0);
  EXPECT_EQ(applyVoteNotice({3, 5, 0x85, 2}, t.view(), {}), "");
}

TEST(ClientChat, MarkerRangeAndCone) {
  const tes2::Vec3 eye{0, 0, 0};
  const tes2::Vec3 ahead{0, 0, 1};
  EXPECT_TRUE(markerInView(eye, ahead, {0, 0, 600.0f}, 0.9f));
  EXPECT_FALSE(markerInView(eye, ahead, {0, 0, 600.01f}, 0.9f));
  EXPECT_FALSE(markerInView(eye, ahead, {0, 0, -10.0f}, 0.0f));
  EXPECT_FALSE(markerInView(eye, ahead, {10.0f, 0, 1.0f}, 0.9f));
  // An object at the eye has no direction; it is not taken as straight ahead.
  EXPECT_FALSE(markerInView(eye, ahead, eye, 0.5f));
}

}  // namespace
}  // namespace orka::ks
