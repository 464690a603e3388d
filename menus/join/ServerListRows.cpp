#include "menus/join/ServerListRows.h"

#include "menus/KsListBoxData.h"

namespace orka::ks {

int32_t entryCount(const glyx::KsListBoxData& list) {
  const glyx::ListBoxRow* first = list.row(0);
  return first ? static_cast<int32_t>(first->cells.size()) : 0;
}

int32_t ListModelRows::findRow(int32_t, const std::string&, int32_t, const std::string&) { return -1; }
void ListModelRows::appendText(int32_t, const std::string&, const matchmaking::Colour&) {}
void ListModelRows::appendPicture(int32_t, const std::string&, const matchmaking::Placement&) {}
void ListModelRows::setText(int32_t, int32_t, const std::string&, const matchmaking::Colour&) {}
void ListModelRows::setPicture(int32_t, int32_t, const std::string&, const matchmaking::Placement&) {}
std::string ListModelRows::getText(int32_t, int32_t) { return {}; }
void ListModelRows::removeRow(int32_t) {}
int32_t ListModelRows::getRowCount() { return m_list ? entryCount(*m_list) : 0; }
int32_t ListModelRows::getSelectedRow() { return -1; }
void ListModelRows::selectRow(int32_t) {}

}  // namespace orka::ks
