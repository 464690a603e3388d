#pragma once
// The bases of a bot's behaviours: a part answers how useful its behaviour is
// for a bot right now; a generator makes what the behaviour runs. The kinds
// derive from these and are deleted through the bases. Every per-bot array
// has the AI settings' bot count of entries, read at construction: below 1
// there is none, and every per-bot access checks the bot's index. Main thread only.
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "ai/bot/core/CheckAllocation.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

class AIObjectAdapter;
class Bot;
class BotScript;
class UtilityCurve;

// Bit positions of a kind mask, lowest first.
using KindList = std::vector<int>;

// A fixed per-bot array; empty when the bot count is below 1 or the memory
// could not be had ("AI::Allocation failed" is logged then).
template <class T>
class PerBotArray {
 public:
  PerBotArray(int32_t count, T initial) {
    if (count < 1) return;
    m_cells.reset(checkAllocation(new (std::nothrow) T[size_t(count)]));
    if (!m_cells) return;
    m_count = count;
    for (int32_t i = 0; i < count; ++i) m_cells[size_t(i)] = initial;
  }
  bool has(int32_t index) const { return index >= 0 && index < m_count; }
  // Null outside the array.
  T* at(int32_t index) { return has(index) ? &m_cells[size_t(index)] : nullptr; }
  const T* at(int32_t index) const { return has(index) ? &m_cells[size_t(index)] : nullptr; }
  int32_t size() const { return m_count; }

 private:
  std::unique_ptr<T[]> m_cells;
  int32_t m_count = 0;
};

// The settings' bot count (-1 while unset or without settings).
int32_t behaviourBotCount();

class BehaviourGenerator {
 public:
  explicit BehaviourGenerator(int32_t behaviourId);
  virtual ~BehaviourGenerator() = default;
  BehaviourGenerator(const BehaviourGenerator&) = delete;
  BehaviourGenerator& operator=(const BehaviourGenerator&) = delete;

  int32_t getBehaviourId() const { return m_behaviourId; }
  int32_t getBotCount() const { return m_ready.size(); }

  // The per-bot ready mark: a part builds a plan for a bot only while it is
  // set, and a build leaves it as it is. No bot outside the array is ready.
  virtual void setReady(int32_t botIndex);
  virtual void clearReady(int32_t botIndex);
  virtual bool isReady(int32_t botIndex) const;
  // The bot's plan, when the part started it. The bot's current plan (if any)
  // belongs to the generator during the call; the answer is that plan, a new
  // one (its root owned by the generator), or null.
  virtual BotScript* buildPlan(Bot& /*bot*/) { return nullptr; }

  // --- What every builder shares ---
  // Destroys the statement through its own destructor; null is ignored.
  static void deleteStatement(BotScript* statement);
  // The pointer unchanged, after logging "AI::Allocation failed" when null.
  template <class T>
  static T* checkAllocated(T* pointer) {
    return checkAllocation(pointer);
  }
  static tes2::Vec2 scaleVec2(const tes2::Vec2& v, float s) { return {s * v.x, s * v.y}; }

 protected:
  // The first two steps of every build. Answers the handed plan, untouched,
  // when keep is set and the plan's root was built under this behaviour (the
  // kind has tested the rest). Otherwise the bot's plan (which the generator
  // holds now) is freed and its plan data cleared, and null is answered;
  // build tells whether the builder goes on to build (the bot is ready).
  BotScript* beginBuild(Bot& bot, bool keep, bool& build);
  // The last step: the root of a fresh plan names the generator as its owner.
  BotScript* finishBuild(BotScript* root);

 private:
  int32_t m_behaviourId;
  PerBotArray<uint8_t> m_ready;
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

// The base of every behaviour kind: the behaviour id, the bot's scheduling
// level, the generator (owned when the factory made it), the kind list, the
// curve and modifier vector (owned by the registry and a modifier set), and
// per bot the utility, latched utility and reselect flag.
class BehaviourPart : public IBehaviourPart {
 public:
  // Latched utility of a part never weighed for a bot, and after a reset.
  static constexpr float c_constructedLatch = 0.00001f;
  static constexpr float c_resetLatch = 0.0001f;

  explicit BehaviourPart(int32_t behaviourId, uint8_t priorityLevel = 0,
                         std::unique_ptr<BehaviourGenerator> generator = nullptr, KindList kindList = {},
                         const UtilityCurve* curve = nullptr, const float* modifiers = nullptr);
  ~BehaviourPart() override;
  BehaviourPart(const BehaviourPart&) = delete;
  BehaviourPart& operator=(const BehaviourPart&) = delete;

  int32_t getBehaviourId() const { return m_behaviourId; }
  // The bot's scheduling level: lower levels are weighed first.
  uint8_t getPriorityLevel() const { return m_priorityLevel; }
  BehaviourGenerator* getGenerator() const { return m_generator; }
  const KindList& getKindList() const { return m_kindList; }
  // The behaviour's weight over the time since it was chosen; null: none.
  const UtilityCurve* getCurve() const { return m_curve; }
  // One factor per behaviour id on every weight while this behaviour is in
  // force; null: none.
  const float* getModifiers() const { return m_modifiers; }
  // A kind that builds plans but was left without its generator (a name it
  // does not accept, a failed allocation): it answers 0 and is not weighed.
  bool lacksGenerator() const { return !m_generator && usesGenerator(); }

  // --- The selector's questions, per bot ---
  // The bot's utility as updateUtility left it; 0 outside the bot count.
  float getUtility(Bot& bot) const override;
  float getLatchedUtility(Bot& bot) const override;
  // Also answers the bot's request for a choice: the reselect flag clears,
  // so that the band keeps the choice until the utility leaves it.
  float latchUtility(Bot& bot) override;
  // Set at construction and by resetForBot.
  bool isReselectRequested(Bot& bot) const override;
  bool hasUtilityChanged(Bot& bot, float low, float high) const override;
  bool needsReselect(Bot& bot, float low, float high) const override {
    return isReselectRequested(bot) && hasUtilityChanged(bot, low, high);
  }
  BehaviourPart* getActivePart() const override { return const_cast<BehaviourPart*>(this); }
  // Forgets the bot: the generator is no longer ready for it, utility 0,
  // latched utility c_resetLatch, a new choice requested, target slot -1.
  void resetForBot(Bot& bot) override;

  // --- What a bot asks of its behaviours ---
  // Weighs the behaviour for the bot and stores its utility; active is false
  // when the bot's budget ran out before it got here. The base keeps the
  // utility it has (the kinds compute their own).
  virtual float updateUtility(Bot& bot, bool /*active*/, float /*weight*/) { return getUtility(bot); }
  // The bot's plan for this behaviour. A locked plan stays. A ready generator
  // gets the bot's plan and answers the plan to run (owned by this part then;
  // a plan it replaced goes back to this part, from which the bot takes and
  // frees it). Otherwise the bot's plan is freed and null answered.
  virtual BotScript* startPlan(Bot& bot);
  virtual bool isExcluded(int32_t /*value*/) const { return false; }
  // False when the behaviour cannot drive that object.
  virtual bool isApplicable(const AIObjectAdapter* /*object*/) const { return true; }

 protected:
  // False for the kinds that build no plans.
  virtual bool usesGenerator() const { return true; }
  void setUtility(const Bot& bot, float utility);
  void setReselect(const Bot& bot, bool on);
  // Every bot's utility and reselect flag, for a kind that starts otherwise.
  void setForAllBots(float utility, bool reselect);
  // The kinds that keep a target per bot make the slots (-1 each).
  void makeTargetSlots() { m_targetSlots = std::make_unique<PerBotArray<int32_t>>(m_utility.size(), -1); }
  int32_t getTargetSlot(const Bot& bot) const;
  void setTargetSlot(const Bot& bot, int32_t value);
  // A sub-part that works with its owner's generator; it does not free it.
  void shareGenerator(BehaviourGenerator* generator) {
    m_ownedGenerator.reset();
    m_generator = generator;
  }
  void setCurve(const UtilityCurve* curve) { m_curve = curve; }
  void setModifiers(const float* modifiers) { m_modifiers = modifiers; }

 private:
  float answeredUtility(Bot& bot) const { return lacksGenerator() ? 0.0f : getUtility(bot); }

  int32_t m_behaviourId;
  uint8_t m_priorityLevel;
  std::unique_ptr<BehaviourGenerator> m_ownedGenerator;
  BehaviourGenerator* m_generator;
  KindList m_kindList;
  const UtilityCurve* m_curve;
  const float* m_modifiers;
  PerBotArray<float> m_utility;
  PerBotArray<uint8_t> m_reselect;
  PerBotArray<float> m_latched;
  std::unique_ptr<PerBotArray<int32_t>> m_targetSlots;
};

}  // namespace orka::ks::ai
