#pragma once
// A menu list model as the matchmaking manager writes server rows into it:
// the model's lines are the manager's columns, cell n of every line entry n.
#include <cstdint>
#include <string>

#include "matchmaking/MatchmakingHosts.h"

namespace orka::glyx {
class KsListBoxData;
class System;
}  // namespace orka::glyx

namespace orka::ks {

class ListModelRows final : public matchmaking::IServerList {
 public:
  // Pictures are looked up through the system; without one they stay empty.
  ListModelRows(glyx::KsListBoxData* list, glyx::System* system) : m_list(list), m_system(system) {}

  int32_t findRow(int32_t columnA, const std::string& textA, int32_t columnB, const std::string& textB) override;
  void appendText(int32_t column, const std::string& text, const matchmaking::Colour& colour) override;
  void appendPicture(int32_t column, const std::string& picture, const matchmaking::Placement& placement) override;
  void setText(int32_t row, int32_t column, const std::string& text, const matchmaking::Colour& colour) override;
  void setPicture(int32_t row, int32_t column, const std::string& picture,
                  const matchmaking::Placement& placement) override;
  std::string getText(int32_t row, int32_t column) override;
  void removeRow(int32_t row) override;
  int32_t getRowCount() override;
  int32_t getSelectedRow() override;
  // Makes the entry the list's value and its list box's selection.
  void selectRow(int32_t row) override;

 private:
  glyx::KsListBoxData* m_list;
  glyx::System* m_system;
};

// The number of entries of a list model (the cells of its first line).
int32_t entryCount(const glyx::KsListBoxData& list);

}  // namespace orka::ks
