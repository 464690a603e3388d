// Server rows written into a menu list model.
#include "menus/join/ServerListRows.h"

#include "glyx/System.h"
#include "menus/KsListBoxData.h"

namespace orka::ks {

namespace {
unsigned at(int32_t value) { return static_cast<unsigned>(value); }
}  // namespace

int32_t entryCount(const glyx::KsListBoxData& list) {
  const glyx::ListBoxRow* first = list.row(0);
  return first ? static_cast<int32_t>(first->cells.size()) : 0;
}

int32_t ListModelRows::findRow(int32_t columnA, const std::string& textA, int32_t columnB,
                               const std::string& textB) {
  if (!m_list || columnA < 0 || columnB < 0) return -1;
  return m_list->findCellPair(at(columnA), textA.c_str(), at(columnB), textB.c_str());
}

void ListModelRows::appendText(int32_t column, const std::string& text, const matchmaking::Colour& c) {
  if (m_list && column >= 0) m_list->addTextCell(at(column), text.c_str(), c.red, c.green, c.blue, c.alpha);
}

void ListModelRows::appendPicture(int32_t column, const std::string& picture, const matchmaking::Placement& p) {
  if (!m_list || column < 0) return;
  glyx::PictureHandle texture = m_system ? m_list->getTexture(*m_system, picture.c_str()) : nullptr;
  m_list->addPictureCell(at(column), texture, p.width, p.height, p.x, p.y);
}

void ListModelRows::setText(int32_t row, int32_t column, const std::string& text, const matchmaking::Colour& c) {
  if (m_list && row >= 0 && column >= 0)
    m_list->setTextCell(at(column), at(row), text.c_str(), c.red, c.green, c.blue, c.alpha);
}

void ListModelRows::setPicture(int32_t row, int32_t column, const std::string& picture,
                               const matchmaking::Placement& p) {
  if (!m_list || row < 0 || column < 0) return;
  glyx::PictureHandle texture = m_system ? m_list->getTexture(*m_system, picture.c_str()) : nullptr;
  m_list->setPictureCell(at(column), at(row), texture, p.width, p.height, p.x, p.y);
}

std::string ListModelRows::getText(int32_t row, int32_t column) {
  if (!m_list || row < 0 || column < 0) return {};
  return m_list->getCellText(at(column), at(row));
}

void ListModelRows::removeRow(int32_t row) {
  if (m_list && row >= 0) m_list->removeColumn(at(row));
}

int32_t ListModelRows::getRowCount() { return m_list ? entryCount(*m_list) : 0; }

int32_t ListModelRows::getSelectedRow() { return m_list ? m_list->selected : -1; }

void ListModelRows::selectRow(int32_t row) {
  if (!m_list) return;
  m_list->setSelected(row);
  m_list->setSelectedRow(row);
}

}  // namespace orka::ks
