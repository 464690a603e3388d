#pragma once
// The bases of a bot's behaviours: a part answers how useful its behaviour is
// for a bot right now; a generator makes what the behaviour runs. The kinds
// derive from these and are deleted through the bases.
#include <cstdint>

namespace orka::ks::ai {

class Bot;

class BehaviourPart {
 public:
  explicit BehaviourPart(int32_t behaviourId) : m_behaviourId(behaviourId) {}
  virtual ~BehaviourPart() = default;
  BehaviourPart(const BehaviourPart&) = delete;
  BehaviourPart& operator=(const BehaviourPart&) = delete;

  int32_t getBehaviourId() const { return m_behaviourId; }
  virtual float getUtility(Bot& bot) const = 0;

 private:
  int32_t m_behaviourId;
};

class BehaviourGenerator {
 public:
  explicit BehaviourGenerator(int32_t behaviourId) : m_behaviourId(behaviourId) {}
  virtual ~BehaviourGenerator() = default;
  BehaviourGenerator(const BehaviourGenerator&) = delete;
  BehaviourGenerator& operator=(const BehaviourGenerator&) = delete;

  int32_t getBehaviourId() const { return m_behaviourId; }

 private:
  int32_t m_behaviourId;
};

}  // namespace orka::ks::ai
