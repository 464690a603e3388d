#pragma once
// What the strategic AI of a side hears of its bots. The bot and the bot
// manager tell it through these; the strategic AI, which builds on the bots,
// answers them. Nothing happens without an AI main object or while it has no
// strategic AI for the side.
#include <cstdint>

namespace orka::tes2::world {
class IAIMain;
}  // namespace orka::tes2::world

namespace orka::ks::ai {

class Bot;

void tellSideBotAdded(tes2::world::IAIMain* aiMain, int32_t side, Bot* bot);
void tellSideBotVehicleChanged(tes2::world::IAIMain* aiMain, int32_t side, int32_t botIndex);
void tellSideBotKilled(tes2::world::IAIMain* aiMain, int32_t side, int32_t botIndex);
void tellSideBotSpawned(tes2::world::IAIMain* aiMain, int32_t side, int32_t botIndex);

}  // namespace orka::ks::ai
