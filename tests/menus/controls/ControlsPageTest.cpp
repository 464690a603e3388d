// The controls page's rows: where each row's data are published, the groups
// and axis pairs, and the conflict flags between bindings that show the same
// text, tab by tab.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Localization.h"
#include "glyx/StringData.h"
#include "menus/ControlsOptionsPage.h"
#include "tests/glyx/support/RecordingSystem.h"

namespace orka::menus {
namespace {

using glyx::testing::RecordingSystem;

class ControlsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(system.init());
    page.setSystem(&system);
    ASSERT_TRUE(page.registerData());
    ASSERT_TRUE(page.registerFunctions());
  }

  std::u16string shown(const std::string& path) { return shownIn(system, path); }
  static std::u16string shownIn(RecordingSystem& in, const std::string& path) {
    auto* data = dynamic_cast<glyx::WstringData*>(in.find(path.c_str()));
    EXPECT_NE(data, nullptr) << path;
    return data && data->text() ? std::u16string(data->text()) : std::u16string();
  }

  RecordingSystem system;
  ControlsOptionsPage page;
};

TEST_F(ControlsPage, RowsArePublishedUnderTheirGroupsPath) {
  struct Case {
    int row;
    std::string prefix;  // "" for a row of no group
  } cases[] = {
      {0, "Options/Controls/Common/"},    {69, "Options/Controls/Common/"},  {16, "Options/Controls/Infantry/"},
      {17, "Options/Controls/Infantry/"}, {26, "Options/Controls/LandSea/"}, {79, "Options/Controls/Air/"},
      {12, ""},                           {32, ""},                          {33, ""},
      {41, ""},
  };
  for (const Case& c : cases) {
    const std::string n = std::to_string(c.row + 1);
    for (const std::string& path : {c.prefix + "Primary/Key" + n, c.prefix + "Alternate/AltKey" + n,
                                    c.prefix + "PrimaryConflict/Conflict" + n,
                                    c.prefix + "AlternateConflict/AltConflict" + n})
      EXPECT_NE(system.find(path.c_str()), nullptr) << path;
  }
  EXPECT_EQ(system.find("Options/Controls/LandSea/Primary/Key17"), nullptr);
  EXPECT_EQ(system.find("Options/Controls/Common/Primary/Key13"), nullptr);

  for (const char* path : {"Options/Controls/WaitForKey", "Options/Controls/Key/ActiveKey", "Options/Controls/Alternate",
                           "Options/Controls/Tab", "Options/Controls/Conflict/ConflictText",
                           "Options/Controls/PrimaryMouseButton"})
    EXPECT_NE(system.find(path), nullptr) << path;

  // The menu picks a cell through the bound data.
  auto* wait = dynamic_cast<glyx::Data*>(system.find("Options/Controls/WaitForKey"));
  auto* active = dynamic_cast<glyx::Data*>(system.find("Options/Controls/Key/ActiveKey"));
  ASSERT_NE(wait, nullptr);
  ASSERT_NE(active, nullptr);
  wait->setFloat(system, 1);
  active->setFloat(system, 69);
  EXPECT_TRUE(page.isCapturingKey());
  EXPECT_EQ(page.getActiveRow(), 69);
}

TEST_F(ControlsPage, GroupsAndAxisPairs) {
  int counts[5] = {};
  for (int row = 0; row < c_controlRowCount; ++row) ++counts[ControlsOptionsPage::getRowGroup(row)];
  EXPECT_EQ(counts[0], 4);
  EXPECT_EQ(counts[1], 24);
  EXPECT_EQ(counts[2], 20);
  EXPECT_EQ(counts[3], 14);  // rows 16 and 17 count as Infantry
  EXPECT_EQ(counts[4], 18);
  for (int row : {12, 32, 33, 41, -1, 80}) EXPECT_EQ(ControlsOptionsPage::getRowGroup(row), 0) << row;
  EXPECT_EQ(ControlsOptionsPage::getRowGroup(16), 2);
  EXPECT_EQ(ControlsOptionsPage::getRowGroup(62), 3);

  const std::pair<int, int> pairs[] = {{6, 7},   {8, 9},   {16, 17}, {26, 27}, {28, 29},
                                       {30, 31}, {43, 44}, {45, 46}, {47, 48}, {49, 50}};
  std::set<int> paired;
  for (auto [a, b] : pairs) {
    EXPECT_EQ(ControlsOptionsPage::getAxisPartnerRow(a), b);
    EXPECT_EQ(ControlsOptionsPage::getAxisPartnerRow(b), a);
    paired.insert({a, b});
  }
  for (int row = 0; row < c_controlRowCount; ++row) {
    if (paired.count(row)) continue;
    EXPECT_EQ(ControlsOptionsPage::getAxisPartnerRow(row), 0) << row;
  }
}

// A placed binding shows through the cell's data object; the alternate of a
// row without primary goes to the primary cell.
TEST_F(ControlsPage, PlacedBindingsShowInTheirCells) {
  page.setAlternateColumn(true);
  page.placeBinding(69, u"F5", "IDKey_F5");
  EXPECT_EQ(page.getControlRow(69).primary.binding, "IDKey_F5");
  EXPECT_EQ(shown("Options/Controls/Common/Primary/Key70"), u"F5");
  EXPECT_EQ(shown("Options/Controls/Common/Alternate/AltKey70"), u"");
  page.placeBinding(69, u"G", "IDKey_G");
  EXPECT_EQ(page.getControlRow(69).alternate.binding, "IDKey_G");
  EXPECT_EQ(shown("Options/Controls/Common/Alternate/AltKey70"), u"G");
  EXPECT_EQ(page.getActiveRow(), 69);
  EXPECT_EQ(page.getPrimaryDisplayText(69), u"F5");

  page.setAlternateColumn(false);
  page.placeBinding(65, u"T", "IDKey_T");
  EXPECT_EQ(page.getToolTipKeyName(), u"T");
  page.placeBinding(12, u"X", "IDKey_X");
  EXPECT_EQ(shown("Primary/Key13"), u"X");
  // A primary that shows what the alternate shows takes its place.
  page.placeBinding(69, u"G", "IDKey_G");
  EXPECT_EQ(page.getControlRow(69).alternate.binding, "");
  EXPECT_EQ(shown("Options/Controls/Common/Alternate/AltKey70"), u"");
}

// Rebinding one row of an axis pair empties the partner's cell in that column.
TEST_F(ControlsPage, RebindingAnAxisRowEmptiesItsPartner) {
  page.placeBinding(6, u"Mouse X", "Mouse_IDAxis_0");
  page.placeBinding(7, u"Mouse X", "Mouse_IDAxis_0");
  page.setAlternateColumn(true);
  page.placeBinding(7, u"B", "IDKey_B");
  page.setAlternateColumn(false);
  page.placeBinding(6, u"A", "IDKey_A");
  EXPECT_EQ(page.getControlRow(6).primary.binding, "IDKey_A");
  EXPECT_EQ(page.getControlRow(7).primary.binding, "");
  EXPECT_EQ(page.getControlRow(7).alternate.binding, "IDKey_B");
}

struct Binding {
  int row;
  bool alternate;
  const char16_t* display;
  const char* name;
};
using Cell = std::pair<int, bool>;

struct ConflictCase {
  const char* what;
  std::vector<Binding> bindings;
  std::vector<int> tabs;      // run in turn
  std::set<Cell> flagged;     // after the last run
  bool text;                  // the conflict text after the last run
};

TEST_F(ControlsPage, ConflictsByTab) {
  const std::u16string detected = tes2::localization().lookupWide("CONTROLS_CONFLICT_DETECTED");
  ASSERT_FALSE(detected.empty());
  const Binding keyOnCommonAndInfantry[] = {{0, false, u"A", "IDKey_A"}, {10, false, u"A", "IDKey_A"}};
  const std::vector<Binding> common(std::begin(keyOnCommonAndInfantry), std::end(keyOnCommonAndInfantry));
  const std::vector<Binding> mouseOnPair = {{6, false, u"Mouse X", "Mouse_IDAxis_0"},
                                            {7, false, u"Mouse X", "Mouse_IDAxis_0"}};
  std::vector<Binding> mouseOnPairAndCommon = mouseOnPair;
  mouseOnPairAndCommon.push_back({0, false, u"Mouse X", "Mouse_IDAxis_0"});

  const ConflictCase cases[] = {
      {"common and infantry, tab 1", common, {1}, {{0, false}, {10, false}}, true},
      {"common and infantry, tab 2", common, {2}, {{0, false}, {10, false}}, true},
      // The infantry row is not in the Land/Sea list: its flag stays.
      {"common and infantry, tab 2 then 3", common, {2, 3}, {{10, false}}, false},
      {"infantry and air", {{10, false, u"A", "IDKey_A"}, {51, false, u"A", "IDKey_A"}}, {1, 2, 3, 4}, {}, false},
      {"two infantry rows, tab 2", {{10, false, u"A", "IDKey_A"}, {11, false, u"A", "IDKey_A"}}, {2},
       {{10, false}, {11, false}}, true},
      {"two infantry rows, tab 1", {{10, false, u"A", "IDKey_A"}, {11, false, u"A", "IDKey_A"}}, {1}, {}, false},
      {"row 16 and a land row, tab 3", {{16, false, u"A", "IDKey_A"}, {30, false, u"A", "IDKey_A"}}, {3},
       {{16, false}, {30, false}}, true},
      {"alternate against primary", {{0, false, u"B", "IDKey_B"}, {0, true, u"A", "IDKey_A"}, {10, false, u"A", "IDKey_A"}},
       {2}, {{0, true}, {10, false}}, true},
      {"both alternates", {{0, false, u"B", "IDKey_B"}, {0, true, u"A", "IDKey_A"}, {10, false, u"C", "IDKey_C"},
                           {10, true, u"A", "IDKey_A"}},
       {1}, {{0, true}, {10, true}}, true},
      {"mouse axis on its pair", mouseOnPair, {1, 2}, {}, false},
      {"mouse axis on its pair and a common row, tab 1", mouseOnPairAndCommon, {1}, {{0, false}, {6, false}, {7, false}},
       true},
      {"mouse axis on its pair and a common row, tab 2", mouseOnPairAndCommon, {2}, {{0, false}, {6, false}, {7, false}},
       true},
      {"different keys", {{0, false, u"A", "IDKey_A"}, {10, false, u"B", "IDKey_B"}}, {1, 2}, {}, false},
      // Outside 1 to 4 nothing is compared or cleared.
      {"tab 7 after a clash", common, {2, 7}, {{0, false}, {10, false}}, false},
  };
  for (const ConflictCase& c : cases) {
    RecordingSystem own;
    ASSERT_TRUE(own.init());
    ControlsOptionsPage fresh;
    fresh.setSystem(&own);
    fresh.registerData();
    for (const Binding& b : c.bindings) {
      fresh.setAlternateColumn(b.alternate);
      fresh.placeBinding(b.row, b.display, b.name);
    }
    for (int tab : c.tabs) {
      fresh.setTab(tab);
      fresh.updateConflicts();
    }
    std::set<Cell> flagged;
    for (int row = 0; row < c_controlRowCount; ++row)
      for (bool alternate : {false, true})
        if (fresh.getConflict(row, alternate)) flagged.insert({row, alternate});
    EXPECT_EQ(flagged, c.flagged) << c.what;
    EXPECT_EQ(fresh.getConflictText(), c.text ? detected : u"") << c.what;
    EXPECT_EQ(shownIn(own, "Options/Controls/Conflict/ConflictText"), c.text ? detected : u"") << c.what;
  }
}

}  // namespace
}  // namespace orka::menus
