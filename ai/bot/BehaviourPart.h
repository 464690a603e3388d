#pragma once
// A behaviour part answers how useful its behaviour is for a bot; the AI
// settings own one per vehicle type and behaviour id. The behaviour kinds
// derive from it.
namespace orka::ks::ai {

class Bot;

class BehaviourPart {
 public:
  virtual ~BehaviourPart() = default;
  virtual float getUtility(Bot& bot) = 0;
};

// A plan generator of the AI settings' table; nothing creates one yet, so the
// table only keeps what it is given.
class PlanGenerator {
 public:
  virtual ~PlanGenerator() = default;
};

}  // namespace orka::ks::ai
