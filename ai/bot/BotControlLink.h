#pragma once
// A bot's behaviour selector: it latches the utility of each of the bot's
// behaviours at a choice, tells when one has moved out of a band around its
// latched value, and chooses the behaviour of the highest utility. Least form
// of the selector: it keeps the latched values itself, one per behaviour id.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orka::ks::ai {

class Bot;
class BehaviourPart;

class BotControlLink {
 public:
  BotControlLink() = default;
  virtual ~BotControlLink() = default;
  BotControlLink(const BotControlLink&) = delete;
  BotControlLink& operator=(const BotControlLink&) = delete;

  // Forgets the latched values and the choice.
  virtual void reset();
  // True when some installed behaviour's utility left [low, high] times its
  // latched value (a latched 0 counts any utility above 0, a utility of 0 always).
  virtual bool needsReselect(Bot& bot, float low, float high);
  // Latches every behaviour's utility and chooses the strictly highest above 0
  // (the lowest id of equal ones); answers it, 0 when nothing is chosen.
  virtual float latchUtility(Bot& bot);
  BehaviourPart* getActivePart() const { return m_active; }

  static bool hasUtilityChanged(float utility, float latched, float low, float high);

 private:
  float latched(size_t id) const { return id < m_latched.size() ? m_latched[id] : c_unlatched; }

  static constexpr float c_unlatched = 0.0001f;
  std::vector<float> m_latched;
  BehaviourPart* m_active = nullptr;
};

}  // namespace orka::ks::ai
