#include "ai/bot/BAPInterpreter.h"

namespace orka::ks::ai {

BAPInterpreter::BAPInterpreter(int nStatementTypes)
    : m_nTypes(nStatementTypes > 0 ? nStatementTypes : 0),
      m_entries(size_t(m_nTypes) * c_levels, nullptr),
      m_defaults(size_t(m_nTypes) * c_levels, false) {}

bool BAPInterpreter::inTable(int type, int level) const {
  return type >= 0 && type < m_nTypes && level >= 0 && level < c_levels;
}

bool BAPInterpreter::addEntry(BAPControlEntry* entry) { return addEntry(BLLFull, entry); }

bool BAPInterpreter::addEntry(BotLodLevel level, BAPControlEntry* entry) {
  if (!entry) return false;
  int type = entry->getStatementType();
  if (!inTable(type, level)) return false;
  for (int l = level; l < c_levels; ++l)
    if (!m_entries[slot(type, l)]) m_entries[slot(type, l)] = entry;
  return true;
}

bool BAPInterpreter::removeEntry(BotLodLevel level, BAPControlEntry* entry) {
  if (!entry) return false;
  int type = entry->getStatementType();
  if (!inTable(type, level)) return false;
  for (int l = level; l < c_levels; ++l)
    if (m_entries[slot(type, l)] == entry) m_entries[slot(type, l)] = nullptr;
  return true;
}

bool BAPInterpreter::activateDefault(BAPStatementType type, BotLodLevel level) {
  if (!inTable(type, level)) return false;
  for (int l = level; l < c_levels; ++l) m_defaults[slot(type, l)] = true;
  return true;
}

BAPControlEntry* BAPInterpreter::getEntry(BAPStatementType type, BotLodLevel level) const {
  return inTable(type, level) ? m_entries[slot(type, level)] : nullptr;
}

bool BAPInterpreter::isDefaultActive(BAPStatementType type, BotLodLevel level) const {
  return inTable(type, level) && m_defaults[slot(type, level)];
}

}  // namespace orka::ks::ai
