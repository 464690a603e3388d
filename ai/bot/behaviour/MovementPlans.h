#pragma once
// What the movement, idle, roam and avoidance plan builders share.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "ai/actionplan/BAPCondition.h"
#include "ai/bot/core/CheckAllocation.h"

namespace orka::ks::ai {

class Bot;
class BehaviourGenerator;

// What every build reads of the bot's vehicle: the arrival tolerance (4 x its
// radius), the Mobile plug-in's top speed and search type, and the
// ControlInfo's drive and look masks; a vehicle looks separately when its
// look and turn inputs differ.
struct DriveValues {
  float tolerance = 0.0f;
  float speed = 0.0f;
  int32_t searchType = -1;
  uint64_t driveMask = 0;
  uint64_t lookMask = 0;
  bool lookSeparately = false;
};
DriveValues driveValuesOf(Bot& bot);

// Frees the plan the generator was handed (it holds it during a build) and
// clears the bot's owned statements.
void dropHandedPlan(Bot& bot, const BehaviourGenerator& generator);

template <class T, class... Args>
std::unique_ptr<BAPCondition> condition(Args&&... args) {
  return std::unique_ptr<BAPCondition>(checkAllocation(new (std::nothrow) T(std::forward<Args>(args)...)));
}

}  // namespace orka::ks::ai
