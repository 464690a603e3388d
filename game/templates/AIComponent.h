#pragma once
// What the objects and the spawners ask of the AI, declared below both; the
// AI implements it.
#include <cstdint>

#include "engine/core/IBase.h"

namespace orka::tes2::world {
class IObject;
}  // namespace orka::tes2::world

namespace orka::ks {

// The AI component a root object keeps under CIAiObject.
class AIComponent : public tes2::IBase {
 public:
  // A soldier or a vehicle position below the root started.
  virtual void objectStarted(tes2::world::IObject* object) = 0;
  virtual void setTeam(int32_t team) = 0;
  virtual void onWeaponsChanged() = 0;
  // The AI kit template of the kit type takes this soldier's strengths,
  // unless one was taken before; kit types without a template change nothing,
  // and neither do components of objects that are not soldiers (weapons).
  virtual void fillKitTemplate(int32_t /*kitType*/) {}
  // True for the AI's own object adapter: the line tests ask it of every
  // object they pass, where a cross cast cost more than the test.
  virtual bool isAIObjectAdapter() const { return false; }
};

}  // namespace orka::ks
