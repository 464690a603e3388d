#pragma once
// The model behind every menu list: rows drawn side by side, cell n of every
// row forming entry n; a selection, a scroll target, integer commands for the
// bound list box node and an optional mirror list that repeats the changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "glyx/FieldVisitor.h"
#include "menus/ListBoxData.h"

namespace orka::tes2::menu {
class QuadOutputCache;
}

namespace orka::glyx {

class KsNewListBoxNode;

struct ListBoxCell {
  std::string text;
  std::u16string wideText;
  bool isWide = false;
  float red = 1, green = 1, blue = 1, alpha = 1;
  PictureHandle texture = nullptr;
  float width = 0, height = 0, xOffset = 0, yOffset = 0;
  bool isPicture = false;
  bool hasBackground = false;
  float backgroundRed = 0, backgroundGreen = 0, backgroundBlue = 0, backgroundAlpha = 0;
  float backgroundHeight = 0, backgroundXOffset = 0, backgroundYOffset = 0;
  int32_t cacheSlot = -1;
};

struct ListBoxRow {
  int32_t id = 0;
  std::vector<std::unique_ptr<ListBoxCell>> cells;
  int32_t position = 0;
  bool visible = true;

  ListBoxCell* cell(unsigned index) const { return index < cells.size() ? cells[index].get() : nullptr; }
};

// The commands the list box carries out in its next update.
enum ListBoxCommand : int {
  c_selectPrevious = 1,
  c_selectNext = 2,
  c_scrollUp = 3,
  c_scrollDown = 4,
  c_pageUp = 5,
  c_pageDown = 6,
  c_selectionChanged = 7,
  c_scrollToTarget = 8,
};

class KsListBoxData : public ListBoxData {
  ORKA_GLYX_CLASS(KsListBoxData)
 public:
  static constexpr int32_t c_cacheBufferVertices = 8100;

  explicit KsListBoxData(const char* name = nullptr);
  ~KsListBoxData() override;
  bool describe(System& system, FieldVisitor& visitor) override;

  // ListBoxData
  void setSelected(int entry) override;
  bool activate(System& system) override;
  bool validateSelection(System& system) override;
  int getTopLine() const;
  int getElementCount(System&) override { return getColumnCount(); }
  int getCharAt(System& system, int index, int charIndex) override;

  // Rows
  bool addRow(int position);
  bool addEmptyRow();

  // Cells
  bool addTextCell(unsigned row, const char* text, float red, float green, float blue, float alpha);
  bool addWideTextCell(unsigned row, const char16_t* text, float red, float green, float blue, float alpha);
  bool addPictureCell(unsigned row, PictureHandle texture, float width, float height, float xOffset, float yOffset);
  bool insertTextCell(unsigned row, unsigned index, const char* text, float red, float green, float blue,
                      float alpha);
  bool insertWideTextCell(unsigned row, unsigned index, const char16_t* text, float red, float green, float blue,
                          float alpha);
  bool insertPictureCell(unsigned row, unsigned index, PictureHandle texture, float width, float height,
                         float xOffset, float yOffset);
  bool setTextCell(unsigned row, unsigned index, const char* text, float red, float green, float blue, float alpha);
  bool setWideTextCell(unsigned row, unsigned index, const char16_t* text, float red, float green, float blue,
                       float alpha);
  bool setPictureCell(unsigned row, unsigned index, PictureHandle texture, float width, float height,
                      float xOffset, float yOffset);
  bool setLineBackground(unsigned entry, float red, float green, float blue, float alpha, float xOffset,
                         float yOffset, float height);
  bool copyCell(unsigned row, unsigned index, const ListBoxCell& source);
  bool blankCell(unsigned row, unsigned index);
  bool blankLine(unsigned entry);
  bool moveLine(unsigned from, unsigned to);
  bool removeColumn(unsigned entry);
  bool clear();

  // Queries
  std::string getCellText(unsigned row, unsigned index) const;
  std::string getKeyText(unsigned row) const;
  std::u16string getWideCellText(unsigned row, unsigned index) const;
  std::u16string getWideKeyText(unsigned row) const;
  int getColumnCount() const;
  int findCell(unsigned row, const char* text) const;
  int findCellPair(unsigned rowA, const char* textA, unsigned rowB, const char* textB) const;
  void getCellColor(unsigned row, unsigned index, float& red, float& green, float& blue, float& alpha) const;
  PictureHandle getCellPicture(unsigned row, unsigned index) const;
  PictureHandle getTexture(System& system, const char* name);
  int getVisibleLineCount() const;

  // Commands to the bound list box
  void setSelectedRow(int entry);
  bool scrollUp();
  bool scrollDown();

  // Rendering settings
  void setOutlined(bool on) { outlineText = on; }
  void setRenderCache(int entries);
  void resetRenderCache();

  ListBoxRow* row(unsigned index) const { return index < rows.size() ? rows[index].get() : nullptr; }
  ListBoxCell* cell(unsigned r, unsigned index) const {
    ListBoxRow* found = row(r);
    return found ? found->cell(index) : nullptr;
  }

  KsNewListBoxNode* boundList = nullptr;
  Action* createNewAction = nullptr;
  Data* createNewString = nullptr;
  Data* profileName = nullptr;
  bool outlineText = false;
  bool fontPairText = false;
  bool glowText = false;
  bool showScrollbar = true;
  float lineSpacing = 0;
  int32_t scrollTarget = 0;
  int32_t maxVisibleLines = 20;
  float dragScale = 1;
  int32_t textSourceBlend = 7;
  int32_t textDestBlend = 8;
  int32_t textAlphaTest = -1;
  uint8_t textAlphaRef = 0;
  int32_t referenceWidth = 800;
  tes2::menu::QuadOutputCache* renderCache = nullptr;
  int32_t renderCacheEntries = 0;
  std::vector<std::unique_ptr<ListBoxRow>> rows;
  int32_t rowCount = 0;
  ListBoxRow* readRow = nullptr;
  KsListBoxData* mirror = nullptr;
  bool mirrorCells = false;

 private:
  void post(int command);
  bool appendRow(int position, bool visible);
  bool appendCell(unsigned row, std::unique_ptr<ListBoxCell> cell);
  bool insertCell(unsigned row, unsigned index, std::unique_ptr<ListBoxCell> cell);
  void releaseSlot(ListBoxCell& cell);
  void forgetSlots();
  // The mirror that cell changes repeat on, none while they do not.
  KsListBoxData* cellMirror() const { return mirrorCells ? mirror : nullptr; }
};

}  // namespace orka::glyx
