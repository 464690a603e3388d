#include "ai/bot/bots/BehaviourBases.h"

#include "ai/planinterpreter/BAPStatement.h"
#include "ai/planinterpreter/BotScript.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/IAISettings.h"

namespace orka::ks::ai {

int32_t behaviourBotCount() {
  IAISettings* settings = IAISettings::instance();
  return settings ? settings->getMaxNBots() : -1;
}

// --- The generator base ---

BehaviourGenerator::BehaviourGenerator(int32_t behaviourId)
    : m_behaviourId(behaviourId), m_ready(behaviourBotCount(), 0) {}

void BehaviourGenerator::setReady(int32_t botIndex) {
  if (uint8_t* flag = m_ready.at(botIndex)) *flag = 1;
}

void BehaviourGenerator::clearReady(int32_t botIndex) {
  if (uint8_t* flag = m_ready.at(botIndex)) *flag = 0;
}

bool BehaviourGenerator::isReady(int32_t botIndex) const {
  const uint8_t* flag = m_ready.at(botIndex);
  return flag && *flag;
}

void BehaviourGenerator::deleteStatement(BotScript* statement) { delete statement; }

BotScript* BehaviourGenerator::beginBuild(Bot& bot, bool keep, bool& build) {
  build = isReady(bot.getIndex());
  BotScript* handed = bot.getBotScript();
  if (build && keep && handed) {
    const auto* root = dynamic_cast<const BAPStatement*>(handed);
    if (root && root->getCreator() == m_behaviourId) {
      build = false;
      return handed;
    }
  }
  // Only a plan handed to this generator is freed here.
  if (BotScript::destroy(this, handed)) bot.setBotScript(nullptr);
  bot.clearPlanSupport();
  return nullptr;
}

BotScript* BehaviourGenerator::finishBuild(BotScript* root) {
  if (root) root->take(this);
  return root;
}

// --- The part base ---

BehaviourPart::BehaviourPart(int32_t behaviourId, uint8_t priorityLevel,
                             std::unique_ptr<BehaviourGenerator> generator, KindList kindList,
                             const UtilityCurve* curve, const float* modifiers)
    : m_behaviourId(behaviourId),
      m_priorityLevel(priorityLevel),
      m_ownedGenerator(std::move(generator)),
      m_generator(m_ownedGenerator.get()),
      m_kindList(std::move(kindList)),
      m_curve(curve),
      m_modifiers(modifiers),
      m_utility(behaviourBotCount(), 0.0f),
      m_reselect(behaviourBotCount(), 1),
      m_latched(behaviourBotCount(), c_constructedLatch) {}

BehaviourPart::~BehaviourPart() = default;

BotScript* BehaviourPart::startPlan(Bot& bot) {
  BotScript* current = bot.getBotScript();
  if (bot.isPlanLocked()) return current;
  BehaviourGenerator* generator = getGenerator();
  if (!generator || !generator->isReady(bot.getIndex())) {
    // Only a plan this part holds is freed here; the bot frees its own.
    if (BotScript::destroy(this, current)) bot.setBotScript(nullptr);
    return nullptr;
  }
  if (current) current->switchOwner(this, generator);
  BotScript* plan = generator->buildPlan(bot);
  if (plan && !plan->switchOwner(generator, this)) plan->take(this);
  // A plan the generator replaced goes back to this part, from which the bot
  // takes it back; one the generator freed (beginBuild) is gone from the bot.
  if (current && current != plan && bot.getBotScript() == current) current->switchOwner(generator, this);
  return plan;
}

void BehaviourPart::resetForBot(Bot& bot) {
  if (BehaviourGenerator* generator = getGenerator()) generator->clearReady(bot.getIndex());
  const int32_t index = bot.getIndex();
  if (float* utility = m_utility.at(index)) *utility = 0.0f;
  if (float* latched = m_latched.at(index)) *latched = c_resetLatch;
  if (uint8_t* reselect = m_reselect.at(index)) *reselect = 1;
  if (m_targetSlots) setTargetSlot(bot, -1);
}

bool IBehaviourPart::utilityLeftBand(float utility, float latched, float low, float high) {
  if (latched == 0.0f) return utility > 0.0f;
  if (utility == 0.0f) return true;
  const float ratio = utility / latched;
  return ratio < low || ratio > high;
}

float BehaviourPart::getUtility(Bot& bot) const {
  const float* utility = m_utility.at(bot.getIndex());
  return utility ? *utility : 0.0f;
}

void BehaviourPart::setUtility(const Bot& bot, float utility) {
  if (float* cell = m_utility.at(bot.getIndex())) *cell = utility;
}

void BehaviourPart::setReselect(const Bot& bot, bool on) {
  if (uint8_t* reselect = m_reselect.at(bot.getIndex())) *reselect = on ? 1 : 0;
}

void BehaviourPart::setForAllBots(float utility, bool reselect) {
  for (int32_t i = 0; i < m_utility.size(); ++i) *m_utility.at(i) = utility;
  for (int32_t i = 0; i < m_reselect.size(); ++i) *m_reselect.at(i) = reselect ? 1 : 0;
}

float BehaviourPart::getLatchedUtility(Bot& bot) const {
  const float* latched = m_latched.at(bot.getIndex());
  return latched ? *latched : c_constructedLatch;
}

float BehaviourPart::latchUtility(Bot& bot) {
  const float utility = answeredUtility(bot);
  const int32_t index = bot.getIndex();
  if (float* latched = m_latched.at(index)) *latched = utility;
  if (uint8_t* reselect = m_reselect.at(index)) *reselect = 0;
  return utility;
}

bool BehaviourPart::isReselectRequested(Bot& bot) const {
  const uint8_t* reselect = m_reselect.at(bot.getIndex());
  return !reselect || *reselect;
}

bool BehaviourPart::hasUtilityChanged(Bot& bot, float low, float high) const {
  return utilityLeftBand(answeredUtility(bot), getLatchedUtility(bot), low, high);
}

int32_t BehaviourPart::getTargetSlot(const Bot& bot) const {
  const int32_t* slot = m_targetSlots ? m_targetSlots->at(bot.getIndex()) : nullptr;
  return slot ? *slot : -1;
}

void BehaviourPart::setTargetSlot(const Bot& bot, int32_t value) {
  if (int32_t* slot = m_targetSlots ? m_targetSlots->at(bot.getIndex()) : nullptr) *slot = value;
}

}  // namespace orka::ks::ai
