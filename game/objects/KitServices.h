#pragma once
// What kits and the soldier's kit hand-over ask of the game session and the
// AI that arrive with their own code. Null: an empty kit table and no AI kit
// templates.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Hook.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

class AIComponent;

class IKitSession {
 public:
  // Side x 256 + kit type to kit template name, as the game's setKit fills it.
  virtual const std::map<int32_t, std::string>& getKitTable() = 0;
  // Fills the AI kit template of the kit type from the component unless it
  // is filled already; the no-kit type has none.
  virtual void fillAiKitTemplate(int32_t kitType, AIComponent* ai) = 0;

 protected:
  ~IKitSession() = default;
};
extern tes2::Hook<IKitSession*> g_kitSession;

// Stops the sounds an active kit part plays; nothing for other objects.
void stopKitPartSound(tes2::world::IObject* part);

}  // namespace orka::ks
