#pragma once
// The fire tests' doubles: a weapon of the test's strength, ranges and
// ammunition, and a fire scene whose bot, known objects and surroundings
// the test sets.
#include <array>
#include <utility>
#include <vector>

#include "ai/planinterpreter/BotScript.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/fire/FireBehaviour.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai::test {

using tes2::Vec2;
using tes2::Vec3;

struct ChoiceTemplateHolder {
  AIWeaponTemplate weaponTemplate{0};
};

// A weapon of the test's strength against infantry, ranges and ammunition.
class ChoiceWeapon final : private ChoiceTemplateHolder, public AIWeaponData {
 public:
  ChoiceWeapon(int32_t strength, float minRange, float maxRange, int32_t ammunition = 10)
      : AIWeaponData(nullptr, weaponTemplate), ammunition(ammunition) {
    weaponTemplate.setStrength(0, strength);
    weaponTemplate.minRange = minRange;
    weaponTemplate.maxRange = maxRange;
  }
  AIWeaponTemplate& edit() { return weaponTemplate; }
  bool isLive() const override { return true; }
  int32_t getAmmunition() const override { return ammunition; }
  bool reloadsItself() const override { return selfReloading; }
  int32_t ammunition;
  bool selfReloading = false;
};

// A scene of a bot and the objects it knows, all set by the test.
class FakeFireScene final : public IFireScene {
 public:
  float now() override { return time; }
  bool describeOwn(Bot&, FireOwnView& out) override {
    out = own;
    return true;
  }
  void listTargets(Bot&, std::vector<FireTargetView>& out) override { out = targets; }
  bool resolves(AIObjectHandle handle) override {
    for (const auto* list : {&targets, &nearby})
      for (const FireTargetView& t : *list)
        if (t.handle == handle) return true;
    return false;
  }
  bool withinRotationLimits(Bot&, const FireTargetView&) override { return true; }
  void listNear(Bot&, float radius, std::vector<FireTargetView>& out) override {
    for (const FireTargetView& t : nearby) {
      const Vec3 d = t.position - own.position;
      if (d.x * d.x + d.y * d.y + d.z * d.z <= radius * radius) out.push_back(t);
    }
  }
  bool isPositionFree(Bot&, int32_t, const Vec2& p) override {
    for (const auto& [low, high] : blocked)
      if (p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y) return false;
    return true;
  }
  bool withinYawLimits(Bot&, const FireOwnView&, const FireTargetView& t, const AIWeaponData*) override {
    return t.position.z >= own.position.z;  // a mount facing +z that turns 90 degrees either way
  }
  bool describeSeat(Bot&, FireOwnView& out) override {
    if (!seatOccupied) return false;
    out = own;
    return true;
  }
  bool isLineOfSightClear(Bot&, const FireTargetView&) override { return true; }
  std::array<float, 3> radioLevels(Bot&) override { return radio; }
  float engagementThreshold(Bot&) override { return threshold; }
  float targetValue(int32_t type) override { return std::array<float, 6>{1, 3, 8, 15, 1, 6}[size_t(type)]; }
  FireOrderView order(Bot&, int32_t) override { return orders; }
  void addUtility(Bot&, float value) override { reported.push_back(value); }
  void setTargetObject(Bot&, AIObjectHandle target) override { targetObject = target; }

  FireTargetView& add(AIObjectHandle handle, const Vec3& position, float temperature = 1.0f) {
    FireTargetView t;
    t.handle = handle;
    t.side = 1;
    t.hasHealth = true;
    t.health = 1.0f;
    t.targetTemperature = true;
    t.temperature = temperature;
    t.position = position;
    targets.push_back(t);
    return targets.back();
  }
  float scoreOf(const std::vector<std::pair<AIObjectHandle, float>>& scores, AIObjectHandle handle) const {
    for (const auto& [h, s] : scores)
      if (h == handle) return s;
    return -1.0f;
  }

  float time = 100.0f;
  FireOwnView own;
  std::vector<FireTargetView> targets;
  std::array<float, 3> radio{0.0f, 0.0f, 0.0f};
  float threshold = 0.0f;
  FireOrderView orders;
  std::vector<float> reported;
  AIObjectHandle targetObject = -5;
  // Objects around the bot it has no record of, the blocked boxes of its
  // search map ((x, z) corners) and whether the first seat is manned.
  std::vector<FireTargetView> nearby;
  std::vector<std::pair<Vec2, Vec2>> blocked;
  bool seatOccupied = false;
};

// A build as the part runs it: the bot's plan is handed over and the answer installed.
template <class Generator>
BotScript* buildAsPart(Generator& generator, Bot& bot) {
  BotScript* plan = generator.buildPlan(bot);
  if (plan != bot.getBotScript()) {
    BotScript::destroy(&generator, bot.getBotScript());
    bot.setBotScript(plan);
  }
  return plan;
}

// The bot's plan freed as its generator would free it, and the bot left without one.
template <class Generator>
void releasePlan(Generator& generator, Bot& bot) {
  BotScript::destroy(&generator, bot.getBotScript());
  bot.setBotScript(nullptr);
}

}  // namespace orka::ks::ai::test
