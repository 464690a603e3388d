#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/io/InputState.h"
#include "engine/net/PlayerAction.h"
#include "engine/net/PlayerActionBuffer.h"
#include "game/client/ClientPrediction.h"
#include "game/client/GameClient.h"
#include "game/players/KsPlayer.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks {
namespace {

using namespace tes2::io;
using tes2::net::PlayerAction;
using tes2::net::PlayerActionBuffer;

TEST(UnpackAction, AxesSpanSixteenBothWays) {
  const std::pair<uint16_t, float> cases[] = {{0, -16.0f}, {1024, -8.0f}, {2047, 0.0f}, {3071, 8.0f}, {4095, 16.0f}};
  for (auto [q, expected] : cases) {
    PlayerAction action;
    for (uint16_t& axis : action.axes) axis = q;
    PlayerInputState input;
    GameClient::unpackAction(action, input);
    for (int i = 0; i < 6; ++i) {
      EXPECT_TRUE(input.hasInput(i));
      EXPECT_FLOAT_EQ(input.values[i], expected) << "axis " << i << " from " << q;
    }
  }
}

TEST(UnpackAction, ButtonBitsMapToTheirInputsOnly) {
  PlayerAction action;
  action.buttons = (1u << 0) | (1u << 15);
  PlayerInputState input;
  input.values[c_PIReload] = 1.0f;  // stale values are cleared
  GameClient::unpackAction(action, input);
  for (int i = c_PIFire; i <= 33; ++i) {
    EXPECT_TRUE(input.hasInput(i)) << i;
    const float expected = (i == c_PIFire || i == c_PIAltFire) ? 1.0f : 0.0f;
    EXPECT_EQ(input.values[i], expected) << "input " << i;
  }
  EXPECT_TRUE(input.hasInput(c_PICommunication));
  EXPECT_EQ(input.values[c_PICommunication], 0.0f);
}

// A point mass pushed by the throttle and turned by the yaw: small enough
// to run on both sides, sensitive to the order and number of steps.
struct PointMass {
  float x = 0, z = 0, speed = 0, heading = 0;
  void step(const PlayerInputState& input) {
    constexpr float dt = 1.0f / 30.0f;
    speed += (input.values[c_PIThrottle] - speed * 0.3f) * dt;
    heading += input.values[c_PIYaw] * 0.05f * dt;
    x += speed * heading * dt;
    z += speed * dt;
  }
  bool operator==(const PointMass&) const = default;
};

PlayerAction actionAt(int i) {
  PlayerAction action;
  action.axes[c_PIYaw] = uint16_t((i * 731) % 4096);
  action.axes[c_PIThrottle] = uint16_t(2047 + (i % 7) * 250);
  action.buttons = i % 5 == 0 ? 1u : 0u;
  return action;
}

class ReplayWorld : public IReplayWorld {
 public:
  ReplayWorld(PointMass& predicted, const PointMass& server) : m_predicted(predicted), m_server(server) {}
  void restoreServerState() override { m_predicted = m_server; }
  void setReplaying(bool on) override { replaying.push_back(on); }
  void replayStep(const PlayerAction& action, const PlayerInputState& input) override {
    sequences.push_back(action.sequence);
    m_predicted.step(input);
  }
  std::vector<bool> replaying;
  std::vector<int32_t> sequences;

 private:
  PointMass& m_predicted;
  const PointMass& m_server;
};

TEST(ReplayActions, PredictionMeetsTheServerWhateverTheBacklog) {
  constexpr int total = 40;
  for (int held : {0, 5, 30}) {
    SCOPED_TRACE(held);
    PlayerActionBuffer buffer;
    PointMass server, predicted;
    PlayerInputState input;
    for (int i = 0; i < total; ++i) {
      const PlayerAction sent = buffer.addLocal(actionAt(i));
      GameClient::unpackAction(sent, input);
      predicted.step(input);  // applied at once on the client
      if (i < total - held) server.step(input);
    }
    // The server's state then drifts from the prediction (a correction).
    server.x += 0.25f;
    const int32_t ack = total - held - 1;
    buffer.dropBefore(ack);

    PointMass expected = server;
    for (int i = ack + 1; i < total; ++i) {
      GameClient::unpackAction(actionAt(i), input);
      expected.step(input);
    }
    ReplayWorld world(predicted, server);
    EXPECT_EQ(replayBufferedActions(buffer, world), held);
    EXPECT_EQ(predicted, expected);
    EXPECT_EQ(buffer.currentSequence(), ack);
    EXPECT_EQ(int(buffer.count()), held);
    ASSERT_EQ(int(world.sequences.size()), held);
    for (int k = 0; k < held; ++k) EXPECT_EQ(world.sequences[k], ack + 1 + k);
    EXPECT_EQ(world.replaying, (std::vector<bool>{true, false}));
  }
}

TEST(ReplayActions, AnEmptyBufferLeavesTheObjectAlone) {
  PlayerActionBuffer buffer;
  PointMass predicted{1, 2, 3, 4}, server;
  ReplayWorld world(predicted, server);
  EXPECT_EQ(replayBufferedActions(buffer, world), 0);
  EXPECT_EQ(predicted, (PointMass{1, 2, 3, 4}));
  EXPECT_TRUE(world.replaying.empty());
}

// Records what the local keys send to the controlled object.
class EventRecorder : public tes2::world::PlayerObject {
 public:
  void handleEvent(int32_t event, intptr_t value) override { events.emplace_back(event, value); }
  std::vector<std::pair<int32_t, intptr_t>> events;
};

class Selection : public IInputSelection {
 public:
  int32_t getSelection() override { return selection; }
  bool getSelectionFlag() override { return flag; }
  bool getMode() override { return false; }
  bool select(int32_t s, int32_t, bool f) override {
    if (s == refused) return false;
    selection = s;
    flag = f;
    return true;
  }
  int32_t selection = 0;
  bool flag = false;
  int32_t refused = -100;
};

class LocalInput : public ::testing::Test {
 protected:
  void SetUp() override { vehicle = new EventRecorder(); }
  void TearDown() override { vehicle->release(); }
  LocalInputSubject subject(bool onFoot) {
    LocalInputSubject s;
    s.vehicle = vehicle;
    s.onFoot = onFoot;
    s.player = 77;
    s.target = &selection;
    return s;
  }
  static PlayerInputState pressed(std::initializer_list<int> inputs) {
    PlayerInputState input;
    for (int i : inputs) {
      input.setHasInput(i, true);
      input.values[i] = 1.0f;
    }
    return input;
  }
  std::vector<int32_t> events() const {
    std::vector<int32_t> out;
    for (auto [e, v] : vehicle->events) {
      EXPECT_EQ(v, 77);
      out.push_back(e);
    }
    return out;
  }
  tes2::world::test::WorldEnvironment env;
  EventRecorder* vehicle = nullptr;
  Selection selection;
};

TEST_F(LocalInput, LiveAndReplayedKeys) {
  const PlayerInputState keys = pressed({c_PIFire, c_PIReload, c_PIAltFire, c_PIMenuSelect1, c_PIMenuSelect9});
  applyLocalItemInput(subject(true), keys, c_liveInput, {});
  EXPECT_EQ(events(), (std::vector<int32_t>{6, 8, 7, 9, 17}));

  vehicle->events.clear();
  applyLocalItemInput(subject(true), keys, c_replayedInput, {});
  EXPECT_EQ(events(), (std::vector<int32_t>{7, 9, 17}));  // no fire, no reload in a replay

  vehicle->events.clear();
  applyLocalItemInput(subject(false), keys, c_liveInput, {});
  EXPECT_EQ(events(), (std::vector<int32_t>{6, 8, 7}));  // items only on foot
  vehicle->events.clear();
  applyLocalItemInput(subject(false), keys, c_replayedInput, {});
  EXPECT_TRUE(events().empty());

  // A value at 0.5 or a missing mask bit is not a press.
  PlayerInputState half = pressed({c_PIFire});
  half.values[c_PIFire] = 0.5f;
  half.values[c_PIAltFire] = 1.0f;
  vehicle->events.clear();
  applyLocalItemInput(subject(true), half, c_liveInput, {});
  EXPECT_TRUE(events().empty());
}

TEST_F(LocalInput, CameraKeysNeedTheServersPermission) {
  selection.selection = 5;
  applyLocalItemInput(subject(true), pressed({c_PIToggleCameraMode}), c_liveInput, {false, false});
  EXPECT_EQ(selection.selection, 5);

  const CameraPermissions views{true, false};
  selection.refused = 6;
  applyLocalItemInput(subject(true), pressed({c_PIToggleCameraMode}), c_liveInput, views);
  EXPECT_EQ(selection.selection, 7);  // 6 refused, the next accepted
  selection.selection = 18;
  applyLocalItemInput(subject(true), pressed({c_PIToggleCameraMode}), c_liveInput, views);
  EXPECT_EQ(selection.selection, 0);  // wraps

  const std::pair<int, int32_t> fixed[] = {{31, 12}, {32, 13}, {33, 14}};
  for (auto [key, wanted] : fixed) {
    applyLocalItemInput(subject(true), pressed({key}), c_liveInput, views);
    EXPECT_EQ(selection.selection, wanted);
  }
}

TEST_F(LocalInput, NoseCamera) {
  const CameraPermissions nose{true, true};
  LocalInputSubject s = subject(true);
  s.targetHasNoseOffset = true;
  selection.selection = 3;
  applyLocalItemInput(s, pressed({c_PIToggleCameraMode}), c_liveInput, nose);
  EXPECT_EQ(selection.selection, 3);
  EXPECT_TRUE(selection.flag);
  applyLocalItemInput(s, pressed({c_PIToggleCameraMode}), c_liveInput, nose);
  EXPECT_EQ(selection.selection, 4);  // the flag was on: step on

  applyLocalItemInput(s, pressed({30}), c_liveInput, nose);
  EXPECT_EQ(selection.selection, 3);
  EXPECT_FALSE(selection.flag);
  applyLocalItemInput(s, pressed({30}), c_liveInput, nose);
  EXPECT_TRUE(selection.flag);  // toggled at selection 3

  s.targetHasNoseOffset = false;
  selection.flag = false;
  applyLocalItemInput(s, pressed({c_PIToggleCameraMode}), c_liveInput, nose);
  EXPECT_EQ(selection.selection, 4);  // no nose offset: steps
}

}  // namespace
}  // namespace orka::ks
