#pragma once
// What the world's queries around a bot read of it: its object, side, player
// and the objects near it. Answered with the bots (the world sits below them).
#include <cstdint>
#include <vector>

#include "ai/bot/core/HandleTable.h"

namespace orka::ks::ai {

class Bot;

AIObjectHandle botEquipment(const Bot& bot);
int32_t botSide(const Bot& bot);
int32_t botPlayerId(const Bot& bot);
void collectBotNearbyObjects(Bot& bot, std::vector<AIObjectHandle>& out);

}  // namespace orka::ks::ai
