#pragma once
// The vehicle-change behaviours' generator and part classes, one per kind
// name: bailing out, changing to another object, leaving a landing craft and
// switching seats. The behaviour registry makes them by name among the other kinds.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/vehicles/VehicleChange.h"

namespace orka::ks::ai {

class UtilityCurve;

// Presses the use input once and takes over what the bot then controls.
class BBPBailOut final : public BehaviourGenerator {
 public:
  static constexpr const char* c_name = "BBPBailOut";
  using BehaviourGenerator::BehaviourGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

// Walks or drives to the target and enters it; the approach flag marks
// another position of the bot's own vehicle.
class BBPChange final : public ChangeGenerator {
 public:
  static constexpr const char* c_name = "BBPChange";
  using ChangeGenerator::ChangeGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

// The approach flag marks another position of the craft; clear: get out.
class BBPChangeLandingCraft final : public ChangeGenerator {
 public:
  static constexpr const char* c_name = "BBPChangeLandingCraft";
  using ChangeGenerator::ChangeGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

// The approach flag: press the target's input; clear: wait while the
// strategic AI has the bot on its list.
class BBPChangeTeleport final : public ChangeGenerator {
 public:
  static constexpr const char* c_name = "BBPChangeTeleport";
  using ChangeGenerator::ChangeGenerator;
  BotScript* buildPlan(Bot& bot) override;
};

// Leaves a damaged object: the more damage, the more urgent.
class BBBailOut : public ChangePart {
 public:
  using ChangePart::ChangePart;
  float updateUtility(Bot& bot, bool active, float weight) override;
};

// Changes to the best object in reach: another vehicle, another position of
// its own, or its own soldier (getting out).
class BBChange : public ChangePart {
 public:
  BBChange(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator, const UtilityCurve* curve,
           const float* modifiers);
  float updateUtility(Bot& bot, bool active, float weight) override;
  // Nothing mobile in the box ahead of an aircraft candidate (soldiers and boats aside).
  bool isAreaAheadClear(AIObjectHandle candidate, int32_t side);
  // The bot may get out where it is.
  bool mayLeaveObject(Bot& bot);

 private:
  float inactiveUpdate(Bot& bot, float weight);
  float activeUpdate(Bot& bot, float weight);
  // A bot on foot keeps its change while its target is free and a plan wanted.
  float keepOnFoot(Bot& bot);

  PerBotArray<int32_t> m_searchTypes;
  std::vector<AIObjectHandle> m_candidates;
};

// Leaves a landing craft at the beach; moves between its positions while it sails.
class BBChangeLandingCraft : public ChangePart {
 public:
  BBChangeLandingCraft(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator,
                       const UtilityCurve* curve, const float* modifiers);
  float updateUtility(Bot& bot, bool active, float weight) override;
};

// Switches to another object of the bot's vehicle without travelling.
class BBChangeTeleport : public ChangePart {
 public:
  BBChangeTeleport(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator,
                   const UtilityCurve* curve, const float* modifiers);
  float updateUtility(Bot& bot, bool active, float weight) override;
};

}  // namespace orka::ks::ai
