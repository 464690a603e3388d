#pragma once
// The base of every plan statement as the bot holds it: a node that records
// its owner. Only the owner destroys a node or hands it on, and a node that
// has an owner is never taken by another. This is the least form the bot
// needs; the plan classes build on it.
#include <cstdint>

namespace orka::ks::ai {

class IBot;

class BotScript {
 public:
  BotScript() = default;
  virtual ~BotScript() = default;
  BotScript(const BotScript&) = delete;
  BotScript& operator=(const BotScript&) = delete;

  // One step for the bot: ok false when it failed, finished true when it
  // completed. True when something ran.
  virtual bool execute(IBot& bot, bool& ok, bool& finished) = 0;

  const void* getOwner() const { return m_owner; }
  // The first owner takes a node nobody holds; false when it has an owner.
  bool take(const void* owner) {
    if (m_owner) return false;
    m_owner = owner;
    return true;
  }
  // Hands the node from its owner to another; refused from anyone else.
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

// A yes-or-no question about the world that statements ask for a bot; the
// statement that holds it owns it.
class BAPCondition {
 public:
  BAPCondition() = default;
  virtual ~BAPCondition() = default;
  BAPCondition(const BAPCondition&) = delete;
  BAPCondition& operator=(const BAPCondition&) = delete;

  virtual bool evaluate(IBot& bot) = 0;
  virtual int32_t getConditionId() const = 0;
};

class BAPConTrue final : public BAPCondition {
 public:
  bool evaluate(IBot&) override { return true; }
  int32_t getConditionId() const override { return 35; }
};

class BAPConFalse final : public BAPCondition {
 public:
  bool evaluate(IBot&) override { return false; }
  int32_t getConditionId() const override { return 6; }
};

}  // namespace orka::ks::ai
