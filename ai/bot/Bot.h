#pragma once
// What the AI core needs of a bot so far: its place in the bot manager's pool,
// its team, whether it is switched off or waiting idle in the pool, the object
// it controls, the handle of its soldier and the range of its sensing.
#include <cstdint>

namespace orka::ks::ai {

class BehaviourModifierSet;

class Bot {
 public:
  explicit Bot(uint32_t index) : m_index(index) {}
  virtual ~Bot() = default;

  uint32_t getIndex() const { return m_index; }
  int getTeam() const { return m_team; }
  void setTeam(int team) { m_team = team; }
  // Switched off, or the object it controls is not active.
  bool isInactive() const { return m_inactive; }
  void setInactive(bool inactive) { m_inactive = inactive; }
  // Created in advance and not yet handed to a player.
  bool isIdle() const { return m_idle; }
  void setIdle(bool idle) { m_idle = idle; }
  int32_t getControlledObjectId() const { return m_controlledObjectId; }
  void setControlledObjectId(int32_t id) { m_controlledObjectId = id; }
  // AIObjectHandle of the soldier's AI object; all bits set for none.
  uint32_t getSoldierHandle() const { return m_soldierHandle; }
  void setSoldierHandle(uint32_t handle) { m_soldierHandle = handle; }
  float getSensingRange() const { return m_sensingRange; }
  void setSensingRange(float range) { m_sensingRange = range; }

  // Shared by every bot: the number of behaviours (its low 8 bits) and the
  // basic behaviour weights that the AI settings hand on.
  static inline uint8_t s_behaviourCount = 0;
  static inline const BehaviourModifierSet* s_basicWeights = nullptr;

 private:
  uint32_t m_index;
  int m_team = 0;
  bool m_inactive = false;
  bool m_idle = false;
  int32_t m_controlledObjectId = -1;
  uint32_t m_soldierHandle = 0xFFFFFFFFu;
  float m_sensingRange = 0.0f;
};

}  // namespace orka::ks::ai
