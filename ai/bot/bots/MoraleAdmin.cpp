#include "ai/bot/bots/MoraleAdmin.h"

#include <algorithm>
#include <new>

#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "engine/core/Random.h"

namespace orka::ks::ai {

tes2::Random& aiRandom() {
  static tes2::Random s_random(1);
  return s_random;
}

std::unique_ptr<MoraleAdmin> MoraleAdmin::createDefault(int behaviourCount) {
  if (behaviourCount < 0) return nullptr;
  std::unique_ptr<MoraleAdmin> admin(checkAllocation(new (std::nothrow) MoraleAdmin()));
  if (!admin) return nullptr;
  MoraleLevel level;
  level.entryCount = 1;
  level.values.assign(1, std::vector<float>(size_t(behaviourCount), 1.0f));
  level.flags.assign(1, 1);
  level.weights.assign(1, 1.0f);
  admin->levelCount = 1;
  admin->levels.push_back(std::move(level));
  admin->thresholds = {0.0f, 1.0f};
  return admin;
}

void MoraleAdmin::apply(Bot& bot) const {
  const size_t count = levelCount;
  if (count == 0 || levels.size() < count || thresholds.size() < count + 1) return;
  const float value = bot.getStateValue();
  size_t level = 0;
  if (value >= thresholds[0]) {
    level = count;
    for (size_t i = 1; i <= count; ++i)
      if (value < thresholds[i]) {
        level = i - 1;
        break;
      }
    if (level == count) {
      bot.setStateValue(thresholds[count]);
      level = count - 1;
    }
  }
  if (level == bot.getStateLevel()) return;
  const MoraleLevel& choice = levels[level];
  const size_t entries = std::min({size_t(choice.entryCount), choice.values.size(), choice.flags.size()});
  if (entries > 0) {
    const float r = aiRandom().nextUnit();
    size_t picked = entries - 1;
    float sum = 0.0f;
    for (size_t i = 0; i < entries && i < choice.weights.size(); ++i) {
      sum += choice.weights[i];
      if (sum > r) {
        picked = i;
        break;
      }
    }
    bot.setLevelFactors(choice.values[picked]);
    bot.setUsePersonal(choice.flags[picked] != 0);
    bot.updateBehaviourWeights();
  }
  bot.setStateLevel(uint8_t(level));
}

}  // namespace orka::ks::ai
