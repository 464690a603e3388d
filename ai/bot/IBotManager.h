#pragma once
// The bot manager's face towards the game and the rest of the AI: the pool of
// bots by index, name and id. Its one instance is reached through
// IBotManager::instance().
#include <cstdint>
#include <string>

#include "ai/bot/AISingleInstance.h"

namespace orka::ks::ai {

class Bot;

class IBotManager : public AISingleInstance<IBotManager> {
 public:
  virtual ~IBotManager() = default;

  // Active and pooled bots; loops run from 0 to count - 1.
  virtual uint32_t getBotCount() const = 0;
  // No range check: index must be below getBotCount().
  virtual Bot* getBotAt(uint32_t index) const = 0;
  // Null outside the pool.
  virtual Bot* findBotByIndex(int32_t index) const = 0;
  // The first bot in pool order whose player's name is exactly name, or null.
  virtual Bot* findBotByName(const std::string& name) const = 0;
  virtual Bot* getLastAddedBot() const = 0;
  // The bot of a bot id, or null.
  virtual Bot* findBotById(int32_t id) const = 0;

 protected:
  IBotManager() : AISingleInstance(this) {}
};

}  // namespace orka::ks::ai
