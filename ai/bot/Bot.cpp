#include "ai/bot/Bot.h"

#include "ai/bot/AIClock.h"
#include "ai/bot/AIObjectAdapter.h"
#include "ai/bot/AIObjectInformation.h"
#include "ai/bot/AIObjectParts.h"
#include "ai/bot/AITemplates.h"

namespace orka::ks::ai {

namespace {

constexpr uint32_t typeBit(int type) { return 1u << uint32_t(type); }

float clockNow() {
  AIClock* clock = AIClock::instance();
  return clock ? clock->now() : 0.0f;
}

PhysicalObjectPart* physicalPartOf(const AIObjectInformation* info) {
  AIObjectAdapter* object = info ? info->getAIObject() : nullptr;
  return object ? dynamic_cast<PhysicalObjectPart*>(object->getPart(AITemplate::c_physical)) : nullptr;
}

}  // namespace

bool Bot::updateEquipment(bool* lost) {
  AIObjectAdapter* object = m_player ? aiObjectOf(m_player->getVehicle()) : nullptr;
  // The next decision starts afresh.
  m_needsNewPlan = true;
  m_runsDefaultPlan = false;
  if (!object) {
    resetPaths();
    m_soldierHandle = c_noAIObjectHandle;
    if (lost) *lost = true;
    return true;
  }
  if (lost) *lost = false;
  const AIObjectHandle handle = object->getInformationHandle(m_side);
  if (handle == m_soldierHandle && handle != c_noAIObjectHandle) return false;

  m_aircraft = false;
  AIObjectInformation* old = resolveAIObject(m_soldierHandle);
  // A landing craft its player left alive is put to rest, so it does not drift off.
  const uint32_t landingCraft = typeBit(ITNaval) | typeBit(ITTransportation);
  if (old && isPlayerAlive() && old->getAIObject()->isPrimary() && (old->getTypes() & landingCraft) == landingCraft)
    if (PhysicalObjectPart* physical = physicalPartOf(old); physical && physical->isPhysicsAwake())
      physical->restPhysicsIfSide(old->getAIObject()->getSide());
  m_equipmentChangeTime = clockNow();
  resetPaths();
  AIObjectInformation* next = resolveAIObject(handle);
  // The strategic AI counts the bot where it is now.
  if (old) old->setTemperature(old->getTemperature() * 0.75f);
  if (next) next->setTemperature(next->getTemperature() * 1.3333334f);
  if (handle == c_noAIObjectHandle) {
    m_soldierHandle = c_noAIObjectHandle;
    return true;
  }
  if (PhysicalObjectPart* physical = physicalPartOf(next); physical && physical->isPhysicsAwake())
    physical->wakePhysicsIfSide(m_side);
  m_soldierHandle = handle;
  m_behaviourMark = false;
  m_stepFlag = false;
  resetControls(true, true, true);
  return true;
}

bool Bot::checkEquipmentLost() {
  if (!isPlayerAlive()) {
    m_lostNotice = true;
    return true;
  }
  if (!m_lostNotice) return false;
  m_lostNotice = false;
  return true;
}

void Bot::updateAircraftFlag() {
  const AIObjectInformation* info = resolveAIObject(m_soldierHandle);
  m_aircraft = info && (info->getTypes() & typeBit(ITAir));
}

}  // namespace orka::ks::ai
