// The sample mod's filter and custom game screens: each text is what
// menubuild dumps of its compiled screen, and every page object it names is
// one the two pages register, of the class the screen expects.
#include <fstream>
#include <regex>
#include <sstream>

#include "glyx/MenuText.h"
#include "glyx/menubuild/MenuBuild.h"
#include "menus/CustomGamePage.h"
#include "menus/join/FilterPage.h"
#include "tests/common/TempDir.h"
#include "tests/glyx/support/RecordingSystem.h"
#include "tests/menus/join/JoinDoubles.h"
#include "tests/common/BuildPaths.h"

namespace orka::ks::testing {
namespace {

const std::string c_texts = std::string(ORKA_SOURCE_DIR) + "/mods/Kestal/MenuText/";

class FilterScreensTest : public JoinPagesFixture {
 protected:
  void SetUp() override {
    JoinPagesFixture::SetUp();
    for (menus::MenuPage* page : std::initializer_list<menus::MenuPage*>{&filterPage, &custom}) {
      page->setSystem(&system);
      ASSERT_TRUE(page->registerData());
      ASSERT_TRUE(page->registerFunctions());
    }
  }
  FilterPage filterPage;
  menus::CustomGamePage custom;
};

TEST_F(FilterScreensTest, EachTextIsWhatMenubuildDumpsOfItsCompiledScreen) {
  orka::test::TempDir out("filter-screens");
  for (const auto& [file, root] :
       {std::pair{"Filter.menu", "Screens/Filter"}, std::pair{"CustomGame.menu", "Screens/CustomGame"}}) {
    std::string error, dump;
    ASSERT_TRUE(glyx::menubuild::compileTexts({c_texts + file}, out.str(), error)) << error;
    ASSERT_TRUE(glyx::menubuild::dumpMenuFile(out.str(), root, dump, error)) << error;
    EXPECT_EQ(dump, orka::test::readWholeFile(c_texts + file)) << file;
  }
}

TEST_F(FilterScreensTest, TheScreensNameOnlyWhatThePagesRegister) {
  for (const char* file : {"Filter.menu", "CustomGame.menu"}) {
    const std::string text = orka::test::readWholeFile(c_texts + file);
    ASSERT_FALSE(text.empty()) << file;
    glyx::testing::RecordingSystem scratch;
    scratch.init();
    glyx::MenuText menus(scratch);
    ASSERT_TRUE(menus.read(text, file) && menus.finish()) << menus.error();
    const std::regex externName(R"re(extern (\w+) "([^"]+)")re");
    for (std::sregex_iterator it(text.begin(), text.end(), externName), end; it != end; ++it) {
      const std::string cls = (*it)[1], path = (*it)[2];
      glyx::Object* object = system.find(path.c_str());
      ASSERT_NE(object, nullptr) << path;
      const bool fits = cls == "Function" ? dynamic_cast<glyx::Function*>(object) != nullptr
                                          : dynamic_cast<glyx::Data*>(object) != nullptr;
      EXPECT_TRUE(fits) << cls << " " << path;
    }
  }
}

}  // namespace
}  // namespace orka::ks::testing
