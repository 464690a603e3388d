#include "ai/bot/fire/FireGeneratorBase.h"

#include <new>

#include "ai/bot/world/AITemplates.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/fire/FireKinds.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/planinterpreter/ControlFunctions.h"

namespace orka::ks::ai {

FireGeneratorBase::FireGeneratorBase(int32_t behaviourId)
    : BehaviourGenerator(behaviourId),
      m_targets(behaviourBotCount(), c_noAIObjectHandle),
      m_weapons(behaviourBotCount(), -1) {}

AIObjectHandle FireGeneratorBase::getTarget(int32_t botIndex) const {
  const AIObjectHandle* target = m_targets.at(botIndex);
  return target ? *target : c_noAIObjectHandle;
}

int32_t FireGeneratorBase::getPreferredWeapon(int32_t botIndex) const {
  const int32_t* weapon = m_weapons.at(botIndex);
  return weapon ? *weapon : -1;
}

void FireGeneratorBase::storeTarget(int32_t botIndex, AIObjectHandle target, int32_t weaponIndex, bool flagA,
                                    bool flagB) {
  if (AIObjectHandle* slot = m_targets.at(botIndex)) *slot = target;
  if (int32_t* slot = m_weapons.at(botIndex)) *slot = weaponIndex;
  m_flagA = flagA;
  m_flagB = flagB;
  setReady(botIndex);
}

// --- the vehicle fire generators' hand-over ---

int32_t BBPFire2d::setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) {
  return setTarget(bot, target, weaponIndex, flagA, flagB, false);
}

int32_t BBPFire2d::setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB,
                             bool found) {
  if (uint8_t* slot = m_found.at(bot.getIndex())) *slot = found ? 1 : 0;
  storeTarget(bot.getIndex(), target, weaponIndex, flagA, flagB);
  return bot.getIndex();
}

bool BBPFire2d::getFound(int32_t botIndex) const {
  const uint8_t* found = m_found.at(botIndex);
  return found && *found != 0;
}

int32_t BBPFire2dDriver::setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) {
  storeTarget(bot.getIndex(), target, weaponIndex, flagA, flagB);
  return bot.getIndex();
}

int32_t BBPFire3d::setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) {
  storeTarget(bot.getIndex(), target, weaponIndex, flagA, flagB);
  return bot.getIndex();
}

int32_t BBPFireGuided::setTarget(Bot& bot, AIObjectHandle target, int32_t weaponIndex, bool flagA, bool flagB) {
  storeTarget(bot.getIndex(), target, weaponIndex, flagA, flagB);
  return bot.getIndex();
}

// --- plan pieces ---

uint64_t fireInputMask(int32_t input) { return playerInputBit(input); }

uint64_t FireControlMasks::turnMask() const { return fireInputMask(turnInput); }

FireControlMasks fireControlMasks(const AIControlInfoPlugInBase* controlInfo) {
  FireControlMasks masks;
  if (!controlInfo) return masks;
  masks.drive = fireInputMask(controlInfo->driveThrottleControl) | fireInputMask(controlInfo->driveTurnControl);
  masks.aim = fireInputMask(controlInfo->aimVerticalControl) | fireInputMask(controlInfo->aimHorizontalControl);
  masks.look = fireInputMask(controlInfo->lookVerticalControl) | fireInputMask(controlInfo->lookHorizontalControl);
  masks.turnInput = controlInfo->driveTurnControl;
  return masks;
}

PlanDataObject* makePlanValue(std::vector<PlanDataObject*>& owned) {
  PlanDataObject* value = checkAllocation(new (std::nothrow) PlanDataObject());
  if (value) owned.push_back(value);
  return value;
}

bool BAPConValueLess::evaluate(IBot& /*bot*/) {
  if (m_firstProvider) m_firstProvider->update();
  if (m_secondProvider) m_secondProvider->update();
  if (!m_first || !m_second) return false;
  return m_floats ? m_first->value < m_second->value : m_first->count < m_second->count;
}

}  // namespace orka::ks::ai
