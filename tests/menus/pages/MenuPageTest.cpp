// The page base and the registration helpers against a recording GUI system:
// bound data, refused registrations, the register error report, page functions
// and reading a data object's text back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "menus/MenuPage.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::menus {
namespace {

using glyx::testing::RecordingSystem;

struct ShownError {
  std::string caption, text;
};
std::vector<ShownError> s_shown;
void recordError(const std::string& caption, const std::string& text) { s_shown.push_back({caption, text}); }

class TestPage final : public MenuPage {
 public:
  bool registerData() override {
    registerIntData(*m_system, &count, "Count", "Test/Page");
    registerBoolData(*m_system, &enabled, "Enabled", "Test/Page");
    registerFloatData(*m_system, &ratio, "Ratio", "Test/Page");
    name = registerStringData(*m_system, "host", "Name", "Test/Page");
    wide = registerWstringData(*m_system, u"wide", "Wide", "Test/Page");
    return true;
  }
  bool registerFunctions() override {
    registerPageFunction(*m_system, "Confirm", this, &TestPage::confirm, "Test/Page");
    return registerPageFunction(*m_system, "Refuse", this, &TestPage::refuse, "Test/Page/Other");
  }
  bool confirm() {
    ++calls;
    return true;
  }
  bool refuse() {
    ++calls;
    return false;
  }

  int count = 3;
  bool enabled = false;
  float ratio = 0.5f;
  int calls = 0;
  glyx::StringData* name = nullptr;
  glyx::WstringData* wide = nullptr;
};

// Answers only through the base operations.
class PlainPage final : public MenuPage {
 public:
  bool registerData() override { return true; }
};

class MenuPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_shown.clear();
    m_previous = setRegisterErrorSink(recordError);
    ASSERT_TRUE(system.init());
  }
  void TearDown() override { setRegisterErrorSink(m_previous); }

  RecordingSystem system;
  RegisterErrorSink m_previous = nullptr;
};

TEST_F(MenuPageTest, DataIsBoundToThePageAndFoundUnderItsPath) {
  TestPage page;
  page.setSystem(&system);
  EXPECT_EQ(page.getSystem(), &system);
  ASSERT_TRUE(page.registerData());

  auto* count = dynamic_cast<glyx::Data*>(system.find("Test/Page/Count"));
  auto* enabled = dynamic_cast<glyx::Data*>(system.find("Test/Page/Enabled"));
  auto* ratio = dynamic_cast<glyx::Data*>(system.find("Test/Page/Ratio"));
  ASSERT_NE(count, nullptr);
  ASSERT_NE(enabled, nullptr);
  ASSERT_NE(ratio, nullptr);
  EXPECT_EQ(count->getFloat(system), 3);
  count->setFloat(system, 7);
  enabled->setFloat(system, 1);
  ratio->setFloat(system, 0.25f);
  EXPECT_EQ(page.count, 7);
  EXPECT_TRUE(page.enabled);
  EXPECT_FLOAT_EQ(page.ratio, 0.25f);

  ASSERT_NE(page.name, nullptr);
  EXPECT_EQ(system.find("Test/Page/Name"), page.name);
  EXPECT_EQ(getDataString(system, *page.name), "host");
  ASSERT_NE(page.wide, nullptr);
  EXPECT_EQ(getDataString(system, *page.wide), "wide");
  EXPECT_TRUE(s_shown.empty());
}

TEST_F(MenuPageTest, RefusedRegistrationStillAnswersSuccess) {
  // A system without a registry refuses everything and logs it; the helpers do not look.
  RecordingSystem bare;
  int value = 1;
  EXPECT_TRUE(registerIntData(bare, &value, "Count", "Test/Page"));
  EXPECT_NE(bare.logText().find("Glyx: Error: Adding named object to nodetree (Count Test/Page)"),
            std::string::npos);
  glyx::StringData* text = registerStringData(bare, "kept", "Name", "Test/Page");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(getDataString(bare, *text), "kept");
  PlainPage page;
  EXPECT_TRUE(registerPageFunction(bare, "Go", &page, &PlainPage::registerData, "Test/Page"));
  EXPECT_EQ(bare.find("Test/Page/Go"), nullptr);
  EXPECT_TRUE(s_shown.empty());
}

TEST_F(MenuPageTest, RegisterErrorNamesTheObjectThenThePath) {
  showRegisterError("ServerName", "Host/Create");
  ASSERT_EQ(s_shown.size(), 1u);
  EXPECT_EQ(s_shown[0].caption, "Error RegisterData");
  EXPECT_EQ(s_shown[0].text, "Failed to register: ServerName in Host/Create");
}

TEST_F(MenuPageTest, PageFunctionsCallTheirOperationAndPassItsAnswer) {
  TestPage page;
  page.setSystem(&system);
  ASSERT_TRUE(page.registerFunctions());

  auto* confirm = dynamic_cast<glyx::Function*>(system.find("Test/Page/Confirm"));
  auto* refuse = dynamic_cast<glyx::Function*>(system.find("Test/Page/Other/Refuse"));
  ASSERT_NE(confirm, nullptr);
  ASSERT_NE(refuse, nullptr);
  RecordingSystem other;
  EXPECT_TRUE(confirm->call(other));
  EXPECT_FALSE(refuse->call(system));
  EXPECT_EQ(page.calls, 2);
  // No class of its own: it is never read from or written to a menu file.
  EXPECT_EQ(confirm->getClassInfo(), &glyx::Function::staticClassInfo());
  EXPECT_STREQ(confirm->getName(), "Confirm");
}

TEST_F(MenuPageTest, BaseFunctionsRegisterNothing) {
  PlainPage page;
  page.setSystem(&system);
  size_t before = 0;
  system.forEachObject([&](glyx::Object*) { ++before; });
  EXPECT_TRUE(page.registerFunctions());
  size_t after = 0;
  system.forEachObject([&](glyx::Object*) { ++after; });
  EXPECT_EQ(after, before);
}

TEST_F(MenuPageTest, DataStringIsCutTo255Characters) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"short", "short"},
      {std::string(255, 'a'), std::string(255, 'a')},
      {std::string(256, 'b'), std::string(255, 'b')},
      {std::string(300, 'c'), std::string(255, 'c')},
  };
  for (const Case& c : cases) {
    glyx::StringData data(c.text.c_str(), "Text");
    EXPECT_EQ(getDataString(system, data), c.expected) << c.text.size();
  }
}

}  // namespace
}  // namespace orka::menus
