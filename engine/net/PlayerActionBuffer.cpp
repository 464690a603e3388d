#include "engine/net/PlayerActionBuffer.h"

#include <algorithm>
#include <iterator>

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

void PlayerActionBuffer::dropOldest() {
  if (m_actions.empty()) return;
  setCurrent(m_actions.front());
  m_actions.pop_front();
  if (m_actions.empty()) return;
  m_actions.front().buttons |= m_current.buttons;
  m_actions.front().extra |= m_current.extra;
}

PlayerAction PlayerActionBuffer::restStep() {
  PlayerAction rest = m_current;
  const int firstAtRest = m_restSteps < c_movementRestSteps ? c_movementAxes : 0;
  std::fill(std::begin(rest.axes) + firstAtRest, std::end(rest.axes), PlayerAction::c_axisCentre);
  if (m_restSteps >= c_heldRestSteps) {
    rest.buttons = 0;
    rest.extra = 0;
  } else {
    ++m_restSteps;
  }
  return rest;
}

void PlayerActionBuffer::reset(int32_t sequence) {
  m_restSteps = 0;
  m_actions.clear();
  m_sequenceCounter = sequence;
  m_currentSequence = sequence;
  m_current = PlayerAction();
  m_current.sequence = sequence;
}

}  // namespace orka::tes2::net
