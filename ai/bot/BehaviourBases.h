#pragma once
// The bases of a bot's behaviours: a part answers how useful its behaviour is
// for a bot right now; a generator makes what the behaviour runs. The kinds
// derive from these and are deleted through the bases.
#include <cstdint>
#include <vector>

namespace orka::ks::ai {

class AIObjectAdapter;
class Bot;
class BotScript;
class UtilityCurve;

class BehaviourGenerator {
 public:
  explicit BehaviourGenerator(int32_t behaviourId) : m_behaviourId(behaviourId) {}
  virtual ~BehaviourGenerator() = default;
  BehaviourGenerator(const BehaviourGenerator&) = delete;
  BehaviourGenerator& operator=(const BehaviourGenerator&) = delete;

  int32_t getBehaviourId() const { return m_behaviourId; }

  // The per-bot ready mark: a part builds a plan for a bot only while it is set.
  void setReady(int32_t botIndex);
  void clearReady(int32_t botIndex);
  bool isReady(int32_t botIndex) const;
  // The bot's plan, when the part started it. The bot's current plan (if any)
  // belongs to the generator during the call; the answer is that plan, a new
  // one, or null.
  virtual BotScript* buildPlan(Bot& /*bot*/) { return nullptr; }

 private:
  int32_t m_behaviourId;
  std::vector<bool> m_ready;
};

class BehaviourPart {
 public:
  explicit BehaviourPart(int32_t behaviourId) : m_behaviourId(behaviourId) {}
  virtual ~BehaviourPart() = default;
  BehaviourPart(const BehaviourPart&) = delete;
  BehaviourPart& operator=(const BehaviourPart&) = delete;

  int32_t getBehaviourId() const { return m_behaviourId; }
  virtual float getUtility(Bot& bot) const = 0;

  // --- What a bot asks of its behaviours ---
  // The bot's scheduling group: lower groups are weighed first.
  virtual uint8_t getPriorityLevel() const { return 0; }
  // Weighs the behaviour for the bot; active is false when the bot's budget
  // ran out before it got here.
  virtual float updateUtility(Bot& bot, bool /*active*/, float /*weight*/) { return getUtility(bot); }
  // The bot's plan for this behaviour (see the generator's buildPlan); a part
  // whose generator is not ready for the bot frees the bot's plan when it
  // holds it and answers null.
  virtual BotScript* startPlan(Bot& bot);
  // Forgets the bot's state: the generator is no longer ready for it.
  virtual void resetForBot(Bot& bot);
  // False when the behaviour cannot drive that object.
  virtual bool isApplicable(const AIObjectAdapter* /*object*/) const { return true; }
  virtual BehaviourGenerator* getGenerator() const { return nullptr; }
  // One factor per behaviour id on every weight while this behaviour is in
  // force; null: none.
  virtual const float* getModifiers() const { return nullptr; }
  // The behaviour's weight over the time since it was chosen; null: none.
  virtual const UtilityCurve* getCurve() const { return nullptr; }

 private:
  int32_t m_behaviourId;
};

}  // namespace orka::ks::ai
