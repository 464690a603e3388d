#pragma once
// The owned node of a bot's plan: every plan statement is a bot script. A
// node has exactly one owner (the flow, action or wrapper that holds it, or
// the bot for the root of its plan); only the owner deletes it. The checks of
// the ownership protocol are the callers' duty: nothing tests them at run time.
#include <cstdint>

namespace orka::ks::ai {

class IBot;

class BotScript {
 public:
  virtual ~BotScript() = default;
  BotScript(const BotScript&) = delete;
  BotScript& operator=(const BotScript&) = delete;

  // One step for the bot; writes both flags on every call. finished: done
  // and rewound; ok false: failed. False when nothing could execute it.
  virtual bool execute(IBot& bot, bool& ok, bool& finished) = 0;

  const void* getOwner() const { return m_owner; }
  // The new owner records itself in the node.
  void take(const void* owner) { m_owner = owner; }
  // Hands the node from its current owner to another (the bot takes the
  // root of a fresh plan from the behaviour that built it).
  void switchOwner(const void* /*oldOwner*/, const void* newOwner) { m_owner = newOwner; }

 protected:
  BotScript() = default;

 private:
  const void* m_owner = nullptr;
};

// The owner deletes what it holds through its virtual destructor.
template <class Node>
void destroyOwned(const void* /*owner*/, Node* node) {
  delete node;
}

// Deletes every object of a list of owned pointers in list order (null
// entries skipped), then empties the list. The plan builders call it on the
// bot's list of plan data objects before they build a new plan.
template <class List>
void clearOwnedStatementList(List& list) {
  for (auto* object : list) delete object;
  list.clear();
}

}  // namespace orka::ks::ai
