// What the world hands on of the strategic side: the enemy a bot's side
// counts, and the strategic areas' values for a side or for a bot.
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/StrategicAreaManager.h"

namespace orka::ks::ai {

namespace {

// The area's value for the side, or the fallback without such an area.
template <class Get>
float areaValue(int32_t areaIndex, int32_t side, float fallback, Get get) {
  const StrategicArea* area = getStrategicAreaManager().getValidArea(areaIndex);
  return area && StrategicObject::validSide(side) ? get(*area, size_t(side)) : fallback;
}

// The bot's current area as its side's strategic AI has it; -22 (no area)
// without that AI or a record.
int32_t currentAreaOf(const Bot& bot) {
  const SAI* sai = SAI::ofSide(bot.getSide());
  return sai ? sai->getBotCurrentArea(bot.getIndex()) : -22;
}

}  // namespace

const float* IAIWorld::getBotSideEnemyStrengths(Bot& bot) {
  const SAI* sai = SAI::ofSide(bot.getSide());
  return sai ? sai->getEnemyStrengths(bot.getIndex(), 0) : nullptr;
}

const float* IAIWorld::getBotSideEnemyCounts(Bot& bot) {
  const SAI* sai = SAI::ofSide(bot.getSide());
  return sai ? sai->getEnemyCounts(bot.getIndex(), 0) : nullptr;
}

float IAIWorld::getAreaTemperature(int32_t areaIndex, int32_t side) {
  return areaValue(areaIndex, side, 0.0f, [](const StrategicArea& a, size_t s) { return a.temperature[s]; });
}

float IAIWorld::getAreaWeight(int32_t areaIndex, int32_t side) {
  return areaValue(areaIndex, side, 1.0f, [](const StrategicArea& a, size_t s) { return a.weight[s]; });
}

float IAIWorld::getAreaFriendRatio(int32_t areaIndex, int32_t side) {
  return areaValue(areaIndex, side, 0.0f, [](const StrategicArea& a, size_t s) { return a.friendRatio[s]; });
}

float IAIWorld::getAreaFriendStrength(int32_t areaIndex, int32_t side) {
  return areaValue(areaIndex, side, 0.0f, [](const StrategicArea& a, size_t s) { return a.friendStrength[s]; });
}

float IAIWorld::getAreaEnemyStrength(int32_t areaIndex, int32_t side) {
  return areaValue(areaIndex, side, 0.0f, [](const StrategicArea& a, size_t s) { return a.enemyStrength[s]; });
}

float IAIWorld::getBotAreaTemperature(Bot& bot) { return getAreaTemperature(currentAreaOf(bot), bot.getSide()); }
float IAIWorld::getBotAreaWeight(Bot& bot) { return getAreaWeight(currentAreaOf(bot), bot.getSide()); }
float IAIWorld::getBotAreaFriendRatio(Bot& bot) { return getAreaFriendRatio(currentAreaOf(bot), bot.getSide()); }
float IAIWorld::getBotAreaFriendStrength(Bot& bot) {
  return getAreaFriendStrength(currentAreaOf(bot), bot.getSide());
}
float IAIWorld::getBotAreaEnemyStrength(Bot& bot) {
  return getAreaEnemyStrength(currentAreaOf(bot), bot.getSide());
}

}  // namespace orka::ks::ai
