#pragma once
// The game layer's debugging switches that scripts set through the debug
// object. All start off.
namespace orka::ks {

struct DebugSwitches {
  // The soldiers step their animations by hand.
  bool animationTweakingEnabled = false;
  // Stored only; nothing reads it.
  bool useFrustumGrid = false;
  // Entering the free camera is allowed for debugging.
  bool debugFreeCameraEnter = false;
};

DebugSwitches& debugSwitches();

}  // namespace orka::ks
