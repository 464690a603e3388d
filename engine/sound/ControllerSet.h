#pragma once
// The effect definitions of one patch sample, filed by destination while a
// script is parsed, and the builder of playing controller groups from them.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/sound/SoundTypes.h"

namespace orka::tes2::sound {

class ControllerGroup;
class ControllerInputs;

struct ControllerDefinition {
  std::optional<int32_t> destination;
  std::optional<int32_t> source;
  int32_t sourceNumber = 0;
  std::optional<int32_t> envelope;
  uint32_t paramController = 0;
  bool trigger = false;
  std::vector<float> params;
};

class ControllerSet {
 public:
  ControllerSet() = default;
  ~ControllerSet();
  ControllerSet(const ControllerSet&) = delete;
  ControllerSet& operator=(const ControllerSet&) = delete;

  // Opens a new block; a block left open is dropped.
  void beginEffect();
  // Setters of the open block; without one they do nothing.
  void setControlDestination(int32_t destination);
  void setControlSource(int32_t source, const char* numberText);
  void setEnvelope(int32_t kind);
  void addParam(float value);
  void setParamController(uint32_t number);
  // Files the open block under its destination. A block missing its
  // destination, source or envelope is dropped with a message.
  void endEffect();
  void markVolumeTrigger();

  // A new group (caller owns), or null for a destination out of range or with no blocks.
  ControllerGroup* buildGroup(int32_t destination, const ControllerInputs& inputs) const;

  const std::vector<ControllerDefinition*>& list(int32_t destination) const { return m_lists[destination]; }
  const ControllerDefinition* openBlock() const { return m_open; }
  const ControllerDefinition* registered(uint32_t number) const;

 private:
  std::vector<ControllerDefinition*> m_lists[c_destinationCount];
  ControllerDefinition* m_open = nullptr;
  bool m_pendingVolumeTrigger = false;
  std::map<uint32_t, ControllerDefinition*> m_registry;
};

}  // namespace orka::tes2::sound
