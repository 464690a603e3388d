// The page base and the registration helpers against a recording GUI system:
// bound data, refused registrations, the register error report, page functions
// and reading a data object's text back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyx/NumberData.h"
#include "glyx/StringData.h"
#include "menus/KsListBoxData.h"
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

// A page of the usual shape: values, a list model with two rows, more values,
// functions under its path and one at the root.
class OptionsPage final : public MenuPage {
 public:
  explicit OptionsPage(std::vector<std::string>* trace = nullptr, std::string label = "options")
      : m_trace(trace), m_label(std::move(label)) {}
  void setSystem(glyx::System* system) override {
    MenuPage::setSystem(system);
    if (m_trace) m_trace->push_back("setSystem " + m_label);
  }
  bool registerData() override {
    if (m_trace) m_trace->push_back("registerData " + m_label);
    registerIntData(*m_system, &lineSpeed, "LineSpeed", "Options/General");
    registerBoolData(*m_system, &toolTip, "ToolTip", "Options/General");
    playerName = registerStringData(*m_system, "", "PlayerName", "Options/General");
    list = registerListModel(*m_system, "ProfileList", "Options/General");
    if (list == nullptr) return false;
    list->addRow(250);
    list->addRow(400);
    registerFloatData(*m_system, &red, "CrossHairRed", "CrossHair");
    return true;
  }
  bool registerFunctions() override {
    if (m_trace) m_trace->push_back("registerFunctions " + m_label);
    registerPageFunction(*m_system, "SaveGeneralOptions", this, &OptionsPage::save, "Options/General");
    registerRootFunction(*m_system, "Replay", this, &OptionsPage::save);
    return true;
  }
  bool save() {
    ++saves;
    return true;
  }

  int lineSpeed = 2;
  bool toolTip = false;
  float red = 1.0f;
  int saves = 0;
  glyx::StringData* playerName = nullptr;
  glyx::KsListBoxData* list = nullptr;

 private:
  std::vector<std::string>* m_trace;
  std::string m_label;
};

// A page holding two sub-pages: each operation reaches them first, in member order.
class HolderPage final : public MenuPage {
 public:
  explicit HolderPage(std::vector<std::string>& trace) : m_trace(trace), first(&trace, "first"), second(&trace, "second") {}
  void setSystem(glyx::System* system) override {
    MenuPage::setSystem(system);
    first.setSystem(system);
    second.setSystem(system);
  }
  bool registerData() override {
    first.registerData();
    second.registerData();
    m_trace.push_back("registerData holder");
    return true;
  }
  bool registerFunctions() override {
    first.registerFunctions();
    second.registerFunctions();
    m_trace.push_back("registerFunctions holder");
    return true;
  }

 private:
  std::vector<std::string>& m_trace;

 public:
  OptionsPage first;
  OptionsPage second;
};

class FailingAllocation {
 public:
  explicit FailingAllocation(std::string name)
      : m_previous(setAllocationFailure([name](const std::string& asked) { return asked == name; })) {}
  ~FailingAllocation() { setAllocationFailure(m_previous); }

 private:
  AllocationFailure m_previous;
};

TEST_F(MenuPageTest, AValueThatCannotBeMadeShowsOneBoxAndTheValuesAfterItAreStillRegistered) {
  FailingAllocation failing("LineSpeed");
  OptionsPage page;
  page.setSystem(&system);
  EXPECT_TRUE(page.registerData());
  ASSERT_EQ(s_shown.size(), 1u);
  EXPECT_EQ(s_shown[0].caption, "Error RegisterData");
  EXPECT_EQ(s_shown[0].text, "Failed to register: LineSpeed in Options/General");
  EXPECT_EQ(system.find("Options/General/LineSpeed"), nullptr);
  EXPECT_NE(system.find("Options/General/ToolTip"), nullptr);
  EXPECT_NE(system.find("Options/General/ProfileList"), nullptr);
  EXPECT_NE(system.find("CrossHair/CrossHairRed"), nullptr);
}

TEST_F(MenuPageTest, AListModelThatCannotBeMadeEndsRegistrationWithoutABox) {
  FailingAllocation failing("ProfileList");
  OptionsPage page;
  page.setSystem(&system);
  EXPECT_FALSE(page.registerData());
  EXPECT_TRUE(s_shown.empty());
  EXPECT_EQ(page.list, nullptr);
  EXPECT_NE(system.find("Options/General/PlayerName"), nullptr);
  EXPECT_EQ(system.find("CrossHair/CrossHairRed"), nullptr);

  // Made normally, the list is found under the page's path with its rows.
  setAllocationFailure(nullptr);
  OptionsPage other;
  RecordingSystem fresh;
  ASSERT_TRUE(fresh.init());
  other.setSystem(&fresh);
  ASSERT_TRUE(other.registerData());
  ASSERT_NE(other.list, nullptr);
  EXPECT_EQ(fresh.find("Options/General/ProfileList"), other.list);
}

TEST_F(MenuPageTest, FunctionsGoUnderThePagePathOrAtTheRootAndAFunctionNotMadeIsLeftOut) {
  OptionsPage page;
  page.setSystem(&system);
  ASSERT_TRUE(page.registerFunctions());
  auto* path = dynamic_cast<glyx::Function*>(system.find("Options/General/SaveGeneralOptions"));
  auto* root = dynamic_cast<glyx::Function*>(system.find("Replay"));
  ASSERT_NE(path, nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(system.find("SaveGeneralOptions"), nullptr);
  EXPECT_TRUE(root->call(system));
  EXPECT_EQ(page.saves, 1);

  FailingAllocation failing("Replay");
  RecordingSystem fresh;
  ASSERT_TRUE(fresh.init());
  OptionsPage other;
  other.setSystem(&fresh);
  EXPECT_TRUE(other.registerFunctions());
  EXPECT_EQ(fresh.find("Replay"), nullptr);
  EXPECT_NE(fresh.find("Options/General/SaveGeneralOptions"), nullptr);
  EXPECT_TRUE(s_shown.empty());
}

TEST_F(MenuPageTest, SubPagesAreDrivenFirstInMemberOrder) {
  std::vector<std::string> trace;
  HolderPage holder(trace);
  holder.setSystem(&system);
  EXPECT_EQ(holder.second.getSystem(), &system);
  // Both sub-pages publish the same names here: the second registration is the registry's business.
  holder.registerData();
  holder.registerFunctions();
  EXPECT_EQ(trace, (std::vector<std::string>{"setSystem first", "setSystem second", "registerData first",
                                             "registerData second", "registerData holder",
                                             "registerFunctions first", "registerFunctions second",
                                             "registerFunctions holder"}));
}

TEST_F(MenuPageTest, SetDataStringChangesWhatTheDataShowsAndAnswersACopy) {
  OptionsPage page;
  page.setSystem(&system);
  ASSERT_TRUE(page.registerData());
  ASSERT_NE(page.playerName, nullptr);
  EXPECT_EQ(setDataString(system, page.playerName, "Sam"), "Sam");
  EXPECT_EQ(getDataString(system, *page.playerName), "Sam");
  EXPECT_EQ(getDataString(system, *dynamic_cast<glyx::Data*>(system.find("Options/General/PlayerName"))), "Sam");
  EXPECT_EQ(setDataString(system, nullptr, "none"), "none");
  glyx::WstringData wide(u"old", "Wide");
  EXPECT_EQ(setDataWstring(system, &wide, u"new"), u"new");
  EXPECT_EQ(getDataString(system, wide), "new");
}

}  // namespace
}  // namespace orka::menus
