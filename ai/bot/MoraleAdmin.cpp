#include "ai/bot/MoraleAdmin.h"

#include <new>

#include "ai/bot/CheckAllocation.h"

namespace orka::ks::ai {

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

}  // namespace orka::ks::ai
