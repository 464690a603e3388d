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
  // Drops the oldest action unapplied; it becomes the current one. A press
  // in it is not lost: its buttons count as held in the next action too.
  void dropOldest();
  const std::list<PlayerAction>& actions() const { return m_actions; }
  int32_t sequenceCounter() const { return m_sequenceCounter; }
  int32_t currentSequence() const { return m_currentSequence; }
  const PlayerAction& currentAction() const { return m_current; }
  void setCurrent(const PlayerAction& action) {
    m_current = action;
    m_currentSequence = action.sequence;
    m_restSteps = 0;
  }
  // The action of a step for which no fresh one came: the current one with
  // its looking at rest. A late action is no news of the buttons, so they
  // stay as the current action holds them; a held button read as released
  // for a step would be pressed again after it, and what a press does once
  // (a zoom, a bolt-action shot) would be done twice. The movement axes
  // carry on for c_movementRestSteps: a client whose frames take several
  // steps sends its actions in bursts, and a soldier stopped between them
  // slowed and flipped between running and standing. A player whose actions
  // stay away for c_heldRestSteps lets go of every button.
  PlayerAction restStep();

  // Yaw, pitch, roll and throttle: the axes a player moves by.
  static constexpr int c_movementAxes = 4;
  static constexpr int32_t c_movementRestSteps = 30;
  static constexpr int32_t c_heldRestSteps = 60;

 private:
  std::list<PlayerAction> m_actions;
  int32_t m_sequenceCounter = 0;
  int32_t m_currentSequence = 0;
  PlayerAction m_current;
  int32_t m_restSteps = 0;
};

}  // namespace orka::tes2::net
