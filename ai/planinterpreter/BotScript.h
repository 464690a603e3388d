#pragma once
// The owned node of a bot's plan: every plan statement is a bot script. A
// node has exactly one owner (the flow, action or wrapper that holds it, or
// the bot for the root of its plan). Only the owner destroys a node or hands
// it on, and a node that has an owner is never taken by another.
#include <cstdint>

namespace orka::ks::ai {

class BAPStatement;
class IBot;

class BotScript {
 public:
  BotScript() = default;
  virtual ~BotScript() = default;
  BotScript(const BotScript&) = delete;
  BotScript& operator=(const BotScript&) = delete;

  // One step for the bot; writes both flags on every call. finished: done
  // and rewound; ok false: failed. False when nothing could execute it.
  virtual bool execute(IBot& bot, bool& ok, bool& finished) = 0;
  // The plan node as a statement of the action plans, or null: asked at
  // every step of a plan, where a cast cost more than the step.
  virtual BAPStatement* asStatement() { return nullptr; }

  const void* getOwner() const { return m_owner; }
  // The first owner takes a node nobody holds; false when it has an owner.
  bool take(const void* owner) {
    if (m_owner) return false;
    m_owner = owner;
    return true;
  }
  // Hands the node from its owner to another (the bot takes the root of a
  // fresh plan from the behaviour that built it); refused from anyone else.
  bool switchOwner(const void* from, const void* to) {
    if (m_owner != from) return false;
    m_owner = to;
    return true;
  }
  // Destroys the node when the destroyer owns it; false, and nothing freed,
  // otherwise.
  static bool destroy(const void* destroyer, BotScript* node) {
    if (!node || node->m_owner != destroyer) return false;
    delete node;
    return true;
  }

 private:
  const void* m_owner = nullptr;
};

// Deletes every object of a list of owned pointers in list order (null
// entries skipped), then empties the list. The plan builders call it on the
// bot's list of plan data objects before they build a new plan.
template <class List>
void clearOwnedStatementList(List& list) {
  for (auto* object : list) delete object;
  list.clear();
}

}  // namespace orka::ks::ai
