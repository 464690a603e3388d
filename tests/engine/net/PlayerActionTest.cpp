#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "NetTestSupport.h"
#include "engine/io/InputState.h"
#include "engine/net/BitStream.h"
#include "engine/net/Connection.h"
#include "engine/net/PlayerAction.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/net/PlayerActionManager.h"

namespace orka::tes2::net {
namespace {

using PlayerActionTest = test::NetTest;

// The manager only keeps the player as a handle; the buffer does the work.
KsPlayer* handle(PlayerActionBuffer& buffer) { return reinterpret_cast<KsPlayer*>(&buffer); }

PlayerAction numbered(int32_t sequence) {
  PlayerAction action;
  action.sequence = sequence;
  action.axes[0] = uint16_t((sequence * 7) & 4095);
  action.axes[5] = uint16_t((sequence * 13) & 4095);
  action.buttons = uint32_t(sequence) * 2654435761u & 0x03ffffffu;
  return action;
}

void expectSame(const PlayerAction& a, const PlayerAction& b) {
  for (int k = 0; k < PlayerAction::c_axisCount; ++k) EXPECT_EQ(a.axes[k], b.axes[k]) << "axis " << k;
  EXPECT_EQ(a.buttons, b.buttons);
  EXPECT_EQ(a.sequence, b.sequence);
}

TEST_F(PlayerActionTest, FromInputQuantisesAxesAndMapsButtons) {
  struct AxisCase {
    float value;
    bool mapped;
    uint16_t expected;
  };
  const AxisCase axes[] = {{-16, true, 0},     {0, true, 2047},   {8, true, 3071},      {16, true, 4095},
                           {-40, true, 0},     {40, true, 4095},  {0.01f, true, 2048},  {16, false, 2047}};
  for (const AxisCase& c : axes) {
    io::PlayerInputState state;
    state.setHasInput(io::c_PIThrottle, c.mapped);
    state.values[io::c_PIThrottle] = c.value;
    PlayerAction action;
    action.sequence = 77;
    action.fromInput(state);
    EXPECT_EQ(action.axes[io::c_PIThrottle], c.expected) << c.value << (c.mapped ? "" : " unmapped");
    EXPECT_EQ(action.axes[io::c_PIYaw], 2047) << "an unmapped axis is centred";
    EXPECT_EQ(action.sequence, 77);
  }
  for (int input = 0; input < io::c_playerInputCount; ++input) {
    io::PlayerInputState state;
    state.setHasInput(input, true);
    state.values[input] = 1.0f;
    PlayerAction action;
    action.fromInput(state);
    const bool button = input >= 8 && input <= 33;
    EXPECT_EQ(action.buttons, button ? 1u << (input - 8) : 0u) << "input " << input;
    EXPECT_EQ(action.extra, input == io::c_PICommunication ? 0x100u : 0u) << "input " << input;
  }
  ASSERT_FALSE(errorLog().empty());
  EXPECT_EQ(errorLog().back(), "playeraction, input out of range, only supports 32:buttons at the momemnt. bit:40");

  io::PlayerInputState unmapped;
  unmapped.values[io::c_PIFire] = 1.0f;
  unmapped.values[io::c_PICommunication] = 1.0f;
  PlayerAction action;
  action.fromInput(unmapped);
  EXPECT_EQ(action.buttons, 0u) << "a pressed but unmapped button gives no bit";
  EXPECT_EQ(action.extra, 0u);
}

TEST_F(PlayerActionTest, ToInputGivesBackTheSameAction) {
  PlayerAction action = numbered(12345);
  action.axes[0] = 741;
  action.axes[1] = 0;
  action.axes[2] = 4095;
  action.axes[3] = 2047;
  action.extra = PlayerAction::c_communicationBit;
  io::PlayerInputState state;
  state.values[40] = 3.0f;
  action.toInput(state);
  EXPECT_FLOAT_EQ(state.values[1], -16.0f);
  EXPECT_FLOAT_EQ(state.values[2], 16.0f);
  EXPECT_EQ(state.values[40], 0.0f) << "the state is cleared first";
  EXPECT_TRUE(state.isPressed(io::c_PICommunication));
  EXPECT_FLOAT_EQ(state.values[0], -10.21f) << "hundredths of the axis value";
  EXPECT_EQ(state.values[3], 0.0f);
  PlayerAction again;
  again.fromInput(state);
  EXPECT_EQ(again.buttons, action.buttons);
  EXPECT_EQ(again.extra, action.extra);
}

TEST_F(PlayerActionTest, BufferNumbersDropsAndResets) {
  PlayerActionBuffer buffer;
  EXPECT_EQ(buffer.currentAction().axes[0], 2047);
  buffer.reset(10);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(buffer.addLocal(PlayerAction()).sequence, 10 + i);
  EXPECT_EQ(buffer.sequenceCounter(), 15);
  buffer.dropBefore(9);
  EXPECT_EQ(buffer.count(), 5u) << "the oldest is already newer";
  buffer.dropBefore(12);
  ASSERT_EQ(buffer.count(), 3u);
  EXPECT_EQ(buffer.oldest().sequence, 12);
  buffer.dropBefore(40);
  EXPECT_TRUE(buffer.empty()) << "a number that is not queued empties the list";
  buffer.push(numbered(-3));
  EXPECT_EQ(buffer.sequenceCounter(), -3);
  buffer.reset(-7);
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(buffer.currentSequence(), -7);
  EXPECT_EQ(buffer.currentAction().sequence, -7);
}

// A step with no fresh action repeats the current one at rest but for its
// buttons, which stay held for two seconds of such steps; a dropped action's
// buttons count in the next one.
TEST_F(PlayerActionTest, RestStepsKeepTheButtonsAWhileAndDroppedPressesCarryOn) {
  PlayerActionBuffer buffer;
  PlayerAction held = numbered(4);
  held.axes[3] = 4000;  // throttle: movement
  held.axes[4] = 100;   // looking
  held.buttons = 0x5;
  buffer.setCurrent(held);
  for (int32_t i = 0; i < PlayerActionBuffer::c_heldRestSteps; ++i) {
    const PlayerAction rest = buffer.restStep();
    ASSERT_EQ(rest.buttons, 0x5u) << i;
    const bool moving = i < PlayerActionBuffer::c_movementRestSteps;
    ASSERT_EQ(rest.axes[3], moving ? 4000 : PlayerAction::c_axisCentre) << i;
    ASSERT_EQ(rest.axes[4], PlayerAction::c_axisCentre) << i;
  }
  EXPECT_EQ(buffer.restStep().buttons, 0u) << "a silent client lets go";
  buffer.setCurrent(held);
  EXPECT_EQ(buffer.restStep().buttons, 0x5u) << "a fresh action counts again";

  PlayerAction pressed = numbered(5), released = numbered(6);
  pressed.buttons = 0x8;
  released.buttons = 0x1;
  buffer.push(pressed);
  buffer.push(released);
  buffer.dropOldest();
  EXPECT_EQ(buffer.currentSequence(), 5);
  ASSERT_EQ(buffer.count(), 1u);
  EXPECT_EQ(buffer.oldest().buttons, 0x9u);
  buffer.dropOldest();
  buffer.dropOldest();
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(buffer.currentSequence(), 6);
}

struct Link {
  PlayerActionBuffer clientBuffer, serverBuffer;
  PlayerActionManager client, server;
  BitStream stream{1024};
  PacketRecord record;
  Link() {
    client.setPlayer(handle(clientBuffer), &clientBuffer);
    server.setPlayer(handle(serverBuffer), &serverBuffer);
  }
  // Writes the client's section and returns the bytes it took.
  int32_t write() {
    stream.reset();
    return client.writePacket(stream, record, 0);
  }
  bool deliver() {
    std::vector<uint8_t> bytes(stream.data(), stream.data() + stream.sizeInBytes());
    stream.loadForReading(bytes.data(), uint32_t(bytes.size()));
    return server.readPacket(stream);
  }
  std::vector<int32_t> pushed() const {
    std::vector<int32_t> out;
    for (const PlayerAction& a : serverBuffer.actions()) out.push_back(a.sequence);
    return out;
  }
};

TEST_F(PlayerActionTest, SectionCarriesTheWindowAndPushesOnlyNewActions) {
  Link link;
  EXPECT_EQ(link.write(), 0) << "nothing queued, nothing written";
  EXPECT_EQ(link.stream.size(), 0u);
  link.client.queueAction(numbered(-5));
  EXPECT_EQ(link.write(), (4 + 32 + 104 + 7) / 8);
  // -5 travels as a sign bit and its magnitude.
  const uint8_t* d = link.stream.data();
  EXPECT_EQ(d[0] & 0x0f, 1);
  EXPECT_EQ((d[0] >> 4) & 1, 1);
  EXPECT_EQ((d[0] >> 5) | (d[1] & 0x3) << 3, 5);
  ASSERT_TRUE(link.deliver());
  EXPECT_TRUE(link.pushed().empty()) << "not newer than the starting -1";
  for (int s = 1; s <= 3; ++s) link.client.queueAction(numbered(s));
  EXPECT_EQ(link.client.windowCount(), 3) << "-5 is not numbered on from: a section's numbers run on";
  EXPECT_EQ(link.write(), (4 + 32 + 3 * 104 + 7) / 8);
  ASSERT_TRUE(link.deliver());
  EXPECT_EQ(link.pushed(), (std::vector<int32_t>{1, 2, 3}));
  for (const PlayerAction& a : link.serverBuffer.actions()) expectSame(a, numbered(a.sequence));
  ASSERT_TRUE(link.deliver());
  EXPECT_EQ(link.pushed().size(), 3u) << "a repeated section pushes nothing";
  link.client.queueAction(numbered(4));
  link.client.queueAction(numbered(5));
  EXPECT_EQ(link.client.windowCount(), 5) << "1 to 3 go in two more packets";
  link.write();
  ASSERT_TRUE(link.deliver());
  EXPECT_EQ(link.pushed(), (std::vector<int32_t>{1, 2, 3, 4, 5})) << "only the new ones, in order";
  EXPECT_EQ(link.server.lastReceived(), 5);
  EXPECT_EQ(link.server.getError(), 0);
}

TEST_F(PlayerActionTest, MalformedSectionsAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
  };
  const Case cases[] = {
      {"count 0", {0x00}, true},
      {"count 7 cut short", {0x07, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, false},
      {"count 11, beyond a section", {0x0b, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, false},
      {"count 15", {0x0f}, false},
      {"cut after the number", {0x01, 0, 0, 0, 0}, false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    Link link;
    link.stream.loadForReading(c.bytes.data(), uint32_t(c.bytes.size()));
    EXPECT_EQ(link.server.readPacket(link.stream), c.accepted) << c.name;
    EXPECT_EQ(link.server.getError(), c.accepted ? 0 : 2) << c.name;
    EXPECT_TRUE(link.serverBuffer.empty()) << c.name;
    EXPECT_FALSE(link.stream.hasError()) << c.name;
  }
}

TEST_F(PlayerActionTest, OverflowIsStickyAndLeavesTheStream) {
  Link link;
  for (int s = 0; s < 3; ++s) link.client.queueAction(numbered(s));
  link.stream.reset();
  link.stream.setLimit(20);
  EXPECT_EQ(link.client.writePacket(link.stream, link.record, 0), 0);
  EXPECT_EQ(link.client.getError(), 2);
  EXPECT_EQ(link.stream.size(), 0u);
  EXPECT_FALSE(link.stream.hasError());

  PlayerActionManager noPlayer;
  noPlayer.queueAction(numbered(1));
  link.stream.reset();
  EXPECT_EQ(noPlayer.writePacket(link.stream, link.record, 0), 0);
  EXPECT_EQ(link.stream.size(), 0u);
}

// A client sends one packet a frame with the frame's steps' actions. Packets
// dropped at random: every action reaches the server once and in order,
// unless the three packets from its own frame's on were all lost, also when
// a slow frame ran more steps than three (a window of the newest three lost
// the others, and the server applied steps without input instead). Frames of
// more than three steps fill the section before an action's third packet:
// some go in fewer, but none is lost while every packet arrives.
TEST_F(PlayerActionTest, UnderLossEachActionArrivesOnceUnlessThreePacketsInARowWereLost) {
  struct Case {
    int stepsAFrame;
    double loss;
  };
  for (const Case c : {Case{1, 0.3}, Case{3, 0.3}, Case{4, 0.0}, Case{10, 0.0}}) {
    SCOPED_TRACE(testing::Message() << c.stepsAFrame << " steps a frame");
    Link link;
    std::mt19937 random(99);
    std::bernoulli_distribution lose(c.loss);
    const int frames = 2000;
    std::vector<bool> lost(frames);
    for (int f = 0; f < frames; ++f) {
      for (int k = 0; k < c.stepsAFrame; ++k) link.client.queueAction(numbered(f * c.stepsAFrame + k));
      ASSERT_GT(link.write(), 0);
      lost[f] = lose(random);
      if (!lost[f]) {
        ASSERT_TRUE(link.deliver());
      }
    }
    std::vector<int32_t> pushed = link.pushed();
    for (size_t i = 1; i < pushed.size(); ++i) ASSERT_LT(pushed[i - 1], pushed[i]);
    size_t next = 0, gaps = 0;
    for (int s = 0; s < frames * c.stepsAFrame; ++s) {
      const int f = s / c.stepsAFrame;
      const bool carried = !lost[f] || (f + 1 < frames && !lost[f + 1]) || (f + 2 < frames && !lost[f + 2]);
      const bool arrived = next < pushed.size() && pushed[next] == s;
      ASSERT_EQ(arrived, carried) << "action " << s;
      if (arrived) ++next;
      if (!carried) ++gaps;
    }
    EXPECT_EQ(gaps > 0, c.loss > 0) << "the seed gives some runs of three losses";
    for (const PlayerAction& a : link.serverBuffer.actions()) expectSame(a, numbered(a.sequence));
  }
}

TEST_F(PlayerActionTest, ConnectionCarriesActionsAsStreamZero) {
  Connection connection;
  auto* manager = dynamic_cast<PlayerActionManager*>(connection.manager(0));
  ASSERT_NE(manager, nullptr);
  PlayerActionBuffer buffer;
  manager->setPlayer(handle(buffer), &buffer);
  manager->queueAction(numbered(4));
  ASSERT_TRUE(connection.transmit());
  EXPECT_EQ(connection.packetsSent(), 1u);
  EXPECT_EQ(connection.writeStream().data()[0] & 0x3f, 1) << "only stream 0 in the mask";
}

}  // namespace
}  // namespace orka::tes2::net
