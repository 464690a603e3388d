// Path nodes switching pages of a compiled menu, the stack form and the path actions.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "glyx/ActionNodes.h"
#include "glyx/FieldVisitor.h"
#include "glyx/MenuText.h"
#include "glyx/PathNode.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {

std::vector<std::string>* g_journal = nullptr;

// Writes "label:Event@update" for the events it receives.
class JournalNode : public Node {
  ORKA_GLYX_CLASS(JournalNode)
 public:
  ~JournalNode() override { freeText(label); }
  bool describe(System& system, FieldVisitor& visitor) override {
    return Node::describe(system, visitor) && visitor.visitString(&label, "Label");
  }
  bool handleEvent(System&, Area&, NodeState&, const EventRecord& event) override {
    if (g_journal && event.kind != Update)
      g_journal->push_back(std::string(label ? label : "") + ":" + nameOfEventType(event.kind));
    return false;
  }
  char* label = nullptr;
};
ORKA_GLYX_DEFINE_CLASS_DESCRIBED(JournalNode, Node, "orka::glyx::TestJournalNode", nullptr)

namespace {

std::string readMenu(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct PathFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(system.init());
    MenuText text(system);
    std::string menu = readMenu("menus/Path.menu");
    ASSERT_FALSE(menu.empty());
    ASSERT_TRUE(text.read(menu, "Path.menu") && text.finish()) << text.error();
    path = dynamic_cast<PathNode*>(system.find("Menu/Path"));
    a = system.find("Menu/A");
    b = system.find("Menu/B");
    ASSERT_TRUE(path && a && b);
    g_journal = &journal;
  }
  void TearDown() override { g_journal = nullptr; }

  void update(int number, float step = 0.1f) {
    size_t before = journal.size();
    path->updateChain(system, state, system.getArea(), step);
    for (size_t i = before; i < journal.size(); ++i) journal[i] += "@" + std::to_string(number);
  }
  void pressSelect() {
    EventRecord press;
    press.kind = ButtonPress;
    press.inputIndex = 1;
    press.value = Select;
    press.repeatCount = 1;
    static_cast<Node*>(a)->getNext()->handleEvent(system, system.getArea(), state, press);
  }
  // The alpha of each picture painted now, by picture name.
  std::vector<std::pair<std::string, float>> painted() {
    system.pictures.clear();
    PaintState paint;
    path->paintChain(system, state, system.getArea(), nullptr, paint);
    std::vector<std::pair<std::string, float>> out;
    for (const auto& drawn : system.pictures)
      out.push_back({system.getPictureName(drawn.picture), drawn.quad.corners[0].alpha});
    return out;
  }

  RecordingSystem system;
  NodeState state;
  std::vector<std::string> journal;
  PathNode* path = nullptr;
  Object* a = nullptr;
  Object* b = nullptr;
};

TEST_F(PathFixture, TimedChangeRaisesEachPhaseOnTime) {
  EXPECT_EQ(path->getCurrent(), a);
  pressSelect();
  EXPECT_EQ(path->getRequested(), b);
  EXPECT_EQ(path->getCurrent(), a);  // the change starts at the next update
  std::vector<std::vector<std::pair<std::string, float>>> paints;
  for (int i = 1; i <= 11; ++i) {
    update(i);
    paints.push_back(painted());
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"A:PreWaitHide@1", "A:PreHide@1", "B:PreWaitShow@1",
                                                "A:PostHide@5", "B:PreShow@6", "B:PostShow@11"}))
      << ::testing::PrintToString(journal);
  // Five waits of 0.1 fall a hair short of 0.5 in float, so B shows from the
  // sixth update. Waiting, B is not painted.
  for (int i = 0; i < 5; ++i)
    for (const auto& [name, alpha] : paints[i]) EXPECT_EQ(name, "a.png") << "update " << i + 1;
  // Showing, B's transitional effect fades it in with the rising progress.
  ASSERT_EQ(paints[6].size(), 1u);
  EXPECT_EQ(paints[6][0].first, "b.png");
  EXPECT_NEAR(paints[6][0].second, 0.4f, 1e-5);
  EXPECT_NEAR(paints[7][0].second, 0.6f, 1e-5);
  EXPECT_EQ(paints[10][0].second, 1.0f);  // settled: no effect
}

TEST_F(PathFixture, ZeroTimesSwitchInOneUpdate) {
  path->setPath(static_cast<Node*>(b), 0, 0, 0, 0, true);
  update(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A:PreWaitHide@1", "A:PreHide@1", "A:PostHide@1",
                                                "B:PreWaitShow@1", "B:PreShow@1", "B:PostShow@1"}));
  EXPECT_EQ(path->getOut(), nullptr);
  EXPECT_EQ(path->getCurrent(), b);
  path->setPath(static_cast<Node*>(b), 1, 1, 1, 1, true);  // already requested: nothing
  update(2);
  EXPECT_EQ(journal.size(), 6u);
}

TEST_F(PathFixture, SecondChangeFinishesTheRunningOne) {
  path->setPath(static_cast<Node*>(b), 1, 1, 0, 0, false);
  update(1);
  path->setPath(static_cast<Node*>(a), 1, 1, 0, 0, false);
  journal.clear();
  update(2);
  // A still owed its PostHide, B its PostShow; then B goes out and A comes in.
  EXPECT_EQ(journal, (std::vector<std::string>{"A:PostHide@2", "B:PostShow@2", "B:PreWaitHide@2", "B:PreHide@2",
                                                "A:PreWaitShow@2", "A:PreShow@2"}));
  EXPECT_EQ(system.logLines(), std::vector<std::string>{});
}

TEST_F(PathFixture, PushTwicePopTwiceReturns) {
  auto* stack = dynamic_cast<StackPathNode*>(system.find("Menu/Stack"));
  ASSERT_NE(stack, nullptr);
  PushPathAction push;
  push.pathNode = stack;
  push.destination = static_cast<Node*>(b);
  push.timing.inTime = push.timing.outTime = 0;
  PopPathAction pop;
  pop.pathNode = stack;
  pop.timing = push.timing;
  Area area;
  pop.execute(system, area, state, {});  // empty: nothing
  EXPECT_EQ(stack->getRequested(), a);
  push.execute(system, area, state, {});
  push.execute(system, area, state, {});
  EXPECT_EQ(stack->getStackSize(), 2u);
  pop.execute(system, area, state, {});
  EXPECT_EQ(stack->getRequested(), b);
  pop.execute(system, area, state, {});
  EXPECT_EQ(stack->getRequested(), a);
  stack->updateChain(system, state, system.getArea(), 0.1f);
  EXPECT_EQ(stack->getCurrent(), a);

  push.execute(system, area, state, {});
  SetPathAction set;
  set.pathNode = stack;
  set.destination = static_cast<Node*>(a);
  set.execute(system, area, state, {});
  EXPECT_EQ(stack->getStackSize(), 0u);  // a plain change forgets the history
  set.pathNode = static_cast<Node*>(a);  // not a path node
  set.destination = static_cast<Node*>(b);
  set.execute(system, area, state, {});
  EXPECT_EQ(stack->getRequested(), a);
}

}  // namespace
}  // namespace orka::glyx::testing
