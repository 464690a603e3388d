// The script a bot follows while it has nothing to run: a trigger of the plans
// that holds its place until the bot has equipment again.
#include <memory>
#include <new>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "engine/io/InputState.h"

namespace orka::ks::ai {

void Bot::installFallbackScript() {
  // Presses nothing that matters: the trigger stands for the bot until it has equipment again.
  BotScript* trigger = checkAllocation(new (std::nothrow) BAPATrigger(
      tes2::io::c_PIMenuSelect1, std::make_unique<BAPConTrue>(), std::make_unique<BAPConFalse>(), 16384u, 0u, -1));
  if (!trigger) return;
  trigger->take(this);
  m_botScript = trigger;
  m_needsNewPlan = false;
  m_runsDefaultPlan = false;
}

}  // namespace orka::ks::ai
