#pragma once
// The lower levels of detail move a bot's object directly instead of through
// player inputs: each step computes the object's next position on the ground
// or on the water and its new orientation, and the entry writes the result.
// A transform's rows are right, up, forward, position; the right row is
// always the up row crossed with the forward one.
#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::ks::ai {

// The ground under a map-plane point: its height, its normal, and the
// object's step height (how far it sinks per step while in the air).
struct GroundSample {
  float height = 0.0f;
  tes2::Vec3 normal{0.0f, 1.0f, 0.0f};
  float step = 1.0f;
};

class ILodGround {
 public:
  virtual ~ILodGround() = default;
  virtual GroundSample ground(float x, float z) = 0;
  // The terrain and water levels a boat floats between.
  virtual float waterLevel(float /*x*/, float /*z*/) { return -1.0e9f; }
};

// The object's Mobile values.
struct MobileValues {
  float maxSpeed = 0.0f;
  float turnRadius = 0.0f;
  float lodHeight = 0.0f;
};

// Unit length, left alone near unit length, zero when tiny.
tes2::Vec2 lodNormalised(const tes2::Vec2& v);
tes2::Vec3 lodNormalised(const tes2::Vec3& v);
// d turned by angle (clamped to -1000..1000) in the map plane.
tes2::Vec3 rotateInPlane(const tes2::Vec3& d, float angle);

// One Medium step towards target. Answers false (out untouched) when the
// object is within tolerance of the target.
struct MediumMove {
  enum Kind { Vehicle, Boat, Soldier };
  Kind kind = Vehicle;
  float speedFactor = 0.6f;  // of the vehicles' speed
  bool halfUnitRule = true;  // a move to a point; a move to an object lands on it
  int32_t pose = 1;          // the soldier's: 1 standing, 2 crouching, 3 lying
  float boxHeight = 0.0f;    // the boat's bounding box height
};
bool mediumStep(const tes2::Mat4& transform, const tes2::Vec2& target, float tolerance, const MobileValues& mobile,
                float dt, const MediumMove& move, ILodGround& ground, tes2::Mat4& out);

// How far one Light step goes.
float lightStepLength(float maxSpeed, float dt, bool soldier, int32_t pose);
// One Light step towards the first point of the bot's path; the soldier
// moves by its pose and stays upright. A zero direction keeps the transform.
void lightStep(const tes2::Mat4& transform, const tes2::Vec2& pathPoint, float maxSpeed, float dt, bool soldier,
               int32_t pose, ILodGround& ground, tes2::Mat4& out);

// A Light step places the object and the world may put it back: two soldiers
// that met head-on each stepped into the other's body, step after step, and
// stood so until one of them died. A bot keeps one of these: it measures how
// far its steps took it the way they went, and when a few steps in a row
// made little of their way the bot's steps turn aside for a short way, to
// its right first (two bots that meet so pass each other), to its left and a
// little back when that way is held as well.
class LightHeadway {
 public:
  // The point to step towards from at, in place of point; step is the
  // step's length.
  tes2::Vec2 aim(const tes2::Vec3& at, const tes2::Vec2& point, float step);

  // Steps measured together: the world may show a placement a step late.
  static constexpr int c_window = 8;
  static constexpr float c_asideDistance = 2.0f;

 private:
  tes2::Vec3 m_from;
  tes2::Vec2 m_way;
  float m_step = 0.0f;
  bool m_stepped = false;
  int m_steps = 0;
  float m_made = 0.0f, m_wanted = 0.0f;
  int m_aside = 0;
  bool m_right = true;
};

// A soldier's speed by its pose: standing full, crouching half, lying a
// quarter, anything else none.
float poseSpeed(float maxSpeed, int32_t pose);

}  // namespace orka::ks::ai
