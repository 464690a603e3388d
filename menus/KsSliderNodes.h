#pragma once
// The library slider with the value kept inside its range, a drag that ends
// by itself when its release got lost, and (fixed slider) whole steps.
#include "glyx/SliderNode.h"

namespace orka::glyx {

class KsSliderNode : public SliderNode {
  ORKA_GLYX_CLASS(KsSliderNode)
 public:
  bool update(System& system, NodeState& state, Area& area, float timeStep) override;
  bool onButtonRelease(System& system, Area& area, NodeState& state, int button, int inputIndex) override;
  bool onButtonReleaseOutside(System& system, Area& area, NodeState& state, int button, int inputIndex) override;

  float releaseCheckTimer = 0;

 protected:
  // Called during a drag right after the pointer set the data.
  virtual void afterPointerSet(System&) {}
};

class KsFixedSliderNode : public KsSliderNode {
  ORKA_GLYX_CLASS(KsFixedSliderNode)
 public:
  bool describe(System& system, FieldVisitor& visitor) override;
  float interval = 1;

  // v raised to a whole number of intervals (0 for v <= 0); an interval of
  // 0 or below leaves v as it is.
  static float raiseToInterval(float v, float interval);

 protected:
  void afterPointerSet(System& system) override;
};

}  // namespace orka::glyx
