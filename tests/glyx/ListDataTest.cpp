// Object lists and the data computed from other data.
#include <gtest/gtest.h>

#include <memory>

#include "glyx/ListData.h"
#include "glyx/MenuFile.h"
#include "glyx/NumberData.h"
#include "tests/glyx/GlyxTestUtil.h"

namespace orka::glyx::testing {
namespace {

std::string textOf(System& system, Data& data) {
  std::string out;
  for (int c; (c = data.getChar(system, static_cast<int>(out.size()))) != 0 && out.size() < 64;)
    out += static_cast<char>(c);
  return out;
}

class ListDataTest : public ::testing::Test {
 protected:
  void SetUp() override { system.init(); }
  FloatData* number(float value) {
    owned.push_back(std::make_unique<FloatData>());
    owned.back()->value = value;
    return owned.back().get();
  }
  RecordingSystem system;
  std::vector<std::unique_ptr<FloatData>> owned;
};

TEST_F(ListDataTest, LogicalDataTable) {
  struct Case {
    const char* what;
    std::unique_ptr<LogicalData> data;
    Data* first;
    Data* second;
    float value;
  };
  std::vector<Case> cases;
  cases.push_back({"2 <= 2", std::make_unique<LessEqualData>(), number(2), number(2), 1});
  cases.push_back({"2 < 2", std::make_unique<LessData>(), number(2), number(2), 0});
  cases.push_back({"3 <= 2", std::make_unique<LessEqualData>(), number(3), number(2), 0});
  cases.push_back({"3 < 2", std::make_unique<LessData>(), number(3), number(2), 0});
  cases.push_back({"1 or none", std::make_unique<OrData>(), number(1), nullptr, 0});
  cases.push_back({"0 or 2", std::make_unique<OrData>(), number(0), number(2), 1});
  cases.push_back({"1 and 0", std::make_unique<AndData>(), number(1), number(0), 0});
  cases.push_back({"1 xor 1", std::make_unique<ExclusiveOrData>(), number(1), number(1), 0});
  cases.push_back({"0 xor 1", std::make_unique<ExclusiveOrData>(), number(0), number(1), 1});
  cases.push_back({"1 == 1", std::make_unique<EqualData>(), number(1), number(1), 1});
  cases.push_back({"1 != 1", std::make_unique<NotEqualData>(), number(1), number(1), 0});
  cases.push_back({"plain", std::make_unique<LogicalData>(), number(1), number(1), 0});
  cases.push_back({"not 0", std::make_unique<NotData>(), number(0), nullptr, 1});
  cases.push_back({"not 5", std::make_unique<NotData>(), number(5), nullptr, 0});
  cases.push_back({"not none", std::make_unique<NotData>(), nullptr, nullptr, 0});
  for (Case& c : cases) {
    c.data->data1 = c.first;
    c.data->data2 = c.second;
    EXPECT_EQ(c.data->getFloat(system), c.value) << c.what;
    EXPECT_EQ(textOf(system, *c.data), c.value ? "true" : "false") << c.what;
    EXPECT_EQ(c.data->getChar(system, 99), 0);
  }

  FocusLockedData locked;
  EXPECT_EQ(textOf(system, locked), "false");
  system.lockPointer();
  system.lockPointer();
  EXPECT_EQ(locked.getFloat(system), 2);
  EXPECT_EQ(textOf(system, locked), "true");
  system.unlockPointer();
  system.unlockPointer();
}

TEST_F(ListDataTest, ListsIndexesCountsAndJoinedTexts) {
  DataListData list;
  EXPECT_EQ(list.getFloat(system), 0);
  EXPECT_EQ(list.getElementCount(system), 0);
  EXPECT_EQ(list.getElement(0), nullptr);
  EXPECT_FALSE(list.setFloat(system, 1));
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(list.list.append(system, number(static_cast<float>(i * 10))));

  IndexCountData count;
  EXPECT_EQ(count.getChar(system, 0), 0);
  count.data = &list;
  EXPECT_EQ(count.getFloat(system), 12);
  EXPECT_EQ(count.getChar(system, 0), '1');
  EXPECT_EQ(count.getChar(system, 1), '2');
  EXPECT_EQ(count.getChar(system, 2), 0);

  IndexDataData indexed;
  EXPECT_TRUE(indexed.setFloat(system, 5));  // without references: nothing, and true
  indexed.data = &list;
  FloatData* index = number(1.7f);
  indexed.index = index;
  EXPECT_EQ(indexed.getFloat(system), 10);
  index->value = -0.5f;
  EXPECT_EQ(indexed.getFloat(system), 0);
  index->value = 3;
  EXPECT_TRUE(indexed.setFloat(system, 7));
  EXPECT_EQ(list.getFloatAt(system, 3), 7);
  index->value = 1e20f;  // far out of range reads nothing
  EXPECT_EQ(indexed.getFloat(system), 0);
  EXPECT_FALSE(indexed.setFloat(system, 1));
  EXPECT_EQ(list.getFloatAt(system, 12), 0);

  TextData ab, empty, cd;
  ab.value = copyText("ab");
  cd.value = copyText("cd");
  ConcatenateListData joined;
  for (Data* part : {static_cast<Data*>(&ab), static_cast<Data*>(&empty), static_cast<Data*>(&cd)})
    joined.list.append(system, part);
  EXPECT_EQ(textOf(system, joined), "abcd");
  EXPECT_EQ(joined.getChar(system, 4), 0);
  EXPECT_EQ(joined.getChar(system, -1), 0);
  EXPECT_EQ(joined.getFloat(system), 0);
}

TEST_F(ListDataTest, ObjectListKeepsItsEndsAndRefusesWrongElements) {
  ObjectList list(&Data::staticClassInfo());
  FloatData* a = number(1);
  FloatData* b = number(2);
  FloatData* c = number(3);
  Action action;
  EXPECT_FALSE(list.append(system, nullptr));
  EXPECT_FALSE(list.append(system, &action));
  ASSERT_TRUE(list.append(system, c));
  ASSERT_TRUE(list.insertBefore(system, list.first(), a));
  ASSERT_TRUE(list.insertBefore(system, list.last(), b));
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.elementAt(1), b);
  EXPECT_EQ(list.elementAt(3), nullptr);
  EXPECT_EQ(list.positionAt(-1), nullptr);
  EXPECT_EQ(list.indexOf(list.find(c)), 2);
  EXPECT_EQ(list.indexOf(nullptr), -1);
  EXPECT_EQ(ObjectList::objectAt(ObjectList::previous(list.last())), b);
  b->setName("Bee");
  EXPECT_STREQ(ObjectList::nameAt(list.find(b)), "Bee");
  EXPECT_STREQ(ObjectList::nameAt(list.find(a)), "FloatData");
  EXPECT_STREQ(ObjectList::nameAt(nullptr), "<empty>");

  ObjectList other(&Data::staticClassInfo());
  ASSERT_TRUE(other.append(system, a));
  EXPECT_FALSE(list.insertBefore(system, other.first(), c));  // a position of another list

  list.setCurrent(list.last());
  list.remove(system, list.last());
  EXPECT_EQ(list.current(), list.first());
  EXPECT_EQ(list.last()->object, b);
  EXPECT_EQ(list.last()->next, nullptr);
  list.remove(system, list.first());
  list.remove(system, list.first());
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.first(), nullptr);
  EXPECT_EQ(list.last(), nullptr);
}

TEST_F(ListDataTest, ListFieldsTravelInMenuFilesAndDropWrongElements) {
  auto* list = new DataListData;
  auto* first = new FloatData;
  first->value = 4;
  auto* second = new FloatData;
  second->value = 5;
  ASSERT_TRUE(list->list.append(system, first));
  ASSERT_TRUE(list->list.append(system, first));
  ASSERT_TRUE(list->list.append(system, second));
  // A wrong element can only be placed by hand; the reader drops it again.
  auto* stray = new Action;
  ObjectList::setObjectAt(list->list.positionAt(1), stray);
  auto* text = new TextNode;
  text->data = list;
  auto* root = new NameNode;
  root->setName("Root");
  *root->getLink(0) = text;
  system.registerObject(root, "Menus");
  ASSERT_TRUE(system.saveNamedObjects()) << system.logText();

  RecordingSystem fresh;
  fresh.init();
  fresh.files = system.files;
  ASSERT_TRUE(fresh.load("Menus/Root")) << fresh.logText();
  auto* loadedText = dynamic_cast<TextNode*>(fresh.getRoot()->getNext());
  ASSERT_NE(loadedText, nullptr);
  auto* loaded = dynamic_cast<DataListData*>(loadedText->data);
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->getElementCount(fresh), 2);
  EXPECT_EQ(loaded->getFloatAt(fresh, 0), 4);
  EXPECT_EQ(loaded->getFloatAt(fresh, 1), 5);
  EXPECT_EQ(loaded->list.current(), loaded->list.first());
}

}  // namespace
}  // namespace orka::glyx::testing
