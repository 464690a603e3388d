// The plane control: a stick-and-throttle pilot that flies a wanted direction,
// damped by the plane's rotation rates, with a minimum height, a climb limit
// that grows with speed and a take-off phase that climbs before it turns.
#include <algorithm>
#include <cmath>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "ai/planinterpreter/VehicleControl.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

namespace io = tes2::io;
using tes2::Vec3;
using tes2::cross;
using tes2::dot;

namespace {

Vec3 normalized(const Vec3& v) {
  const float l2 = dot(v, v);
  if (std::fabs(l2 - 1.0f) <= 1.1920929e-7f) return v;
  if (l2 < 1.1920929e-7f) return {};
  return v * (1.0f / std::sqrt(l2));
}
float speedOf(const VehicleBody& body) { return std::sqrt(dot(body.velocity, body.velocity)); }

// The point ahead along the flight direction.
Vec3 aheadOffset(const VehicleBody& body, float distance) {
  const float speed = speedOf(body);
  return speed > 0.0f ? body.velocity * (distance / speed) : body.velocity;
}

// A plane that came back down from a flight flies again once clear of the
// ground at its take-off's speed: held in its take-off up to 50 over the
// ground, a fighter that touched down in a break climbed on out over the edge
// it faced at 40 a second, its plan flying it as a take-off, and no turn back
// came.
constexpr float c_takeOffEnds = 50.0f;
constexpr float c_takeOffAgainEnds = 15.0f;

void takeOffTest(tes2::geom::ITerrain& terrain, PlaneFlight& flight, const VehicleBody& body) {
  const float ends = flight.landed ? c_takeOffAgainEnds : c_takeOffEnds;
  if (!flight.airborne && terrain.getHeightAbove(body.position) > ends && speedOf(body) > 0.5f * body.maxSpeed) {
    flight.airborne = true;
    flight.landed = false;
  }
}

// A flying plane back on the ground, and slower than a take-off ends, takes
// off again, its wings level and the climb first: flown on as airborne,
// banked into its turn, a fighter that touched down skimmed the ground at full
// pull for a minute, in the world and out of it. A fast one flies on.
constexpr float c_onTheGround = 2.0f;

void landedTest(tes2::geom::ITerrain& terrain, PlaneFlight& flight, const VehicleBody& body) {
  if (flight.airborne && terrain.getHeightAbove(body.position) < c_onTheGround &&
      speedOf(body) < 0.5f * body.maxSpeed) {
    flight.airborne = false;
    flight.turningBack = false;
    flight.landed = true;
  }
}

// A take-off flies straight until it is high and fast enough, some 450 units
// on the sample fighter: one started facing a near edge left the world before
// it could turn. Clear of the ground, with the edge within the room a turn
// needs, it turns towards the world's middle, banked as a turn back is (its
// climb's full pull held the wings level, and the sample fighters crossed the
// edge they face by some 60 units); without a known world it flies on.
constexpr float c_takeOffTurnRoom = 450.0f;
constexpr float c_takeOffTurnHeight = 15.0f;

bool takeOffTurnsInward(tes2::geom::ITerrain& terrain, const VehicleBody& body, Vec3& middle) {
  const float sizeX = terrain.getWorldSizeX(), sizeZ = terrain.getWorldSizeZ();
  if (sizeX <= 0.0f || sizeZ <= 0.0f || terrain.getHeightAbove(body.position) < c_takeOffTurnHeight) return false;
  const float length = std::hypot(body.forward.x, body.forward.z);
  if (length <= 0.0f) return false;
  const float x = body.position.x + body.forward.x / length * c_takeOffTurnRoom;
  const float z = body.position.z + body.forward.z / length * c_takeOffTurnRoom;
  if (x >= 0.0f && x <= sizeX && z >= 0.0f && z <= sizeZ) return false;
  middle = {0.5f * sizeX, body.position.y, 0.5f * sizeZ};
  return true;
}

// A plane's take-off run goes straight: its nose wheel, which the yaw input
// steers, is held straight on the ground. With the edge nearer ahead than its
// run to c_takeOffTurnHeight (some 220 units on the sample fighter from a
// standstill) it does not run: a fighter that lost its speed in a break and
// touched down 150 from the edge rolled on out of the world under full
// throttle, and climbed out there. Back down from a flight it wants the room
// its climb needs as well before the turn can take it inward: one that
// touched down at 22 a second 282 from the edge it faced took off again and
// came down beyond it. So does any plane whose run has not begun with that
// room ahead: after a round's change bots took fighters left standing across
// the airfield, 407 and 444 from the edge they faced, and took off over it.
// A run begun so keeps to its own room until the plane is at rest again,
// whatever its speed: read from the speed, the room switched on the hills as
// the fighters slowed, and two ran and stopped by turns, then took off over
// the edge. The spawn points lie 544 from the edge they face; facing the
// middle, the far edge lies 512 and more ahead.
constexpr float c_takeOffRun = 250.0f;
// Slower than this the plane is at rest, and a new run wants its room again.
constexpr float c_atRest = 1.0f;

bool takeOffRunsOut(tes2::geom::ITerrain& terrain, const PlaneFlight& flight, const VehicleBody& body) {
  const float sizeX = terrain.getWorldSizeX(), sizeZ = terrain.getWorldSizeZ();
  if (flight.airborne || sizeX <= 0.0f || sizeZ <= 0.0f ||
      terrain.getHeightAbove(body.position) >= c_takeOffTurnHeight)
    return false;
  const float length = std::hypot(body.forward.x, body.forward.z);
  if (length <= 0.0f) return false;
  const float run = flight.landed || !flight.runCleared ? c_takeOffTurnRoom : c_takeOffRun;
  const float x = body.position.x + body.forward.x / length * run;
  const float z = body.position.z + body.forward.z / length * run;
  return x < 0.0f || x > sizeX || z < 0.0f || z > sizeZ;
}

// Instead it taxis round on its nose wheel, slowly, until it faces the
// world's middle: held still, a fighter that touched down facing a near edge
// stood there for the rest of the round with its pilot in it, and the other
// fighter had no enemy in the air; turned only until its run fitted, one ran
// along the edge into the next corner. Where its wheels may touch, any other
// yaw is let go: steered at take-off speed the nose wheel would slew the plane
// round; in the air the fighter has no rudder, so the yaw input does nothing
// there.
constexpr float c_taxiSpeed = 4.0f;
constexpr float c_taxiThrottle = 0.4f;
// The cosine of the angle off the middle (some 20 degrees) a taxi turns to.
constexpr float c_taxiFacing = 0.94f;
// Back down from a flight, a plane on its wheels more than some 45 degrees
// off the middle taxis round before it runs, wherever the edge lies: its
// take-off's turn inward comes only 15 over the ground, and on the sample
// servers fighters that touched down ran along an edge or out over it, one
// at 40 a second with its throttle closed a moment too late. Within 45
// degrees it runs: its run passes beside the middle, and the angle grows,
// so a run begun so goes on past 45 degrees. Stopped there, fighters that
// touched down within 300 of the middle ran and taxied round by turns for
// the rest of the round, never fast enough to lift off.
constexpr float c_landedRunFacing = 0.7f;
// A plane at rest, wherever it stands, taxis round before it runs with the
// middle more than 90 degrees off its nose: its climb's room ahead is not the
// room its turn needs with the middle astern. A fighter left standing 461
// from the edge it faced, the middle behind it, ran, turned inward 15 over
// the ground and crossed the edge by 75 units. From the spawn points the
// middle lies some 70 degrees off the nose.
constexpr float c_restRunFacing = 0.0f;
// The cosine of the angle (some 30 degrees) a run may be knocked off the line
// it was cleared on and go on: on its wheels the plane steers no other way. A
// fighter that struck something on its run from the spawn point, swung from
// the far edge to the near one 374 ahead, ran on as cleared, turned inward 15
// over the ground and crossed that edge.
constexpr float c_runKeptFacing = 0.866f;

void wheelsControl(tes2::geom::ITerrain& terrain, PlaneFlight& flight, const VehicleBody& body,
                   const AIControlInfo3dPlugIn& info, io::PlayerInputState& state) {
  const float speed = speedOf(body);
  const Vec3 nose = normalized(Vec3{body.forward.x, 0.0f, body.forward.z});
  if (flight.airborne || speed < c_atRest || dot(nose, flight.runHeading) < c_runKeptFacing)
    flight.runCleared = false;
  const bool runsOut = takeOffRunsOut(terrain, flight, body);
  const Vec3 in = normalized(
      Vec3{0.5f * terrain.getWorldSizeX() - body.position.x, 0.0f, 0.5f * terrain.getWorldSizeZ() - body.position.z});
  const bool wheels = planeWheelsMayTouch(terrain, body);
  // Without a known world there is no middle to face.
  const bool known = terrain.getWorldSizeX() > 0.0f && terrain.getWorldSizeZ() > 0.0f;
  const bool facesIn = !known || dot(in, nose) >= (flight.landed ? c_landedRunFacing : c_restRunFacing);
  if (!runsOut && !flight.taxiing && !flight.airborne && wheels && facesIn) {
    if (!flight.runCleared) flight.runHeading = nose;
    flight.runCleared = true;
  }
  if (flight.airborne || terrain.getHeightAbove(body.position) >= c_takeOffTurnHeight || dot(in, nose) > c_taxiFacing)
    flight.taxiing = false;
  else if (runsOut || (wheels && !flight.runCleared && !facesIn))
    flight.taxiing = true;
  if (flight.taxiing) {
    // Faster, it rolls on with its throttle closed and its nose wheel
    // straight until it is slow enough.
    writeInput(state, info.driveThrottleControl, speed < c_taxiSpeed ? c_taxiThrottle : 0.0f);
    // Dead astern it turns to the right, and keeps its side as it turns; the
    // wheel eases off over the last 45 degrees: at full lock to the end, the
    // sample fighter swung on 45 degrees past the middle.
    const float side = dot(in, body.right) >= 0.0f ? 1.0f : -1.0f;
    const float off = std::acos(std::clamp(dot(in, nose), -1.0f, 1.0f));
    const float lock = std::clamp(off / 0.785f, 0.3f, 1.0f);
    writeInput(state, info.driveTurnControl, speed < 2.0f * c_taxiSpeed ? side * lock : 0.0f);
  } else if (wheels) {
    writeInput(state, info.driveTurnControl, 0.0f);
  }
}

// The course back towards the world's middle, level up to c_turnBackTop
// over the ground and gently down above it, to a side of its own with the
// middle behind (below): the flight law finds no side to turn to dead
// astern, and the side it chose from the middle swung as the plane turned,
// so a fighter by the edge rolled from one bank to the other, pushing, for
// seconds without turning, and crossed the edge by 30 to 100 units. The
// elevator's share of a level turn lifted the fighters ever higher, to some
// 800 over the ground, where they flew at 90 a second in thin air and circled
// the middle some 540 units out, over the edges.
constexpr float c_turnBackTop = 250.0f;
constexpr float c_turnBackLeastThrottle = 0.3f;
// The bank (a sine, some 70 degrees) a turn back may take 100 above
// c_turnBackTop, the template's from there down.
constexpr float c_turnBackHighBank = 0.95f;
// The bank (the sine of some 10 degrees) past which a turn back keeps its side.
constexpr float c_turnBackBanked = 0.17f;

// The seconds a fighter takes to roll from a full bank to the other side's:
// at 50 a second the sample fighters took some three.
constexpr float c_turnBackRollOver = 3.0f;

// The level right of the way the plane heads, whatever its roll: its own
// right, laid level, points left rolled past 90 degrees, so a fighter cut off
// inverted in a break turned back to one side while inverted and to the
// other once it had rolled upright, rolled to and fro, dived and flew out.
Vec3 headingRight(const VehicleBody& body) {
  const Vec3 up{0.0f, 1.0f, 0.0f};
  Vec3 ahead{body.forward.x, 0.0f, body.forward.z};
  if (dot(ahead, ahead) < 0.01f) ahead = Vec3{body.velocity.x, 0.0f, body.velocity.z};
  const Vec3 right = cross(up, ahead);
  return dot(right, right) > 0.0f ? normalized(right) : normalized(Vec3{body.right.x, 0.0f, body.right.z});
}

// The seconds ahead at which a turn back reads the plane's bank.
constexpr float c_turnBackBankAhead = 0.5f;

// The plane's bank (positive to the right) half a second on at the rate it
// rolls: read as it stood, a fighter rolling hard out of a right bank, level
// for the moment the turn back began, was given the right circle, rolled back
// to it for three seconds and flew out of the world.
float bankSoon(const VehicleBody& body) {
  const float rate = -cross(body.angularVelocity, body.right).y;
  return std::clamp(-body.right.y + rate * c_turnBackBankAhead, -1.0f, 1.0f);
}

// How far the plane's turn circle to a side (1 right, -1 left) of the given
// radius reaches past the world's edges; negative, the room it leaves. A
// circle against the plane's bank begins the farther on, by the roll over.
float turnCirclePast(tes2::geom::ITerrain& terrain, const VehicleBody& body, const Vec3& right, float side,
                     float radius) {
  const float bank = bankSoon(body);
  const float lead = bank * side < 0.0f ? c_turnBackRollOver * std::fabs(bank) * speedOf(body) : 0.0f;
  const Vec3 ahead = normalized(Vec3{body.velocity.x, 0.0f, body.velocity.z});
  const float x = body.position.x + right.x * side * radius + ahead.x * lead;
  const float z = body.position.z + right.z * side * radius + ahead.z * lead;
  return std::max({radius - x, x + radius - terrain.getWorldSizeX(), radius - z, z + radius - terrain.getWorldSizeZ()});
}

// Two planes turning back near each other part in height: the higher
// climbs, its throttle open, and the lower comes down while it is well
// clear of the ground, the more the nearer they are. Turning back, the
// sample fighters flew the same circle round the middle at the same height,
// one behind the other, and ran into each other about once an hour of play;
// knocked over by the blow, two flew out of the world before they were
// upright again. Banked hard in their turns, they parted by some 10 units
// at half this slope.
constexpr float c_trafficClimb = 0.5f;
constexpr float c_trafficLeastHeight = 150.0f;

// Whether the traffic (d from the plane to it) counts as above: at one
// height the one farther east does, so that each of the two chooses the
// other's opposite.
bool trafficAbove(const Vec3& d) { return d.y > 0.0f || (d.y == 0.0f && d.x < 0.0f); }

float trafficClimb(tes2::geom::ITerrain& terrain, const PlaneFlight& flight, const VehicleBody& body) {
  if (!flight.traffic) return 0.0f;
  const Vec3 d = flight.trafficAt - body.position;
  const float across = std::hypot(d.x, d.z);
  if (across >= c_planeTrafficRange || std::fabs(d.y) >= c_planeTrafficBand) return 0.0f;
  const float near = 1.0f - across / c_planeTrafficRange;
  if (!trafficAbove(d)) return c_trafficClimb * near;
  return terrain.getHeightAbove(body.position) > c_trafficLeastHeight ? -c_trafficClimb * near : 0.0f;
}

// The height over the ground up to which a turn back flies level, and above
// which it comes down with its throttle easing: lower by c_planeTrafficBand
// for a plane with traffic above it within twice that band, so that the two
// keep apart. Parted by the climb alone, the two fighters came together
// again within seconds, their turn backs holding both at one height.
float turnBackTop(const PlaneFlight& flight, const VehicleBody& body) {
  if (!flight.traffic) return c_turnBackTop;
  const Vec3 d = flight.trafficAt - body.position;
  return trafficAbove(d) && d.y < 2.0f * c_planeTrafficBand && std::hypot(d.x, d.z) < c_planeTrafficRange
             ? c_turnBackTop - c_planeTrafficBand
             : c_turnBackTop;
}

// With the middle behind it turns to the side whose turn circle keeps the
// more room inside the world; where the two are near alike, the way it banks
// already, and unbanked, towards the middle (dead astern, to the right).
// Without the roll over, a fighter banked hard left chose the right circle,
// by 106 units the roomier, rolled for three seconds and flew out. The
// side is chosen once the middle is behind and kept while it is: chosen
// afresh each step, it flipped as the plane rolled through level and as the
// middle crossed the 30 degrees off astern in which the bank chose, so
// fighters just out of a break, the middle some 33 degrees off astern and
// their circle towards it the one inside, rolled one way and back for
// seconds by the edge and crossed it.
Vec3 inwardCourse(tes2::geom::ITerrain& terrain, PlaneFlight& flight, const VehicleBody& body) {
  Vec3 in{0.5f * terrain.getWorldSizeX() - body.position.x, 0.0f, 0.5f * terrain.getWorldSizeZ() - body.position.z};
  const float length = std::hypot(in.x, in.z);
  const Vec3 right = headingRight(body);
  const float lateral = dot(in, right);
  if (length > 0.0f && dot(in, body.forward) < 0.0f) {
    if (flight.turnSide == 0.0f) {
      const float bank = bankSoon(body);
      const float radius = 0.5f * planeTurnRoom(body);
      const float pastRight = turnCirclePast(terrain, body, right, 1.0f, radius);
      const float pastLeft = turnCirclePast(terrain, body, right, -1.0f, radius);
      if (std::fabs(pastRight - pastLeft) <= 0.25f * radius) {
        flight.turnSide = std::fabs(lateral) < 0.1f * length ? 1.0f : signOf(lateral);
        if (std::fabs(bank) > c_turnBackBanked) flight.turnSide = signOf(bank);
      } else {
        flight.turnSide = pastRight < pastLeft ? 1.0f : -1.0f;
      }
    }
    const float side = flight.turnSide;
    in = in + right * (side * std::max(std::fabs(lateral), 0.25f * length) - lateral);
  } else {
    flight.turnSide = 0.0f;
  }
  in = normalized(in);
  const float over = terrain.getHeightAbove(body.position) - turnBackTop(flight, body);
  const float climb = (over > 0.0f ? -std::min(0.2f, over / 1000.0f) : 0.0f) + trafficClimb(terrain, flight, body);
  if (climb != 0.0f) in = normalized(in + Vec3{0.0f, climb, 0.0f});
  return in;
}

// A low plane turning back with the edge still beyond its turn's room climbs
// straight on first, its wings level: given the room alone, the fighters
// turned back banked at a metre or two over the ground and left the world as
// often.
bool planeClimbsFirst(tes2::geom::ITerrain& terrain, const VehicleBody& body) {
  return terrain.getHeightAbove(body.position) < c_planeTurnBackHeight &&
         !planeOutsideWorld(terrain, body.position) && !planeNearWorldEdge(terrain, body, planeTurnRoom(body));
}

}  // namespace

bool planeWheelsMayTouch(tes2::geom::ITerrain& terrain, const VehicleBody& body) {
  constexpr float c_wheelsDown = 3.0f;
  return terrain.getHeightAbove(body.position) < c_wheelsDown;
}

bool planeOutsideWorld(tes2::geom::ITerrain& terrain, const Vec3& at) {
  const float sizeX = terrain.getWorldSizeX(), sizeZ = terrain.getWorldSizeZ();
  return sizeX > 0.0f && sizeZ > 0.0f && (at.x < 0.0f || at.x > sizeX || at.z < 0.0f || at.z > sizeZ);
}

bool planeHeadedIn(tes2::geom::ITerrain& terrain, const VehicleBody& body) {
  constexpr float c_headedIn = 0.5f;  // the cosine of 60 degrees
  const float sizeX = terrain.getWorldSizeX(), sizeZ = terrain.getWorldSizeZ();
  if (sizeX <= 0.0f || sizeZ <= 0.0f || planeOutsideWorld(terrain, body.position) ||
      planeNearWorldEdge(terrain, body, planeTurnRoom(body)))
    return false;
  const Vec3 flat = normalized(Vec3{body.velocity.x, 0.0f, body.velocity.z});
  const Vec3 in = normalized(Vec3{0.5f * sizeX - body.position.x, 0.0f, 0.5f * sizeZ - body.position.z});
  return dot(flat, in) > c_headedIn;
}

// Under c_planeTurnBackHeight a plane turns back with up to this share of its
// turn's room more ahead, the most on the ground, and climbs first (below):
// low, its turn back shares the bank with the pull-up, and on the sample
// servers 6 of 60 turns back begun under 40 over the ground left the world,
// 3 of 1,800 begun higher.
constexpr float c_lowTurnRoomMore = 1.0f;

bool planeTurnsBack(tes2::geom::ITerrain& terrain, PlaneFlight& flight, const VehicleBody& body) {
  const float sizeX = terrain.getWorldSizeX(), sizeZ = terrain.getWorldSizeZ();
  if (!flight.airborne || sizeX <= 0.0f || sizeZ <= 0.0f) {
    flight.turnSide = 0.0f;
    return flight.turningBack = false;
  }
  const Vec3& at = body.position;
  const bool outside = planeOutsideWorld(terrain, at);
  const float roomX = std::min(c_planeEdgeRoom, 0.25f * sizeX), roomZ = std::min(c_planeEdgeRoom, 0.25f * sizeZ);
  const bool wellInside = at.x >= roomX && at.x <= sizeX - roomX && at.z >= roomZ && at.z <= sizeZ - roomZ;
  const float low = std::clamp(1.0f - terrain.getHeightAbove(at) / c_planeTurnBackHeight, 0.0f, 1.0f);
  const float room = planeTurnRoom(body) * (1.0f + c_lowTurnRoomMore * low);
  flight.turningBack = outside || planeNearWorldEdge(terrain, body, room) || (flight.turningBack && !wellInside);
  if (!flight.turningBack) flight.turnSide = 0.0f;
  return flight.turningBack;
}

bool planeHoldTurnBack(tes2::geom::ITerrain& terrain, PlaneFlight& flight, const VehicleBody& body,
                       const AIControlInfo3dPlugIn& info, io::PlayerInputState& state) {
  if (!body.hasPhysics) return false;
  // A plane no plan has flown yet ends its take-off here as well.
  landedTest(terrain, flight, body);
  takeOffTest(terrain, flight, body);
  // A plane back on the ground takes off again towards the middle: left with
  // its axes at 0 between plans, one rolled on along the ground out of the
  // world. So does one already rolling in its take-off: a fire plan whose
  // statements flew nothing in the take-off left its throttle open and its
  // axes at 0, and the fighter climbed straight on out over the edge it
  // faced. One no plan has flown yet stays where it stands.
  const bool rolling = speedOf(body) > 2.0f * c_taxiSpeed;
  const bool again = !flight.airborne && (flight.landed || rolling);
  if (!again && !planeTurnsBack(terrain, flight, body)) return false;
  const Vec3 middle{0.5f * terrain.getWorldSizeX(), body.position.y, 0.5f * terrain.getWorldSizeZ()};
  return planeMoveControl(terrain, flight, body, info, middle, 1.0f, state, c_planeTurnBackHeight);
}

// The air's lift at the sample fighters' usual height, some 100 up.
constexpr float c_planeUsualAirLift = 0.9f;

float planeTurnRoom(const VehicleBody& body) {
  const float speed = speedOf(body);
  const float fast = body.maxSpeed > 0.0f ? std::max(1.0f, speed * speed / (body.maxSpeed * body.maxSpeed)) : 1.0f;
  // Thin air caps the wings' pull as well as their lift: at 0.77 of the
  // lift at sea level the fighters turned on some 210 units, not 150.
  const float thin = std::max(1.0f, c_planeUsualAirLift / std::max(body.airLift, 0.25f));
  return c_planeTurnRoom * fast * thin * thin;
}

bool planeNearWorldEdge(tes2::geom::ITerrain& terrain, const VehicleBody& body, float room) {
  const float sizeX = terrain.getWorldSizeX(), sizeZ = terrain.getWorldSizeZ();
  const float speed = std::hypot(body.velocity.x, body.velocity.z);
  if (sizeX <= 0.0f || sizeZ <= 0.0f || speed <= 0.0f) return false;
  const float x = body.position.x + body.velocity.x / speed * room;
  const float z = body.position.z + body.velocity.z / speed * room;
  return x < 0.0f || x > sizeX || z < 0.0f || z > sizeZ;
}

// The plane's angle to the air, in radians (some 17 degrees), past which the
// sample's wings, set 6 degrees up on it, lift less (their most is at 22.5);
// the pull eases off over the tenth of a radian below it.
constexpr float c_planeMostLift = 0.3f;

float planeShape(float x) { return x >= 0.0f ? std::log10(9.0f * x + 1.0f) : -std::log10(1.0f - 9.0f * x); }

float planeClimbLimit(float speed, float maxClimbAngle) {
  const float a = std::clamp(speed * 0.023255814f, 0.0f, 1.0f);
  const float c = 0.333f - 0.833f * (std::pow(10.0f, 1.0f - a) - 1.0f) / 9.0f;
  return c < -1.0f ? -1.0f : std::min(c, maxClimbAngle);
}

float planeBankDemand(float turn, float pitch) { return pitch >= 0.866f ? turn * (1.0f - pitch) * 7.4626865f : turn; }

bool planeFlyControl(const Vec3& wanted, io::PlayerInputState& state, const VehicleBody& body, float low,
                     float minimumHeight, bool noYaw, const AIControlInfo3dPlugIn& info, float throttle, float speed,
                     bool diveRecovery, float* pitchDemand, bool turningBack, float bankLimit) {
  AIBreadcrumbs::write("AIPlanInterpreter/PlaneControl");
  const Vec3 s = normalized(wanted);
  const Vec3 R = body.right, U = body.up, Fw = body.forward;
  const Vec3 Y{0.0f, 1.0f, 0.0f};
  const Vec3 L = normalized(cross(Y, Fw));
  const Vec3 H = cross(L, Y);
  const Vec3 N = cross(Fw, L);
  const bool behind = dot(s, Fw) < 0.0f || dot(s, H) < 0.0f;
  const Vec3& w = body.angularVelocity;
  const float q = dot(L, w), r = dot(N, w), p = dot(Fw, w);
  const float cb = dot(U, N), sb = dot(N, R);
  const float k = minimumHeight > 0.0f ? std::clamp(low / minimumHeight, 0.0f, 1.0f) : 0.0f;
  const float m = planeClimbLimit(speed, info.maxClimbAngle);
  float g = 1.0f;
  if (N.y > 0.0f) {
    g = m;
    if (Fw.y <= 0.0f)
      g = g / N.y;
    else
      g = g >= 0.0f ? g * N.y : g * (1.0f - N.y);
  }
  throttle = std::max(throttle, k);
  // Turning back over its top speed, it closes the throttle: the turn widens
  // with the square of the speed.
  if (turningBack && body.maxSpeed > 0.0f && speed > 1.1f * body.maxSpeed && k <= 0.0f) throttle = 0.0f;
  // Turning back with its course behind, it pitches for the course's height
  // ahead of it rather than round through the course: nose down, the law
  // pushed on towards the middle behind through a dive, and the fighter went
  // vertical and into the ground by the edge, its turn undone.
  Vec3 pitchCourse = s;
  if (turningBack && behind) pitchCourse = normalized(H * std::hypot(s.x, s.z) + Y * s.y);
  float e = k + std::min(g, dot(N, pitchCourse)) * (1.0f - k);
  float t = 0.0f;
  if (!noYaw) {
    t = dot(s, L);
    if (behind) t = signOf(t);
  }
  if (diveRecovery && e < 0.0f && dot(s, Fw) > 0.9f && t < 0.1f) {
    float x = std::log10(1.0f - 18.0f * e);
    x = x <= 0.3f ? 0.3f : (x > 1.0f ? 1.0f : x);
    e = -x;
  }
  if (Fw.y > m) e = std::min(e, -std::log10(9.0f * (Fw.y - m) + 1.0f));
  const float P = clampUnit(clampUnit(q) + e);
  const float T = clampUnit(t - 0.1f * clampUnit(r));
  // Under its minimum height, upright, the elevator's share of the turn
  // gives way to the pull-up, all of it half-way down: banked away from its
  // turn, the fighter pushed its nose into the ground and skimmed it.
  float turnPitch = T * dot(U, L);
  if (cb > 0.0f && turnPitch < 0.0f) turnPitch *= std::max(0.0f, 1.0f - 2.0f * k);
  // Turning back it never pushes into its turn: it rolls round to it first.
  // Banked away from the middle in a dive, the push steepened the dive.
  if (turningBack && cb > 0.0f && turnPitch < 0.0f) turnPitch = 0.0f;
  float pitchInput = clampUnit(-(turnPitch + P * cb));
  // Turning back with its flight off its side past the wing's most lift, it
  // pulls in full, towards its top, whatever its climb limit: the slipping
  // wing's lift turns the flight under the nose. Out of hard rolls low and
  // slow, the sample fighters' noses rose to 50 degrees over a flight going
  // on level with the air on their side, the wing meeting it at 5 degrees;
  // held to half a pull by the climb limit, they mushed on out of the world,
  // and in full the slip went within a second.
  // Not while it still rolls round to its turn, banked away from it or past
  // the vertical: cut out of a break banked hard one way, its turn the other,
  // the fighters pulled in full through the roll over, swung the wrong way
  // and down through a dive to 5 over the ground and left the world low.
  const bool bankedAway = cb <= 0.0f || (std::fabs(sb) > c_turnBackBanked && T * sb > 0.0f);
  if (turningBack && speed > 1.0f && !bankedAway) {
    const float slip = std::atan2(std::fabs(dot(body.velocity, R)), dot(body.velocity, Fw));
    pitchInput -= (1.0f + pitchInput) * std::clamp((slip - c_planeMostLift) / 0.1f, 0.0f, 1.0f);
  }
  // The elevator eases off as the plane's angle to the air nears where its
  // wings lift most, and pushes beyond: a fighter turning back under full
  // pull, its nose up and its flight down, sank 25 units a second into the
  // ground. Either way up, as the inverted plane pushes.
  if (speed > 1.0f) {
    const float alpha = std::atan2(-dot(body.velocity, U), dot(body.velocity, Fw));
    const float most = (c_planeMostLift - std::fabs(alpha)) / 0.1f;
    pitchInput = alpha > 0.0f ? std::max(pitchInput, -most) : std::min(pitchInput, most);
    pitchInput = clampUnit(pitchInput);
  }
  const float yawInput = clampUnit(P * dot(R, N) + T * dot(L, R));
  const float b0 = cb >= 0.0f ? sb : 2.0f * signOf(sb) - sb;
  // Turning back, the bank is shared with the pull-up instead of cut by it:
  // the fighter has no rudder, and low by the edge hills it pulled up with
  // its wings level and flew straight on out of the world. The lower it is,
  // the more the pull-up has, but the bank keeps at least 0.7 of the turn's
  // (some 45 degrees): at 30 degrees the fighter, at 50 a second, would turn
  // on some 450 units, near the world's half.
  float demand = planeBankDemand(T, P);
  if (turningBack && std::fabs(demand) < std::fabs(T) * (1.0f - 0.3f * k)) demand = T * (1.0f - 0.3f * k);
  const float bankMost = std::max(info.maxRollAngle, bankLimit);
  const float B = std::clamp(demand, -bankMost, bankMost);
  const float rollInput = clampUnit(B + b0 + 0.5f * clampUnit(p));
  if (pitchDemand) *pitchDemand = e;
  writeInput(state, info.driveThrottleControl, throttle);
  writeInput(state, info.drivePitchControl, planeShape(pitchInput));
  writeInput(state, info.driveRollControl, planeShape(rollInput));
  writeInput(state, info.driveTurnControl, planeShape(yawInput));
  return true;
}

bool planeMoveControl(tes2::geom::ITerrain& terrain, PlaneFlight& flight, const VehicleBody& body,
                      const AIControlInfo3dPlugIn& info, const Vec3& wantedTarget, float throttle,
                      io::PlayerInputState& state, float minimumHeight) {
  if (!body.hasPhysics) return false;
  flight.flown = true;
  const Vec3& at = body.position;
  Vec3 target = wantedTarget;
  if (const float sizeX = terrain.getWorldSizeX(), sizeZ = terrain.getWorldSizeZ(); sizeX > 0.0f && sizeZ > 0.0f) {
    const float roomX = std::min(c_planeEdgeRoom, 0.25f * sizeX), roomZ = std::min(c_planeEdgeRoom, 0.25f * sizeZ);
    target.x = std::clamp(target.x, roomX, sizeX - roomX);
    target.z = std::clamp(target.z, roomZ, sizeZ - roomZ);
  }
  float height = target.y;
  const float dx = target.x - at.x, dz = target.z - at.z;
  const float d2 = dx * dx + dz * dz;
  if (d2 < 10000.0f) {
    float F = std::max(terrain.getHeight(target.x, target.z), terrain.getWaterLevel(target.x, target.z)) +
              minimumHeight;
    F = std::max(F, at.y);
    F = F + (target.y - F) * d2 * 0.0001f;
    height = std::max(height, F);
  }
  landedTest(terrain, flight, body);
  takeOffTest(terrain, flight, body);
  // Headed out with the edge near, it turns back first: the point is inside,
  // but a plane that passed it at speed circled back round it over the edge.
  // Outside, it turns back whatever the point, until well inside again; and
  // low: the plans' minimum heights of 100 or more held the fighters, which
  // fly lower, pulling up with their wings level, and the turn never came.
  const bool back = planeTurnsBack(terrain, flight, body);
  if (back) minimumHeight = std::min(minimumHeight, c_planeTurnBackHeight);
  // Turning back, its throttle is open up to c_turnBackTop over the ground,
  // whatever the plan set (a follow's low throttle slowed the turn), and
  // eases to 0.3 over the 250 above: open, the pull of the turn lifted the
  // fighters to 500 and more, where the thin air widened their turns. On
  // twelve sample servers two fighters left the world in five minutes with
  // it open; with it eased, none, one and three in three runs, and the
  // fighters flew at 300 to 400 instead; banking steeper above it (below),
  // at 250 to 300, with as few leaving the world.
  // Turning back over c_turnBackTop it banks steeper, up to c_turnBackHighBank
  // 100 above: at the template's bank its full pull lifted it, until the
  // thinning air held it at 300 to 400, where its turn no longer fitted in
  // the world, and it turned back all its flight and its breaks never
  // rolled; steeper, the pull turns it tighter and lets it down into thicker
  // air. Steeper from 150 up, the fighters flew lower still, but left the
  // world more often, turning back low out of their breaks.
  float bankLimit = 0.0f;
  if (back) {
    const float over = terrain.getHeightAbove(at) - turnBackTop(flight, body);
    throttle = over > 0.0f ? std::max(c_turnBackLeastThrottle, 1.0f - over / 250.0f) : 1.0f;
    if (trafficClimb(terrain, flight, body) > 0.0f) throttle = 1.0f;
    bankLimit = info.maxRollAngle + (c_turnBackHighBank - info.maxRollAngle) * std::clamp(over / 100.0f, 0.0f, 1.0f);
  }
  const Vec3 ahead = aheadOffset(body, 100.0f);
  float clearance = terrain.getHeightAbove(at + ahead);
  if (ahead.y < -50.0f) clearance = std::min(clearance, terrain.getHeightAbove({at.x + ahead.x, at.y, at.z + ahead.z}));
  Vec3 wanted = normalized(Vec3{target.x, flight.airborne ? height : 200.0f, target.z} - at);
  Vec3 middle;
  const bool turnInward = !flight.airborne && takeOffTurnsInward(terrain, body, middle);
  if (turnInward) wanted = normalized(Vec3{middle.x, 200.0f, middle.z} - at);
  const bool climb = back && planeClimbsFirst(terrain, body);
  if (back) wanted = inwardCourse(terrain, flight, body);
  // Straight on and up, as a break's climb before its roll.
  if (climb) wanted = normalized(Vec3{body.forward.x, 0.0f, body.forward.z} * 3.0f + Vec3{0.0f, 1.0f, 0.0f});
  if (dot(wanted, wanted) == 0.0f) wanted = body.forward;
  planeFlyControl(wanted, state, body, minimumHeight - clearance, minimumHeight, !flight.airborne && !turnInward,
                  info, throttle, speedOf(body), false, nullptr, (back && !climb) || turnInward,
                  climb ? 0.0f : bankLimit);
  wheelsControl(terrain, flight, body, info, state);
  return true;
}

bool planeAimControl(tes2::geom::ITerrain& terrain, PlaneFlight& flight, const VehicleBody& body,
                     const AIControlInfo3dPlugIn& info, const Vec3& direction, float throttle,
                     io::PlayerInputState& state, float minimumHeight) {
  if (!body.hasPhysics) return false;
  landedTest(terrain, flight, body);
  // An attack pass towards the edge breaks off inward with the room to turn:
  // held on its target, it flew out of the world. From outside, a pass aimed
  // back out turned the plane out again before it was in.
  if (planeTurnsBack(terrain, flight, body)) {
    const Vec3 middle{0.5f * terrain.getWorldSizeX(), body.position.y, 0.5f * terrain.getWorldSizeZ()};
    return planeMoveControl(terrain, flight, body, info, middle, throttle, state, minimumHeight);
  }
  flight.flown = true;
  const Vec3 ahead = aheadOffset(body, 50.0f);
  // The second point drops the offset's height: a dive still looks at the ground ahead at the plane's height.
  const Vec3 level{body.position.x + ahead.x, body.position.y, body.position.z + ahead.z};
  const float low = std::max(2.0f * (minimumHeight - terrain.getHeightAbove(body.position + ahead)),
                             2.0f * (minimumHeight - terrain.getHeightAbove(level)));
  Vec3 wanted = direction;
  bool turnInward = false;
  if (!flight.airborne) {
    Vec3 middle;
    turnInward = takeOffTurnsInward(terrain, body, middle);
    if (turnInward) wanted = normalized(Vec3{middle.x - body.position.x, 0.0f, middle.z - body.position.z});
    wanted.y = 0.3333f;
    takeOffTest(terrain, flight, body);
  }
  planeFlyControl(wanted, state, body, low, minimumHeight, !flight.airborne && !turnInward, info, throttle,
                  speedOf(body), true, nullptr, turnInward);
  wheelsControl(terrain, flight, body, info, state);
  return true;
}

bool planeResetControls(const PlaneFlight& flight, const VehicleBody& body, io::PlayerInputState& state,
                        bool movement, bool look, bool actions) {
  AIBreadcrumbs::write("AIPlanInterpreter/PlaneControl", 1);
  if (movement && !flight.airborne && speedOf(body) < 0.1f)
    for (int32_t id : {io::c_PIYaw, io::c_PIRoll, io::c_PIPitch, io::c_PIThrottle}) writeInput(state, id, 0.0f);
  if (look || actions) groundVehicleResetControls(state, false, look, actions);
  return true;
}

}  // namespace orka::ks::ai
