#pragma once
// The actions one player has waiting to be applied, oldest first, with the
// numbering of local actions and the action applied last.
#include <cstddef>
#include <cstdint>
#include <list>

#include "engine/net/PlayerAction.h"

namespace orka::tes2::net {

class PlayerActionBuffer {
 public:
  PlayerActionBuffer() { reset(0); }

  // Numbers a local action with the sequence counter and appends it.
  PlayerAction addLocal(const PlayerAction& action);
  // Appends a numbered action; the counter follows its number.
  bool push(const PlayerAction& action);
  // Drops the oldest actions until the oldest has this number.
  void dropBefore(int32_t sequence);
  void reset(int32_t sequence);

  size_t count() const { return m_actions.size(); }
  bool empty() const { return m_actions.empty(); }
  const PlayerAction& oldest() const { return m_actions.front(); }
  void popOldest() { m_actions.pop_front(); }
  const std::list<PlayerAction>& actions() const { return m_actions; }
  int32_t sequenceCounter() const { return m_sequenceCounter; }
  int32_t currentSequence() const { return m_currentSequence; }
  const PlayerAction& currentAction() const { return m_current; }
  void setCurrent(const PlayerAction& action) {
    m_current = action;
    m_currentSequence = action.sequence;
  }

 private:
  std::list<PlayerAction> m_actions;
  int32_t m_sequenceCounter = 0;
  int32_t m_currentSequence = 0;
  PlayerAction m_current;
};

}  // namespace orka::tes2::net
