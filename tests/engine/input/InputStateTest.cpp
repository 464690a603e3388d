#include "engine/io/InputState.h"

#include <gtest/gtest.h>

#include <map>

#include "LogCapture.h"
#include "engine/io/IControlMap.h"

namespace orka::tes2::io {
namespace {

using test::LogCapture;

TEST(InputState, SetInputOutOfRangeLogsWithItsOwnCountAndStoresNothing) {
  LogCapture log;
  PlayerInputState player;
  player.inputMask = ~uint64_t{0};
  player.setInput(52, 3.0f);
  player.setInput(-1, true);
  GameInputState game;
  game.setInput(46, 1.0f);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"1 setInput out of range: 52. Max is: 52",
                                                   "2 setInput out of range: -1. Max is: 52",
                                                   "1 setInput out of range: 46. Max is: 46"}));
  for (const auto& m : log.messages()) {
    EXPECT_EQ(m.level, 4);
    EXPECT_GT(m.line, 0);
    EXPECT_NE(m.fileName, "");
  }
  for (float v : player.values) EXPECT_EQ(v, 0.0f);
}

TEST(InputState, SetInputNeedsTheMaskBitAndPressedIsAboveHalf) {
  LogCapture log;
  PlayerInputState s;
  s.setInput(c_PIFire, 1.0f);
  EXPECT_EQ(s.values[c_PIFire], 0.0f);
  EXPECT_TRUE(log.messages().empty());
  s.setHasInput(c_PIFire, true);
  s.setInput(c_PIFire, 0.5f);
  EXPECT_FALSE(s.isPressed(c_PIFire));
  s.setInput(c_PIFire, 0.51f);
  EXPECT_TRUE(s.isPressed(c_PIFire));
  s.setInput(c_PIFire, false);
  EXPECT_EQ(s.values[c_PIFire], 0.0f);
  EXPECT_FALSE(s.hasInput(52));
  EXPECT_FALSE(s.hasInput(-5));
  s.setHasInput(c_PIFire, false);
  EXPECT_EQ(s.inputMask, 0u);
}

// A control map stand-in with fixed answers per input.
class FixedMap : public IControlMap {
 public:
  std::map<int, bool> triggers;
  std::map<int, std::pair<float, bool>> axes;

  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  IBase* queryInterface(InterfaceId) override { return this; }
  void setName(const std::string&) override {}
  const std::string& getName() override { return m_name; }
  int getId() override { return 0; }
  void setId(int) override {}
  bool hasAxisMapping(int i) override { return axes.count(i) != 0; }
  bool hasTriggerMapping(int i) override { return triggers.count(i) != 0; }
  bool addKeyAndButtonToAxisMapping(int, int, int, int, uint32_t, bool) override { return false; }
  bool addButtonAndKeyToAxisMapping(int, int, uint32_t, int, int, bool) override { return false; }
  bool addPovToAxisMapping(int, int, int, int, int, int, bool) override { return false; }
  bool addKeysToAxisMapping(int, int, int, int, bool) override { return false; }
  bool addButtonsToAxisMapping(int, int, uint32_t, uint32_t, bool) override { return false; }
  bool addAxisToAxisMapping(int, int, int, bool, bool) override { return false; }
  bool addAxisToAxisPairMapping(int, int, int, int, bool, bool) override { return false; }
  bool addAxisToTriggerMapping(int, int, int, int, bool, int, int) override { return false; }
  bool addKeyToTriggerMapping(int, int, int, float, bool) override { return false; }
  bool addButtonToTriggerMapping(int, int, uint32_t, float, bool) override { return false; }
  void deleteMapping(int) override {}
  void deleteAllMappings() override {}
  void setButtonRiseTime(float) override {}
  void setButtonFallTime(float) override {}
  float getAxisValue(int i) override { return axes.count(i) ? axes[i].first : 0.0f; }
  bool getAxisFlag(int i) override { return axes.count(i) ? axes[i].second : false; }
  bool getTriggerState(int i) override { return triggers.count(i) ? triggers[i] : false; }
  bool isValid() override { return true; }
  void update(float) override {}

 private:
  std::string m_name;
};

TEST(InputState, ReadControlMapFillsValuesAndMasks) {
  FixedMap map;
  map.triggers[c_PIFire] = true;
  map.axes[c_PIYaw] = {-0.25f, true};
  map.axes[c_PIThrottle] = {0.75f, false};
  // Both kinds on one input: the axis wins, with its axis flag.
  map.triggers[c_PICameraX] = true;
  map.axes[c_PICameraX] = {0.5f, true};

  PlayerInputState s;
  s.values[20] = 9.0f;
  s.axisMask = 0xffff0000;
  ASSERT_TRUE(s.readControlMap(&map));
  EXPECT_EQ(s.values[c_PIFire], 1.0f);
  EXPECT_EQ(s.values[c_PIYaw], -0.25f);
  EXPECT_EQ(s.values[c_PIThrottle], 0.75f);
  EXPECT_EQ(s.values[c_PICameraX], 0.5f);
  EXPECT_EQ(s.values[20], 0.0f);
  EXPECT_EQ(s.inputMask, (1u << c_PIFire) | (1u << c_PIYaw) | (1u << c_PIThrottle) |
                             (1u << c_PICameraX));
  EXPECT_EQ(s.axisMask, (1u << c_PIYaw) | (1u << c_PICameraX));

  PlayerInputState untouched = s;
  EXPECT_FALSE(untouched.readControlMap(nullptr));
  EXPECT_EQ(untouched.inputMask, s.inputMask);
  EXPECT_EQ(untouched.values[c_PIFire], 1.0f);
}

TEST(InputState, IdsOfTheTwoMaps) {
  EXPECT_EQ(c_PINumInput, 52);
  EXPECT_EQ(c_PINone, 52);
  EXPECT_EQ(c_GINone, 46);
  EXPECT_EQ(scriptKeyGameInput(1), 7);
  EXPECT_EQ(scriptKeyGameInput(5), 11);
  EXPECT_EQ(scriptKeyGameInput(6), 39);
  EXPECT_EQ(scriptKeyGameInput(12), 45);
  EXPECT_EQ(scriptKeyGameInput(13), c_GINone);
}

}  // namespace
}  // namespace orka::tes2::io
