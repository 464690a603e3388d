#pragma once
// A bot's record of the behaviour in force: its id (-1 none) and the AI time
// at which it was chosen. Least form of the bot settings record.
#include <cstdint>

namespace orka::ks::ai {

class BehaviourPart;

struct BotSettings {
  int32_t behaviourId = -1;
  int32_t second = -1;
  float skill = 1.0f;
  int32_t fourth = 1;
  double baseTime = 0.0;

  // Behaviour 0 in force, the other values back to their defaults.
  void reset() {
    behaviourId = 0;
    second = -1;
    skill = 1.0f;
    fourth = 1;
  }
  // The part's curve at the time since its behaviour was chosen while it is
  // the one in force; 1 for any other part or one without a curve.
  float ageFactor(const BehaviourPart& part, double now) const;
};

}  // namespace orka::ks::ai
