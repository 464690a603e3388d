#include "menus/KsListBoxData.h"

#include <algorithm>

#include "engine/menu/QuadOutputCache.h"
#include "glyx/FieldVisitor.h"
#include "glyx/Node.h"
#include "glyx/System.h"
#include "menus/KsListBoxNode.h"

namespace orka::glyx {

ORKA_GLYX_DEFINE_CLASS(KsListBoxData, ListBoxData)

namespace {

std::unique_ptr<ListBoxCell> textCell(const char* text, float red, float green, float blue, float alpha) {
  auto cell = std::make_unique<ListBoxCell>();
  cell->text = text ? text : "";
  cell->red = red, cell->green = green, cell->blue = blue, cell->alpha = alpha;
  return cell;
}

std::unique_ptr<ListBoxCell> wideCell(const char16_t* text, float red, float green, float blue, float alpha) {
  auto cell = textCell(nullptr, red, green, blue, alpha);
  cell->wideText = text ? text : u"";
  cell->isWide = true;
  return cell;
}

std::unique_ptr<ListBoxCell> pictureCell(PictureHandle texture, float width, float height, float xOffset,
                                         float yOffset) {
  auto cell = std::make_unique<ListBoxCell>();
  cell->texture = texture;
  cell->width = width, cell->height = height, cell->xOffset = xOffset, cell->yOffset = yOffset;
  cell->isPicture = true;
  return cell;
}

template <class T>
void assignWhenDifferent(T& field, const T& value) {
  if (field != value) field = value;
}

}  // namespace

KsListBoxData::KsListBoxData(const char* name) : ListBoxData(name) { appendRow(0, true); }

KsListBoxData::~KsListBoxData() { delete renderCache; }

bool KsListBoxData::describe(System& system, FieldVisitor& visitor) {
  return ListBoxData::describe(system, visitor) &&
         visitor.visitAction(system, &createNewAction, "Create new action") &&
         visitor.visitData(system, &createNewString, "Create new string") &&
         visitor.visitData(system, &profileName, "Profile name");
}

void KsListBoxData::post(int command) {
  if (boundList) boundList->postCommand(command);
}

void KsListBoxData::setSelected(int entry) {
  const bool changed = entry != selected;
  selected = entry;
  if (changed) post(c_selectionChanged);
}

bool KsListBoxData::activate(System& system) {
  if (selected != 0) return false;
  if (createNewAction) {
    EventRecord press;
    press.kind = ButtonPress;
    press.value = Select;
    press.repeatCount = 1;
    Area area;
    NodeState state;
    createNewAction->execute(system, area, state, press);
  }
  return true;
}

bool KsListBoxData::validateSelection(System& system) {
  if (selected >= getElementCount(system)) selected = 0;
  return false;
}

int KsListBoxData::getTopLine() const { return boundList ? boundList->top : 0; }

int KsListBoxData::getCharAt(System&, int index, int charIndex) {
  if (!readRow || index < 0 || charIndex < 0) return 0;
  const ListBoxCell* found = readRow->cell(static_cast<unsigned>(index));
  if (!found || found->isPicture) return 0;
  const auto at = static_cast<size_t>(charIndex);
  if (found->isWide) return at < found->wideText.size() ? found->wideText[at] : 0;
  return at < found->text.size() ? static_cast<unsigned char>(found->text[at]) : 0;
}

bool KsListBoxData::appendRow(int position, bool visible) {
  auto added = std::make_unique<ListBoxRow>();
  added->id = rowCount++;
  added->position = position;
  added->visible = visible;
  rows.push_back(std::move(added));
  return true;
}

bool KsListBoxData::addRow(int position) {
  appendRow(position, true);
  if (mirror) mirror->addRow(position);
  return true;
}

bool KsListBoxData::addEmptyRow() {
  appendRow(0, false);
  if (mirror) mirror->addEmptyRow();
  return true;
}

bool KsListBoxData::appendCell(unsigned r, std::unique_ptr<ListBoxCell> added) {
  if (ListBoxRow* found = row(r)) found->cells.push_back(std::move(added));
  return true;
}

bool KsListBoxData::insertCell(unsigned r, unsigned index, std::unique_ptr<ListBoxCell> added) {
  ListBoxRow* found = row(r);
  // Never appends: the position must name an existing cell.
  if (!found || index >= found->cells.size()) return false;
  found->cells.insert(found->cells.begin() + index, std::move(added));
  return true;
}

bool KsListBoxData::addTextCell(unsigned r, const char* text, float red, float green, float blue, float alpha) {
  appendCell(r, textCell(text, red, green, blue, alpha));
  if (KsListBoxData* m = cellMirror()) m->addTextCell(r, text, red, green, blue, alpha);
  return true;
}

bool KsListBoxData::addWideTextCell(unsigned r, const char16_t* text, float red, float green, float blue,
                                    float alpha) {
  appendCell(r, wideCell(text, red, green, blue, alpha));
  if (KsListBoxData* m = cellMirror()) m->addWideTextCell(r, text, red, green, blue, alpha);
  return true;
}

bool KsListBoxData::addPictureCell(unsigned r, PictureHandle texture, float width, float height, float xOffset,
                                   float yOffset) {
  appendCell(r, pictureCell(texture, width, height, xOffset, yOffset));
  if (KsListBoxData* m = cellMirror()) m->addPictureCell(r, texture, width, height, xOffset, yOffset);
  return true;
}

bool KsListBoxData::insertTextCell(unsigned r, unsigned index, const char* text, float red, float green,
                                   float blue, float alpha) {
  if (insertCell(r, index, textCell(text, red, green, blue, alpha)))
    if (KsListBoxData* m = cellMirror()) m->insertTextCell(r, index, text, red, green, blue, alpha);
  return true;
}

bool KsListBoxData::insertWideTextCell(unsigned r, unsigned index, const char16_t* text, float red, float green,
                                       float blue, float alpha) {
  if (insertCell(r, index, wideCell(text, red, green, blue, alpha)))
    if (KsListBoxData* m = cellMirror()) m->insertWideTextCell(r, index, text, red, green, blue, alpha);
  return true;
}

bool KsListBoxData::insertPictureCell(unsigned r, unsigned index, PictureHandle texture, float width,
                                      float height, float xOffset, float yOffset) {
  if (insertCell(r, index, pictureCell(texture, width, height, xOffset, yOffset)))
    if (KsListBoxData* m = cellMirror()) m->insertPictureCell(r, index, texture, width, height, xOffset, yOffset);
  return true;
}

bool KsListBoxData::setTextCell(unsigned r, unsigned index, const char* text, float red, float green, float blue,
                                float alpha) {
  ListBoxCell* found = cell(r, index);
  if (!found) return addTextCell(r, text, red, green, blue, alpha);
  assignWhenDifferent(found->text, std::string(text ? text : ""));
  assignWhenDifferent(found->red, red), assignWhenDifferent(found->green, green);
  assignWhenDifferent(found->blue, blue), assignWhenDifferent(found->alpha, alpha);
  found->isPicture = false, found->isWide = false, found->cacheSlot = -1;
  if (KsListBoxData* m = cellMirror()) m->setTextCell(r, index, text, red, green, blue, alpha);
  return true;
}

bool KsListBoxData::setWideTextCell(unsigned r, unsigned index, const char16_t* text, float red, float green,
                                    float blue, float alpha) {
  ListBoxCell* found = cell(r, index);
  if (!found) return addWideTextCell(r, text, red, green, blue, alpha);
  assignWhenDifferent(found->wideText, std::u16string(text ? text : u""));
  assignWhenDifferent(found->red, red), assignWhenDifferent(found->green, green);
  assignWhenDifferent(found->blue, blue), assignWhenDifferent(found->alpha, alpha);
  found->isPicture = false, found->isWide = true, found->cacheSlot = -1;
  if (KsListBoxData* m = cellMirror()) m->setWideTextCell(r, index, text, red, green, blue, alpha);
  return true;
}

bool KsListBoxData::setPictureCell(unsigned r, unsigned index, PictureHandle texture, float width, float height,
                                   float xOffset, float yOffset) {
  ListBoxCell* found = cell(r, index);
  if (!found) return addPictureCell(r, texture, width, height, xOffset, yOffset);
  assignWhenDifferent(found->texture, texture);
  assignWhenDifferent(found->width, width), assignWhenDifferent(found->height, height);
  assignWhenDifferent(found->xOffset, xOffset), assignWhenDifferent(found->yOffset, yOffset);
  found->isPicture = true, found->isWide = false, found->cacheSlot = -1;
  if (KsListBoxData* m = cellMirror()) m->setPictureCell(r, index, texture, width, height, xOffset, yOffset);
  return true;
}

bool KsListBoxData::setLineBackground(unsigned entry, float red, float green, float blue, float alpha,
                                      float xOffset, float yOffset, float height) {
  for (auto& r : rows) {
    ListBoxCell* found = r->cell(entry);
    if (!found) continue;
    found->backgroundRed = red, found->backgroundGreen = green, found->backgroundBlue = blue;
    found->backgroundAlpha = alpha, found->backgroundXOffset = xOffset, found->backgroundYOffset = yOffset;
    found->backgroundHeight = height, found->hasBackground = true;
    break;
  }
  return true;
}

void KsListBoxData::releaseSlot(ListBoxCell& target) {
  if (renderCache && target.cacheSlot >= 0) renderCache->release(target.cacheSlot);
  target.cacheSlot = -1;
}

bool KsListBoxData::copyCell(unsigned r, unsigned index, const ListBoxCell& source) {
  ListBoxCell* target = cell(r, index);
  if (!target || target == &source) return true;
  releaseSlot(*target);
  target->texture = source.texture, target->isPicture = source.isPicture;
  target->text = source.text, target->wideText = source.wideText;
  target->red = source.red, target->green = source.green, target->blue = source.blue, target->alpha = source.alpha;
  target->width = source.width, target->height = source.height;
  target->xOffset = source.xOffset, target->yOffset = source.yOffset;
  target->hasBackground = source.hasBackground, target->isWide = source.isWide;
  return true;
}

bool KsListBoxData::blankCell(unsigned r, unsigned index) {
  ListBoxCell* target = cell(r, index);
  if (!target) return true;
  releaseSlot(*target);
  ListBoxCell blank;
  blank.backgroundRed = target->backgroundRed, blank.backgroundGreen = target->backgroundGreen;
  blank.backgroundBlue = target->backgroundBlue, blank.backgroundAlpha = target->backgroundAlpha;
  blank.backgroundHeight = target->backgroundHeight, blank.backgroundXOffset = target->backgroundXOffset;
  blank.backgroundYOffset = target->backgroundYOffset;
  *target = blank;
  return true;
}

bool KsListBoxData::blankLine(unsigned entry) {
  for (unsigned r = 0; r < rows.size(); ++r) blankCell(r, entry);
  return true;
}

bool KsListBoxData::moveLine(unsigned from, unsigned to) {
  for (unsigned r = 0; r < rows.size(); ++r)
    if (const ListBoxCell* source = cell(r, from)) copyCell(r, to, *source);
  blankLine(from);
  return true;
}

void KsListBoxData::forgetSlots() {
  for (auto& r : rows)
    for (auto& c : r->cells) c->cacheSlot = -1;
}

bool KsListBoxData::removeColumn(unsigned entry) {
  for (auto& r : rows) {
    if (entry >= r->cells.size()) continue;
    // Later captures sit at positions that move: the whole cache goes.
    if (r->cells[entry]->cacheSlot >= 0) {
      if (renderCache) renderCache->releaseAll();
      forgetSlots();
    }
    r->cells.erase(r->cells.begin() + entry);
  }
  if (KsListBoxData* m = cellMirror()) m->removeColumn(entry);
  return true;
}

bool KsListBoxData::clear() {
  for (auto& r : rows) r->cells.clear();
  if (boundList) {
    scrollTarget = 0;
    post(c_scrollToTarget);
  }
  if (KsListBoxData* m = cellMirror()) m->clear();
  return true;
}

std::string KsListBoxData::getCellText(unsigned r, unsigned index) const {
  const ListBoxCell* found = cell(r, index);
  return found ? found->text : std::string();
}

std::string KsListBoxData::getKeyText(unsigned r) const {
  return selected < 0 ? std::string() : getCellText(r, static_cast<unsigned>(selected));
}

std::u16string KsListBoxData::getWideCellText(unsigned r, unsigned index) const {
  const ListBoxCell* found = cell(r, index);
  return found ? found->wideText : std::u16string();
}

std::u16string KsListBoxData::getWideKeyText(unsigned r) const {
  return selected < 0 ? std::u16string() : getWideCellText(r, static_cast<unsigned>(selected));
}

int KsListBoxData::getColumnCount() const { return rows.empty() ? 0 : static_cast<int>(rows[0]->cells.size()); }

int KsListBoxData::findCell(unsigned r, const char* text) const {
  const ListBoxRow* found = row(r);
  if (!found || !text) return -1;
  for (size_t i = 0; i < found->cells.size(); ++i)
    if (found->cells[i]->text == text) return static_cast<int>(i);
  return -1;
}

int KsListBoxData::findCellPair(unsigned rowA, const char* textA, unsigned rowB, const char* textB) const {
  const ListBoxRow* a = row(rowA);
  const ListBoxRow* b = row(rowB);
  if (!a || !b || !textA || !textB) return -1;
  const size_t both = std::min(a->cells.size(), b->cells.size());
  for (size_t i = 0; i < both; ++i)
    if (a->cells[i]->text == textA && b->cells[i]->text == textB) return static_cast<int>(i);
  return -1;
}

void KsListBoxData::getCellColor(unsigned r, unsigned index, float& red, float& green, float& blue,
                                 float& alpha) const {
  if (const ListBoxCell* found = cell(r, index)) red = found->red, green = found->green, blue = found->blue,
                                                 alpha = found->alpha;
}

PictureHandle KsListBoxData::getCellPicture(unsigned r, unsigned index) const {
  const ListBoxCell* found = cell(r, index);
  return found && found->isPicture ? found->texture : nullptr;
}

PictureHandle KsListBoxData::getTexture(System& system, const char* name) { return system.loadPicture(name); }

int KsListBoxData::getVisibleLineCount() const { return boundList ? boundList->drawnCount : 0; }

void KsListBoxData::setSelectedRow(int entry) {
  if (!boundList) return;
  scrollTarget = entry;
  post(c_scrollToTarget);
}

bool KsListBoxData::scrollUp() {
  if (!boundList) return false;
  post(c_scrollUp);
  return true;
}

bool KsListBoxData::scrollDown() {
  if (!boundList) return false;
  post(c_scrollDown);
  return true;
}

void KsListBoxData::setRenderCache(int entries) {
  if (entries == renderCacheEntries) return;
  renderCacheEntries = entries;
  delete renderCache;
  forgetSlots();
  renderCache = new tes2::menu::QuadOutputCache(c_cacheBufferVertices, entries);
}

void KsListBoxData::resetRenderCache() {
  if (!renderCache) return;
  renderCache->releaseAll();
  forgetSlots();
}

}  // namespace orka::glyx
