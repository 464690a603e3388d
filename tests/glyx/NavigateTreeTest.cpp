// The navigation tree: moving the highlight, opening items and running their actions.
#include <gtest/gtest.h>

#include "glyx/NavigateTree.h"
#include "glyx/Node.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

class CountingAction : public Action {
 public:
  bool execute(System&, Area&, NodeState&, const EventRecord& record) override {
    ++runs;
    last = record;
    return false;
  }
  int runs = 0;
  EventRecord last;
};

// A root with three children; the cursor on the root, the highlight on the first child.
class NavigateTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system.init();
    root = tree.createItem(system, nullptr, nullptr, nullptr, nullptr);
    TreeItem* previous = nullptr;
    for (auto*& child : children) {
      child = tree.createItem(system, root, previous, nullptr, nullptr);
      if (previous) previous->next = child;
      previous = child;
    }
    root->child = children[0];
    tree.makeCurrent(root);
    tree.cursor = root;
  }
  TreeItem* highlight() const { return tree.cursor ? tree.cursor->child : nullptr; }
  template <class A>
  void run(A& action) {
    action.tree = &tree;
    EXPECT_FALSE(action.execute(system, area, state, EventRecord()));
  }
  RecordingSystem system;
  NavigateTree tree;
  TreeItem* root = nullptr;
  TreeItem* children[3] = {};
  Area area{0, 0, 10, 10, 0};
  NodeState state;
};

TEST_F(NavigateTreeTest, SiblingMovesStopAtTheEnds) {
  NavigateNextSiblingAction next;
  run(next);
  run(next);
  EXPECT_EQ(highlight(), children[2]);
  run(next);
  EXPECT_EQ(highlight(), children[2]);
  EXPECT_FALSE(tree.navigateNextSibling());
  NavigateFirstSiblingAction first;
  run(first);
  EXPECT_EQ(highlight(), children[0]);
  EXPECT_FALSE(tree.navigateFirstSibling());
  EXPECT_TRUE(tree.navigateLastSibling());
  EXPECT_TRUE(tree.navigatePreviousSibling());
  EXPECT_EQ(highlight(), children[1]);

  NavigateSiblingIndexAction index;
  for (auto [n, expected] : std::vector<std::pair<int, TreeItem*>>{{2, children[2]}, {3, children[2]}, {-1, children[2]},
                                                                     {0, children[0]}}) {
    index.index = n;
    run(index);
    EXPECT_EQ(highlight(), expected) << n;
  }
}

TEST_F(NavigateTreeTest, OpeningAndRunning) {
  CountingAction rootAction;
  static_cast<NavigateItem*>(root)->action = &rootAction;
  NavigateParentAndRunAction parentAndRun;
  run(parentAndRun);  // at the root: nothing
  EXPECT_EQ(rootAction.runs, 0);
  EXPECT_EQ(tree.cursor, root);

  NavigateRunAndChildAction runAndChild;
  run(runAndChild);
  EXPECT_EQ(rootAction.runs, 1);
  EXPECT_EQ(rootAction.last.kind, ButtonPress);
  EXPECT_EQ(rootAction.last.value, Select);
  EXPECT_EQ(rootAction.last.repeatCount, 1);
  EXPECT_EQ(tree.cursor, children[0]);

  NavigateChildAndRunAction childAndRun;
  run(childAndRun);  // no highlight below: neither moves nor runs
  EXPECT_EQ(tree.cursor, children[0]);
  run(parentAndRun);
  EXPECT_EQ(tree.cursor, root);
  EXPECT_EQ(rootAction.runs, 2);
  run(childAndRun);  // the highlight has no action: opened, nothing run
  EXPECT_EQ(tree.cursor, children[0]);
  EXPECT_EQ(rootAction.runs, 2);

  // Without a tree, or with a tree of another class, nothing changes.
  Tree plain;
  NavigateParentAction parent;
  parent.tree = &plain;
  EXPECT_FALSE(parent.execute(system, area, state, EventRecord()));
  parent.tree = nullptr;
  EXPECT_FALSE(parent.execute(system, area, state, EventRecord()));
  EXPECT_EQ(tree.cursor, children[0]);
  static_cast<NavigateItem*>(root)->action = nullptr;
}

}  // namespace
}  // namespace orka::glyx::testing

namespace orka::glyx::testing {
namespace {

TEST_F(NavigateTreeTest, ViewPaintsThePathWithTheOpenItemLit) {
  TextData main, options, video;
  main.value = copyText("Main");
  options.value = copyText("Options");
  video.value = copyText("Video");
  TreeItem* grandchild = tree.createItem(system, children[1], nullptr, nullptr, nullptr);
  children[1]->child = grandchild;
  static_cast<NavigateItem*>(root)->description = &main;
  static_cast<NavigateItem*>(children[1])->description = &options;
  static_cast<NavigateItem*>(grandchild)->description = &video;
  tree.navigateSiblingIndex(1);
  tree.navigateChild();
  NavigateViewNode view;
  view.tree = &tree;
  Area wide{0, 0, 400, 50, 0};
  PaintState paint;
  view.paint(system, state, wide, nullptr, paint);
  std::string drawn, lit;
  for (const auto& glyph : system.glyphs) {
    drawn += static_cast<char>(glyph.character);
    if (glyph.quad.corners[0].blue == 0) lit += static_cast<char>(glyph.character);
  }
  EXPECT_EQ(drawn, "Main - Options - Video");
  EXPECT_EQ(lit, "Options");
  // 22 glyphs 10 wide, centred in 400; the underline lies under "Options".
  EXPECT_FLOAT_EQ(system.glyphs[0].quad.corners[0].x, 90 + 1);
  ASSERT_EQ(system.pictures.size(), 1u);
  const QuadRecord& line = system.pictures[0].quad;
  EXPECT_FLOAT_EQ(line.corners[0].x, 90 + 7 * 10);
  EXPECT_FLOAT_EQ(line.corners[1].x - line.corners[0].x, 70);
  EXPECT_FLOAT_EQ(line.corners[0].y, 17);
  EXPECT_EQ(line.corners[0].blue, 0);
  tree.cursor = nullptr;
  system.glyphs.clear();
  view.paint(system, state, wide, nullptr, paint);
  EXPECT_TRUE(system.glyphs.empty());
  children[1]->child = nullptr;
  tree.destroyItem(system, &grandchild);
}

}  // namespace
}  // namespace orka::glyx::testing
