#include "ai/bot/BotControlLink.h"

#include "ai/bot/BehaviourBases.h"
#include "ai/bot/Bot.h"
#include "ai/bot/BotSettings.h"
#include "ai/bot/UtilityCurves.h"

namespace orka::ks::ai {

float BotSettings::ageFactor(const BehaviourPart& part, double now) const {
  if (part.getBehaviourId() != behaviourId) return 1.0f;
  const UtilityCurve* curve = part.getCurve();
  return curve ? curve->evaluate(float(now - baseTime)) : 1.0f;
}

void BotControlLink::reset() {
  m_latched.clear();
  m_active = nullptr;
}

bool BotControlLink::hasUtilityChanged(float utility, float latched, float low, float high) {
  if (latched == 0.0f) return utility > 0.0f;
  if (utility == 0.0f) return true;
  const float ratio = utility / latched;
  return ratio < low || ratio > high;
}

bool BotControlLink::needsReselect(Bot& bot, float low, float high) {
  for (size_t id = 0; id < bot.getBehaviourSlots(); ++id)
    if (BehaviourPart* part = bot.getBehaviour(int32_t(id)))
      if (hasUtilityChanged(part->getUtility(bot), latched(id), low, high)) return true;
  return false;
}

float BotControlLink::latchUtility(Bot& bot) {
  m_active = nullptr;
  float best = 0.0f;
  m_latched.assign(bot.getBehaviourSlots(), c_unlatched);
  for (size_t id = 0; id < m_latched.size(); ++id) {
    BehaviourPart* part = bot.getBehaviour(int32_t(id));
    if (!part) continue;
    const float utility = part->getUtility(bot);
    m_latched[id] = utility;
    if (utility > best) {
      best = utility;
      m_active = part;
    }
  }
  return best;
}

}  // namespace orka::ks::ai
