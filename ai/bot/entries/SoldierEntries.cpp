// The entries that walk a soldier and press buttons: moves to a point, to an
// object and along a direction, the reset of inputs, and the two triggers.
#include <cmath>

#include "ai/actionplan/BAPATrigger.h"
#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/entries/ControlEntries.h"
#include "ai/bot/entries/DirectionFollowing.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

namespace io = tes2::io;

namespace {

bool holds(BAPCondition* condition, IBot& bot) { return condition && condition->evaluate(bot); }

void fail(bool& ok, bool& finished) {
  ok = false;
  finished = true;
}

// The fire buttons first refresh the aim error of the weapon in hand; false
// when the statement fails (a current weapon without weapon data).
bool refreshAimError(IControlledBot& bot, int32_t input, bool& ok, bool& finished) {
  if (input != io::c_PIFire && input != io::c_PIAltFire) return true;
  const AimErrorRefresh refresh = bot.getAimErrorRefresh();
  if (refresh.kind == AimErrorRefresh::c_fail) {
    fail(ok, finished);
    return false;
  }
  if (refresh.kind == AimErrorRefresh::c_refresh) bot.updateAimError(extraAimError(refresh));
  return true;
}

// The weapon in hand cannot fire now (between two rounds, reloading, or
// not yet in hand): a fire press would go unheard, so the trigger waits.
bool fireWaits(IControlledBot& bot, int32_t input) {
  if (input != io::c_PIFire) return false;
  const int32_t index = bot.getCurrentWeaponIndex();
  const IWeaponSlot* weapon = index >= 0 ? bot.getWeapon(index) : nullptr;
  return weapon && !weapon->isReady();
}

// Walks towards the move's target; finishesOnArrival: a move to a point ends
// when the bot's path is complete, one to an object keeps following.
bool walkSoldier(BAPAMoveTo& move, IControlledBot& soldier, IBot& bot, const ObjectPlace& own,
                 const AIControlInfoPlugInBase& info, bool finishesOnArrival, bool& ok, bool& finished) {
  const tes2::Vec2 p{own.position.x, own.position.z};
  move.update(bot, false);
  const tes2::Vec2 t = move.getTarget(&ok);
  if (!ok) {
    finished = true;
    return true;
  }
  tes2::Vec2 d{t.x - p.x, t.y - p.y};
  const float distance = std::sqrt(d.lengthSquared());
  if (move.getTolerance() > distance) {
    ok = infantryResetControls(soldier.controls(), true, false, false);
    finished = finishesOnArrival && bot.isPathComplete();
    return true;
  }
  d *= 1.0f / distance;
  bool turning = false;
  ok = infantryMoveControl({d.x, 0.0f, d.y}, soldier.controls(), own.position, soldier.getViewTransform(), info,
                           turning, soldier.getSpeedSetting());
  if (ok) {
    const int32_t pose = move.getPoseSelector().choose(soldier.getDanger(), soldier.getAreaValue(),
                                                       AIClock::nowOrZero(), own.position);
    soldier.setWantedPose(pose);
    move.setResult(turning ? 1 : 0);
  }
  return true;
}

// The common first steps of the move entries; false when the step is over.
bool startMove(BAPCondition* stop, IBot& bot, IControlledBot*& soldier, ObjectPlace& own,
               const AIControlInfoPlugInBase*& info, bool& ok, bool& finished) {
  if (holds(stop, bot)) {
    ok = true;
    finished = true;
    return false;
  }
  finished = false;
  soldier = dynamic_cast<IControlledBot*>(&bot);
  info = soldier ? soldier->getControlInfo() : nullptr;
  if (!soldier || !info || !soldier->getPlace(soldier->getObjectHandle(), own)) {
    fail(ok, finished);
    return false;
  }
  soldier->startInputController();
  return true;
}

}  // namespace

bool EntryInfanteryResetControls::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* reset = dynamic_cast<BAPAResetControls*>(&statement);
  auto* soldier = dynamic_cast<IControlledBot*>(&bot);
  if (!reset || !soldier) return BAPControlEntry::execute(statement, bot, ok, finished);
  if (reset->isSingleInput())
    writeInput(soldier->controls(), reset->getInputId(), 0.0f);
  else
    infantryResetControls(soldier->controls(), reset->resetsAxes(), reset->resetsMouseLook(), reset->resetsButtons());
  ok = true;
  finished = true;
  return true;
}

bool EntryInfanteryMoveTo::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* move = dynamic_cast<BAPAMoveTo*>(&statement);
  if (!move) return BAPControlEntry::execute(statement, bot, ok, finished);
  bot.onControlEntry();
  IControlledBot* soldier = nullptr;
  ObjectPlace own;
  const AIControlInfoPlugInBase* info = nullptr;
  if (!startMove(move->getEndCondition(), bot, soldier, own, info, ok, finished)) return true;
  return walkSoldier(*move, *soldier, bot, own, *info, true, ok, finished);
}

bool EntryInfanteryMoveToObject::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* move = dynamic_cast<BAPAMoveToObjectFinding*>(&statement);
  if (!move) return BAPControlEntry::execute(statement, bot, ok, finished);
  IControlledBot* soldier = nullptr;
  ObjectPlace own;
  const AIControlInfoPlugInBase* info = nullptr;
  if (!startMove(move->getEndCondition(), bot, soldier, own, info, ok, finished)) return true;
  ObjectPlace target;
  if (!soldier->getPlace(move->getTargetObject(), target)) {
    fail(ok, finished);
    return true;
  }
  return walkSoldier(*move, *soldier, bot, own, *info, false, ok, finished);
}

bool EntryInfanteryMoveToDirection::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* move = dynamic_cast<IMoveToDirection*>(&statement);
  if (!move) return BAPControlEntry::execute(statement, bot, ok, finished);
  IControlledBot* soldier = nullptr;
  ObjectPlace own;
  const AIControlInfoPlugInBase* info = nullptr;
  if (!startMove(move->getStopCondition(), bot, soldier, own, info, ok, finished)) return true;
  const tes2::Vec2 f{own.forward.x, own.forward.z};
  DirectionFollower follower;
  follower.position = {own.position.x, own.position.z};
  follower.forward = f;
  follower.right = unitPlaneVector({f.y, -f.x}, 1.4210855e-14f);
  follower.speed = soldier->getSpeedSetting();
  follower.mapped = soldier->getMapValues(follower.value, follower.end);
  float error = 0.0f, pathDistance = 0.0f;
  ok = directionError(*move, bot, follower, error, pathDistance);
  if (!ok) {
    finished = true;
    return true;
  }
  const float speed = pathDistance < 0.0f ? 0.0f : follower.speed;  // no speed along a bare direction
  const float band = 10.0f * c_deg2Rad;
  io::PlayerInputState& state = soldier->controls();
  writeInput(state, io::c_PIMouseLookX, std::fabs(error) <= band ? error / band : 5.0f * signOf(error));
  writeInput(state, io::c_PIThrottle, std::fabs(speed) < 6.829f ? speed * 0.14643432f : signOf(speed));
  const int32_t pose =
      move->getPoseSelector().choose(soldier->getDanger(), soldier->getAreaValue(), AIClock::nowOrZero(), own.position);
  ok = infantryPoseControl(state, soldier->getPose(), pose);
  return true;
}

bool EntryTrigger::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* trigger = dynamic_cast<BAPATrigger*>(&statement);
  auto* soldier = dynamic_cast<IControlledBot*>(&bot);
  if (!trigger || !soldier) return BAPControlEntry::execute(statement, bot, ok, finished);
  const int32_t input = trigger->getInput();
  if (!refreshAimError(*soldier, input, ok, finished)) return true;
  io::PlayerInputState& state = soldier->controls();
  ok = true;
  if (holds(trigger->getSecondCondition(), bot)) {
    // A trigger that ends here starts its next run unpressed.
    setCheckedInput(state, input, 0.0f, "1");
    trigger->setPressed(false);
    finished = true;
  } else if (trigger->isPressed()) {
    setCheckedInput(state, input, 0.0f, "1");
    trigger->setPressed(false);
    finished = true;
  } else if (holds(trigger->getFirstCondition(), bot) && !fireWaits(*soldier, input)) {
    setCheckedInput(state, input, 1.0f, "1");
    trigger->setPressed(true);
    finished = false;
  } else {
    setCheckedInput(state, input, 0.0f, "1");
    finished = false;
  }
  return true;
}

bool EntryTriggerContinously::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* trigger = dynamic_cast<BAPATriggerContinously*>(&statement);
  auto* soldier = dynamic_cast<IControlledBot*>(&bot);
  if (!trigger || !soldier) return BAPControlEntry::execute(statement, bot, ok, finished);
  const int32_t input = trigger->getInput();
  if (!refreshAimError(*soldier, input, ok, finished)) return true;
  io::PlayerInputState& state = soldier->controls();
  ok = true;
  finished = false;
  if (holds(trigger->getStopCondition(), bot)) {
    finished = true;  // the button keeps its last value
  } else if (holds(trigger->getPressCondition(), bot)) {
    setCheckedInput(state, input, 1.0f, "2");
    trigger->setPressed(true);
    soldier->holdInput(input, true);
  } else if (trigger->getReleaseCondition() && trigger->isPressed() &&
             !trigger->getReleaseCondition()->evaluate(bot)) {
    setCheckedInput(state, input, 1.0f, "2");
    soldier->holdInput(input, true);
  } else {
    setCheckedInput(state, input, 0.0f, "2");
    soldier->holdInput(input, false);
  }
  return true;
}

bool directionError(IMoveToDirection& move, IBot& bot, const DirectionFollower& follower, float& error,
                    float& pathDistance) {
  const tes2::Vec2& p = follower.position;
  const tes2::Vec2& f = follower.forward;
  const tes2::Vec2& r = follower.right;
  constexpr float c_halfPi = 1.5707964f;
  error = 0.0f;
  pathDistance = -1.0f;
  if (move.isDirectionMode(bot)) {
    const tes2::Vec3 direction = move.getDirection();
    const float s = clampUnit(direction.x * r.x + direction.z * r.y);
    if (direction.x * f.x + direction.z * f.y > 0.0f)
      error = c_halfPi - std::acos(s);
    else
      error = s > 0.0f ? c_halfPi : (s < 0.0f ? -c_halfPi : 0.0f);
    return true;
  }
  bool ok = true;
  const tes2::Vec2 pathPoint = move.getPathPoint();
  tes2::Vec2 a{pathPoint.x - p.x, pathPoint.y - p.y};
  float d1 = std::sqrt(a.lengthSquared());
  tes2::Vec2 target = move.getTarget(&ok);
  tes2::Vec2 b{target.x - p.x, target.y - p.y};
  float d2 = std::sqrt(b.lengthSquared());
  const float v = follower.speed;
  const bool atEnd = follower.mapped && follower.value == follower.end;
  const bool nextToEnd = follower.mapped && follower.value == follower.end + 1;
  const bool passed = (atEnd && d1 < 4.0f) || (nextToEnd && d1 < 5.0f) || (!atEnd && !nextToEnd && d1 < 2.5f * v);
  if (passed) {
    move.advanceTarget(bot, false);
    a = b;
    d1 = d2;
    target = move.getTarget(&ok);
    b = {target.x - p.x, target.y - p.y};
    d2 = std::sqrt(b.lengthSquared());
  }
  if (!ok) return false;
  const float k = atEnd ? 0.0f : std::max(0.0f, (nextToEnd ? 2.5f : 4.5f) * v - d1);
  tes2::Vec2 aim = a;
  if (d2 > 0.0f) aim = {a.x + b.x / d2 * k, a.y + b.y / d2 * k};
  aim = unitPlaneVector(aim, 1.4210855e-14f);
  const float s = clampUnit(aim.x * r.x + aim.y * r.y);
  error = std::asin(s);
  if (aim.x * f.x + aim.y * f.y < 0.0f) error = signOf(error) * 90.0f * c_deg2Rad;
  pathDistance = d1;
  return true;
}

}  // namespace orka::ks::ai
