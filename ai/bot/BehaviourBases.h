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
  virtual void setReady(int32_t botIndex);
  virtual void clearReady(int32_t botIndex);
  virtual bool isReady(int32_t botIndex) const;
  // The bot's plan, when the part started it. The bot's current plan (if any)
  // belongs to the generator during the call; the answer is that plan, a new
  // one, or null.
  virtual BotScript* buildPlan(Bot& /*bot*/) { return nullptr; }

 private:
  int32_t m_behaviourId;
  std::vector<bool> m_ready;
};

// What the bot's selector asks of a behaviour part; the selector answers the
// same questions for all the bot's parts together.
class IBehaviourPart {
 public:
  virtual ~IBehaviourPart() = default;
  virtual float getUtility(Bot& bot) const = 0;
  // The utility as it was at the bot's last choice.
  virtual float getLatchedUtility(Bot& bot) const = 0;
  // Takes the utility as the latched one and answers it.
  virtual float latchUtility(Bot& bot) = 0;
  virtual bool isReselectRequested(Bot& bot) const = 0;
  // The utility left [low, high] times the latched one (a latched 0 counts
  // any utility above 0, a utility of 0 always).
  virtual bool hasUtilityChanged(Bot& bot, float low, float high) const = 0;
  virtual bool needsReselect(Bot& bot, float low, float high) const = 0;
  virtual IBehaviourPart* getActivePart() const = 0;
  virtual void resetForBot(Bot& bot) = 0;

  static bool utilityLeftBand(float utility, float latched, float low, float high);
};

class BehaviourPart : public IBehaviourPart {
 public:
  explicit BehaviourPart(int32_t behaviourId) : m_behaviourId(behaviourId) {}
  ~BehaviourPart() override = default;
  BehaviourPart(const BehaviourPart&) = delete;
  BehaviourPart& operator=(const BehaviourPart&) = delete;

  int32_t getBehaviourId() const { return m_behaviourId; }

  // --- The selector's questions, per bot index ---
  float getLatchedUtility(Bot& bot) const override;
  float latchUtility(Bot& bot) override;
  // Set for a bot the part has not weighed yet and after resetForBot; a
  // choice clears it.
  bool isReselectRequested(Bot& bot) const override;
  bool hasUtilityChanged(Bot& bot, float low, float high) const override;
  bool needsReselect(Bot& bot, float low, float high) const override {
    return isReselectRequested(bot) && hasUtilityChanged(bot, low, high);
  }
  BehaviourPart* getActivePart() const override { return const_cast<BehaviourPart*>(this); }
  // Forgets the bot's state: the generator is no longer ready for it, and
  // the next choice weighs the part afresh.
  void resetForBot(Bot& bot) override;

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
  // False when the behaviour cannot drive that object.
  virtual bool isApplicable(const AIObjectAdapter* /*object*/) const { return true; }
  virtual BehaviourGenerator* getGenerator() const { return nullptr; }
  // One factor per behaviour id on every weight while this behaviour is in
  // force; null: none.
  virtual const float* getModifiers() const { return nullptr; }
  // The behaviour's weight over the time since it was chosen; null: none.
  virtual const UtilityCurve* getCurve() const { return nullptr; }

 private:
  static constexpr float c_unlatched = 0.0001f;
  struct BotRecord {
    float latched = c_unlatched;
    bool reselect = true;
  };
  BotRecord& recordOf(const Bot& bot);
  const BotRecord* findRecord(const Bot& bot) const;

  int32_t m_behaviourId;
  std::vector<BotRecord> m_records;
};

}  // namespace orka::ks::ai
