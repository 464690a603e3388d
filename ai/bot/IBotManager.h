#pragma once
// The bot manager as the AI core reads it: its pool of bots, active and
// idle, by index.
#include <cstdint>

#include "ai/bot/AISingleInstance.h"

namespace orka::ks::ai {

class Bot;

class IBotManager : public AISingleInstance<IBotManager> {
 public:
  IBotManager() : AISingleInstance<IBotManager>(this) {}
  virtual ~IBotManager() = default;

  // Bots in the pool; loops over bots run from 0 to the count - 1.
  virtual uint32_t getBotCount() = 0;
  // The bot at an index below the count.
  virtual Bot* getBotAt(uint32_t index) = 0;
};

}  // namespace orka::ks::ai
