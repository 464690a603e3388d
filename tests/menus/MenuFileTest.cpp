// The game's GUI classes in menu files: created by class name, their fields
// travel, and reading a field binds its list or edit data to the node.
#include <gtest/gtest.h>

#include "glyx/StringData.h"
#include "menus/KsEditData.h"
#include "menus/KsEditNode.h"
#include "menus/KsEditNodeNew.h"
#include "menus/KsListBoxData.h"
#include "menus/KsListBoxNode.h"
#include "tests/menus/MenusTestSupport.h"

namespace orka::glyx::testing {
namespace {

TEST(MenuFiles, EveryClassIsCreatedByItsName) {
  for (const char* name : {"orka::glyx::ListBoxData", "orka::glyx::KsListBoxData", "orka::glyx::KsListBoxNode",
                           "orka::glyx::KsNewListBoxNode", "orka::glyx::KsEditNode", "orka::glyx::KsEditNodeInt",
                           "orka::glyx::KsEditNodeNew", "orka::glyx::KsEditData"}) {
    Object* object = createByClassName(name);
    ASSERT_NE(object, nullptr) << name;
    EXPECT_STREQ(object->getClassInfo()->getFullName(), name);
    object->deleteObject();
  }
}

TEST(MenuFiles, ReadingTheFieldsBindsTheListAndTheEditData) {
  RecordingSystem system;
  system.init();
  auto* list = new KsNewListBoxNode;
  list->listData = new KsListBoxData;
  list->rowHeight = 16;
  list->showTooltip = true;
  list->selectColor[3] = 0.5f;
  auto* edit = new KsEditNode;
  edit->text = new StringData("hello", nullptr);
  edit->editData = new KsEditData;
  edit->maxCharacters = 12;
  list->setLink(0, edit);
  auto* root = new NameNode;
  root->setName("Root");
  *root->getLink(0) = list;
  system.registerObject(root, "Menus");
  ASSERT_TRUE(system.saveNamedObjects()) << system.logText();

  RecordingSystem fresh;
  fresh.init();
  fresh.files = system.files;
  ASSERT_TRUE(fresh.load("Menus/Root")) << fresh.logText();
  auto* loadedList = dynamic_cast<KsNewListBoxNode*>(fresh.getRoot()->getNext());
  ASSERT_NE(loadedList, nullptr);
  EXPECT_EQ(loadedList->rowHeight, 16);
  EXPECT_TRUE(loadedList->showTooltip);
  EXPECT_EQ(loadedList->selectColor[3], 0.5f);
  ASSERT_NE(loadedList->list(), nullptr);
  EXPECT_EQ(loadedList->list()->boundList, loadedList);
  EXPECT_NE(loadedList->underlayFont, nullptr);

  auto* loadedEdit = dynamic_cast<KsEditNode*>(loadedList->getNext());
  ASSERT_NE(loadedEdit, nullptr);
  EXPECT_EQ(loadedEdit->maxCharacters, 12);
  ASSERT_NE(loadedEdit->editData, nullptr);
  EXPECT_EQ(loadedEdit->editData->node, loadedEdit);
  EXPECT_EQ(loadedEdit->editData->nodes.size(), 1u);
}

}  // namespace
}  // namespace orka::glyx::testing
