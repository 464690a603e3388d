#pragma once
// What a control point asks of the HUD: the capture announcement. Until it
// lands (and in tests) the global stays null and the point goes without.
#include <cstdint>

#include "engine/core/Hook.h"

namespace orka::ks {

// The HUD's announcement of a control point passing from one owner to another.
class IControlPointHud {
 public:
  virtual void controlPointChanged(int32_t oldOwner, int32_t newOwner, int32_t pointIndex) = 0;

 protected:
  ~IControlPointHud() = default;
};
extern tes2::Hook<IControlPointHud*> g_controlPointHud;

}  // namespace orka::ks
