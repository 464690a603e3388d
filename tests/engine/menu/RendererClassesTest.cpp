// The renderer-bound GUI classes, on the recording System of the GUI tests
// (and on the engine's GUI system where a class needs it).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/RefCounted.h"

#include "engine/menu/RendererClasses.h"
#include "engine/menu/Tes2System.h"
#include "glyx/NumberData.h"
#include "glyx/StandardEffects.h"
#include "glyx/WindowNodes.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::glyx {
namespace {

using testing::RecordingSystem;

FloatData* number(float value) {
  auto* data = new FloatData();
  data->value = value;
  return data;
}

QuadRecord square() {
  QuadRecord q;
  for (Corner& c : q.corners) c.red = 0.2f, c.green = 0.3f, c.blue = 0.4f, c.alpha = 0.9f;
  return q;
}

TEST(RendererClassesTest, ClassesRegisterUnderTheGuiPrefix) {
  for (const char* name : {"VariableColorEffect", "HideDisableEffect", "VariablePictureNode", "CullVariableNode",
                           "ScaleNode", "NodeListNode", "LocaleStringData"}) {
    ClassInfo* info = findClass((std::string("orka::glyx::") + name).c_str());
    ASSERT_NE(info, nullptr) << name;
    RuntimeObject* made = info->createInstance();
    ASSERT_NE(made, nullptr) << name;
    made->deleteObject();
  }
  ClassInfo* gui = findClass("orka::tes2::menu::Tes2System");
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(gui->getParent(), &System::staticClassInfo());
  RuntimeObject* made = gui->createInstance();
  EXPECT_EQ(static_cast<System*>(made)->getArea().width, 0);
  made->deleteObject();
}

TEST(RendererClassesTest, VariableColorReplacesWhatInnerEffectsSet) {
  RecordingSystem system;
  VariableColorEffect variable;
  variable.alpha = number(0.5f);
  ColorEffect red(1, 0, 0, 1);
  PaintState outer;
  outer.effect = &variable;
  PaintState inner;
  inner.outer = &outer;
  inner.effect = &red;
  QuadRecord q = square();
  EXPECT_TRUE(passPicture(&inner, system, nullptr, q));
  ASSERT_EQ(system.pictures.size(), 1u);
  for (const Corner& c : system.pictures[0].quad.corners) {
    EXPECT_EQ(c.red, 1);
    EXPECT_EQ(c.green, 1);
    EXPECT_EQ(c.blue, 1);
    EXPECT_EQ(c.alpha, 0.5f);
  }
  EXPECT_TRUE(passText(&inner, system, 'x', nullptr, 0, q));
  ASSERT_EQ(system.glyphs.size(), 1u);
  EXPECT_EQ(system.glyphs[0].quad.corners[2].alpha, 0.5f);
  delete variable.alpha;
}

TEST(RendererClassesTest, HideDisableSwallowsAtLevelZeroOnly) {
  RecordingSystem system;
  HideDisableEffect hide;
  for (float level : {0.0f, 0.001f, 1.0f}) {
    PaintState link;
    link.effect = &hide;
    link.effectLevel = level;
    QuadRecord q = square();
    system.pictures.clear();
    EXPECT_TRUE(passPicture(&link, system, nullptr, q));
    EXPECT_EQ(system.pictures.size(), level == 0 ? 0u : 1u) << level;
  }
}

TEST(RendererClassesTest, VariablePictureNamesComeFromThreeData) {
  RecordingSystem system;
  VariablePictureNode node;
  StringData stem("Menu/flag", nullptr), extension(".tga", nullptr);
  FloatData* middle = number(3);
  node.firstPart = &stem;
  node.middlePart = middle;
  node.lastPart = &extension;
  NodeState state;
  Area area{0, 0, 10, 10, 0};
  EXPECT_TRUE(node.update(system, state, area, 0.1f));
  char three[32];
  middle->getText(system, three, sizeof three);
  ASSERT_NE(node.picture, nullptr);
  EXPECT_STREQ(system.getPictureName(node.picture), (std::string("Menu/flag") + three + ".tga").c_str());
  node.firstPart = node.middlePart = node.lastPart = nullptr;
  node.update(system, state, area, 0.1f);
  EXPECT_EQ(node.picture, nullptr);
  delete middle;
}


TEST(RendererClassesTest, CullVariablePaintsItsChainOnlyWhenEqual) {
  RecordingSystem system;
  FloatData* two = number(2);
  FloatData* twoPointZero = number(2.0f);
  FloatData* three = number(3);
  struct Case {
    Data* variable;
    Data* data;
    size_t painted;
  } cases[] = {{two, twoPointZero, 1}, {two, three, 0}, {two, nullptr, 1}};
  for (const Case& c : cases) {
    CullVariableNode cull;
    PictureNode* after = new PictureNode();
    cull.setLink(0, after);
    cull.variable = c.variable;
    cull.data = c.data;
    NodeState state;
    Area area{0, 0, 10, 10, 0};
    PaintState paint;
    system.pictures.clear();
    cull.paintChain(system, state, area, nullptr, paint);
    EXPECT_EQ(system.pictures.size(), c.painted);
    delete after;
  }
  delete two;
  delete twoPointZero;
  delete three;
}

TEST(RendererClassesTest, ScaleHalvesTheWidthOfItsChainsArea) {
  RecordingSystem system;
  ScaleNode scale;
  FloatData* half = number(0.5f);
  scale.widthScale = half;
  PictureNode* after = new PictureNode();
  scale.setLink(0, after);
  NodeState state;
  Area area{10, 20, 100, 40, 3};
  PaintState paint;
  scale.paintChain(system, state, area, nullptr, paint);
  ASSERT_EQ(system.pictures.size(), 1u);
  const QuadRecord& q = system.pictures[0].quad;
  EXPECT_EQ(q.corners[0].x, 10);
  EXPECT_EQ(q.corners[1].x, 60);
  EXPECT_EQ(q.corners[2].y, 60);
  EXPECT_EQ(q.corners[0].z, 0);
  delete after;
  delete half;
}

class FocusCountingNode : public PictureNode {
 public:
  bool onGainFocus(System&, Area&, NodeState&) override {
    ++focusGained;
    return true;
  }
  int focusGained = 0;
};

TEST(RendererClassesTest, NodeListsStackTheirItemsAndMoveTheCurrentOne) {
  RecordingSystem system;
  NodeListNode list;
  FocusCountingNode* items[3];
  for (auto*& item : items) {
    item = new FocusCountingNode();
    ASSERT_TRUE(list.nodeList.append(system, item));
  }
  FloatData* index = number(-5);
  list.index = index;
  NodeState state;
  Area area{0, 100, 50, 99, 0};
  PaintState paint;
  list.paint(system, state, area, nullptr, paint);
  ASSERT_EQ(system.pictures.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(system.pictures[k].quad.corners[0].y, 100 + 15 * k);
    EXPECT_EQ(system.pictures[k].quad.corners[2].y, 115 + 15 * k);
  }

  list.nodeList.setCurrent(list.nodeList.last());
  EXPECT_FALSE(list.onButtonPress(system, area, state, Downwards, 1, 1));
  EXPECT_EQ(list.nodeList.current(), list.nodeList.last());
  EXPECT_EQ(index->value, 2);
  EXPECT_FALSE(list.onButtonPress(system, area, state, Upwards, 1, 1));
  EXPECT_EQ(list.nodeList.current(), list.nodeList.positionAt(1));
  EXPECT_EQ(items[1]->focusGained, 1);
  EXPECT_EQ(index->value, 1);
  EXPECT_TRUE(list.update(system, state, area, 0.1f));
  list.nodeList.releaseAll(system);
  delete index;
}

class PressCountingNode : public FocusCountingNode {
 public:
  bool onButtonPress(System&, Area&, NodeState&, int button, int, int) override {
    if (button == Select) ++pressed;
    return true;
  }
  int pressed = 0;
};

// Entries shown only at times (behind a cull) share one list with the others:
// hidden, they take no row and no focus, so one press presses one entry.
TEST(RendererClassesTest, NodeListsLeaveOutTheEntriesTheirCullsHide) {
  RecordingSystem system;
  NodeListNode list;
  PressCountingNode* first = new PressCountingNode();
  PressCountingNode* shownAtTimes = new PressCountingNode();
  PressCountingNode* last = new PressCountingNode();
  FloatData* shown = number(0);
  CullNode* cull = new CullNode();
  cull->data = shown;
  cull->setLink(0, shownAtTimes);
  ASSERT_TRUE(list.nodeList.append(system, first));
  ASSERT_TRUE(list.nodeList.append(system, cull));
  ASSERT_TRUE(list.nodeList.append(system, last));
  list.nodeList.setCurrent(list.nodeList.first());
  NodeState state;
  Area area{0, 100, 50, 99, 0};
  PaintState paint;
  auto paintedRows = [&] {
    system.pictures.clear();
    EXPECT_TRUE(list.update(system, state, area, 0.1f));
    list.paint(system, state, area, nullptr, paint);
    std::vector<float> tops;
    for (const auto& picture : system.pictures) tops.push_back(picture.quad.corners[0].y);
    return tops;
  };

  // Hidden: two rows, and Downwards goes from the first entry to the last.
  EXPECT_EQ(paintedRows(), (std::vector<float>{100, 115}));
  list.onButtonPress(system, area, state, Downwards, 1, 1);
  EXPECT_EQ(list.nodeList.current(), list.nodeList.last());
  list.onButtonPress(system, area, state, Upwards, 1, 1);
  EXPECT_EQ(list.nodeList.current(), list.nodeList.first());
  // A click on the second row presses the last entry, and only it.
  system.setCurrentPointerPosition({10, 120});
  list.onButtonPress(system, area, state, Select, 1, 1);
  EXPECT_EQ(last->pressed, 1);
  EXPECT_EQ(first->pressed + shownAtTimes->pressed, 0);

  // Shown: three rows; the entry becomes current and a press reaches the node after its cull.
  shown->value = 1;
  EXPECT_EQ(paintedRows(), (std::vector<float>{100, 115, 130}));
  list.onButtonPress(system, area, state, Downwards, 1, 1);
  EXPECT_EQ(list.nodeList.current(), list.nodeList.positionAt(1));
  EXPECT_EQ(shownAtTimes->focusGained, 1);
  list.onButtonPress(system, area, state, Select, 1, 1);
  EXPECT_EQ(shownAtTimes->pressed, 1);
  EXPECT_EQ(last->pressed, 1);

  // Hidden while current: the next entry takes its place, and Return presses that one.
  shown->value = 0;
  EXPECT_EQ(paintedRows().size(), 2u);
  EXPECT_EQ(list.nodeList.current(), list.nodeList.last());
  list.onButtonPress(system, area, state, Enter, 1, 1);
  EXPECT_EQ(last->pressed, 2);
  EXPECT_EQ(shownAtTimes->pressed, 1);

  list.nodeList.releaseAll(system);  // the cull takes its data and the node after it along
}

// A list opened anew starts at its first entry shown, whatever row was used
// last or lay under the pointer: RESUME when the cull at its top shows, the
// entry after it when not.
TEST(RendererClassesTest, ANodeListOpenedAnewStartsAtItsFirstEntryShown) {
  RecordingSystem system;
  NodeListNode list;
  FloatData* shown = number(1);
  CullNode* resume = new CullNode();
  resume->data = shown;
  PressCountingNode* resumeEntry = new PressCountingNode();
  resume->setLink(0, resumeEntry);
  PressCountingNode* profile = new PressCountingNode();
  PressCountingNode* quit = new PressCountingNode();
  ASSERT_TRUE(list.nodeList.append(system, resume));
  ASSERT_TRUE(list.nodeList.append(system, profile));
  ASSERT_TRUE(list.nodeList.append(system, quit));
  FloatData* index = number(-5);
  list.index = index;
  NodeState state;
  Area area{0, 100, 50, 99, 0};
  // The pointer moved onto the last row, which the list then painted focused.
  system.setCurrentPointerPosition({10, 10});
  EXPECT_TRUE(list.update(system, state, area, 0.1f));
  system.setCurrentPointerPosition({10, 135});
  EXPECT_TRUE(list.update(system, state, area, 0.1f));
  list.nodeList.setCurrent(list.nodeList.last());

  list.focusFirst(system);
  EXPECT_EQ(list.nodeList.current(), list.nodeList.first());
  EXPECT_EQ(index->value, 0);
  // The pointer, still where it was, no longer leads: Return presses RESUME's entry.
  EXPECT_TRUE(list.update(system, state, area, 0.1f));
  list.onButtonPress(system, area, state, Enter, 1, 1);
  EXPECT_EQ(resumeEntry->pressed, 1);
  EXPECT_EQ(quit->pressed, 0);

  shown->value = 0;
  list.focusFirst(system);
  EXPECT_EQ(list.nodeList.current(), list.nodeList.positionAt(1));
  EXPECT_EQ(index->value, 1);

  list.nodeList.releaseAll(system);
  delete index;
}

class TextSource final : public tes2::RefCounted<tes2::menu::ITextSource> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  std::u16string getText(int32_t index) override { return index == 3 ? u"drei" : u""; }
};

TEST(RendererClassesTest, LocaleStringsRoundTheirNumberAndFetchTheText) {
  tes2::menu::Tes2System system(800, 600);
  LocaleStringData data;
  struct Case {
    float value;
    int32_t stored;
  } cases[] = {{2.6f, 3}, {-0.7f, 0}, {1e20f, INT32_MAX}, {NAN, 0}};
  for (const Case& c : cases) {
    data.setFloat(system, c.value);
    EXPECT_EQ(data.number, c.stored) << c.value;
  }
  data.setString(system, "7");
  EXPECT_EQ(data.getFloat(system), 7);
  data.setString(system, nullptr);
  EXPECT_EQ(data.number, 0);

  data.setFloat(system, 3);
  EXPECT_EQ(data.getChar(system, 0), 0);  // no text source: empty
  auto* source = new TextSource();
  system.setTextSource(source);
  source->release();
  EXPECT_EQ(data.getChar(system, 0), 0);  // fetched once already
  data.refresh();
  EXPECT_EQ(data.getChar(system, 0), 'd');
  EXPECT_EQ(data.getChar(system, 3), 'i');
  EXPECT_EQ(data.getChar(system, 4), 0);
  EXPECT_EQ(data.getChar(system, -1), 0);
}

}  // namespace
}  // namespace orka::glyx
