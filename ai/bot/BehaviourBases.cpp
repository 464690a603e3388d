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
}

}  // namespace orka::ks::ai
