#pragma once
// A bot's behaviour selector: it asks each of the bot's behaviour parts the
// selector's questions and combines the answers, chooses the part of the
// highest latched utility and forwards to what that part answered. It refers
// to the parts (the bot's, by behaviour id) without owning them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/bot/bots/BehaviourBases.h"

namespace orka::ks::ai {

class Bot;

class BotControlLink final : public IBehaviourPart {
 public:
  explicit BotControlLink(int32_t value = 0) : m_value(value) {}
  ~BotControlLink() override = default;
  BotControlLink(const BotControlLink&) = delete;
  BotControlLink& operator=(const BotControlLink&) = delete;

  // The chosen part's utilities; 0 while nothing is chosen.
  float getUtility(Bot& bot) const override { return m_chosen ? m_chosen->getUtility(bot) : 0.0f; }
  float getLatchedUtility(Bot& bot) const override { return m_chosen ? m_chosen->getLatchedUtility(bot) : 0.0f; }
  // Every part latches its utility; the strictly highest above 0 is chosen
  // (the lowest id of equal ones). Answers it, 0 when nothing is chosen.
  float latchUtility(Bot& bot) override;
  // Every present part asks for a new choice (an empty slot does not object).
  bool isReselectRequested(Bot& bot) const override;
  // Every present part's utility left its band.
  bool hasUtilityChanged(Bot& bot, float low, float high) const override;
  // Some part's utility left its band, or it asks for a new choice.
  bool needsReselect(Bot& bot, float low, float high) const override;
  IBehaviourPart* getActivePart() const override { return m_chosen; }
  // Every present part forgets the bot.
  void resetForBot(Bot& bot) override;
  size_t getCount() const { return m_parts.size(); }

  // The part of a behaviour id (null: none); the table grows to hold it.
  void setPart(int32_t id, IBehaviourPart* part);
  IBehaviourPart* getPart(int32_t id) const {
    return id >= 0 && size_t(id) < m_parts.size() ? m_parts[size_t(id)] : nullptr;
  }
  // Forgets the choice; the parts stay.
  void reset() { m_chosen = nullptr; }
  int32_t getValue() const { return m_value; }

 private:
  int32_t m_value;
  std::vector<IBehaviourPart*> m_parts;
  IBehaviourPart* m_chosen = nullptr;
};

}  // namespace orka::ks::ai
