// The sample mod's join screens compile, and every page object they name is
// one the pages register, of the class the screen expects.
#include <fstream>
#include <regex>
#include <sstream>

#include "glyx/ActionNodes.h"
#include "glyx/EventFilters.h"
#include "glyx/MenuText.h"
#include "glyx/Node.h"
#include "glyx/VariableActions.h"
#include "menus/KsButtonNodes.h"
#include "menus/KsListBoxNode.h"
#include "menus/KsTextNode.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/join/JoinDoubles.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks::testing {
namespace {

class JoinScreensTest : public JoinPagesFixture {
 protected:
  static std::string screens() {
    std::ifstream file(std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/MenuText/Join.menu");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_F(JoinScreensTest, TheScreensCompileAndNameOnlyWhatThePagesRegister) {
  // The classes the screens use, linked in.
  const glyx::ClassInfo* classes[] = {
      &glyx::NameNode::staticClassInfo(),          &glyx::ActionNode::staticClassInfo(),
      &glyx::TimeoutActionNode::staticClassInfo(), &glyx::CullEventActionNode::staticClassInfo(),
      &glyx::ButtonEvent::staticClassInfo(),       &glyx::CallFunctionAction::staticClassInfo(),
      &glyx::KsButtonNode::staticClassInfo(),      &glyx::KsNewListBoxNode::staticClassInfo(),
      &glyx::KsTextNode::staticClassInfo(),        &glyx::KsListBoxData::staticClassInfo(),
      &glyx::Function::staticClassInfo(),          &glyx::Data::staticClassInfo()};
  for (const glyx::ClassInfo* cls : classes) ASSERT_NE(cls, nullptr);
  const std::string text = screens();
  ASSERT_FALSE(text.empty());
  glyx::testing::RecordingSystem scratch;
  scratch.init();
  glyx::MenuText menus(scratch);
  ASSERT_TRUE(menus.read(text, "Join.menu") && menus.finish()) << menus.error();
  for (const char* screen : {"Menu/Join/Internet", "Menu/Join/AddServer", "Menu/Join/Lan", "Menu/ServerInfo"})
    EXPECT_NE(scratch.find(screen), nullptr) << screen;

  const std::regex externName(R"re(extern (\w+) "([^"]+)")re");
  int names = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), externName), end; it != end; ++it, ++names) {
    const std::string cls = (*it)[1], path = (*it)[2];
    // The locale's data come from the menu host, which registers them before any screen loads.
    if (path.rfind("Locale/", 0) == 0) continue;
    glyx::Object* object = system.find(path.c_str());
    ASSERT_NE(object, nullptr) << path;
    bool fits = dynamic_cast<glyx::Data*>(object) != nullptr;
    if (cls == "Function") fits = dynamic_cast<glyx::Function*>(object) != nullptr;
    if (cls == "KsListBoxData") fits = dynamic_cast<glyx::KsListBoxData*>(object) != nullptr;
    EXPECT_TRUE(fits) << cls << " " << path;
  }
  EXPECT_GT(names, 20);
}

}  // namespace
}  // namespace orka::ks::testing
