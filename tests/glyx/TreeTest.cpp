// Object trees: the stored form of their levels, reading back and current items.
#include <gtest/gtest.h>

#include "glyx/IStream.h"
#include "glyx/Tree.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

class LabelItem : public TreeItem {
 public:
  bool describe(System& system, FieldVisitor& visitor) override {
    return TreeItem::describe(system, visitor) && visitor.visitInt(&label, "Label");
  }
  int32_t label = 0;
};

// A tree whose items carry one Int each.
class LabelTree : public Tree {
  ORKA_GLYX_CLASS(LabelTree)
 public:
  TreeItem* createItem(System&, TreeItem* parent, TreeItem* previous, TreeItem* next, TreeItem* child) override {
    auto* item = new LabelItem;
    item->parent = parent;
    item->previous = previous;
    item->next = next;
    item->child = child;
    return item;
  }
  LabelItem* add(System& system, TreeItem* parent, int label) {
    TreeItem* first = parent ? parent->child : getCurrent();
    TreeItem* last = lastSibling(first);
    auto* item = static_cast<LabelItem*>(createItem(system, parent, last, nullptr, nullptr));
    item->label = label;
    if (last) last->next = item;
    else makeCurrent(item);
    return item;
  }
};
ORKA_GLYX_DEFINE_CLASS_DESCRIBED(LabelTree, Tree, "orka::glyx::TestLabelTree", nullptr)

std::vector<uint8_t> label(int value) {
  return {uint8_t(value), 0, 0, 0};
}

std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override { system.init(); }
  std::vector<uint8_t> stored(Tree& tree) {
    GrowingOStream out;
    EXPECT_TRUE(tree.write(system, out));
    return out.bytes;
  }
  RecordingSystem system;
  const std::vector<uint8_t> yes{1}, no{0};
};

TEST_F(TreeTest, StoredFormOfTheLevels) {
  LabelTree empty;
  EXPECT_EQ(stored(empty), no);

  LabelTree tree;
  LabelItem* a = tree.add(system, nullptr, 'a');
  tree.add(system, a, 'c');
  EXPECT_EQ(stored(tree), join({yes, label('a'), yes, label('c'), no, no, no, no, no}));

  char text[8] = "x";
  EXPECT_EQ(tree.getItemText(system, a, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(TreeTest, ReadingRestoresCurrentItemsAndOrder) {
  LabelTree tree;
  LabelItem* a = tree.add(system, nullptr, 'a');
  tree.add(system, a, '1');
  tree.add(system, a, '2');
  tree.add(system, nullptr, 'b');
  std::vector<uint8_t> bytes = stored(tree);

  LabelTree copy;
  copy.add(system, nullptr, 'z');  // replaced (and released) by the read
  MemoryIStream in(bytes);
  ASSERT_TRUE(copy.read(system, in));
  EXPECT_EQ(in.bytesLeft(), 0);
  auto* top = static_cast<LabelItem*>(copy.getCurrent());
  ASSERT_EQ(top->label, 'a');
  EXPECT_EQ(static_cast<LabelItem*>(Tree::next(top))->label, 'b');
  TreeItem* first = Tree::child(top);
  TreeItem* second = Tree::next(first);
  EXPECT_EQ(static_cast<LabelItem*>(second)->label, '2');
  EXPECT_EQ(Tree::parent(second), top);
  EXPECT_EQ(Tree::lastSibling(first), second);
  EXPECT_EQ(Tree::firstSibling(second), first);

  copy.makeCurrent(second);
  EXPECT_EQ(copy.getCurrent(), top);
  EXPECT_EQ(stored(copy), join({yes, label('a'), yes, label('2'), no, yes, label('1'), no, no, no, no, yes,
                                label('b'), no, no}));
}

TEST_F(TreeTest, RegisteredTreeTravelsInItsOwnFile) {
  auto* tree = new LabelTree;
  tree->setName("Nav");
  tree->add(system, tree->add(system, nullptr, 'a'), 'c');
  system.registerObject(tree, "Menus");
  ASSERT_TRUE(system.saveNamedObjects());
  RecordingSystem fresh;
  fresh.init();
  fresh.files = system.files;
  ASSERT_TRUE(fresh.load("Menus/Nav"));
  auto* loaded = dynamic_cast<LabelTree*>(fresh.find("Menus/Nav"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(stored(*loaded), stored(*tree));
}

TEST_F(TreeTest, TruncatedTreeFailsAndLosesNothingItRead) {
  LabelTree tree;
  tree.add(system, tree.add(system, nullptr, 'a'), 'c');
  std::vector<uint8_t> bytes = stored(tree);
  bytes.resize(bytes.size() - 3);
  LabelTree copy;
  MemoryIStream in(bytes);
  EXPECT_FALSE(copy.read(system, in));
  ASSERT_NE(copy.getCurrent(), nullptr);
  EXPECT_EQ(static_cast<LabelItem*>(Tree::child(copy.getCurrent()))->label, 'c');
}

}  // namespace
}  // namespace orka::glyx::testing
