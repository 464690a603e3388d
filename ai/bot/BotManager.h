#pragma once
// The pool and list of bots. Until the bots themselves land it is inert: an
// empty pool, so activation and creation make nothing.
#include <cstdint>
#include <string>

#include "ai/bot/IBotManager.h"

namespace orka::tes2::world {
class IObject;
class IPlayer;
}  // namespace orka::tes2::world

namespace orka::ks::ai {

class BehaviourModifierSet;
class MoraleAdmin;

// --- Debug views: the per-bot work counters the statistics read. ---
struct BotWorkCounters {
  uint32_t planCalls = 0;
  double planSeconds = 0.0;
  uint32_t decisionCalls = 0;
  double decisionSeconds = 0.0;
  uint32_t sensingCalls = 0;
  double sensingSeconds = 0.0;
  uint32_t behaviours = 0;  // behaviours weighed over all decisions
};
// --- end of debug views ---

// A bot the console asks for; enter is an optional object for it to board.
struct BotRequest {
  tes2::world::IPlayer* player = nullptr;
  int side = 0;
  MoraleAdmin* moraleAdmin = nullptr;
  const BehaviourModifierSet* personality = nullptr;
  tes2::world::IObject* enter = nullptr;
};

class BotManager : public IBotManager {
 public:
  uint32_t getBotCount() const override { return 0; }
  Bot* getBotAt(uint32_t) const override { return nullptr; }
  Bot* findBotByIndex(int32_t) const override { return nullptr; }
  Bot* findBotByName(const std::string&) const override { return nullptr; }
  Bot* getLastAddedBot() const override { return nullptr; }
  Bot* findBotById(int32_t) const override { return nullptr; }

  // The per-frame work within budget seconds.
  virtual void action(double& /*budget*/) {}
  // Binds a bot made in advance to the player; false when the pool is empty.
  virtual bool activatePooledBot(tes2::world::IPlayer* /*player*/, int /*side*/, const std::string& /*name*/) {
    return false;
  }
  virtual bool addBot(const BotRequest& /*request*/) { return false; }
  virtual void addUnspawnedBot(tes2::world::IPlayer* /*player*/, int /*side*/, MoraleAdmin* /*moraleAdmin*/,
                               const BehaviourModifierSet* /*personality*/) {}
  // The index of the bot moved back to the pool, -1 when there was none.
  virtual int32_t deactivateBotOfPlayer(int32_t /*playerId*/) { return -1; }
  virtual int32_t deactivateBotOfSide(int /*side*/) { return -1; }
  // Clears the bots for a new level.
  virtual void reset() {}

  // --- Debug views: counters since the last reset; zeros outside the pool. ---
  virtual BotWorkCounters getWorkCounters(uint32_t /*index*/) const { return {}; }
  virtual void resetWorkCounters() {}
  // --- end of debug views ---
};

}  // namespace orka::ks::ai
