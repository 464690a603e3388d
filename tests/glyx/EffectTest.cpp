// The standard effects and the effect nodes that put them in force.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "glyx/EffectNodes.h"
#include "glyx/NumberData.h"
#include "glyx/Release.h"
#include "glyx/StandardEffects.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

// Draws one unit quad at (0, 0)-(2, 2) with its own label as the picture.
class QuadNode : public Node {
 public:
  explicit QuadNode(PictureHandle label) : label(label) {}
  void paint(System& system, NodeState&, Area&, const Area*, PaintState& state) override {
    QuadRecord quad;
    const float xy[4][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (int i = 0; i < 4; ++i) {
      quad.corners[i].x = xy[i][0];
      quad.corners[i].y = xy[i][1];
    }
    passPicture(&state, system, label, quad);
  }
  void link(Node* next) { m_next = next; }
  PictureHandle label;
};

// Records the level of the link it is drawn through.
class LevelProbe : public Effect {
 public:
  bool drawPicture(System& system, PictureHandle picture, QuadRecord& record, const PaintState* link) override {
    levels.push_back(link->effectLevel);
    return Effect::drawPicture(system, picture, record, link);
  }
  std::vector<float> levels;
};

struct EffectFixture : ::testing::Test {
  RecordingSystem system;
  Area area;
  NodeState state;
  PaintState paint;
  QuadRecord drawThrough(Effect& effect, float level = 1) {
    EffectNode node(&effect);
    QuadNode quad(nullptr);
    node.setLink(0, &quad);
    PaintState outer = paint;
    outer.effectLevel = level;
    VariableEffectNode levelled;
    FloatData value;
    value.value = level;
    levelled.effect = &effect;
    levelled.level = &value;
    levelled.setLink(0, &quad);
    system.pictures.clear();
    levelled.paintChain(system, state, area, nullptr, outer);
    levelled.setLink(0, nullptr);
    node.setLink(0, nullptr);
    return system.pictures.at(0).quad;
  }
  // The level a node's effect acted at, or -1 when it was not in force.
  float levelOf(EffectNode& node, float m, float progress = 1, float direction = 0) {
    LevelProbe probe;
    QuadNode quad(nullptr);
    node.effect = &probe;
    node.setLink(0, &quad);
    state.current = m;
    paint.showProgress = progress;
    paint.showDirection = direction;
    node.paintChain(system, state, area, nullptr, paint);
    node.setLink(0, nullptr);
    node.effect = nullptr;
    return probe.levels.empty() ? -1 : probe.levels[0];
  }
};

TEST_F(EffectFixture, ColourEffects) {
  ColorEffect red(1, 0, 0, 1);
  QuadRecord quad = drawThrough(red);
  EXPECT_EQ(quad.corners[2].red, 1);
  EXPECT_EQ(quad.corners[2].green, 0);

  MultiplyColorEffect multiply;
  multiply.color[1] = multiply.color[2] = 0;
  multiply.color[0] = 0.5f;
  quad = drawThrough(multiply);
  EXPECT_EQ(quad.corners[0].red, 0.5f);
  EXPECT_EQ(quad.corners[0].green, 0);
  EXPECT_EQ(quad.corners[0].alpha, 1);

  AlphaFadeEffect fade;
  quad = drawThrough(fade, 0.5f);
  for (const Corner& corner : quad.corners) EXPECT_EQ(corner.alpha, 0.5f);

  VertexColorEffect gradient;
  for (int part = 0; part < 3; ++part) gradient.colors[2][part] = gradient.colors[3][part] = 0;
  quad = drawThrough(gradient);
  EXPECT_EQ(quad.corners[1].blue, 1);
  EXPECT_EQ(quad.corners[3].blue, 0);

  MultiplyVertexColorEffect halfTop;
  halfTop.colors[0][3] = 0.25f;
  quad = drawThrough(halfTop);
  EXPECT_EQ(quad.corners[0].alpha, 0.25f);
  EXPECT_EQ(quad.corners[1].alpha, 1);
}

TEST_F(EffectFixture, RotationsFollowTheLevel) {
  RotateEffect none;
  QuadRecord quad = drawThrough(none);
  EXPECT_EQ(quad.corners[1].x, 2);
  EXPECT_EQ(quad.corners[1].y, 0);

  FloatData halfTurn;
  halfTurn.value = 3.14159f;
  RotateEffect rotate;
  rotate.angleMultiplier = &halfTurn;
  quad = drawThrough(rotate, 1);  // about the centre (1, 1)
  EXPECT_NEAR(quad.corners[0].x, 2, 1e-4);
  EXPECT_NEAR(quad.corners[0].y, 2, 1e-4);
  quad = drawThrough(rotate, 0);
  EXPECT_NEAR(quad.corners[0].x, 0, 1e-6);

  RotateAroundCoordinateEffect aroundOrigin;
  aroundOrigin.angleMultiplier = &halfTurn;
  quad = drawThrough(aroundOrigin, 1);
  EXPECT_NEAR(quad.corners[2].x, -2, 1e-4);
  EXPECT_NEAR(quad.corners[2].y, -2, 1e-4);
}

TEST_F(EffectFixture, InnerEffectsActFirst) {
  ColorEffect red(1, 0, 0, 1);
  AlphaFadeEffect fade;
  FloatData half;
  half.value = 0.5f;
  EffectNode colour(&red);
  VariableEffectNode fading;
  fading.effect = &fade;
  fading.level = &half;
  QuadNode between(reinterpret_cast<PictureHandle>(1)), after(reinterpret_cast<PictureHandle>(2));
  colour.setLink(0, &between);
  between.link(&fading);
  fading.setLink(0, &after);
  colour.paintChain(system, state, area, nullptr, paint);
  ASSERT_EQ(system.pictures.size(), 2u);
  EXPECT_EQ(system.pictures[0].quad.corners[0].alpha, 1);  // colour only
  // Faded first, then coloured: the colour's alpha wins.
  EXPECT_EQ(system.pictures[1].quad.corners[0].alpha, 1);
  EXPECT_EQ(system.pictures[1].quad.corners[0].green, 0);

  // Swapped, the fade acts last.
  fading.setLink(0, nullptr);
  colour.setLink(0, nullptr);
  between.link(nullptr);
  fading.setLink(0, &colour);
  colour.setLink(0, &after);
  system.pictures.clear();
  fading.paintChain(system, state, area, nullptr, paint);
  ASSERT_EQ(system.pictures.size(), 1u);
  EXPECT_EQ(system.pictures[0].quad.corners[0].alpha, 0.5f);
  fading.setLink(0, nullptr);
  colour.setLink(0, nullptr);

  EffectNode empty;  // without an effect: a plain chain
  empty.setLink(0, &after);
  system.pictures.clear();
  empty.paintChain(system, state, area, nullptr, paint);
  EXPECT_EQ(system.pictures.size(), 1u);
  empty.setLink(0, nullptr);
}

TEST_F(EffectFixture, LevelsFromStateAndTransition) {
  NormalToFocusEffectNode normalToFocus;
  ExtendedNormalToFocusEffectNode extendedNormal;
  extendedNormal.minValue = 0.5f;
  FocusToPressedEffectNode focusToPressed;
  ExtendedFocusToPressedEffectNode extendedPressed;
  extendedPressed.minValue = 1;
  extendedPressed.maxValue = 0;
  FocusEffectNode focus;
  NotFocusEffectNode notFocus;
  TransitionalEffectNode transitional;
  TransitionalShowEffectNode showing;
  TransitionalHideEffectNode hiding;
  const struct {
    EffectNode* node;
    float m, progress, direction, level;
  } cases[] = {
      {&normalToFocus, 2, 1, 0, -1},
      {&normalToFocus, 1, 1, 0, 0},
      {&normalToFocus, 1.5f, 1, 0, 0.5f},
      {&extendedNormal, 1.5f, 1, 0, 0.75f},
      {&focusToPressed, 3, 1, 0, -1},
      {&focusToPressed, 2.5f, 1, 0, 0.5f},
      {&extendedPressed, 2.25f, 1, 0, 0.75f},
      {&extendedPressed, NodeState::encode(2.25f, true), 1, 0, 0.75f},  // focus flag: same magnitude
      {&focus, NodeState::encode(2, true), 1, 0, 1},
      {&focus, 2, 1, 0, -1},
      {&notFocus, 2, 1, 0, 1},
      {&transitional, 1, 1, 1, -1},
      {&transitional, 1, 0.25f, -1, 0.25f},
      {&showing, 1, 0.25f, 1, 0.25f},
      {&showing, 1, 0.25f, -1, -1},
      {&hiding, 1, 0.25f, 1, -1},
      {&hiding, 1, 0.25f, -1, 0.25f},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(levelOf(*cases[i].node, cases[i].m, cases[i].progress, cases[i].direction), cases[i].level)
        << "case " << i;
}

TEST_F(EffectFixture, ShowEffectNodeLogsItsDeprecation) {
  Object* slot = nullptr;
  ASSERT_TRUE(createInto(system, &slot, &ShowEffectNode::staticClassInfo()));
  EXPECT_EQ(system.logText(),
            "Glyx: Warning: ShowEffectNode is deprecated and will be removed, use TransitionalEffectNode instead!\r\n");
  EXPECT_TRUE(isDerivedFrom(slot->getClassInfo(), &EffectNode::staticClassInfo()));
  releaseReference(system, &slot);
}

}  // namespace
}  // namespace orka::glyx::testing
