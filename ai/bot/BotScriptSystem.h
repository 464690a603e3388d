#pragma once
// Runs the bots' scripts once per AI update; the AI main object calls it when
// one exists.
#include "ai/bot/AISingleInstance.h"

namespace orka::ks::ai {

class BotScriptSystem : public AISingleInstance<BotScriptSystem> {
 public:
  BotScriptSystem() : AISingleInstance<BotScriptSystem>(this) {}
  virtual ~BotScriptSystem() = default;
  virtual void run() {}
};

}  // namespace orka::ks::ai
