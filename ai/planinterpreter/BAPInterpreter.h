#pragma once
// The plan interpreter of one vehicle type: for every plan statement type and
// level of detail either a control entry, or the statement's own execute, or
// nothing (the statement then fails at once). The level masks say which
// types are handled at a level; a handled type with no entry runs the
// statement itself. It refers to the entries without owning them; the AI
// console owns them, one shared instance each.
#include <array>
#include <cstdint>
#include <vector>

#include "ai/bot/core/AIEnumerations.h"

namespace orka::ks::ai {

class BAPStatement;
class BotScript;
class IBot;

// How bots and flows reach an interpreter.
class IBAPInterpreter {
 public:
  virtual ~IBAPInterpreter() = default;
  // Runs one step of the statement for the bot; always writes both flags
  // (directly or through what it calls). False when nothing could run it.
  virtual bool interpret(BAPStatement* statement, IBot& bot, bool& ok, bool& finished) = 0;
  // The step of a bot's script: a plan statement goes through interpret,
  // any other script runs its own execute.
  bool interpretScript(BotScript* script, IBot& bot, bool& ok, bool& finished);
};

// A control entry serves one plan statement type for every bot: it keeps no
// state and writes the bot's inputs for the statement.
class BAPControlEntry {
 public:
  virtual ~BAPControlEntry() = default;
  // One step of the statement for the bot, under the statements' contract.
  // An entry without a body of its own fails the statement (ok false,
  // finished true) and answers false.
  virtual bool execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished);
  virtual BAPStatementType getStatementType() const = 0;
};

class BAPInterpreter : public IBAPInterpreter {
 public:
  // Levels BLLFull, BLLMedium and BLLLight.
  static constexpr int c_levels = 3;

  // Types above 31 do not fit the masks; the settings make every interpreter with 31.
  explicit BAPInterpreter(int nStatementTypes);
  ~BAPInterpreter() override = default;

  bool interpret(BAPStatement* statement, IBot& bot, bool& ok, bool& finished) override;

  // addEntry at BLLFull, so the entry also serves the lower levels still free.
  bool addEntryAllLevels(BAPControlEntry* entry);
  // Installs from the level down to BLLLight, stopping at the first level
  // that has an entry already. False for a null entry, a type beyond the
  // table or an entry already standing at the level; a level of 3 or more
  // changes nothing and answers true.
  bool addEntry(BotLodLevel level, BAPControlEntry* entry);
  // Clears this very entry (and its bit) from the level down; other entries
  // stay. A level of 3 or more answers true.
  bool removeEntry(BotLodLevel level, BAPControlEntry* entry);
  // Lets the statement run itself from the level down to the first level
  // that has an entry; refused where the level itself has one.
  bool activateDefault(BAPStatementType type, BotLodLevel level);

  int getNStatementTypes() const { return m_nTypes; }
  // Bit t: type t is handled at the level. 0 outside the three levels.
  uint32_t getLevelMask(BotLodLevel level) const;
  // Null outside the table.
  BAPControlEntry* getEntry(BAPStatementType type, BotLodLevel level) const;
  // Handled at the level by the statement itself.
  bool isDefaultActive(BAPStatementType type, BotLodLevel level) const;

 private:
  bool isHandled(int type, int level) const { return (m_masks[size_t(level)] >> uint32_t(type)) & 1u; }
  BAPControlEntry*& slot(int type, int level) { return m_entries[size_t(type) * c_levels + size_t(level)]; }
  BAPControlEntry* slot(int type, int level) const { return m_entries[size_t(type) * c_levels + size_t(level)]; }

  int m_nTypes;
  std::array<uint32_t, c_levels> m_masks{};
  std::vector<BAPControlEntry*> m_entries;
};

}  // namespace orka::ks::ai
