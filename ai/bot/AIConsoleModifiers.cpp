// The console object's modifier-set, personality and morale bodies.
#include "ai/bot/AIConsole.h"
#include "ai/bot/AIMain.h"
#include "ai/bot/Strategy.h"

namespace orka::ks::ai {

bool AIConsole::clear() {
  // Nothing files an administrator yet: the table only holds null entries.
  m_moraleAdmins.clear();
  m_modifierSets.clear();
  m_activeSet = nullptr;
  m_activeSetName.clear();
  m_strategies.clear();
  if (m_aiMain) m_aiMain->reset();
  return true;
}

}  // namespace orka::ks::ai
