// The entries of the lower levels of detail: the Medium and Light moves,
// which place the bot's object directly instead of pressing inputs, the
// soldier's pose and the immediate sensing.
#include <cmath>

#include "ai/actionplan/BAPControlActions.h"
#include "ai/actionplan/BAPMoveActions.h"
#include "ai/actionplan/BAPOwnActions.h"
#include "ai/actionplan/BAPWrappers.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/entries/ControlEntries.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "ai/planinterpreter/LodMoves.h"
#include "ai/planinterpreter/VehicleControl.h"

namespace orka::ks::ai {

namespace {

bool holds(BAPCondition* condition, IBot& bot) { return condition && condition->evaluate(bot); }

// How a Medium entry resets the inputs before it moves the object.
enum class Reset { Vehicle, Boat, Soldier, None };

void resetMovement(IControlledBot& body, Reset reset) {
  switch (reset) {
    case Reset::Vehicle:
      groundVehicleResetControls(body.controls(), true, false, false);
      break;
    case Reset::Boat: {
      // Its done answer is of no use here: the entry moves the boat itself.
      bool done = true;
      boatResetControls(VehicleBody{}, body.controls(), true, false, false, done);
      break;
    }
    case Reset::Soldier:
      infantryResetControls(body.controls(), true, false, false);
      break;
    case Reset::None:
      break;
  }
}

// What every Medium and Light move starts with: the plan step (a move to an
// object makes none), the move statement's end condition, and the bot's body,
// ground and frame, with the input controller stopped. False when the step
// ends here, with `answer` as the entry's answer.
struct LodMoveStart {
  BAPAMoveTo* action = nullptr;
  IControlledBot* body = nullptr;
  ILodGround* ground = nullptr;
  tes2::Mat4 frame;
};

bool startLodMove(BAPControlEntry& entry, BAPStatement& statement, IBot& bot, bool& ok, bool& finished, bool planStep,
                  LodMoveStart& start, bool& answer) {
  answer = true;
  start.action = dynamic_cast<BAPAMoveTo*>(&statement);
  if (!start.action) {
    answer = entry.BAPControlEntry::execute(statement, bot, ok, finished);
    return false;
  }
  if (planStep) bot.onControlEntry();
  // A move to an object follows its target until this holds: without it a bot
  // that arrived would stand there until its next decision.
  if (holds(start.action->getEndCondition(), bot)) {
    ok = true;
    finished = true;
    return false;
  }
  finished = false;
  start.body = asControlled(&bot);
  start.ground = start.body ? start.body->getLodGround() : nullptr;
  if (!start.body || !start.ground || !start.body->getObjectFrame(start.frame)) {
    ok = false;
    finished = true;
    return false;
  }
  start.body->stopInputController();
  return true;
}

// One Medium step of a move to a point (target none) or to an object.
bool mediumMove(BAPControlEntry& entry, BAPStatement& statement, IBot& bot, bool& ok, bool& finished, MediumMove move,
                Reset reset, bool toObject) {
  LodMoveStart start;
  bool answer = true;
  if (!startLodMove(entry, statement, bot, ok, finished, !toObject, start, answer)) return answer;
  BAPAMoveTo* action = start.action;
  IControlledBot* body = start.body;
  const tes2::Mat4& frame = start.frame;
  ILodGround* ground = start.ground;
  resetMovement(*body, reset);
  if (toObject) {
    ObjectPlace target;
    const auto* finding = dynamic_cast<BAPAMoveToObjectFinding*>(action);
    if (finding && !body->getPlace(finding->getTargetObject(), target)) {
      ok = true;
      finished = true;
      return true;
    }
  }
  action->update(bot, false);
  const tes2::Vec2 target = action->getTarget(&ok);
  if (!ok) {
    finished = true;
    return true;
  }
  if (move.kind == MediumMove::Soldier) {
    const int32_t pose = action->getPoseSelector().choose(body->getDanger(), body->getAreaValue(),
                                                          AIClock::nowOrZero(), frame.row(3));
    body->setWantedPose(pose);
    move.pose = body->getPose();
  }
  move.halfUnitRule = !toObject;
  move.boxHeight = body->getBoxHeight();
  tes2::Mat4 next;
  if (!mediumStep(frame, target, action->getTolerance(), body->getMobileValues(), body->getTimeStep(), move, *ground,
                  next)) {
    // Arrived: a move to a point ends with its path, one to an object follows on.
    if (!toObject) finished = bot.isPathComplete();
    return true;
  }
  if (move.kind == MediumMove::Boat && !toObject) {
    // A boat under way is no longer its spawner's: the spawner may make the next.
    body->detachObjectFromSpawner();
    // On a searched path a boat keeps to its map: from a point off it, it may
    // only move onto it.
    if (action->usesPathFinding() && !body->isPassableForObject({frame.row(3).x, frame.row(3).z}) &&
        !body->isPassableForObject({next.row(3).x, next.row(3).z}))
      return true;
  }
  body->setObjectFrame(next);
  action->setResult(0);
  return true;
}

MediumMove mediumOf(MediumMove::Kind kind, float speedFactor) {
  MediumMove move;
  move.kind = kind;
  move.speedFactor = speedFactor;
  return move;
}

bool lightMove(BAPControlEntry& entry, BAPStatement& statement, IBot& bot, bool& ok, bool& finished, bool soldier) {
  LodMoveStart start;
  bool answer = true;
  if (!startLodMove(entry, statement, bot, ok, finished, true, start, answer)) return answer;
  BAPAMoveTo* action = start.action;
  IControlledBot* body = start.body;
  const tes2::Mat4& frame = start.frame;
  ILodGround* ground = start.ground;
  // Nothing else moves the path on at this level: the entry does, as the
  // finding moves do at the levels above, before it reads the first point.
  body->followPath();
  tes2::Vec2 point;
  if (!action->usesPathFinding()) {
    // A straight move searches no path: the bot's path is another move's, done
    // or given up. It steers at its own target until within its tolerance;
    // on that path a landing craft's run in to the beach stood at the landing
    // zone's edge, where its path to the zone had ended, for good.
    bool hasTarget = false;
    point = action->getTarget(&hasTarget);
    const tes2::Vec3 at = frame.row(3);
    if (!hasTarget || std::hypot(point.x - at.x, point.y - at.z) <= action->getTolerance()) {
      ok = true;
      return true;
    }
  } else if (!body->getFirstPathPoint(point)) {
    // A path whose search failed has no point, and only a new request gives
    // it one: the levels above end the move and plan anew, this one waits.
    // When no path will come (the goal's request refused, as for a jeep sent
    // to a point it cannot drive to) it ends as they do: the bot stood in its
    // move for minutes, until it was killed.
    if (dynamic_cast<BAPAMoveToFinding*>(action) &&
        body->renewPath(action->getGoal()) == IControlledBot::PathRenewal::None) {
      ok = false;
      finished = true;
      return true;
    }
    ok = true;
    return true;
  }
  const int32_t pose = body->getPose();
  // At the last point of a complete path a move to a point ends with its
  // path, as a Medium move's does (one to an object follows on): a path that
  // ended short of the move's end condition (its last cell a few units from
  // the goal) kept a jeep stepping about that point for good, its behaviour
  // never planning anew.
  if (dynamic_cast<BAPAMoveToFinding*>(action) && body->isPathFinished()) {
    const tes2::Vec3 at = frame.row(3);
    const float step = lightStepLength(body->getMobileValues().maxSpeed, body->getTimeStep(), soldier, pose);
    if (std::hypot(point.x - at.x, point.y - at.z) <= step) {
      ok = true;
      finished = true;
      return true;
    }
  }
  if (soldier) {
    // At light detail the bot feels no danger of its own: what it remembers stands in.
    const int32_t wanted = action->getPoseSelector().choose(body->getMemoryCount(), body->getAreaValue(),
                                                            AIClock::nowOrZero(), frame.row(3));
    ok = infantryPoseControl(body->controls(), pose, wanted);
  }
  const float maxSpeed = body->getMobileValues().maxSpeed;
  LightHeadway* headway = body->getLightHeadway();
  if (headway) point = headway->aim(frame.row(3), point, lightStepLength(maxSpeed, body->getTimeStep(), soldier, pose));
  tes2::Mat4 next;
  lightStep(frame, point, maxSpeed, body->getTimeStep(), soldier, pose, *ground, next);
  body->setObjectFrame(next);
  action->setResult(0);
  return true;
}

}  // namespace

bool EntryMoveToMedium::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  return mediumMove(*this, statement, bot, ok, finished, mediumOf(MediumMove::Vehicle, 0.6f), Reset::Vehicle, false);
}
bool EntryMoveToMediumBoat::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  return mediumMove(*this, statement, bot, ok, finished, mediumOf(MediumMove::Boat, 0.9f), Reset::Boat, false);
}
bool EntryMoveToMediumSoldier::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  return mediumMove(*this, statement, bot, ok, finished, mediumOf(MediumMove::Soldier, 1.0f), Reset::Soldier, false);
}
bool EntryMoveToObjectMedium::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  return mediumMove(*this, statement, bot, ok, finished, mediumOf(MediumMove::Vehicle, 0.6f), Reset::Vehicle, true);
}
bool EntryMoveToObjectMediumBoat::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  return mediumMove(*this, statement, bot, ok, finished, mediumOf(MediumMove::Boat, 0.6f), Reset::None, true);
}
bool EntryMoveToObjectMediumSoldier::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  return mediumMove(*this, statement, bot, ok, finished, mediumOf(MediumMove::Soldier, 1.0f), Reset::Soldier, true);
}
bool EntryMoveToLight::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  return lightMove(*this, statement, bot, ok, finished, false);
}
bool EntryMoveToLightSoldier::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  return lightMove(*this, statement, bot, ok, finished, true);
}

bool EntrySoldierPose::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* action = dynamic_cast<BAPASoldierPose*>(&statement);
  if (!action) return BAPControlEntry::execute(statement, bot, ok, finished);
  IControlledBot* body = asControlled(&bot);
  ObjectPlace own;
  if (!body || !ownPlaceOf(body, own)) {
    ok = false;
    finished = false;
    return false;
  }
  const int32_t pose =
      action->getPoseSelector().choose(body->getDanger(), body->getAreaSideValue(), AIClock::nowOrZero(), own.position);
  ok = true;
  if (body->getPose() == pose) {
    finished = action->getEndCondition() ? action->getEndCondition()->evaluate(bot) : true;
    return true;
  }
  if (holds(action->getApplyCondition(), bot)) body->setWantedPose(pose);
  finished = false;
  return true;
}

bool EntryInfoWrapper::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* wrapper = dynamic_cast<BAPInfoWrapper*>(&statement);
  if (!wrapper) return BAPControlEntry::execute(statement, bot, ok, finished);
  auto* aimed = dynamic_cast<BAPInfoWrapperTarget*>(wrapper);
  if (!aimed) return wrapper->execute(bot, ok, finished);
  IControlledBot* body = asControlled(&bot);
  ObjectPlace target;
  if (!body || !body->getPlace(aimed->target, target)) {
    ok = false;
    finished = true;
    return true;
  }
  const bool result = wrapper->execute(bot, ok, finished);
  body->resolveShotAt(aimed->target);
  return result;
}

bool EntrySense::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* action = dynamic_cast<BAPASense*>(&statement);
  if (!action) return BAPControlEntry::execute(statement, bot, ok, finished);
  ok = true;
  finished = true;
  if (holds(action->getEndCondition(), bot)) return true;
  if (holds(action->getSenseCondition(), bot)) {
    bot.onControlEntry();
    if (IControlledBot* body = asControlled(&bot)) body->senseNow();
    return true;
  }
  finished = false;
  return true;
}

}  // namespace orka::ks::ai
