#pragma once
// What the artillery direction bar reads of the gun the local player aims:
// the transforms of its first weapon, of the controlled object and of the
// vehicle root, and the aiming numbers of the vehicle's template (degrees).
#include "engine/core/Mat4.h"

namespace orka::ks {

struct ArtilleryAim {
  // False: the weapon list is empty and the bar is hidden.
  bool hasWeapon = false;
  // World transforms: rows 0 to 2 the right, up and forward axes, row 3 the position.
  tes2::Mat4 weapon;
  tes2::Mat4 controlled;
  tes2::Mat4 root;
  float traverseLimit = 0.0f;
  float traverseOffset = 0.0f;
  float elevationMin = 0.0f;
  float elevationMax = 0.0f;
  float referenceElevation = 0.0f;
};

}  // namespace orka::ks
