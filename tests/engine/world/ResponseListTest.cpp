#include "engine/world/ResponseList.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orka::tes2::world;

namespace {

// Checks first, last and every link of the list against the expected order.
void expectChain(const ResponseList& list, const std::vector<ResponseListNode*>& nodes) {
  if (nodes.empty()) {
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    return;
  }
  EXPECT_EQ(list.first, nodes.front());
  EXPECT_EQ(list.last, nodes.back());
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i]->previous, i == 0 ? nullptr : nodes[i - 1]) << "node " << i;
    EXPECT_EQ(nodes[i]->next, i + 1 == nodes.size() ? nullptr : nodes[i + 1]) << "node " << i;
  }
}

void expectUnlinked(const ResponseListNode& node) {
  EXPECT_EQ(node.previous, nullptr);
  EXPECT_EQ(node.next, nullptr);
}

TEST(ResponseListTest, AppendThreeThenRemoveMiddleFirstLast) {
  ResponseList list;
  ResponseListNode a, b, c;
  EXPECT_TRUE(a.appendTo(list));
  EXPECT_TRUE(b.appendTo(list));
  EXPECT_TRUE(c.appendTo(list));
  expectChain(list, {&a, &b, &c});

  EXPECT_TRUE(b.removeFrom(list));
  expectChain(list, {&a, &c});
  expectUnlinked(b);

  EXPECT_TRUE(a.removeFrom(list));
  expectChain(list, {&c});
  expectUnlinked(a);

  EXPECT_TRUE(c.removeFrom(list));
  expectChain(list, {});
  expectUnlinked(c);
}

TEST(ResponseListTest, RemovingTwiceAnswersFalseAndKeepsTheList) {
  // Each of first, middle, last and only node removed a second time.
  for (int which = 0; which < 3; ++which) {
    ResponseList list;
    ResponseListNode nodes[3];
    for (ResponseListNode& n : nodes) n.appendTo(list);
    ResponseListNode& removed = nodes[which];
    EXPECT_TRUE(removed.removeFrom(list));
    std::vector<ResponseListNode*> rest;
    for (ResponseListNode& n : nodes)
      if (&n != &removed) rest.push_back(&n);
    EXPECT_FALSE(removed.removeFrom(list)) << which;
    expectChain(list, rest);
  }
  ResponseList list;
  ResponseListNode only;
  only.appendTo(list);
  EXPECT_TRUE(only.removeFrom(list));
  expectChain(list, {});
  EXPECT_FALSE(only.removeFrom(list));
  expectChain(list, {});
}

TEST(ResponseListTest, BrokenShapesAnswerFalseAndChangeNothing) {
  // A last node with a next link refuses appends; the appended node is cleared.
  ResponseList list;
  ResponseListNode a, stray, d;
  a.appendTo(list);
  a.next = &stray;
  d.previous = d.next = &stray;
  EXPECT_FALSE(d.appendTo(list));
  EXPECT_EQ(list.first, &a);
  EXPECT_EQ(list.last, &a);
  expectUnlinked(d);

  // Removing an unlinked node from an empty list.
  ResponseList empty;
  EXPECT_FALSE(d.removeFrom(empty));
  expectChain(empty, {});

  // The first node with a previous link, and a first node without a next link
  // that is not the last.
  ResponseList broken;
  ResponseListNode x, y;
  broken.first = &x;
  broken.last = &y;
  x.previous = &y;
  EXPECT_FALSE(x.removeFrom(broken));
  x.previous = nullptr;
  EXPECT_FALSE(x.removeFrom(broken));
  EXPECT_EQ(broken.first, &x);
  EXPECT_EQ(broken.last, &y);
}

}  // namespace
