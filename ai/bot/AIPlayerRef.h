#pragma once
// The AI's wrapper of one player: what the AI reads of the player's object
// and standing. The owner of a reference destroys it.
#include <cstdint>

#include "engine/core/Mat4.h"

namespace orka::ks::ai {

class AIObjectAdapter;

class AIPlayerRef {
 public:
  virtual ~AIPlayerRef() = default;

  // The transform of the player's object; the identity when it has none.
  virtual tes2::Mat4 getTransform() const = 0;
  virtual bool isActive() const = 0;
  virtual int32_t getTeam() const = 0;
  // The AI component of the player's object, or null.
  virtual AIObjectAdapter* getAIComponent() const = 0;
  // Scales the player's level-of-detail radius.
  virtual float getLODScale() const = 0;
};

}  // namespace orka::ks::ai
