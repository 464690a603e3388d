// The list model: rows and cells, the mirror, commands to the list box and
// the render cache slots.
#include <gtest/gtest.h>

#include "menus/KsListBoxData.h"
#include "menus/KsListBoxNode.h"
#include "tests/menus/MenusTestSupport.h"

namespace orka::glyx::testing {
namespace {

class ListModelTest : public ::testing::Test {
 protected:
  void SetUp() override { system.init(); }
  void bind() {
    node.listData = &list;
    list.boundList = &node;
  }
  std::vector<int> commands() const { return {node.commands.begin(), node.commands.end()}; }
  void fill(KsListBoxData& into, unsigned row, std::initializer_list<const char*> texts) {
    for (const char* text : texts) into.addTextCell(row, text, 1, 1, 1, 1);
  }
  SoundSystem system;
  KsListBoxData list;
  KsNewListBoxNode node;
};

TEST_F(ListModelTest, ANewListHasOneVisibleRowAndNoEntries) {
  EXPECT_EQ(list.getElementCount(system), 0);
  ASSERT_EQ(list.rows.size(), 1u);
  EXPECT_EQ(list.rows[0]->id, 0);
  EXPECT_EQ(list.rows[0]->position, 0);
  EXPECT_TRUE(list.rows[0]->visible);
  EXPECT_EQ(list.selected, 0);
  list.addRow(120);
  list.addEmptyRow();
  EXPECT_EQ(list.rowCount, 3);
  EXPECT_EQ(list.rows[2]->id, 2);
  EXPECT_FALSE(list.rows[2]->visible);
}

TEST_F(ListModelTest, InsertNeverAppendsAndMissingRowsChangeNothing) {
  fill(list, 0, {"a", "b"});
  list.insertTextCell(0, 2, "c", 1, 1, 1, 1);  // at the cell count: nothing
  EXPECT_EQ(list.getColumnCount(), 2);
  list.insertTextCell(0, 1, "x", 1, 1, 1, 1);
  EXPECT_EQ(list.getCellText(0, 1), "x");
  EXPECT_EQ(list.getCellText(0, 2), "b");
  list.addTextCell(7, "lost", 1, 1, 1, 1);
  list.setTextCell(7, 0, "lost", 1, 1, 1, 1);
  EXPECT_EQ(list.getCellText(7, 0), "");
  EXPECT_EQ(list.getColumnCount(), 3);
  float rgba[4] = {5, 5, 5, 5};
  list.getCellColor(0, 9, rgba[0], rgba[1], rgba[2], rgba[3]);
  EXPECT_EQ(rgba[0], 5);  // left as it was
}

TEST_F(ListModelTest, TheMirrorRepeatsRowsAlwaysAndCellsWhileAsked) {
  KsListBoxData mirror;
  list.mirror = &mirror;
  list.addRow(100);  // rows repeat without mirrorCells
  EXPECT_EQ(mirror.rowCount, 2);
  list.addTextCell(0, "only here", 1, 1, 1, 1);
  EXPECT_EQ(mirror.getColumnCount(), 0);

  list.mirrorCells = true;
  list.setTextCell(1, 0, "new", 1, 0, 0, 1);  // missing: appended, mirrored once
  ASSERT_EQ(mirror.rows[1]->cells.size(), 1u);
  EXPECT_EQ(mirror.getCellText(1, 0), "new");
  list.setTextCell(1, 0, "changed", 1, 0, 0, 1);  // present: changed, mirrored once
  EXPECT_EQ(mirror.rows[1]->cells.size(), 1u);
  EXPECT_EQ(mirror.getCellText(1, 0), "changed");
  list.removeColumn(0);
  EXPECT_EQ(mirror.rows[1]->cells.size(), 0u);
}

TEST_F(ListModelTest, CommandsGoToTheBoundListBox) {
  EXPECT_FALSE(list.scrollUp());  // unbound: nothing
  list.setSelectedRow(5);
  EXPECT_EQ(list.scrollTarget, 0);
  bind();
  fill(list, 0, {"a", "b", "c"});
  list.setSelected(0);  // unchanged: nothing
  EXPECT_TRUE(commands().empty());
  list.setSelected(2);
  list.scrollUp();
  list.scrollDown();
  list.scrollTarget = 9;
  list.clear();
  EXPECT_EQ(commands(), (std::vector<int>{7, 3, 4, 8}));
  EXPECT_EQ(list.scrollTarget, 0);
  EXPECT_EQ(list.rows.size(), 1u);  // rows stay, cells go
  EXPECT_EQ(list.getElementCount(system), 0);
  EXPECT_EQ(list.selected, 2);
}

TEST_F(ListModelTest, ActivateAnswersForEntryZeroAndValidateResetsTheSelection) {
  fill(list, 0, {"new", "b"});
  EXPECT_TRUE(list.activate(system));  // entry 0 without an action
  CountingAction action;
  list.createNewAction = &action;
  EXPECT_TRUE(list.activate(system));
  EXPECT_EQ(action.runs, 1);
  EXPECT_EQ(action.kinds[0], ButtonPress);
  list.setSelected(1);
  EXPECT_FALSE(list.activate(system));
  EXPECT_EQ(action.runs, 1);
  list.createNewAction = nullptr;

  list.selected = 2;  // beyond the last entry
  EXPECT_FALSE(list.validateSelection(system));
  EXPECT_EQ(list.selected, 0);
}

TEST_F(ListModelTest, ReadingCharactersFollowsTheReadRow) {
  list.addRow(50);
  list.addTextCell(0, "ab", 1, 1, 1, 1);
  list.addPictureCell(0, system.loadPicture("icon"), 8, 8, 0, 0);
  list.addWideTextCell(1, u"\u0416z", 1, 1, 1, 1);
  EXPECT_EQ(list.getCharAt(system, 0, 0), 0);  // no read row yet
  list.readRow = list.row(0);
  EXPECT_EQ(list.getCharAt(system, 0, 1), 'b');
  EXPECT_EQ(list.getCharAt(system, 0, 2), 0);  // past the end
  EXPECT_EQ(list.getCharAt(system, 1, 0), 0);  // a picture
  EXPECT_EQ(list.getCharAt(system, 5, 0), 0);  // no such cell
  list.readRow = list.row(1);
  EXPECT_EQ(list.getCharAt(system, 0, 0), 0x416);
  EXPECT_EQ(list.getCellPicture(0, 1), system.loadPicture("icon"));
  EXPECT_EQ(list.getCellPicture(0, 0), nullptr);
}

TEST_F(ListModelTest, SearchesMatchWholeTexts) {
  list.addRow(100);
  fill(list, 0, {"alpha", "beta", "alpha"});
  fill(list, 1, {"1", "2", "3"});
  struct Case {
    const char* a;
    const char* b;
    int cell, pair;
  } cases[] = {
      {"alpha", "3", 0, 2}, {"beta", "2", 1, 1}, {"alph", "1", -1, -1}, {"beta", "3", 1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.findCell(0, c.a), c.cell) << c.a;
    EXPECT_EQ(list.findCellPair(0, c.a, 1, c.b), c.pair) << c.a << " " << c.b;
  }
  EXPECT_EQ(list.findCell(4, "alpha"), -1);
  list.setSelected(1);
  EXPECT_EQ(list.getKeyText(1), "2");
}

TEST_F(ListModelTest, MovingAndBlankingLinesKeepTheirPlaces) {
  list.addRow(100);
  fill(list, 0, {"a", "b"});
  fill(list, 1, {"1", "2"});
  list.setLineBackground(0, 1, 0, 0, 1, 0, 0, 12);
  list.moveLine(0, 1);
  EXPECT_EQ(list.getCellText(0, 1), "a");
  EXPECT_EQ(list.getCellText(1, 1), "1");
  EXPECT_TRUE(list.cell(0, 1)->hasBackground);
  EXPECT_EQ(list.getCellText(0, 0), "");  // blanked, still there
  EXPECT_FALSE(list.cell(0, 0)->hasBackground);
  EXPECT_EQ(list.getColumnCount(), 2);
}

TEST_F(ListModelTest, RemovingACachedEntryForgetsEveryCachedCell) {
  list.setRenderCache(4);  // no renderer here: a cache without buffers
  ASSERT_NE(list.renderCache, nullptr);
  list.addRow(100);
  fill(list, 0, {"a", "b", "c"});
  fill(list, 1, {"1", "2", "3"});
  list.cell(1, 1)->cacheSlot = 3;
  list.cell(1, 2)->cacheSlot = 2;
  list.removeColumn(0);  // uncached: the others keep their slots
  EXPECT_EQ(list.cell(1, 0)->cacheSlot, 3);
  list.removeColumn(0);  // cached
  for (auto& row : list.rows)
    for (auto& cell : row->cells) EXPECT_EQ(cell->cacheSlot, -1);
  EXPECT_EQ(list.getCellText(1, 0), "3");

  list.cell(1, 0)->cacheSlot = 1;
  list.setRenderCache(2);  // a new cache knows none of the old slots
  EXPECT_EQ(list.cell(1, 0)->cacheSlot, -1);
}

}  // namespace
}  // namespace orka::glyx::testing
