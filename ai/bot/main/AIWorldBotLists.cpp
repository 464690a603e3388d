// What the world hands on of a bot's own lists: its pending danger notes and
// the handles of its last order; and what the world's queries read of a bot.
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/world/BotWorldReads.h"

namespace orka::ks::ai {

const std::list<std::pair<DangerNote*, int32_t>>& IAIWorld::getBotPendingNotes(Bot& bot) {
  return bot.getPendingNotes();
}

void IAIWorld::copyBotHandleList(InformationList& out, int32_t /*ignored*/, Bot& bot) {
  const Bot::HandleList& handles = bot.getHandleList();
  out.assign(handles.begin(), handles.end());
}

AIObjectHandle botEquipment(const Bot& bot) { return bot.getEquipment(); }

int32_t botSide(const Bot& bot) { return bot.getSide(); }

int32_t botPlayerId(const Bot& bot) { return bot.getPlayerId(); }

void collectBotNearbyObjects(Bot& bot, std::vector<AIObjectHandle>& out) { bot.collectNearbyObjects(out); }

}  // namespace orka::ks::ai
