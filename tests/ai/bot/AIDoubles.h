#pragma once
// Doubles of the AI services the settings and the radio read: the AI clock,
// the bot manager's pool and AI objects at a position.
#include <memory>
#include <string>
#include <vector>

#include "ai/bot/AIClock.h"
#include "ai/bot/AIObjectAdapter.h"
#include "ai/bot/Bot.h"
#include "ai/bot/IBotManager.h"

namespace orka::ks::ai::test {

class FakeClock final : public AIClock {
 public:
  float time = 0.0f;
  float now() override { return time; }
  float frameTime() override { return 0.0f; }
  double realTime() override { return 0.0; }
  double elapsed() override { return 0.0; }
  bool reset() override { return true; }
};

// Bots are added active (not idle), numbered in pool order.
class FakeBotManager final : public IBotManager {
 public:
  std::vector<std::unique_ptr<Bot>> bots;

  Bot& addBot(int team) {
    bots.push_back(std::make_unique<Bot>(int32_t(bots.size())));
    bots.back()->setTeam(team);
    bots.back()->setIdle(false);
    bots.back()->setControlledObjectId(int32_t(100 + bots.size()));
    return *bots.back();
  }
  uint32_t getBotCount() const override { return uint32_t(bots.size()); }
  Bot* getBotAt(uint32_t index) const override { return bots[index].get(); }
  Bot* findBotByIndex(int32_t index) const override {
    return index >= 0 && size_t(index) < bots.size() ? bots[size_t(index)].get() : nullptr;
  }
  // By the bot's own name.
  Bot* findBotByName(const std::string& name) const override {
    for (const auto& bot : bots)
      if (bot->getName() == name) return bot.get();
    return nullptr;
  }
  Bot* getLastAddedBot() const override { return bots.empty() ? nullptr : bots.back().get(); }
  Bot* findBotById(int32_t) const override { return nullptr; }
};

class FakeObject final : public AIObjectAdapter {
 public:
  explicit FakeObject(const tes2::Vec3& p) : position(p) {}
  tes2::Vec3 position;
  tes2::Vec3 getPosition() const override { return position; }
};

}  // namespace orka::ks::ai::test
