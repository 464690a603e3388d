#pragma once
// What cameras ask of the game's soldiers: the eye matrix of the inside view
// and the first-person switch. The game's soldier answers it.
#include <cstdint>

#include "engine/core/IBase.h"
#include "engine/core/Mat4.h"

namespace orka::tes2::world {

class IObject;

constexpr ClassId CLSID_KsSoldierTemplate = 38035;

class ISoldierView {
 public:
  // The entry of the template's state list; -1 clears the special state.
  virtual void setAnimationStateByIndex(int32_t index, int32_t a, int32_t b) = 0;
  // Does nothing when unchanged.
  virtual void setFirstPerson(bool on) = 0;
  // Advances the view animation and recomputes the eye matrix.
  virtual void updateEyeMatrix(float dt) = 0;
  // The first-person view relative to the soldier.
  virtual const Mat4& getEyeMatrix() = 0;

 protected:
  ~ISoldierView() = default;
};

// The soldier view of an object made from a soldier template, else null.
ISoldierView* soldierOf(IObject* object);

}  // namespace orka::tes2::world
