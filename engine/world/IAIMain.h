#pragma once
// What the grid tells the AI: a root object with an AI component was re-filed.
#include "engine/core/IBase.h"

namespace orka::tes2::world {

class IObject;

class IAIMain {
 public:
  virtual bool isActive() = 0;
  virtual void objectMoved(IObject* object) = 0;

 protected:
  ~IAIMain() = default;
};

// Null while the AI is not running.
extern IAIMain* g_aiMain;

}  // namespace orka::tes2::world
