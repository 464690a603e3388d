#pragma once
// What the program's fire scenes read of an AI object: one of its parts, one
// of its template's plug-ins; null when it lacks it. And what they read of the
// bot's script order and of its approach grid.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ai/bot/bots/IControlledBot.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/bots/Bot.h"

namespace orka::ks::ai {

class SAI;

// The rectangle (x, z) of the strategic area the side's strategic AI has
// ordered the bot to: from the area's stored corner to its mirror through the
// side's point. False when the bot has no such area.
bool assignedAreaRect(const SAI* sai, int32_t botIndex, int32_t side, tes2::Vec2& min, tes2::Vec2& max);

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

// Whether the point is free in the bot's approach grid of the search type;
// without a grid (no search type) every point counts as free, as the search
// maps answer for search type -1.
inline bool gridIsFree(Bot& bot, int32_t searchType, const tes2::Vec2& point) {
  IApproachGrid* grid = bot.getApproachGrid(searchType);
  return !grid || grid->isFree(point);
}

// The first free point on the line in the bot's approach grid of the search
// type; false without that grid.
inline bool gridFirstFree(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                          tes2::Vec2& found) {
  IApproachGrid* grid = bot.getApproachGrid(searchType);
  return grid && grid->firstFreeToward(from, to, found);
}

// The last free point walking the line in that grid; false without the grid.
inline bool gridWalkToBlocked(Bot& bot, int32_t searchType, const tes2::Vec2& from, const tes2::Vec2& to,
                              tes2::Vec2& last) {
  IApproachGrid* grid = bot.getApproachGrid(searchType);
  return grid && grid->walkToward(from, to, last);
}

// What a target view takes of the object's health part and information (its
// position and aim point are each scene's own), and the bot's record of it.
template <class TargetView, class HealthPart, class Record>
void readTargetBody(TargetView& target, const AIObjectInformation& information, const HealthPart& health,
                    Record* record) {
  target.strengthType = health.getStrengthType();
  target.air = information.hasType(ITAir);
  const auto box = health.getGeometryBox();
  target.boxMin = box.min;
  target.boxMax = box.max;
  target.health = health.getRatio();
  target.record = record;
  target.adapter = information.getAIObject();
}

}  // namespace orka::ks::ai
