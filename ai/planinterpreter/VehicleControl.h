#pragma once
// The vehicle controls: the ground steering decision (drive forward, back or
// turn, and through which heading), the tank and car drive laws, the boat's
// drive and brake, and the plane's stick-and-throttle flight law. Each writes
// the vehicle's player inputs, exactly as a driver would.
#include <cstdint>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/io/InputState.h"

namespace orka::tes2::geom {
class ITerrain;
}

namespace orka::ks::ai {

class AIControlInfoPlugInBase;
class AIControlInfo3dPlugIn;

// Moves p to (1 - t) p + t other.
inline tes2::Vec2& blendTowards(tes2::Vec2& p, const tes2::Vec2& other, float t) {
  p.x += (other.x - p.x) * t;
  p.y += (other.y - p.y) * t;
  return p;
}

// What the controls read of the driven object: its frame, physics, collision
// and speed settings, all in world space.
struct VehicleBody {
  tes2::Vec3 position;
  tes2::Vec3 right{1.0f, 0.0f, 0.0f};
  tes2::Vec3 up{0.0f, 1.0f, 0.0f};
  tes2::Vec3 forward{0.0f, 0.0f, 1.0f};
  tes2::Vec3 velocity;
  tes2::Vec3 angularVelocity;
  bool hasPhysics = true;
  bool hasCollision = true;
  float collisionRadius = 1.0f;
  // The collision box's extent along the right axis (the two tracks).
  float boxMinX = -1.0f;
  float boxMaxX = 1.0f;
  float turnRadius = 5.0f;
  float maxSpeed = 10.0f;
  int32_t searchType = 0;
  // The share of the lift its wings have here: the air thins with height.
  float airLift = 1.0f;
  float speed() const;
};

// A nearby object's collision circle on the map plane.
struct ObstacleCircle {
  tes2::Vec2 centre;
  float radius = 0.0f;
};

// The vehicle's surroundings that the steering and the boat read: the blocked
// areas and values of the pathfinding maps and the bot's nearby objects.
class IVehicleSurroundings {
 public:
  virtual ~IVehicleSurroundings() = default;
  // The blocked area of the search map that contains point; false for none.
  virtual bool getBlockedArea(int32_t searchType, const tes2::Vec2& point, tes2::Vec2& minimum,
                              tes2::Vec2& maximum, tes2::Vec2& third) = 0;
  // The search map's value at point and its end value; false outside the map.
  virtual bool getMapValue(int32_t searchType, const tes2::Vec2& point, int32_t& value, int32_t& end) = 0;
  virtual void collectNearby(std::vector<ObstacleCircle>& out) = 0;
};

// The decision of the ground steering.
struct SteerDecision {
  float wanted = 0.0f;   // 1 forward, -1 back, 0 turn on the spot
  float heading = 0.0f;  // radians to steer through
  float present = 0.0f;  // sign of the velocity along the forward axis
};

// The manoeuvre kept in the move statement between steps; state 0 is plain
// driving, 2..7 a manoeuvre for a target behind, 8 backing out, 9 driving off.
struct ManoeuvreState {
  int32_t state = 0;
  tes2::Vec2 point;  // the point the present phase drives to
};

bool findBlockingArea(IVehicleSurroundings& world, const VehicleBody& body, const tes2::Vec2& point,
                      tes2::Vec2& minimum, tes2::Vec2& maximum, tes2::Vec2& third);
bool sweepClear(IVehicleSurroundings& world, const VehicleBody& body, const tes2::Vec2& offset,
                tes2::Vec2& freeOffset, float& freeLength);
// False (nothing written) without physics or collision.
bool groundVehicleSteer(IVehicleSurroundings& world, const VehicleBody& body, const tes2::Vec2& target,
                        ManoeuvreState& manoeuvre, SteerDecision& out);

// A driven ground vehicle that makes no headway: its map shows nothing in the
// way, but it pushes against what the map cannot show it (a jeep that rolled
// through a shed's doorway scraped its nose to and fro along the back wall
// for minutes, its path's first point through the wall, and the steering's
// own back out needs free map ground around the vehicle, which it had none
// of). Kept by the bot, since the plans that drive come and go within
// seconds. When the vehicle has come no c_headwayDistance nearer its aim in
// c_heldSeconds of driving, the aim staying (within c_aimMoved), it goes the
// other way for up to c_backSeconds, or until it has come half its turning
// radius (at least c_backDistance), steering so that its nose comes round
// towards the aim; after a back out that could not go either, the next
// steers the other way. A vehicle that turns on the spot makes headway by
// turning c_headwayTurn as well.
class GroundHeadway {
 public:
  static constexpr float c_heldSeconds = 4.0f;
  static constexpr float c_headwayDistance = 1.0f;
  static constexpr float c_aimMoved = 2.0f;
  static constexpr float c_headwayTurn = 0.26f;  // radians, 15 degrees
  static constexpr float c_backSeconds = 2.5f;
  static constexpr float c_backDistance = 2.0f;
  static constexpr float c_pauseSeconds = 10.0f;

  // One drive step at AI time `now` towards the aim (x, z) while the steering
  // is in the manoeuvre state given: while the vehicle frees itself the
  // decision is replaced, and the answer is true. A jump of the vehicle or a
  // pause over c_pauseSeconds starts the watch afresh.
  bool adjust(const VehicleBody& body, float now, const tes2::Vec2& aim, int32_t manoeuvre, SteerDecision& decision);
  // A step that does not drive (the vehicle has arrived): the watch starts again.
  void rest() { m_watching = false; }

 private:
  bool m_watching = false;
  tes2::Vec2 m_fromAim;
  float m_fromDistance = 0.0f;
  tes2::Vec2 m_fromForward;
  float m_since = 0.0f;
  float m_last = -1.0f;
  tes2::Vec2 m_lastAt;
  float m_backUntil = -1.0f;
  float m_backWay = 0.0f;
  tes2::Vec2 m_backFrom;
  // The side the back out steers to: 1 as the aim asks, -1 the other.
  float m_side = 1.0f;
};

// The bumpiness-limited wanted speed before roll damping: 20 on flat ground, never below 2.
float bumpinessSpeed(tes2::geom::ITerrain& terrain, const VehicleBody& body, const AIControlInfoPlugInBase& info);
bool tankDriveControl(tes2::geom::ITerrain& terrain, const VehicleBody& body, const AIControlInfoPlugInBase& info,
                      tes2::io::PlayerInputState& state, const tes2::Vec2& target, float speedCap,
                      const SteerDecision& decision, float turnLimitDeg);
bool carDriveControl(tes2::geom::ITerrain& terrain, const VehicleBody& body, const AIControlInfoPlugInBase& info,
                     tes2::io::PlayerInputState& state, const tes2::Vec2& target, float speedCap,
                     const SteerDecision& decision);
void tankTurnControl(bool reverse, const VehicleBody& body, float angle, const AIControlInfoPlugInBase& info,
                     tes2::io::PlayerInputState& state);
bool groundVehicleResetControls(tes2::io::PlayerInputState& state, bool movement, bool look, bool actions);

// What the boat's drive keeps in its move statement.
struct BoatDriveState {
  float previousSpeed = 0.0f;
  tes2::Vec2 previousForward;
  uint32_t keepDriving = 0;
};
// The speed factor of the boat's table from the map value c, end value e and
// the heading error in degrees.
float boatSpeedFactor(int32_t c, int32_t e, float errorDeg);
bool boatDriveControl(IVehicleSurroundings& world, const VehicleBody& body, const AIControlInfoPlugInBase& info,
                      const tes2::Vec2& target, const SteerDecision& decision, BoatDriveState& drive,
                      float speedCap, tes2::io::PlayerInputState& state);
bool boatMoveControl(IVehicleSurroundings& world, const VehicleBody& body, const AIControlInfoPlugInBase& info,
                     const tes2::Vec2& target, ManoeuvreState& manoeuvre, BoatDriveState& drive,
                     tes2::io::PlayerInputState& state, float speedCap);
// done becomes false while the boat still moves.
bool boatResetControls(const VehicleBody& body, tes2::io::PlayerInputState& state, bool movement, bool look,
                       bool actions, bool& done);

// log10(9x + 1), mirrored for x < 0.
float planeShape(float x);
// The highest allowed climb sine at a speed (-0.5 at rest, 0.333 from 43 on).
float planeClimbLimit(float speed, float maxClimbAngle);
// Bank demand before the roll limit.
float planeBankDemand(float turn, float pitch);

// The take-off phase lives with the bot; the plane controls read and end it.
// The turn back to the world's middle lives there too, so that it holds
// across the bot's plans: a plane turned back by one plan's flight and
// steered out again by the next one's, every few seconds, never came back.
struct PlaneFlight {
  bool airborne = false;
  bool turningBack = false;
  // The side (1 right, -1 left, 0 none yet) a turn back with the middle
  // behind turns to, kept until the middle is ahead or the turn back ends.
  float turnSide = 0.0f;
  // Back on the ground from a flight, until airborne again: its take-off goes
  // on in the steps no flight of the plan steers.
  bool landed = false;
  // On its wheels with its run out of the world: it taxis round until it
  // faces the world's middle.
  bool taxiing = false;
  // Its take-off run began with its climb's room ahead (back down from a
  // flight, facing the world's middle as well): until it is at rest again it
  // goes on, a fresh plane wanting only the run's own room, a landed one
  // whatever its angle to the middle.
  bool runCleared = false;
  // The level way its nose pointed when the run was cleared.
  tes2::Vec3 runHeading{};
  // Whether a flight of the plan steered the plane this step: the bot clears
  // it before each step of its plan.
  bool flown = false;
  // The AI time of the bot's last plan step in the aircraft, and the longest
  // time between two since the report last read it: a bot the update's slice
  // left out flies on with the inputs of its last step.
  float lastStep = -1.0f;
  float longestGap = 0.0f;
  // The nearest other aircraft within c_planeTrafficRange, found by the bot
  // before each step of its plan: two fighters turning back flew the same
  // circle round the middle at the same height and ran into each other.
  bool traffic = false;
  tes2::Vec3 trafficAt{};
};
// Flies the shared flight law; the last commanded pitch demand goes to
// pitchDemand when given (the bench reads it). A plane turning back to the
// world's middle keeps most of its bank under a pull-up; a bank limit over the
// template's lets it bank steeper.
bool planeFlyControl(const tes2::Vec3& wanted, tes2::io::PlayerInputState& state, const VehicleBody& body,
                     float low, float minimumHeight, bool noYaw, const AIControlInfo3dPlugIn& info, float throttle,
                     float speed, bool diveRecovery, float* pitchDemand = nullptr, bool turningBack = false,
                     float bankLimit = 0.0f);
bool planeMoveControl(tes2::geom::ITerrain& terrain, PlaneFlight& flight, const VehicleBody& body,
                      const AIControlInfo3dPlugIn& info, const tes2::Vec3& target, float throttle,
                      tes2::io::PlayerInputState& state, float minimumHeight);
bool planeAimControl(tes2::geom::ITerrain& terrain, PlaneFlight& flight, const VehicleBody& body,
                     const AIControlInfo3dPlugIn& info, const tes2::Vec3& direction, float throttle,
                     tes2::io::PlayerInputState& state, float minimumHeight);
bool planeResetControls(const PlaneFlight& flight, const VehicleBody& body, tes2::io::PlayerInputState& state,
                        bool movement, bool look, bool actions);
// The room kept between a plane's flown-to points and the world's edges:
// about two turns' radius of the sample fighter. A point nearer the edge is
// missed at speed, and the circle back round it left the world.
constexpr float c_planeEdgeRoom = 250.0f;
// The room ahead of an airborne plane at which any flight of it turns back
// towards the world's middle: the sample fighter turns on some 150 units'
// radius, and headed into a corner it needs about 2.4 times that; the
// flights that turned 250 ahead still crossed the edge by a corner. With 500,
// nearly half the world's width, a plane off the middle headed almost
// anywhere turned back: the fighters turned back most of the time, and
// their breaks ended early wherever they flew.
constexpr float c_planeTurnRoom = 400.0f;
// The room ahead at which this plane turns back: c_planeTurnRoom at its top
// speed or under, in the air of its usual height, growing with the square of
// its speed and of the air's thinning above that (its turn widens with
// both). A fighter diving out of an attack at 73 a second, and one circling
// at 260 in thin air, turned back 400 ahead and crossed the edge by 100 to
// 250 units.
float planeTurnRoom(const VehicleBody& body);
// Whether a point lies outside the terrain's world on the map plane (false
// when the world's size is unknown).
bool planeOutsideWorld(tes2::geom::ITerrain& terrain, const tes2::Vec3& at);
// Whether the point `room` ahead along the plane's course on the map plane lies
// outside the terrain's world (false when the world's size is unknown).
bool planeNearWorldEdge(tes2::geom::ITerrain& terrain, const VehicleBody& body, float room);
// The plane flies inside the world within 60 degrees of its middle, with
// the room to turn ahead of it.
bool planeHeadedIn(tes2::geom::ITerrain& terrain, const VehicleBody& body);
// Whether an airborne plane turns back towards the world's middle, whatever
// its plan flies: from when it is outside the world or headed out with the
// edge planeTurnRoom ahead (more when it flies low), until it is
// c_planeEdgeRoom inside every edge.
// Kept in the flight; false in the take-off and without a known world.
bool planeTurnsBack(tes2::geom::ITerrain& terrain, PlaneFlight& flight, const VehicleBody& body);
// Whether the plane is low enough for its wheels to touch: its yaw steers its
// nose wheel there.
bool planeWheelsMayTouch(tes2::geom::ITerrain& terrain, const VehicleBody& body);
// The most a flight's minimum height over the ground is while it turns back:
// under its minimum height the flight law pulls up with its wings level, and
// the sample fighters, which fly lower than their plans' 100 and more, never
// banked into the turn back.
constexpr float c_planeTurnBackHeight = 50.0f;
// How near (on the map plane) another aircraft is taken as traffic by a
// plane turning back (two fighters turning back fly circles of some 150
// units' radius round the middle), and the height band within which the
// two part: the higher climbs and the lower comes down.
constexpr float c_planeTrafficRange = 300.0f;
constexpr float c_planeTrafficBand = 60.0f;
// A step no flight of the plan steered (the plan ended, or none runs yet, or
// its statement flies nothing): a plane turning back keeps turning back.
// Its axes let go, it flew straight on out of the world until the next plan
// came, seconds later at light detail. One back on the ground from a flight
// takes off again. False when it does neither.
bool planeHoldTurnBack(tes2::geom::ITerrain& terrain, PlaneFlight& flight, const VehicleBody& body,
                       const AIControlInfo3dPlugIn& info, tes2::io::PlayerInputState& state);

}  // namespace orka::ks::ai

namespace orka::ks::ai {

// What the vehicle entries need of a bot beyond IControlledBot: the body of
// the vehicle it drives, the ground, its surroundings and the take-off phase.
class IControlledVehicle {
 public:
  virtual ~IControlledVehicle() = default;
  // False when the bot's object does not resolve or has no vehicle data.
  virtual bool getVehicleBody(VehicleBody& body) = 0;
  // The body of another object (a target); false when it no longer resolves.
  virtual bool getObjectBody(uint32_t handle, VehicleBody& body, bool& flying) = 0;
  virtual IVehicleSurroundings& getSurroundings() = 0;
  virtual tes2::geom::ITerrain& getTerrain() = 0;
  virtual PlaneFlight& getFlight() = 0;
  // The no-headway watch of the ground vehicle it drives; null for none.
  virtual GroundHeadway* getGroundHeadway() { return nullptr; }
  // The object's status bits: 0x1 and 0x4 drivable, 0x20 controller running.
  virtual uint32_t getObjectStatus() { return 0x25; }
};

}  // namespace orka::ks::ai

