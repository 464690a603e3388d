#pragma once
// What the program's fire scenes read of an AI object: one of its parts, one
// of its template's plug-ins; null when it lacks it. And what they read of the
// bot's script order.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/bot/AIObjectAdapter.h"
#include "ai/bot/AIObjectInformation.h"
#include "ai/bot/AITemplates.h"
#include "ai/bot/Bot.h"

namespace orka::ks::ai {

template <class Part>
Part* partOf(const AIObjectInformation* information, int index) {
  return information ? dynamic_cast<Part*>(information->getPart(index)) : nullptr;
}

template <class PlugIn>
const PlugIn* plugInOf(const AIObjectInformation* information, int kind) {
  const AIObjectAdapter* adapter = information ? information->getAIObject() : nullptr;
  const AITemplate* aiTemplate = adapter ? adapter->getAITemplate() : nullptr;
  return aiTemplate ? dynamic_cast<const PlugIn*>(aiTemplate->getPlugIn(kind)) : nullptr;
}

// The bot's script order for a behaviour (any view with active, weight and
// targets): active only while a script drives the bot with that behaviour;
// the weight stays the view's own when the script lists none for it.
template <class OrderView>
OrderView scriptOrderOf(const Bot& bot, int32_t behaviourId) {
  OrderView view;
  view.active = bot.isScriptControlled() && bot.getScriptBehaviourId() == uint8_t(behaviourId);
  if (!view.active) return view;
  const std::vector<float>& weights = bot.getScriptWeights();
  if (behaviourId >= 0 && size_t(behaviourId) < weights.size()) view.weight = weights[size_t(behaviourId)];
  view.targets.assign(bot.getScriptTargets().begin(), bot.getScriptTargets().end());
  return view;
}

}  // namespace orka::ks::ai
