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
