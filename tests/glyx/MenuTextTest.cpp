// The text form of object trees: compiled into menu files, read back by the
// library, dumped back into the same text; bad texts fail and write nothing.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <set>

#include "glyx/ActionNodes.h"
#include "glyx/CompositeActions.h"
#include "glyx/Data.h"
#include "glyx/Event.h"
#include "glyx/MenuFile.h"
#include "glyx/MenuText.h"
#include "glyx/Tree.h"
#include "glyx/VariableActions.h"
#include "glyx/menubuild/MenuBuild.h"
#include "tests/common/TempDir.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::glyx::testing {

// A named node with a field of each kind the text form handles; "Offset" is
// visited twice.
class PanelNode : public NameNode {
  ORKA_GLYX_CLASS(PanelNode)
 public:
  ~PanelNode() override {
    freeText(label);
    freeText(wide);
  }
  bool describe(System& s, FieldVisitor& v) override {
    return NameNode::describe(s, v) && v.visitEvent(s, &event, "Event") && v.visitData(s, &value, "Value") &&
           v.visitTree(s, &items, "Items") && v.visitFloat(&width, "Width") && v.visitFloat(&offset[0], "Offset") &&
           v.visitFloat(&offset[1], "Offset") && v.visitInt(&count, "Count") && v.visitString(&label, "Label") &&
           v.visitWstring(&wide, "Wide") && v.visitPicture(s, &picture, "Picture") &&
           v.visitEnum(&button, nullptr, nameOfButton, "Button") && v.visitBool(&shown, "Shown");
  }
  Event* event = nullptr;
  Data* value = nullptr;
  Tree* items = nullptr;
  float width = 7;
  float offset[2] = {0, 0};
  int32_t count = 3;
  char* label = nullptr;
  char16_t* wide = nullptr;
  PictureHandle picture = nullptr;
  int32_t button = 0;
  bool shown = true;
};
ORKA_GLYX_DEFINE_CLASS(PanelNode, NameNode)

namespace {

std::set<std::string> filesUnder(const std::filesystem::path& folder) {
  std::set<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) names.insert(std::filesystem::relative(entry.path(), folder).generic_string());
  return names;
}

// Written in the dump's own layout, so the dump must give it back unchanged.
const char* const c_mainText = R"menu(PanelNode {
  name "Menu/Main"
  "Next node" @"Menu/Second"
  "Event" Event {
    "Input index (0 == all indexes)" 2
  }
  "Value" extern Data "Options/Video/Brightness"
  "Items" @"Lists/Levels"
  "Width" 0.25
  "Offset" -1.5
  "Offset" 1e+20
  "Count" -42
  "Label" "Say \"hi\"\n\xE9"
  "Wide" "Grüße ☃ \uD800"
  "Picture" "Menu/Texture/Frame"
  "Button" "Cancel"
  "Shown" false
}

NameNode {
  name "Menu/Second"
  "Next node" NameNode {
    "Next node" @"Menu/Third"
  }
}

Tree {
  name "Lists/Levels"
  item {
    item {}
    current item {}
  }
  item {}
}

NameNode {
  name "Menu/Third"
  "Next node" none
}
)menu";

TEST(MenuText, CompilesOneFilePerNamedObjectAndReadsBackIntoTheProgramsObjects) {
  test::TempDir dir("menutext");
  std::string source = dir.write("main.menu", c_mainText);
  std::string out = dir.at("out"), error;
  ASSERT_TRUE(menubuild::compileTexts({source}, out, error)) << error;
  // The extern belongs to the program: no file of its own.
  EXPECT_EQ(filesUnder(out), (std::set<std::string>{"Lists/Levels", "Menu/Main", "Menu/Second", "Menu/Third"}));

  RecordingSystem system;
  ASSERT_TRUE(system.init());
  auto* brightness = new Data("Brightness");
  ASSERT_TRUE(system.registerObject(brightness, "Options/Video"));
  for (const std::string& name : filesUnder(out)) system.putFile(name, test::readWholeFile(out + "/" + name));
  Object* root = nullptr;
  ASSERT_TRUE(openNamed(system, &root, "Menu/Main")) << system.logText();
  auto* main = dynamic_cast<PanelNode*>(root);
  ASSERT_TRUE(main);
  EXPECT_EQ(main->value, brightness);  // the program's own object, not a copy
  ASSERT_TRUE(main->event);
  EXPECT_EQ(main->event->inputIndex, 2);
  EXPECT_EQ(main->offset[0], -1.5f);
  EXPECT_EQ(main->offset[1], 1e20f);
  EXPECT_EQ(main->button, Cancel);
  EXPECT_FALSE(main->shown);
  EXPECT_STREQ(main->label, "Say \"hi\"\n\xE9");
  EXPECT_EQ(std::u16string(main->wide), u"Grüße \u2603 " + std::u16string(1, char16_t(0xD800)));
  EXPECT_STREQ(system.getPictureName(main->picture), "Menu/Texture/Frame");
  ASSERT_TRUE(main->items);
  TreeItem* first = Tree::firstSibling(main->items->getCurrent());
  ASSERT_TRUE(first && first->next && !first->next->next);
  ASSERT_TRUE(first->child);
  EXPECT_EQ(first->child, Tree::lastSibling(first->child));  // the marked current item
  EXPECT_TRUE(Tree::firstSibling(first->child)->next);
  Node* third = main->getNext()->getNext()->getNext();
  EXPECT_EQ(third, system.find("Menu/Third"));

  std::string dumped;
  ASSERT_TRUE(menubuild::dumpMenuFile(out, "Menu/Main", dumped, error)) << error;
  EXPECT_EQ(dumped, c_mainText);
}

TEST(MenuText, FieldsNotGivenKeepTheirDefaultsAndNumbersIgnoreTheLocale) {
  // Under a locale with a decimal comma when the machine has one.
  const char* saved = std::setlocale(LC_NUMERIC, nullptr);
  std::string previous = saved ? saved : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  RecordingSystem system;
  ASSERT_TRUE(system.init());
  MenuText text(system);
  ASSERT_TRUE(text.read("PanelNode { name \"P\" \"Offset\" +0.5 \"Width\" 2.75 }", "p.menu") && text.finish())
      << text.error();
  auto* panel = static_cast<PanelNode*>(system.find("P"));
  EXPECT_EQ(panel->width, 2.75f);
  EXPECT_EQ(panel->offset[0], 0.5f);
  EXPECT_EQ(panel->offset[1], 0.0f);
  EXPECT_EQ(panel->count, 3);
  EXPECT_TRUE(panel->shown);
  EXPECT_EQ(panel->event, nullptr);
  std::string dumped, error;
  ASSERT_TRUE(dumpMenuText(system, panel, dumped, error)) << error;
  EXPECT_NE(dumped.find("\"Width\" 2.75\n"), std::string::npos) << dumped;
  std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(MenuText, ReferencesReachObjectsOfLaterTextsAndRefuseWrongClasses) {
  RecordingSystem system;
  ASSERT_TRUE(system.init());
  MenuText text(system);
  ASSERT_TRUE(text.read("NameNode { name \"A\" \"Next node\" @\"B\" }", "a.menu"));
  ASSERT_TRUE(text.read("NameNode { name \"B\" }", "b.menu"));
  ASSERT_TRUE(text.finish()) << text.error();
  EXPECT_EQ(static_cast<Node*>(system.find("A"))->getNext(), system.find("B"));

  RecordingSystem other;
  ASSERT_TRUE(other.init());
  MenuText wrong(other);
  ASSERT_TRUE(wrong.read("Tree { name \"T\" }\nNameNode {\n name \"A\"\n \"Next node\" @\"T\"\n}", "w.menu"));
  EXPECT_FALSE(wrong.finish());
  EXPECT_EQ(wrong.error(), "w.menu:4: orka::glyx::Tree does not fit \"Next node\" (a orka::glyx::Node)");
}

// A list field holds object values in order: blocks, references and externs.
const char* const c_listText = R"menu(NameNode {
  name "Menu/Acts"
  "Next node" ActionNode {
    "Next node" none
    "Action" ActionListAction {
      "Action list" [
        CallFunctionAction {
          "Function" extern Function "Menu/Go"
        }
        ActionListAction {
          "Action list" []
        }
        CallFunctionAction {
          "Function" @"Menu/Go"
        }
      ]
    }
  }
}
)menu";

TEST(MenuText, ListFieldsKeepTheirElementsInOrder) {
  test::TempDir dir("menutext");
  std::string source = dir.write("list.menu", std::string("NameNode { name \"Menu/Root\" \"Next node\" @\"Menu/Acts\" }\n") +
                                                  c_listText);
  std::string out = dir.at("out"), error;
  ASSERT_TRUE(menubuild::compileTexts({source}, out, error)) << error;

  RecordingSystem system;
  ASSERT_TRUE(system.init());
  auto* go = new Function("Go");
  ASSERT_TRUE(system.registerObject(go, "Menu"));
  for (const std::string& name : filesUnder(out)) system.putFile(name, test::readWholeFile(out + "/" + name));
  Object* root = nullptr;
  ASSERT_TRUE(openNamed(system, &root, "Menu/Acts")) << system.logText();
  auto* acts = root ? dynamic_cast<ActionNode*>(static_cast<Node*>(root)->getNext()) : nullptr;
  ASSERT_TRUE(acts);
  auto* list = dynamic_cast<ActionListAction*>(acts->action);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->list.count(), 3);
  EXPECT_EQ(list->list.current(), list->list.first());
  auto* first = dynamic_cast<CallFunctionAction*>(list->list.elementAt(0));
  auto* last = dynamic_cast<CallFunctionAction*>(list->list.elementAt(2));
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->function, go);
  EXPECT_EQ(last->function, go);
  auto* inner = dynamic_cast<ActionListAction*>(list->list.elementAt(1));
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->list.count(), 0);

  std::string dumped;
  ASSERT_TRUE(menubuild::dumpMenuFile(out, "Menu/Acts", dumped, error)) << error;
  EXPECT_EQ(dumped, c_listText);
}

struct BadText {
  const char* text;
  const char* error;
};

class MenuTextErrors : public ::testing::TestWithParam<BadText> {};

TEST_P(MenuTextErrors, FailWithFileAndLineAndWriteNothing) {
  test::TempDir dir("menutext");
  std::string good = dir.write("good.menu", "NameNode { name \"Fine\" }\n");
  std::string bad = dir.write("bad.menu", GetParam().text);
  std::string out = dir.at("out"), error;
  EXPECT_FALSE(menubuild::compileTexts({good, bad}, out, error));
  EXPECT_EQ(error, bad + ":" + GetParam().error);
  EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MenuTextErrors,
    ::testing::Values(
        BadText{"PanelNode {\n  name \"P\"\n  \"Widht\" 1\n}\n", "3: no field \"Widht\" in orka::glyx::PanelNode"},
        BadText{"NameNode {\n  name \"P\"\n  \"Next node\" Nod {}\n}\n", "3: unknown class \"Nod\""},
        BadText{"PanelNode {\n name \"P\"\n \"Width\" \"abc\"\n}", "3: \"abc\" is not a float (\"Width\" in orka::glyx::PanelNode)"},
        BadText{"PanelNode {\n name \"P\"\n \"Width\" 1,5\n}", "3: unexpected character ','"},
        BadText{"PanelNode { name \"P\"\n \"Event\" Event { \"Input index (0 == all indexes)\" 256 } }",
                "2: \"256\" is not an Ubyte (\"Input index (0 == all indexes)\" in orka::glyx::Event)"},
        BadText{"PanelNode { name \"P\" \"Offset\" 1 \"Offset\" 2\n \"Offset\" 3 }",
                "2: \"Offset\" given more often than orka::glyx::PanelNode has it"},
        BadText{"PanelNode { name \"P\"\n \"Event\" NameNode {} }",
                "2: orka::glyx::NameNode does not fit \"Event\" (a orka::glyx::Event)"},
        BadText{"NameNode { name \"P\"\n \"Next node\" @\"Nowhere\" }", "2: nothing is defined at \"Nowhere\""},
        BadText{"NameNode {\n name \"Fine\" }", "2: \"Fine\" is defined twice"},
        BadText{"NameNode { name \"../escape\" }", "1: bad registry path \"../escape\""},
        BadText{"NameNode {}", "1: an object at the top needs a name"},
        BadText{"Event { name \"E\" }", "1: orka::glyx::Event cannot be named"},
        BadText{"PanelNode { name \"P\"\n \"Label\" \"open\n}", "2: text not closed on its line"},
        BadText{"NameNode { name \"P\"\n item {} }", "2: items belong in a Tree, not in orka::glyx::NameNode"},
        BadText{"Tree { name \"T\"\n item { name \"I\" } }", "2: a tree item has no name"},
        BadText{"NameNode {\n name \"P\"\n", "3: block of line 1 not closed"},
        BadText{"NameNode { name \"A\" \"Next node\" ActionNode {\n \"Action\" ActionListAction { \"Action list\" [\n NameNode {} ] } } }",
                "3: an element of \"Action list\" in orka::glyx::ActionListAction does not fit"},
        BadText{"NameNode { name \"A\" \"Next node\" ActionNode {\n \"Action\" ActionListAction { \"Action list\" @\"A\" } } }",
                "2: \"A\" is not a list [ ... ] (\"Action list\" in orka::glyx::ActionListAction)"},
        BadText{"NameNode { name \"A\"\n \"Next node\" [] }",
                "2: \"[ ... ]\" is not an object (\"Next node\" in orka::glyx::NameNode)"},
        BadText{"NameNode { name \"A\" \"Next node\" ActionNode { \"Action\" ActionListAction { \"Action list\" [\n"
                " ActionListAction {\n \"Bogus\" 1 } ] } } }",
                "3: no field \"Bogus\" in orka::glyx::ActionListAction"},
        BadText{"NameNode { name \"A\" \"Next node\" ActionNode { \"Action\" ActionListAction {\n \"Action list\" [ none",
                "2: list of line 2 not closed"}));

}  // namespace
}  // namespace orka::glyx::testing
