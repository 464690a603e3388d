#include "ai/bot/BehaviourBases.h"

#include "ai/actionplan/BotScript.h"
#include "ai/bot/Bot.h"

namespace orka::ks::ai {

void BehaviourGenerator::setReady(int32_t botIndex) {
  if (botIndex < 0) return;
  if (size_t(botIndex) >= m_ready.size()) m_ready.resize(size_t(botIndex) + 1, false);
  m_ready[size_t(botIndex)] = true;
}

void BehaviourGenerator::clearReady(int32_t botIndex) {
  if (botIndex >= 0 && size_t(botIndex) < m_ready.size()) m_ready[size_t(botIndex)] = false;
}

bool BehaviourGenerator::isReady(int32_t botIndex) const {
  return botIndex >= 0 && size_t(botIndex) < m_ready.size() && m_ready[size_t(botIndex)];
}

BotScript* BehaviourPart::startPlan(Bot& bot) {
  BehaviourGenerator* generator = getGenerator();
  BotScript* current = bot.getBotScript();
  if (!generator || !generator->isReady(bot.getIndex())) {
    // Only a plan this part holds is freed here; the bot frees its own.
    if (BotScript::destroy(this, current)) bot.setBotScript(nullptr);
    return nullptr;
  }
  if (current) current->switchOwner(this, generator);
  BotScript* plan = generator->buildPlan(bot);
  if (plan && !plan->switchOwner(generator, this)) plan->take(this);
  // A plan the generator replaced goes back to this part, from which the bot takes it back.
  if (current && current != plan) current->switchOwner(generator, this);
  return plan;
}

void BehaviourPart::resetForBot(Bot& bot) {
  if (BehaviourGenerator* generator = getGenerator()) generator->clearReady(bot.getIndex());
  if (BotRecord* record = bot.getIndex() >= 0 ? &recordOf(bot) : nullptr) *record = BotRecord{};
}

bool IBehaviourPart::utilityLeftBand(float utility, float latched, float low, float high) {
  if (latched == 0.0f) return utility > 0.0f;
  if (utility == 0.0f) return true;
  const float ratio = utility / latched;
  return ratio < low || ratio > high;
}

BehaviourPart::BotRecord& BehaviourPart::recordOf(const Bot& bot) {
  const size_t index = size_t(bot.getIndex());
  if (index >= m_records.size()) m_records.resize(index + 1);
  return m_records[index];
}

const BehaviourPart::BotRecord* BehaviourPart::findRecord(const Bot& bot) const {
  const int32_t index = bot.getIndex();
  return index >= 0 && size_t(index) < m_records.size() ? &m_records[size_t(index)] : nullptr;
}

float BehaviourPart::getLatchedUtility(Bot& bot) const {
  const BotRecord* record = findRecord(bot);
  return record ? record->latched : c_unlatched;
}

float BehaviourPart::latchUtility(Bot& bot) {
  const float utility = getUtility(bot);
  if (bot.getIndex() < 0) return utility;
  BotRecord& record = recordOf(bot);
  record.latched = utility;
  record.reselect = false;
  return utility;
}

bool BehaviourPart::isReselectRequested(Bot& bot) const {
  const BotRecord* record = findRecord(bot);
  return !record || record->reselect;
}

bool BehaviourPart::hasUtilityChanged(Bot& bot, float low, float high) const {
  return utilityLeftBand(getUtility(bot), getLatchedUtility(bot), low, high);
}

}  // namespace orka::ks::ai
