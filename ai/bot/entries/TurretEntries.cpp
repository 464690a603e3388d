// The entries that point a view or a gun steered like a player would: with
// the mouse (look and aim) or with two key-driven aim axes. They keep nothing
// themselves; the remaining angle errors go back into the statement.
#include <cmath>

#include "ai/actionplan/BAPAimActions.h"
#include "ai/actionplan/BAPLookActions.h"
#include "ai/bot/bots/IControlledBot.h"
#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/entries/ControlEntries.h"
#include "ai/planinterpreter/ControlFunctions.h"
#include "engine/io/InputMaps.h"

namespace orka::ks::ai {

namespace io = tes2::io;
using tes2::Vec3;

namespace {

// The head of the three entries; false when the step is over. deviation is
// set to pi when the statement stops looking or aiming.
template <class SetDeviation>
bool startTurret(BAPCondition* end, IBot& bot, IControlledBot*& soldier, const AIControlInfoPlugInBase*& info,
                 bool& ok, bool& finished, SetDeviation setDeviation) {
  bot.onControlEntry();
  if (end && end->evaluate(bot)) {
    ok = true;
    finished = true;
    setDeviation(Aimer::c_pi);
    return false;
  }
  finished = false;
  soldier = dynamic_cast<IControlledBot*>(&bot);
  ObjectPlace own;
  info = soldier ? soldier->getControlInfo() : nullptr;
  if (!soldier || !info || !soldier->getPlace(soldier->getObjectHandle(), own)) {
    finished = true;
    ok = false;
    setDeviation(Aimer::c_pi);
    return false;
  }
  return true;
}

// The direction to point the weapon in: the aim's solution, else straight at
// the target. False (the step failed and ends) without either.
bool aimDirection(BAPAAimAt& aim, IControlledBot& soldier, IBot& bot, AimWeapon& weapon, Vec3& direction,
                  bool& ok, bool& finished) {
  if (soldier.getAimWeapon(soldier.getObjectHandle(), weapon)) {
    if (aim.solveAim(weapon, 0.5f, bot, direction)) return true;
    if (aim.getTargetVector(weapon.muzzle.row(3), direction)) {
      direction = unitVector(direction);
      return true;
    }
  }
  finished = true;
  ok = false;
  aim.setAimErrorHorizontal(Aimer::c_pi);
  return false;
}

float inputValue(const io::PlayerInputState& state, int32_t input) {
  return input >= 0 && input < io::c_playerInputCount && state.hasInput(input) ? state.values[input] : 0.0f;
}

}  // namespace

bool EntryMouseTurretLookAt::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* look = dynamic_cast<BAPALookBase*>(&statement);
  if (!look) return BAPControlEntry::execute(statement, bot, ok, finished);
  AIBreadcrumbs::write("AIPlanInterpreter/EntryMouseTurretLookAt", 67);
  IControlledBot* soldier = nullptr;
  const AIControlInfoPlugInBase* info = nullptr;
  auto deviation = [look](float value) { look->setLookDeviation(value); };
  if (!startTurret(look->getEndCondition(), bot, soldier, info, ok, finished, deviation)) return true;
  Vec3 direction;
  look->getLookTarget(direction, ok);
  if (!ok) {
    look->setLookDeviation(Aimer::c_pi);
    return true;
  }
  direction = unitVector(direction);
  const tes2::Mat4 view = soldier->getViewTransform();
  float vertical = 0.0f, horizontal = 0.0f;
  MouseControl::lookTowards(direction, view, vertical, horizontal, look->getLookParameter(), *info,
                            soldier->getLookPartAngles(), soldier->controls(), nullptr);
  look->setLookDeviation(horizontal);
  look->setViewDirection(view.row(2));
  return true;
}

bool EntryMouseTurretAimAt::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* aim = dynamic_cast<BAPAAimAt*>(&statement);
  if (!aim) return BAPControlEntry::execute(statement, bot, ok, finished);
  AIBreadcrumbs::write("AIPlanInterpreter/EntryMouseTurretAimAt", 73);
  IControlledBot* soldier = nullptr;
  const AIControlInfoPlugInBase* info = nullptr;
  auto deviation = [aim](float value) { aim->setAimErrorHorizontal(value); };
  if (!startTurret(aim->getEndCondition(), bot, soldier, info, ok, finished, deviation)) return true;
  AimWeapon weapon;
  Vec3 d;
  if (!aimDirection(*aim, *soldier, bot, weapon, d, ok, finished)) return true;
  ok = true;
  float vertical = 0.0f, horizontal = 0.0f;
  MouseControl::lookTowards(d, soldier->getViewTransform(), vertical, horizontal, 0.0f, *info,
                            soldier->getLookPartAngles(), soldier->controls(), nullptr);
  const Vec3 muzzle = weapon.muzzle.row(3);
  drawDebugLine(muzzle, muzzle + d, 0xffu);
  drawDebugLine(muzzle, muzzle + weapon.muzzle.row(2), 0x8888ffu);
  aim->setAimErrors(horizontal, vertical);
  return true;
}

bool EntryKeyTurretAimAt::execute(BAPStatement& statement, IBot& bot, bool& ok, bool& finished) {
  auto* aim = dynamic_cast<BAPAAimAt*>(&statement);
  if (!aim) return BAPControlEntry::execute(statement, bot, ok, finished);
  AIBreadcrumbs::write("AIPlanInterpreter/EntryKeyTurretAimAt", 66);
  IControlledBot* soldier = nullptr;
  const AIControlInfoPlugInBase* info = nullptr;
  auto deviation = [aim](float value) { aim->setAimErrorHorizontal(value); };
  if (!startTurret(aim->getEndCondition(), bot, soldier, info, ok, finished, deviation)) return true;
  AimWeapon weapon;
  Vec3 d;
  if (!aimDirection(*aim, *soldier, bot, weapon, d, ok, finished)) return true;

  const tes2::Mat4& m = weapon.muzzle;
  const float a1 = std::acos(clampUnit(tes2::dot(d, m.row(1)))) - (Aimer::c_pi / 2.0f);
  float a2 = std::acos(clampUnit(tes2::dot(d, m.row(0)))) - (Aimer::c_pi / 2.0f);
  // Behind the weapon: the long way to the same side.
  if (tes2::dot(d, m.row(2)) < 0.0f) a2 = (a2 >= 0.0f ? 1.0f : -1.0f) * Aimer::c_pi - a2;

  using V = AIControlInfoPlugInBase;
  io::PlayerInputState& state = soldier->controls();
  ControlAxis vertical{inputValue(state, info->aimVerticalControl)};
  ControlAxis horizontal{inputValue(state, info->aimHorizontalControl)};
  vertical.regulateAngle(a1, a1 - aim->getAimErrorVertical(), info->values[V::c_pitchSensitivity],
                         info->values[V::c_pitchLookAhead], info->values[V::c_pitchScale]);
  horizontal.regulateAngle(a2, a2 - aim->getAimErrorHorizontal(), info->values[V::c_rollSensitivity],
                           info->values[V::c_rollLookAhead], info->values[V::c_rollScale]);
  setCheckedInput(state, info->aimVerticalControl, vertical.value, "1");
  setCheckedInput(state, info->aimHorizontalControl, horizontal.value, "1");
  aim->setAimErrors(a2, a1);
  ok = true;
  return true;
}

}  // namespace orka::ks::ai
