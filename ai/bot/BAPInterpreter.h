#pragma once
// The plan interpreter of one vehicle type: per plan statement type and level
// of detail the control entry that executes the statement, and whether the
// default handling is switched on. It refers to the entries without owning
// them; the AI console owns them.
#include <vector>

#include "ai/bot/AIEnumerations.h"

namespace orka::ks::ai {

// A control entry serves one plan statement type.
class BAPControlEntry {
 public:
  virtual ~BAPControlEntry() = default;
  virtual BAPStatementType getStatementType() const = 0;
};

class BAPInterpreter {
 public:
  // Levels BLLFull, BLLMedium and BLLLight.
  static constexpr int c_levels = 3;

  explicit BAPInterpreter(int nStatementTypes);
  virtual ~BAPInterpreter() = default;

  // Each sets the entry (or the default handling) from the level down to
  // BLLLight; false for no entry, a statement type the interpreter does not
  // have or a level outside the three.
  bool addEntry(BAPControlEntry* entry);
  bool addEntry(BotLodLevel level, BAPControlEntry* entry);
  // Clears the entry from the level down where it is set.
  bool removeEntry(BotLodLevel level, BAPControlEntry* entry);
  bool activateDefault(BAPStatementType type, BotLodLevel level);

  int getNStatementTypes() const { return m_nTypes; }
  // Null outside the table.
  BAPControlEntry* getEntry(BAPStatementType type, BotLodLevel level) const;
  bool isDefaultActive(BAPStatementType type, BotLodLevel level) const;

 private:
  bool inTable(int type, int level) const;
  size_t slot(int type, int level) const { return size_t(type) * c_levels + size_t(level); }

  int m_nTypes;
  std::vector<BAPControlEntry*> m_entries;
  std::vector<bool> m_defaults;
};

}  // namespace orka::ks::ai
