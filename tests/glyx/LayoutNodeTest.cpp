// Layout and drawing nodes: areas, clips, own node states and second chains.
#include <gtest/gtest.h>

#include "glyx/LayoutNodes.h"
#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

// Reports a fixed answer from its update and counts the calls.
class UpdateProbe : public Node {
 public:
  explicit UpdateProbe(bool answer = true) : answer(answer) {}
  bool update(System&, NodeState&, Area&, float) override {
    ++updates;
    return answer;
  }
  bool answer;
  int updates = 0;
};

struct LayoutFixture : ::testing::Test {
  void SetUp() override { ASSERT_TRUE(system.init()); }
  RecordingSystem system;
  Area area{5, 5, 200, 200, 0};
  NodeState state;
  PaintState paint;
  PictureNode picture{reinterpret_cast<PictureHandle>(1)};

  Area drawn(size_t index = 0) {
    const QuadRecord& quad = system.pictures.at(index).quad;
    return {quad.corners[0].x, quad.corners[0].y, quad.corners[2].x - quad.corners[0].x,
            quad.corners[2].y - quad.corners[0].y, quad.corners[0].z};
  }
};

void expectArea(const Area& got, const Area& want) {
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_EQ(got.z, want.z);
}

TEST_F(LayoutFixture, TransformPlacesItsChildAndFocusesItUnderThePointer) {
  TransformNode transform;
  transform.x = 10;
  transform.y = 20;
  transform.width = 100;
  transform.height = 50;
  transform.setLink(1, &picture);
  EXPECT_EQ(transform.getLinkCount(), 2);
  transform.paintChain(system, state, area, nullptr, paint);
  ASSERT_EQ(system.pictures.size(), 1u);
  expectArea(drawn(), {15, 25, 100, 50, 0});
  EXPECT_EQ(system.pictures[0].quad.corners[0].red, 1);

  state.setTarget(1, true);
  const struct {
    Point pointer;
    bool focus;
  } cases[] = {{{50, 50}, true}, {{115, 75}, true}, {{116, 75}, false}, {{15, 25}, true}, {{10, 10}, false}};
  for (const auto& c : cases) {
    system.setCurrentPointerPosition(c.pointer);
    transform.updateChain(system, state, area, 0.1f);
    EXPECT_EQ(transform.getOwnState()->hasFocus(), c.focus) << c.pointer.x << "," << c.pointer.y;
  }
  state.setTarget(1, false);  // the transform node itself has no pointer over it
  system.setCurrentPointerPosition({50, 50});
  transform.updateChain(system, state, area, 0.1f);
  EXPECT_FALSE(transform.getOwnState()->hasFocus());
  transform.setLink(1, nullptr);
}

TEST_F(LayoutFixture, ClipZoomAndTranslate) {
  ClipNode clip;
  TransformNode beyond;
  beyond.x = 150;
  beyond.width = 100;
  beyond.setLink(1, &picture);
  clip.setLink(0, &beyond);
  clip.paintChain(system, state, area, nullptr, paint);
  ASSERT_EQ(system.pictures.size(), 1u);
  ASSERT_NE(system.pictures[0].quad.clip, nullptr);
  expectArea(*system.pictures[0].quad.clip, area);
  clip.setLink(0, nullptr);
  beyond.setLink(1, nullptr);

  ZoomNode zoom;
  zoom.setLink(0, &picture);
  system.pictures.clear();
  zoom.paintChain(system, state, area, nullptr, paint);
  expectArea(drawn(), area);
  FloatData depth;
  depth.value = 2;
  zoom.depth = &depth;
  zoom.paintChain(system, state, area, nullptr, paint);
  EXPECT_EQ(drawn(1).z, 2);
  zoom.setLink(0, nullptr);

  TranslateNode translate;
  FloatData thirty;
  thirty.value = 30;
  translate.offsetX = &thirty;
  translate.setLink(0, &picture);
  system.pictures.clear();
  translate.paintChain(system, state, area, nullptr, paint);
  expectArea(drawn(), {35, 5, 200, 200, 0});
  state.setTarget(1, true);
  system.setCurrentPointerPosition({230, 100});  // inside the moved area only
  translate.updateChain(system, state, area, 0.1f);
  EXPECT_FALSE(translate.getOwnState()->hasFocus());
  system.setCurrentPointerPosition({10, 100});  // in the original area, left of the moved one
  translate.updateChain(system, state, area, 0.1f);
  EXPECT_TRUE(translate.getOwnState()->hasFocus());
  translate.setLink(0, nullptr);
}

TEST_F(LayoutFixture, SplitStopsWhenItsChildChainDoes) {
  SplitNode split;
  UpdateProbe child(false), next;
  split.setLink(1, &child);
  split.setLink(0, &next);
  EXPECT_FALSE(split.updateChain(system, state, area, 0.1f));
  EXPECT_EQ(next.updates, 0);
  child.answer = true;
  EXPECT_TRUE(split.updateChain(system, state, area, 0.1f));
  EXPECT_EQ(next.updates, 1);
  split.setLink(0, nullptr);
  split.setLink(1, nullptr);
}

TEST_F(LayoutFixture, DisableNodeFollowsItsData) {
  DisableNode disable;
  FloatData flag;
  flag.value = 1;
  disable.disableData = &flag;
  state.setTarget(1, false);
  disable.updateChain(system, state, area, 0.1f);
  EXPECT_TRUE(disable.enabled);
  flag.value = 0;
  disable.updateChain(system, state, area, 0.1f);
  EXPECT_FALSE(disable.enabled);
  EXPECT_EQ(disable.getOwnState()->targetValue(), 0);
  disable.updateChain(system, state, area, 0.1f);
  EXPECT_FLOAT_EQ(disable.getOwnState()->currentValue(), 0.7f);  // 3 steps a second
  flag.value = 1;
  for (int i = 0; i < 10; ++i) disable.updateChain(system, state, area, 0.1f);
  EXPECT_TRUE(disable.enabled);
  EXPECT_EQ(disable.getOwnState()->currentValue(), 1);
}

TEST_F(LayoutFixture, TextNodeDrawsWithTheDefaultStyle) {
  glyx::TextNode text;
  text.paint(system, state, area, nullptr, paint);
  EXPECT_TRUE(system.glyphs.empty());
  StringData hello("hi", "Hello");
  text.text = &hello;
  ASSERT_NE(system.getDefaultStyle(), nullptr);
  text.paint(system, state, area, nullptr, paint);
  ASSERT_EQ(system.glyphs.size(), 2u);
  EXPECT_EQ(system.glyphs[0].character, 'h');
}

}  // namespace
}  // namespace orka::glyx::testing
