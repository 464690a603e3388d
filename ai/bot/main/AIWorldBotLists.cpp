// What the world hands on of a bot's own lists: its pending danger notes and
// the handles of its last order.
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"

namespace orka::ks::ai {

const std::list<std::pair<DangerNote*, int32_t>>& IAIWorld::getBotPendingNotes(Bot& bot) {
  return bot.getPendingNotes();
}

void IAIWorld::copyBotHandleList(InformationList& out, int32_t /*ignored*/, Bot& bot) {
  const Bot::HandleList& handles = bot.getHandleList();
  out.assign(handles.begin(), handles.end());
}

}  // namespace orka::ks::ai
