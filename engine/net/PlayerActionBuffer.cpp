#include "engine/net/PlayerActionBuffer.h"

namespace orka::tes2::net {

PlayerAction PlayerActionBuffer::addLocal(const PlayerAction& action) {
  PlayerAction copy = action;
  copy.sequence = m_sequenceCounter++;
  m_actions.push_back(copy);
  return copy;
}

bool PlayerActionBuffer::push(const PlayerAction& action) {
  m_actions.push_back(action);
  m_sequenceCounter = action.sequence;
  return true;
}

void PlayerActionBuffer::dropBefore(int32_t sequence) {
  if (m_actions.empty() || m_actions.front().sequence > sequence) return;
  while (!m_actions.empty() && m_actions.front().sequence != sequence) m_actions.pop_front();
}

void PlayerActionBuffer::reset(int32_t sequence) {
  m_actions.clear();
  m_sequenceCounter = sequence;
  m_currentSequence = sequence;
  m_current = PlayerAction();
  m_current.sequence = sequence;
}

}  // namespace orka::tes2::net
