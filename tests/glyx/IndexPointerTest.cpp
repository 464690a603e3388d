// The input-index pointer: player numbers for devices, locked and unlocked.
#include <gtest/gtest.h>

#include <vector>

#include "glyx/IndexPointer.h"
#include "glyx/NumberData.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

class IndexSystem : public RecordingSystem {
 public:
  ClassInfo* getPointerClass() const override { return &DynamicIndexPointer::staticClassInfo(); }
};

// Keeps the input index of every button event that reaches it.
class IndexRecorder : public Node {
 public:
  bool handleEvent(System&, Area&, NodeState&, const EventRecord& event) override {
    if (event.kind == ButtonPress || event.kind == ButtonRelease || event.kind == ButtonReleaseOutside)
      indexes.push_back(event.inputIndex);
    return true;
  }
  std::vector<int> indexes;
};

struct PointerFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(system.init());
    pointer = dynamic_cast<DynamicIndexPointer*>(system.getPointer());
    ASSERT_NE(pointer, nullptr);
    *system.getRootLink() = &recorder;
    system.getOwnState().current = NodeState::encode(1, true);
  }
  void TearDown() override { *system.getRootLink() = nullptr; }
  // The indexes the presses (device numbers) arrive with.
  std::vector<int> press(const std::vector<int>& devices) {
    recorder.indexes.clear();
    for (int device : devices) {
      system.buttonPress(Select, device, 1);
      system.update(0);
    }
    return recorder.indexes;
  }
  std::vector<float> players() {
    std::vector<float> out;
    for (int k = 0; k < 5; ++k) out.push_back(data.getFloatAt(system, k));
    return out;
  }
  void run(Action& action) {
    Area area;
    NodeState state;
    action.execute(system, area, state, {});
  }

  IndexSystem system;
  IndexRecorder recorder;
  DynamicIndexPointer* pointer = nullptr;
  PlayerInputIndexData data;
};

TEST_F(PointerFixture, UnlockedEveryDeviceIsPlayerOne) {
  EXPECT_EQ(press({3}), std::vector<int>{1});
  EXPECT_EQ(players(), (std::vector<float>{2, 0, 0, 0, 0}));
  EXPECT_EQ(press({9, -1}), (std::vector<int>{1, 1}));  // no such devices: numbers unchanged
  EXPECT_EQ(players(), (std::vector<float>{2, 0, 0, 0, 0}));
  EXPECT_EQ(data.getElementCount(system), 4);
  EXPECT_EQ(data.getChar(system, 0), 0);
}

TEST_F(PointerFixture, LockedDevicesNumberInOrderOfFirstPress) {
  LockPointerAction lock;
  run(lock);
  EXPECT_TRUE(pointer->isLocked());
  EXPECT_EQ(press({2, 4, 2}), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(players(), (std::vector<float>{1, 3, 0, 0, 0}));

  recorder.indexes.clear();
  system.buttonRelease(Select, 4);
  system.buttonRelease(Select, 0);
  system.update(0);
  EXPECT_EQ(recorder.indexes, (std::vector<int>{2, 1}));

  // Index 0 frees the numbers but keeps counting.
  EXPECT_EQ(press({0, 1}), (std::vector<int>{1, 3}));
  EXPECT_EQ(players(), (std::vector<float>{0, 0, 0, 0, 0}));  // players 1, 2 free; 3 is device 1 (0-based 0)
  EXPECT_EQ(pointer->numberOf(1), 3);
  EXPECT_TRUE(pointer->isLocked());

  UnlockPointerAction unlock;
  run(unlock);
  EXPECT_FALSE(pointer->isLocked());
  EXPECT_EQ(pointer->numberOf(1), DynamicIndexPointer::c_none);
}

TEST_F(PointerFixture, LastIndexAndPlainPointer) {
  FloatData last;
  last.value = -7;
  LastInputIndexAction action;
  action.lastInputIndex = &last;
  Area area;
  NodeState state;
  EventRecord event;
  event.inputIndex = 0;
  action.execute(system, area, state, event);
  EXPECT_EQ(last.value, -7);
  event.inputIndex = 2;
  action.execute(system, area, state, event);
  EXPECT_EQ(last.value, 1);

  RecordingSystem plain;
  ASSERT_TRUE(plain.init());
  LockPointerAction lock;
  lock.execute(plain, area, state, {});  // a plain pointer: nothing happens
  EXPECT_EQ(data.getFloatAt(plain, 0), 0);
}

}  // namespace
}  // namespace orka::glyx::testing
