#include "ai/bot/bots/SideBotNotices.h"

#include "ai/bot/strategy/SAI.h"
#include "engine/world/IAIMain.h"

namespace orka::ks::ai {

namespace {

SAI* saiOf(tes2::world::IAIMain* aiMain, int32_t side) { return aiMain ? aiMain->getSAI(side) : nullptr; }

}  // namespace

void tellSideBotAdded(tes2::world::IAIMain* aiMain, int32_t side, Bot* bot) {
  if (SAI* sai = saiOf(aiMain, side)) sai->addBot(bot);
}

void tellSideBotVehicleChanged(tes2::world::IAIMain* aiMain, int32_t side, int32_t botIndex) {
  if (SAI* sai = saiOf(aiMain, side)) sai->onBotVehicleChanged(botIndex);
}

void tellSideBotKilled(tes2::world::IAIMain* aiMain, int32_t side, int32_t botIndex) {
  if (SAI* sai = saiOf(aiMain, side)) sai->onBotKilled(botIndex);
}

void tellSideBotSpawned(tes2::world::IAIMain* aiMain, int32_t side, int32_t botIndex) {
  if (SAI* sai = saiOf(aiMain, side)) sai->onBotSpawned(botIndex);
}

}  // namespace orka::ks::ai
