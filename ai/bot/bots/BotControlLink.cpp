#include "ai/bot/bots/BotControlLink.h"

#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotSettings.h"
#include "ai/bot/core/UtilityCurves.h"

namespace orka::ks::ai {

float BotSettings::ageFactor(const BehaviourPart& part, double now) const {
  if (part.getBehaviourId() != behaviourId) return 1.0f;
  const UtilityCurve* curve = part.getCurve();
  return curve ? curve->evaluate(float(now - baseTime)) : 1.0f;
}

void BotControlLink::setPart(int32_t id, IBehaviourPart* part) {
  if (id < 0) return;
  if (size_t(id) >= m_parts.size()) m_parts.resize(size_t(id) + 1, nullptr);
  m_parts[size_t(id)] = part;
}

float BotControlLink::latchUtility(Bot& bot) {
  m_chosen = nullptr;
  float best = 0.0f;
  for (IBehaviourPart* part : m_parts) {
    const float score = part ? part->latchUtility(bot) : 0.0f;
    if (score > best) {
      best = score;
      m_chosen = part->getActivePart();
    }
  }
  return best;
}

bool BotControlLink::isReselectRequested(Bot& bot) const {
  for (IBehaviourPart* part : m_parts)
    if (part && !part->isReselectRequested(bot)) return false;
  return true;
}

bool BotControlLink::hasUtilityChanged(Bot& bot, float low, float high) const {
  for (IBehaviourPart* part : m_parts)
    if (part && !part->hasUtilityChanged(bot, low, high)) return false;
  return true;
}

bool BotControlLink::needsReselect(Bot& bot, float low, float high) const {
  for (IBehaviourPart* part : m_parts)
    if (part && (part->hasUtilityChanged(bot, low, high) || part->isReselectRequested(bot))) return true;
  return false;
}

void BotControlLink::resetForBot(Bot& bot) {
  for (IBehaviourPart* part : m_parts)
    if (part) part->resetForBot(bot);
}

}  // namespace orka::ks::ai
