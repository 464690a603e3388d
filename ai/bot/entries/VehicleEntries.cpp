// The entries that drive cars, tanks, boats and planes: reset of inputs,
// moves to a point and to an object, the boat's line following, and the
// plane's flights. The arithmetic is the vehicle controls'.
#include <algorithm>
#include <cmath>

#include "ai/actionplan/BAPAimActions.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPOwnActions.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/entries/ControlEntries.h"
#include "ai/bot/entries/DirectionFollowing.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "ai/planinterpreter/VehicleControl.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

namespace io = tes2::io;

namespace {

constexpr float c_pi = 3.14159265f;

bool holds(BAPCondition* condition, IBot& bot) { return condition && condition->evaluate(bot); }

void fail(bool& ok, bool& finished) {
  ok = false;
  finished = true;
}

// The driver of a vehicle: the bot as both control views, with its body.
struct Driver {
  IControlledBot* bot = nullptr;
  IControlledVehicle* vehicle = nullptr;
  const AIControlInfoPlugInBase* info = nullptr;
  VehicleBody body;
};

// The common start of the move entries: the stop condition, then the
// object, its status bits before and after the controller start. False when the step is over.
bool startDrive(BAPCondition* stop, IBot& bot, Driver& driver, uint32_t before, uint32_t after, bool& ok,
                bool& finished) {
  if (holds(stop, bot)) {
    ok = true;
    finished = true;
    return false;
  }
  finished = false;
  driver.bot = dynamic_cast<IControlledBot*>(&bot);
  driver.vehicle = dynamic_cast<IControlledVehicle*>(&bot);
  driver.info = driver.bot ? driver.bot->getControlInfo() : nullptr;
  if (!driver.bot || !driver.vehicle || !driver.info || !driver.vehicle->getVehicleBody(driver.body) ||
      (driver.vehicle->getObjectStatus() & before) != before) {
    fail(ok, finished);
    return false;
  }
  driver.bot->startInputController();
  if ((driver.vehicle->getObjectStatus() & after) != after) {
    fail(ok, finished);
    return false;
  }
  return true;
}

enum class Ground { car, tank };

// Moves a car or a tank towards the move's target; on arrival it clears the
// axes, and a move to a point finishes with the bot's path.
void driveGround(BAPAMoveTo& move, Driver& driver, IBot& bot, Ground kind, float limit, bool finishesOnArrival,
                 bool& ok, bool& finished) {
  move.update(bot, false);
  const tes2::Vec2 t = move.getTarget(&ok);
  if (!ok) {
    finished = true;
    return;
  }
  tes2::Vec2 d{t.x - driver.body.position.x, t.y - driver.body.position.z};
  const float distance = std::sqrt(d.lengthSquared());
  io::PlayerInputState& state = driver.bot->controls();
  GroundHeadway* headway = driver.vehicle->getGroundHeadway();
  if (move.getTolerance() > distance) {
    if (headway) headway->rest();
    ok = groundVehicleResetControls(state, true, false, false);
    finished = finishesOnArrival && bot.isPathComplete();
    return;
  }
  d *= 1.0f / distance;
  SteerDecision decision;
  ok = groundVehicleSteer(driver.vehicle->getSurroundings(), driver.body, d, move.getManoeuvre(), decision);
  if (!ok) return;
  // Freeing itself, the vehicle leaves any manoeuvre: its phases' points were
  // chosen where it stood held.
  if (headway && headway->adjust(driver.body, AIClock::nowOrZero(), t, move.getManoeuvre().state, decision))
    move.getManoeuvre().state = 0;
  const float cap = driver.bot->getSpeedSetting() > 0.0f ? driver.bot->getSpeedSetting() : 1e9f;
  tes2::geom::ITerrain& terrain = driver.vehicle->getTerrain();
  if (kind == Ground::car)
    ok = carDriveControl(terrain, driver.body, *driver.info, state, d, cap, decision);
  else
    ok = tankDriveControl(terrain, driver.body, *driver.info, state, d, cap, decision, limit);
}

bool resetGround(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* reset = dynamic_cast<BAPAResetControls*>(&statement);
  auto* driver = dynamic_cast<IControlledBot*>(&bot);
  if (!reset || !driver) return false;
  if (reset->isSingleInput()) {
    writeInput(driver->controls(), reset->getInputId(), 0.0f);
    ok = true;
  } else {
    ok = groundVehicleResetControls(driver->controls(), reset->resetsAxes(), reset->resetsMouseLook(),
                                    reset->resetsButtons());
  }
  finished = true;
  return true;
}

bool moveGround(BAPStatement& statement, IBot& bot, Ground kind, bool& ok, bool& finished) {
  auto* move = dynamic_cast<BAPAMoveTo*>(&statement);
  if (!move || move->getType() != BAPSTMoveTo) return false;
  Driver driver;
  if (!startDrive(move->getEndCondition(), bot, driver, 0, 0, ok, finished)) return true;
  driveGround(*move, driver, bot, kind, move->getDriveOption() ? 60.0f : 30.0f, true, ok, finished);
  return true;
}

bool moveGroundToObject(BAPStatement& statement, IBot& bot, Ground kind, bool& ok, bool& finished) {
  auto* move = dynamic_cast<BAPAMoveToObjectFinding*>(&statement);
  if (!move) return false;
  Driver driver;
  if (!startDrive(move->getEndCondition(), bot, driver, 0, 0, ok, finished)) return true;
  ObjectPlace target;
  if (!driver.bot->getPlace(move->getTargetObject(), target)) {
    fail(ok, finished);
    return true;
  }
  driveGround(*move, driver, bot, kind, 30.0f, false, ok, finished);
  return true;
}

// Moves a boat towards the move's target; on arrival it brakes, and the
// statement waits for the boat to stop.
void driveBoat(BAPAMoveTo& move, Driver& driver, IBot& bot, bool finishesOnArrival, bool& ok, bool& finished) {
  move.update(bot, false);
  const tes2::Vec2 t = move.getTarget(&ok);
  if (!ok) {
    finished = true;
    return;
  }
  tes2::Vec2 d{t.x - driver.body.position.x, t.y - driver.body.position.z};
  const float distance = std::sqrt(d.lengthSquared());
  io::PlayerInputState& state = driver.bot->controls();
  if (move.getTolerance() > distance) {
    bool stopped = false;
    ok = boatResetControls(driver.body, state, true, false, false, stopped);
    finished = finishesOnArrival && stopped && bot.isPathComplete();
    return;
  }
  d *= 1.0f / distance;
  ok = boatMoveControl(driver.vehicle->getSurroundings(), driver.body, *driver.info, d, move.getManoeuvre(),
                       move.getBoatDrive(), state, 1e9f);
}

}  // namespace

bool EntryCarResetControls::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryCarResetControls", 22);
  return resetGround(statement, bot, ok, finished) || BAPControlEntry::execute(statement, bot, ok, finished);
}

bool EntryTankResetControls::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryTankResetControls", 51);
  return resetGround(statement, bot, ok, finished) || BAPControlEntry::execute(statement, bot, ok, finished);
}

bool EntryCarMoveTo::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  return moveGround(statement, bot, Ground::car, ok, finished) || BAPControlEntry::execute(statement, bot, ok, finished);
}

bool EntryTankMoveTo::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryTankMoveTo", 75);
  return moveGround(statement, bot, Ground::tank, ok, finished) ||
         BAPControlEntry::execute(statement, bot, ok, finished);
}

bool EntryCarMoveToObject::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  return moveGroundToObject(statement, bot, Ground::car, ok, finished) ||
         BAPControlEntry::execute(statement, bot, ok, finished);
}

bool EntryTankMoveToObject::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryTankMoveToObject", 76);
  return moveGroundToObject(statement, bot, Ground::tank, ok, finished) ||
         BAPControlEntry::execute(statement, bot, ok, finished);
}

// Turns a tank on the spot until it faces the statement's direction within
// the tolerance; the statement ends through its stop condition. The angle is
// measured positive to the left, so that the turn control turns towards it.
bool EntryTankTurnTo::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryTankTurnTo", 75);
  auto* turn = dynamic_cast<BAPATurnBase*>(&statement);
  if (!turn) return BAPControlEntry::execute(statement, bot, ok, finished);
  Driver driver;
  if (!startDrive(turn->getEndCondition(), bot, driver, 0, 0, ok, finished)) return true;
  tes2::Vec3 q;
  turn->getTurnTarget(q, ok);
  if (!ok) {
    finished = true;
    return true;
  }
  const tes2::Vec2 u = unitPlaneVector({q.x, q.z}, 1.4210855e-14f);
  const tes2::Vec2 f = unitPlaneVector({driver.body.forward.x, driver.body.forward.z}, 1.4210855e-14f);
  const tes2::Vec2 r = unitPlaneVector({driver.body.right.x, driver.body.right.z}, 1.4210855e-14f);
  float a = -std::asin(clampUnit(u.x * r.x + u.y * r.y));
  if (u.x * f.x + u.y * f.y < 0.0f) a = signOf(a) * c_pi - a;
  io::PlayerInputState& state = driver.bot->controls();
  if (std::fabs(a) > turn->getTurnTolerance())
    tankTurnControl(false, driver.body, a, *driver.info, state);
  else
    groundVehicleResetControls(state, true, false, false);
  turn->setStoredSpeed(driver.body.speed());
  turn->setStoredForward(driver.body.forward);
  return true;
}

namespace {

// The tank's wanted speed along a direction: its maximum speed scaled down
// in bands of the heading error and of the distance to the path point (none
// in direction mode), each scaled speed capped; the smallest wins.
float tankDirectionSpeed(float maxSpeed, float errorDeg, float pathDistance) {
  struct Band {
    float edge;  // heading: above, degrees; distance: below, metres
    float factor;
    float cap;
  };
  static constexpr Band c_heading[] = {{50.0f, 0.3f, 2.0f}, {30.0f, 0.4f, 3.0f}, {15.0f, 0.5f, 3.5f}, {2.0f, 0.6f, 4.0f}};
  static constexpr Band c_distance[] = {{20.0f, 0.4f, 3.0f}, {40.0f, 0.6f, 4.0f}, {60.0f, 0.7f, 5.0f}};
  float wanted = maxSpeed;
  auto limit = [&](const Band& band) { wanted = std::min(wanted, std::min(maxSpeed * band.factor, band.cap)); };
  for (const Band& band : c_heading)
    if (errorDeg > band.edge) {
      limit(band);
      break;
    }
  if (pathDistance >= 0.0f)
    for (const Band& band : c_distance)
      if (pathDistance < band.edge) {
        limit(band);
        break;
      }
  return wanted;
}

}  // namespace

// Follows a direction, or a line of path points, as a soldier does; the
// speed drops with the heading error and near the path point.
bool EntryTankMoveToDirection::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryTankMoveToDirection", 69);
  auto* move = dynamic_cast<IMoveToDirection*>(&statement);
  if (!move) return BAPControlEntry::execute(statement, bot, ok, finished);
  Driver driver;
  if (!startDrive(move->getStopCondition(), bot, driver, 0, 0, ok, finished)) return true;
  const VehicleBody& body = driver.body;
  DirectionFollower follower;
  follower.position = {body.position.x, body.position.z};
  follower.forward = unitPlaneVector({body.forward.x, body.forward.z}, 1.4210855e-14f);
  follower.right = unitPlaneVector({follower.forward.y, -follower.forward.x}, 1.4210855e-14f);
  follower.speed = body.speed();
  follower.mapped = driver.vehicle->getSurroundings().getMapValue(body.searchType, follower.position, follower.value,
                                                                  follower.end);
  float error = 0.0f, pathDistance = 0.0f;
  ok = directionError(*move, bot, follower, error, pathDistance);
  if (!ok) {
    finished = true;
    return true;
  }
  float wanted = tankDirectionSpeed(body.maxSpeed, std::fabs(error) / c_deg2Rad, pathDistance);
  if (driver.bot->getSpeedSetting() > 0.0f) wanted = std::min(wanted, driver.bot->getSpeedSetting());
  const tes2::Vec2& f = follower.forward;
  const tes2::Vec2& r = follower.right;
  const float speed = signOf(body.velocity.x * f.x + body.velocity.z * f.y) * body.speed();
  const tes2::Vec3 previous = move->getStoredForward();
  const float change = std::acos(clampUnit(r.x * previous.x + r.y * previous.z)) - c_pi * 0.5f;
  io::PlayerInputState& state = driver.bot->controls();
  if (state.hasInput(io::c_PIYaw)) {
    // The yaw regulator wants the error positive to the left.
    ControlAxis yaw{state.values[io::c_PIYaw]};
    yaw.regulateAngle(-error, change, 1.0f, 1.0f, 0.8f);
    writeInput(state, io::c_PIYaw, yaw.value);
  }
  if (state.hasInput(io::c_PIThrottle)) {
    ControlAxis throttle{state.values[io::c_PIThrottle]};
    throttle.regulateValue(wanted, speed, move->getStoredSpeed(), -0.9f, 1.0f, 1.0f);
    writeInput(state, io::c_PIThrottle, throttle.value);
  }
  move->setStoredSpeed(speed);
  move->setStoredForward({f.x, 0.0f, f.y});
  ok = true;
  return true;
}

// A car does not follow directions: the statement runs on until its plan ends it.
bool EntryCarMoveToDirection::execute(BAPStatement&, IBot&, bool&, bool&) { return true; }

bool EntryBoatResetControls::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryBoatResetControls", 52);
  auto* reset = dynamic_cast<BAPAResetControls*>(&statement);
  auto* driver = dynamic_cast<IControlledBot*>(&bot);
  auto* vehicle = dynamic_cast<IControlledVehicle*>(&bot);
  if (!reset || !driver || !vehicle) return BAPControlEntry::execute(statement, bot, ok, finished);
  if (reset->isSingleInput()) {
    writeInput(driver->controls(), reset->getInputId(), 0.0f);
    ok = true;
    finished = true;
    return true;
  }
  VehicleBody body;
  body.velocity = {};
  vehicle->getVehicleBody(body);  // a boat that is gone counts as at rest
  bool stopped = true;
  ok = boatResetControls(body, driver->controls(), reset->resetsAxes(), reset->resetsMouseLook(),
                         reset->resetsButtons(), stopped);
  finished = stopped;
  return true;
}

bool EntryBoatMoveTo::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryBoatMoveTo", 74);
  auto* move = dynamic_cast<BAPAMoveTo*>(&statement);
  if (!move || move->getType() != BAPSTMoveTo) return BAPControlEntry::execute(statement, bot, ok, finished);
  Driver driver;
  if (!startDrive(move->getEndCondition(), bot, driver, 0x5u, 0x24u, ok, finished)) return true;
  driveBoat(*move, driver, bot, true, ok, finished);
  return true;
}

bool EntryBoatMoveToObject::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryBoatMoveToObject", 70);
  auto* move = dynamic_cast<BAPAMoveToObjectFinding*>(&statement);
  if (!move) return BAPControlEntry::execute(statement, bot, ok, finished);
  Driver driver;
  if (!startDrive(move->getEndCondition(), bot, driver, 0x5u, 0, ok, finished)) return true;
  ObjectPlace target;
  if (!driver.bot->getPlace(move->getTargetObject(), target)) {
    // The followed object is gone: the boat's job is done.
    ok = true;
    finished = true;
    return true;
  }
  driveBoat(*move, driver, bot, false, ok, finished);
  return true;
}

// Follows a line: steers its own turning circle onto the line's circle. In
// the step where both centres lie within 0.2 R the boat is on the line's
// circle and steers along the line's direction.
bool EntryBoatMoveToDirection::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryBoatMoveToDirection", 68);
  auto* move = dynamic_cast<IMoveToDirection*>(&statement);
  if (!move) return BAPControlEntry::execute(statement, bot, ok, finished);
  if (holds(move->getStopCondition(), bot)) {
    ok = true;
    finished = true;
    return true;
  }
  finished = false;
  auto* driver = dynamic_cast<IControlledBot*>(&bot);
  auto* vehicle = dynamic_cast<IControlledVehicle*>(&bot);
  VehicleBody body;
  if (!driver || !vehicle || !vehicle->getVehicleBody(body)) {
    fail(ok, finished);
    return true;
  }
  const float R = body.turnRadius;
  const tes2::Vec2 p{body.position.x, body.position.z};
  const tes2::Vec2 f = unitPlaneVector({body.forward.x, body.forward.z}, 1.4210855e-14f);
  const tes2::Vec2 r = unitPlaneVector({f.y, -f.x}, 1.4210855e-14f);
  const tes2::Vec2 P = move->getPathPoint();
  const tes2::Vec3 g3 = move->getDirection();
  const tes2::Vec2 g = unitPlaneVector({g3.x, g3.z}, 1.4210855e-14f);
  const tes2::Vec2 n{g.y, -g.x};
  const tes2::Vec2 c1{p.x + r.x * R, p.y + r.y * R};
  const tes2::Vec2 c2{P.x + n.x * R, P.y + n.y * R};
  const tes2::Vec2 a{c2.x - c1.x, c2.y - c1.y};
  const float aLength = std::sqrt(a.lengthSquared());
  // The error is measured positive to the left: the yaw regulator turns right for a positive one.
  auto errorTowards = [&](const tes2::Vec2& u) {
    float e = -std::asin(clampUnit(u.x * r.x + u.y * r.y));
    if (u.x * f.x + u.y * f.y < 0.0f) e = signOf(e) * c_pi - e;
    return e;
  };
  float e = 0.0f;
  int32_t mode = move->getTurningMode();
  if (aLength < 0.2f * R) {
    e = errorTowards(g);
    mode = 2;
  } else {
    e = errorTowards({a.x / aLength, a.y / aLength});
  }
  bool forced = false;
  if (mode != 1 && std::fabs(e) >= 10.5f * c_deg2Rad) {
    e = -c_pi * 0.5f;
    forced = true;
  } else {
    mode = 1;
  }
  move->setTurningMode(mode);
  const float speed = signOf(body.velocity.x * body.forward.x + body.velocity.z * body.forward.z) * body.speed();
  int32_t c = 0, end = 0;
  if (!vehicle->getSurroundings().getMapValue(body.searchType, p, c, end)) c = end;
  const float factor = boatSpeedFactor(c, end, forced ? 0.0f : std::fabs(e) / c_deg2Rad);
  const float wanted = body.maxSpeed * factor;
  const tes2::Vec3 previous = move->getStoredForward();
  const float change = std::acos(clampUnit(r.x * previous.x + r.y * previous.z)) - c_pi * 0.5f;
  io::PlayerInputState& state = driver->controls();
  const bool hasYaw = state.hasInput(io::c_PIYaw), hasThrottle = state.hasInput(io::c_PIThrottle);
  ControlAxis yaw{hasYaw ? state.values[io::c_PIYaw] : 0.0f};
  yaw.regulateAngle(e, change, 1.0f, 1.0f, 1.5f);
  ControlAxis throttle{hasThrottle ? state.values[io::c_PIThrottle] : 0.0f};
  throttle.regulateValue(wanted, speed, move->getStoredSpeed(), -1.0f, 1.0f, 1.0f);
  move->setStoredSpeed(speed);
  move->setStoredForward({f.x, 0.0f, f.y});
  writeInput(state, io::c_PIYaw, yaw.value);
  writeInput(state, io::c_PIThrottle, throttle.value);
  ok = true;
  return true;
}

bool EntryPlaneResetControls::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryPlaneResetControls", 53);
  auto* reset = dynamic_cast<BAPAResetControls*>(&statement);
  auto* driver = dynamic_cast<IControlledBot*>(&bot);
  auto* vehicle = dynamic_cast<IControlledVehicle*>(&bot);
  if (!reset || !driver || !vehicle) return BAPControlEntry::execute(statement, bot, ok, finished);
  if (reset->isSingleInput()) {
    setCheckedInput(driver->controls(), reset->getInputId(), 0.0f, "1");
  } else {
    VehicleBody body;
    vehicle->getVehicleBody(body);
    planeResetControls(vehicle->getFlight(), body, driver->controls(), reset->resetsAxes(), reset->resetsMouseLook(),
                       reset->resetsButtons());
  }
  ok = true;
  finished = true;
  return true;
}

namespace {

// Copies the plane's frame and height over the ground into a statement's record.
template <class Record>
void storeFrame(Record& record, const VehicleBody& body, tes2::geom::ITerrain& terrain) {
  record.forward = body.forward;
  record.up = body.up;
  record.right = body.right;
  record.lastHeight = body.position.y - terrain.getHeight(body.position.x, body.position.z);
}

// The throttle after an object: full for a target on the ground or more than
// 2F away; nearer a flying target it regulates towards the target's speed,
// catching up from twice that speed at 2F to its own at F.
float followThrottle(BAPAMoveTo3dObject& move, const VehicleBody& body, const VehicleBody& followed,
                     bool flying, float speed, const io::PlayerInputState& state) {
  if (!flying) return 1.0f;
  const tes2::Vec3 d = followed.position - body.position;
  const float D2 = tes2::dot(d, d);
  const float F = move.getFollowDistance();
  if (D2 > 4.0f * F * F) return 1.0f;
  const float targetSpeed = followed.hasPhysics ? std::sqrt(tes2::dot(followed.velocity, followed.velocity))
                                                : move.getDefaultTargetSpeed();
  ControlAxis axis{state.hasInput(io::c_PIThrottle) ? state.values[io::c_PIThrottle] : 0.0f};
  const float behind = D2 > F * F && F > 0.0f ? (std::sqrt(D2) - F) / F : 0.0f;
  axis.regulateValue(targetSpeed * (1.0f + behind), speed, move.throttleMemory(), -1.0f, 1.0f, 1.0f);
  return axis.value;
}

// The start of a fly step: the stop condition (which ends the statement but
// still lets this step fly) and the plane. False when the step is over.
struct Pilot {
  IControlledBot* driver = nullptr;
  IControlledVehicle* vehicle = nullptr;
  const AIControlInfo3dPlugIn* info = nullptr;
  VehicleBody body;
};
bool startFlight(BAPCondition* stop, IBot& bot, Pilot& pilot, bool& ok, bool& finished) {
  if (holds(stop, bot)) {
    ok = true;
    finished = true;
  } else {
    finished = false;
  }
  pilot.driver = dynamic_cast<IControlledBot*>(&bot);
  pilot.vehicle = dynamic_cast<IControlledVehicle*>(&bot);
  pilot.info = pilot.driver ? dynamic_cast<const AIControlInfo3dPlugIn*>(pilot.driver->getControlInfo()) : nullptr;
  if (!pilot.driver || !pilot.vehicle || !pilot.info || !pilot.vehicle->getVehicleBody(pilot.body)) {
    fail(ok, finished);
    return false;
  }
  return true;
}

// The angle of the aim direction off the weapon's forward axis towards an
// axis: asin of the side part, mirrored past pi/2 when the aim lies behind.
float aimError(const tes2::Vec3& aim, const tes2::Vec3& axis, const tes2::Vec3& forward) {
  const float e = std::asin(clampUnit(tes2::dot(aim, axis)));
  return tes2::dot(aim, forward) < 0.0f ? signOf(e) * c_pi - e : e;
}

}  // namespace

// Points the plane, and with it its fixed guns, along the current weapon's
// aim at the target (less strictly at a flying one); without a solution it
// flies on along its velocity.
bool EntryPlaneAimAt::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* aim = dynamic_cast<BAPAAimAt3dObject*>(&statement);
  if (!aim) return BAPControlEntry::execute(statement, bot, ok, finished);
  BAPAAimAt3dObject::PlaneState& record = aim->planeState();
  ok = true;
  Pilot pilot;
  if (!startFlight(aim->getEndCondition(), bot, pilot, ok, finished)) {
    record.errorHorizontal = c_pi;
    return true;
  }
  const VehicleBody& body = pilot.body;
  AimWeapon weapon;
  if (!pilot.driver->getAimWeapon(c_noAIObjectHandle, weapon)) {
    fail(ok, finished);  // nothing to aim with
    return true;
  }
  ObjectPlace target;
  const bool air = pilot.driver->getPlace(aim->getTargetObject(), target) && (target.types & (1u << ITAir)) != 0;
  const float speed = std::sqrt(tes2::dot(body.velocity, body.velocity));
  const tes2::Vec3 flying = speed > 0.0f ? body.velocity * (1.0f / speed) : body.forward;
  tes2::Vec3 direction;
  const bool solved = aim->solveAim(weapon, air ? 0.5f : 0.75f, false, direction);
  const float length = std::sqrt(tes2::dot(direction, direction));
  const bool aimed = solved && length >= 0.001f;
  direction = aimed ? direction * (1.0f / length) : flying;
  tes2::geom::ITerrain& terrain = pilot.vehicle->getTerrain();
  ok = planeAimControl(terrain, pilot.vehicle->getFlight(), body, *pilot.info, direction * 10.0f, 1.0f,
                       pilot.driver->controls(), aim->getMinimumHeight());
  const tes2::Vec3 forward = weapon.muzzle.row(2);
  record.errorHorizontal = aimed ? aimError(direction, weapon.muzzle.row(0), forward) : c_pi;
  record.errorVertical = aimed ? aimError(direction, weapon.muzzle.row(1), forward) : c_pi;
  record.velocityDirection = flying;
  record.right = body.right;
  record.up = body.up;
  record.height = body.position.y - terrain.getHeight(body.position.x, body.position.z);
  tes2::Vec3 aimPoint = body.position + direction * 10.0f;
  if (aimed) aim->getAimPoint(aimPoint);
  drawDebugLine(body.position, aimPoint, 0xff00u);
  return true;
}

bool EntryPlaneMoveTo::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryPlaneMoveTo", 71);
  auto* move = dynamic_cast<BAPAMoveTo3d*>(&statement);
  if (!move) return BAPControlEntry::execute(statement, bot, ok, finished);
  Pilot pilot;
  if (!startFlight(move->getEndCondition(), bot, pilot, ok, finished)) return true;
  IControlledBot* driver = pilot.driver;
  IControlledVehicle* vehicle = pilot.vehicle;
  const AIControlInfo3dPlugIn* info = pilot.info;
  const VehicleBody& body = pilot.body;
  tes2::geom::ITerrain& terrain = vehicle->getTerrain();
  ok = planeMoveControl(terrain, vehicle->getFlight(), body, *info, move->getGoal(), 1.0f, driver->controls(),
                        move->getMinimumHeight());
  storeFrame(move->planeState(), body, terrain);
  return true;
}

// Flies along the statement's line: towards the point 80 ahead on the line
// of where the plane will be 10 ahead along its velocity, banking into the
// turn. Errors are positive where the regulators want them: yaw to the left,
// pitch below, roll towards more right bank.
bool EntryPlaneMoveToDirection::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryPlaneMoveToDirection", 70);
  auto* move = dynamic_cast<BAPAMoveTo3dDirection*>(&statement);
  if (!move) return BAPControlEntry::execute(statement, bot, ok, finished);
  Pilot pilot;
  if (!startFlight(move->getEndCondition(), bot, pilot, ok, finished)) return true;
  IControlledBot* driver = pilot.driver;
  const VehicleBody& body = pilot.body;
  // A line flown on out to the edge (an attack's extension) ends there, with
  // the room to turn back inside the world: flown on, it left the world.
  if (!finished && planeTurnsBack(pilot.vehicle->getTerrain(), pilot.vehicle->getFlight(), body)) {
    ok = true;
    finished = true;
    return true;
  }
  constexpr float c_lookAhead = 10.0f, c_aimAhead = 80.0f, c_maxBank = 1.0f, c_bankPerError = 1.2f;
  const tes2::Vec3 d = unitVector(move->getDirection(bot));
  const tes2::Vec3& goal = move->getGoal(bot);
  const float speed = std::sqrt(tes2::dot(body.velocity, body.velocity));
  const tes2::Vec3 heading = speed > 0.1f ? body.velocity * (1.0f / speed) : body.forward;
  const tes2::Vec3 ahead = body.position + heading * c_lookAhead;
  const tes2::Vec3 aim = goal + d * (tes2::dot(ahead - goal, d) + c_aimAhead);
  // In its take-off the plane flies at the line's point ahead as a take-off
  // does, climbing and turning inward by a near edge: a fire plan's line
  // flown on from the runway held the fighters straight on out of the world.
  if (!pilot.vehicle->getFlight().airborne) {
    constexpr float c_takeOffHeight = 50.0f;
    ok = planeMoveControl(pilot.vehicle->getTerrain(), pilot.vehicle->getFlight(), body, *pilot.info, aim, 1.0f,
                          driver->controls(), c_takeOffHeight);
    return true;
  }
  const tes2::Vec3 w = unitVector(aim - body.position);
  const float along = tes2::dot(w, body.forward);
  const float yawError = std::atan2(-tes2::dot(w, body.right), along);
  const float pitchError = std::atan2(-tes2::dot(w, body.up), along);
  const float bank = std::asin(clampUnit(-body.right.y));
  const float wantedBank = std::clamp(-yawError * c_bankPerError, -c_maxBank, c_maxBank);
  const float rollError = wantedBank - bank;
  BAPAMoveTo3dDirection::PlaneState& last = move->planeState();
  if (!last.valid) {
    last.yawError = yawError;
    last.pitchError = pitchError;
    last.rollError = rollError;
  }
  io::PlayerInputState& state = driver->controls();
  auto regulate = [&](int32_t input, float error, float previous, float gain) {
    ControlAxis axis{state.hasInput(input) ? state.values[input] : 0.0f};
    axis.regulateAngle(error, error - previous, gain, 1.0f, 1.5f);
    writeInput(state, input, axis.value);
  };
  regulate(io::c_PIYaw, yawError, last.yawError, 1.0f);
  // Low, the yaw would steer the nose wheel as it touched.
  if (planeWheelsMayTouch(pilot.vehicle->getTerrain(), body)) writeInput(state, io::c_PIYaw, 0.0f);
  regulate(io::c_PIPitch, pitchError, last.pitchError, -1.0f);
  regulate(io::c_PIRoll, rollError, last.rollError, -0.5f);
  writeInput(state, io::c_PIThrottle, 1.0f);
  pilot.vehicle->getFlight().flown = true;
  last = {true, yawError, pitchError, rollError, body.velocity, body.forward};
  ok = true;
  return true;
}

bool EntryPlaneMoveToObject::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryPlaneMoveToObject", 69);
  auto* move = dynamic_cast<BAPAMoveTo3dObject*>(&statement);
  if (!move) return BAPControlEntry::execute(statement, bot, ok, finished);
  Pilot pilot;
  if (!startFlight(move->getEndCondition(), bot, pilot, ok, finished)) return true;
  IControlledBot* driver = pilot.driver;
  IControlledVehicle* vehicle = pilot.vehicle;
  const AIControlInfo3dPlugIn* info = pilot.info;
  const VehicleBody& body = pilot.body;
  VehicleBody followed;
  bool flying = false;
  if (!vehicle->getObjectBody(move->getTargetObject(), followed, flying)) {
    fail(ok, finished);
    return true;
  }
  io::PlayerInputState& state = driver->controls();
  const float speed = std::sqrt(tes2::dot(body.velocity, body.velocity));
  const float throttle = followThrottle(*move, body, followed, flying, speed, state);
  tes2::geom::ITerrain& terrain = vehicle->getTerrain();
  ok = planeMoveControl(terrain, vehicle->getFlight(), body, *info, followed.position, throttle, state,
                        move->getMinimumHeight());
  storeFrame(move->planeState(), body, terrain);
  move->throttleMemory() = speed;
  return true;
}

// Rolls at full aileron towards the order's side, throttle open, until the
// aircraft has turned through the order's angle about its nose. Begun under
// c_rollFrom it first climbs with its wings level, and the elevator holds the
// nose up through the roll (a pull upright, a push inverted): the fighters
// break at 10 to 60 over the ground, and a roll holding no pitch sank under
// c_lowest before it was hard. Too near the ground once rolling, or when the
// roll does not come round in c_rollSeconds (a crippled wing), it stops and
// lets the plan fly on; the climb has as long again. The bounds are AI time:
// a count of steps cut a healthy roll short on a server stepping fast, and
// one bound over climb and roll together cut it short after a long climb.
bool EntryPlaneRoll3d::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  AIBreadcrumbs::write("AIPlanInterpreter/EntryPlaneRoll3d", 1);
  auto* roll = dynamic_cast<BAPARoll3d*>(&statement);
  if (!roll) return BAPControlEntry::execute(statement, bot, ok, finished);
  Pilot pilot;
  if (!startFlight(roll->getEndCondition(), bot, pilot, ok, finished) || finished) return true;
  constexpr float c_lowest = 30.0f;
  constexpr float c_rollFrom = 60.0f;
  constexpr float c_rollSeconds = 10.0f;
  constexpr float c_breakRollOut = 3.0f;
  constexpr float c_holdNose = 0.6f;
  const VehicleBody& body = pilot.body;
  BAPARoll3d::RollState& state = roll->rollState();
  const float now = AIClock::nowOrZero();
  if (!state.valid) state = {true, body.up, body.right, 0.0f, now};
  const AIControlInfo3dPlugIn& info = *pilot.info;
  io::PlayerInputState& controls = pilot.driver->controls();
  tes2::geom::ITerrain& terrain = pilot.vehicle->getTerrain();
  const float height = terrain.getHeightAbove(body.position);
  // The turn since the last step, positive towards the right wing; the climb
  // before the roll counts none.
  const tes2::Vec3 f = unitVector(body.forward);
  const tes2::Vec3 up = body.up - f * tes2::dot(body.up, f);
  const float turned = std::atan2(tes2::dot(up, state.right), tes2::dot(up, state.up));
  const float towards = roll->getValue(0) != 0.0f ? -1.0f : 1.0f;
  // A plane turning back ends the break at once, and the plan's flight turns
  // it: a roll runs for seconds on whatever course it began, and ends at any
  // bank. Begun while turning back, along the edge or in, the rolls left the
  // fighters inverted or banked away from their turn with the edge near: on
  // twelve sample servers ten fighters left the world in five minutes with
  // such rolls, two or three without.
  // Headed for the middle, within 60 degrees, it rolls on: the sample
  // fighters turn back most of their flight, and their breaks never rolled.
  // Once rolling it rolls on until the edge is within its turn's room ahead:
  // the roll swings the heading, and cut once off 30 degrees the rolls came
  // to 113 degrees at most in twelve minutes of breaks, and in two runs of
  // three to none at all. Asked for a second's roll of room more, in four
  // evade runs of ten no break rolled; held until headed in, the breaks
  // waited low in their climbs and eight fighters of twelve servers flew out
  // in three minutes.
  // A break begins, unless headed in, only with the room to roll out of it
  // as well, some three seconds' flight past the turn's room, and a turned
  // back one rolls on only with that room: begun with the edge just beyond
  // the turn's room, a break was cut there still rolling hard at whatever
  // bank, and its turn back began with seconds of rolling round; on 25
  // sample servers nearly every fighter that left the world in twelve minutes
  // had just broken so. With this room one left it where five had, and the
  // evade runs' breaks still roll hard.
  const float room = planeTurnRoom(body) + c_breakRollOut * std::sqrt(tes2::dot(body.velocity, body.velocity));
  const bool rollsOn =
      state.rolling && !planeOutsideWorld(terrain, body.position) && !planeNearWorldEdge(terrain, body, room);
  const bool noRoomToBegin = !state.rolling && planeNearWorldEdge(terrain, body, room);
  if ((planeTurnsBack(terrain, pilot.vehicle->getFlight(), body) || noRoomToBegin) && !planeHeadedIn(terrain, body) &&
      !rollsOn) {
    writeInput(controls, info.driveRollControl, 0.0f);
    ok = true;
    finished = true;
    return true;
  }
  if (!state.rolling && height >= c_rollFrom) {
    state.rolling = true;
    state.started = now;
  }
  if (state.rolling) state.rolled += towards * turned;
  state.up = body.up;
  state.right = body.right;
  ok = true;
  if (state.rolled >= roll->getValue(1) || (state.rolling && height < c_lowest) ||
      now - state.started >= c_rollSeconds) {
    writeInput(controls, info.driveRollControl, 0.0f);
    finished = true;
    return true;
  }
  if (!state.rolling) {
    // Straight on and up: the flight's climb limit keeps the nose where the speed allows.
    const tes2::Vec3 ahead = body.position + tes2::Vec3{f.x, 0.0f, f.z} * 300.0f + tes2::Vec3{0.0f, 100.0f, 0.0f};
    ok = planeMoveControl(terrain, pilot.vehicle->getFlight(), body, info, ahead, 1.0f, controls, c_rollFrom + 20.0f);
    return true;
  }
  pilot.vehicle->getFlight().flown = true;
  writeInput(controls, info.driveRollControl, towards);
  writeInput(controls, info.drivePitchControl, -c_holdNose * body.up.y);
  writeInput(controls, info.driveTurnControl, 0.0f);
  writeInput(controls, info.driveThrottleControl, 1.0f);
  return true;
}

}  // namespace orka::ks::ai
