#pragma once
// Camera views draw mobile objects between the transform they had before
// this frame's fixed steps and the one the steps gave them, so that motion
// stays smooth when frames and steps do not line up. The window, the lists
// and the flags are process-wide and reused every frame (main thread only).
#include <cstdint>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/world/Culler.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {

// A vertical move of this much or more within the window is a jump, not a movement.
constexpr float c_interpolationJumpHeight = 4.0f;

// The time span, on the system clock in seconds, that this frame's steps cover.
extern float interpolationStart;
extern float interpolationEnd;
// (now - start) * 1000 of the last camera view drawn before the window; never reset.
extern float interpolationUnderflowMs;
// How far the last frame ran past the window, in milliseconds (set by the frame).
extern float interpolationOverflowMs;

// 1 only while the object drawer runs inside a camera view.
extern int32_t objectsPassActive;
// The terrain has been given the sun direction once.
extern bool terrainSunDirectionSet;

struct SavedTransform {
  tes2::world::IObject* object = nullptr;
  tes2::Mat4 transform;
};

// Only ever grow, so a frame allocates nothing once they are large enough.
extern tes2::world::ObjectList visibleObjects;
extern std::vector<SavedTransform> savedTransforms;

// Records the previous transform of an object chain (the object, its siblings and their children).
void savePreviousTransforms(tes2::world::IObject* object);
// Puts transforms interpolated by t into an object hierarchy, saving the true
// ones in savedTransforms.
void interpolateTransforms(tes2::world::IObject* object, float t);
// Puts every saved transform back, in order, and empties the list.
void restoreSavedTransforms();

}  // namespace orka::ks
