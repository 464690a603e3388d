// Clip, blend, split and move effects.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "glyx/MoreEffects.h"
#include "glyx/NumberData.h"
#include "glyx/StandardEffects.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

// Keeps the clip area as it was when the quad arrived.
class ClipSystem : public RecordingSystem {
 public:
  bool drawPicture(PictureHandle picture, QuadRecord& quad) override {
    clip = quad.clip ? std::optional<Area>(*quad.clip) : std::nullopt;
    return RecordingSystem::drawPicture(picture, quad);
  }
  std::optional<Area> clip;
};

class MoreEffectTest : public ::testing::Test {
 protected:
  void SetUp() override { system.init(); }
  // A 200 x 200 picture at (0, 0) drawn through the effect at a level.
  QuadRecord draw(Effect& effect, float level, const Area* nodeClip = nullptr) {
    QuadRecord record;
    record.clip = nodeClip;
    const float xy[4][2] = {{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    for (int i = 0; i < 4; ++i) {
      record.corners[i].x = xy[i][0];
      record.corners[i].y = xy[i][1];
    }
    PaintState link;
    link.effect = &effect;
    link.effectLevel = level;
    system.pictures.clear();
    effect.drawPicture(system, nullptr, record, &link);
    return record;
  }
  ClipSystem system;
};

void expectArea(const std::optional<Area>& area, float x, float y, float width, float height) {
  ASSERT_TRUE(area.has_value());
  EXPECT_NEAR(area->x, x, 1e-4);
  EXPECT_NEAR(area->y, y, 1e-4);
  EXPECT_FLOAT_EQ(area->width, width);
  EXPECT_FLOAT_EQ(area->height, height);
}

TEST_F(MoreEffectTest, ClipEffectsClipForTheDrawingOnly) {
  Area nodeClip{0, 0, 800, 600, 0};
  ClipEffect clip;
  clip.area = {10, 20, 100, 50, 0};
  QuadRecord after = draw(clip, 1, &nodeClip);
  expectArea(system.clip, 10, 20, 100, 50);
  EXPECT_EQ(after.clip, &nodeClip);

  MoveClipEffect moving;
  moving.area = {10, 20, 100, 50, 0};
  moving.moveLength = 100;
  draw(moving, 0.25f);
  expectArea(system.clip, 10 - 75, 20, 100, 50);
}

TEST_F(MoreEffectTest, BlendFactorsStayOnTheRecord) {
  BlendFuncEffect blend;
  blend.sourceBlend = 2;
  blend.destinationBlend = 2;
  QuadRecord after = draw(blend, 1);
  EXPECT_EQ(system.pictures.at(0).quad.sourceBlend, 2);
  EXPECT_EQ(after.destinationBlend, 2);
}

TEST_F(MoreEffectTest, SplitEffectRunsTheSecondEffectFirst) {
  ColorEffect red(1, 0, 0, 1);
  AlphaFadeEffect fade;
  SplitEffect split;
  draw(split, 0.5f);
  ASSERT_EQ(system.pictures.size(), 1u);  // neither set: drawn unchanged
  split.effect1 = &red;
  split.effect2 = &fade;
  draw(split, 0.5f);
  const Corner& corner = system.pictures.at(0).quad.corners[2];
  EXPECT_EQ(std::vector<float>({corner.red, corner.green, corner.blue, corner.alpha}),
            std::vector<float>({1, 0, 0, 1}));
  split.effect1 = nullptr;
  draw(split, 0.5f);
  EXPECT_FLOAT_EQ(system.pictures.at(0).quad.corners[0].alpha, 0.5f);
  EXPECT_TRUE(split.update(system, 0.1f));
}

TEST_F(MoreEffectTest, MoveEffectsSlideCornersAndClip) {
  FloatData length, down, left;
  length.value = 40;
  down.value = static_cast<float>(M_PI / 2);
  MoveEffect move;
  move.moveDirection = &down;
  EXPECT_FLOAT_EQ(draw(move, 0).corners[1].x, 200);  // no length, no move
  move.moveLength = &length;
  Area nodeClip{0, 0, 800, 600, 0};
  QuadRecord moved = draw(move, 0.5f, &nodeClip);
  EXPECT_NEAR(moved.corners[0].y, 20, 1e-4);
  EXPECT_NEAR(moved.corners[2].y, 220, 1e-4);
  EXPECT_NEAR(moved.corners[2].x, 200, 1e-4);
  expectArea(system.clip, 0, 20, 800, 600);
  EXPECT_EQ(moved.clip, &nodeClip);
  EXPECT_NEAR(draw(move, 1).corners[0].y, 0, 1e-6);

  SinMoveEffect eased;
  eased.moveLength = &length;
  eased.moveDirection = &left;
  EXPECT_NEAR(draw(eased, 0.5f).corners[0].x, -40 * (1 - std::sin(0.785375)), 1e-3);
  EXPECT_NEAR(draw(eased, 0.5f).corners[0].x, -11.72, 0.01);
}

}  // namespace
}  // namespace orka::glyx::testing

namespace orka::glyx::testing {
namespace {

// Notes what it is shown.
class NotingWatcher final : public GlyphWatcher {
 public:
  void glyphDrawn(int character, FontHandle, int index, const QuadRecord& record) override {
    seen.push_back({character, index, record.corners[0].red});
  }
  struct Seen {
    int character, index;
    float red;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
};

// The process's glyph watcher sees each glyph once, as the system is handed
// it after the effects of its chain (their colour on it), and nothing once
// the watcher is taken away.
TEST(GlyphWatcher, SeesEachGlyphAsTheSystemIsHandedIt) {
  RecordingSystem system;
  system.init();
  ColorEffect red(1, 0, 0, 1);
  ColorEffect redAgain(1, 0, 0, 1);
  PaintState outer;
  outer.effect = &redAgain;
  PaintState inner;
  inner.outer = &outer;
  inner.effect = &red;
  NotingWatcher watcher;
  watchGlyphs(&watcher);
  QuadRecord record;
  for (Corner& corner : record.corners) corner.red = 0.25f;
  passText(&inner, system, 'A', nullptr, 3, record);
  watchGlyphs(nullptr);
  passText(&inner, system, 'B', nullptr, 4, record);
  EXPECT_EQ(watcher.seen, (std::vector<NotingWatcher::Seen>{{'A', 3, 1.0f}}));
  EXPECT_EQ(system.glyphs.size(), 2u);
  EXPECT_EQ(glyphWatcher(), nullptr);
}

}  // namespace
}  // namespace orka::glyx::testing
