// The movement kinds' utilities: following the move order (and its fixed
// rating that only asks for a new choice), idling, and roaming towards the
// most valuable unknown object around the bot.
#include <cstdint>

#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/perception/AIRadio.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/behaviour/BehaviourGenerators.h"
#include "ai/bot/behaviour/BehaviourKinds.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotOrders.h"
#include "ai/bot/bots/BotSettings.h"
#include "ai/bot/world/InformationParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/strategy/SAI.h"
#include "engine/world/IAIMain.h"

namespace orka::ks::ai {

namespace {

// What the radio tells the bot of moving: go raises it, hold and wait damp it.
float radioFactor(const Bot& bot) {
  const AIRadio* radio = AIRadio::instance();
  if (!radio || bot.getIndex() < 0) return 1.0f;
  const auto level = [&](RadioMessage message) { return radio->getMessageLevel(message, uint32_t(bot.getIndex())); };
  return (1.0f + level(RMLocalGo)) * (1.0f - level(RMLocalHoldPosition)) * (1.0f - level(RMLocalWait));
}

// The order weight while the bot's behaviour order names this behaviour.
float orderFactor(Bot& bot, int32_t behaviourId) {
  const BehaviourOrder* order = bot.getBehaviourOrder();
  return order && order->behaviourId == behaviourId ? bot.getBotSettings().skill : 1.0f;
}

// The move order's value where the bot's object stands; 0 without either.
float orderValue(Bot& bot, MoveOrder* order) {
  const AIObjectInformation* object = resolveAIObject(bot.getEquipment());
  return order && object ? order->update(object->getPosition(), bot) : 0.0f;
}

SAI* saiOf(int32_t side) {
  tes2::world::IAIMain* aiMain = tes2::world::g_aiMain;
  return aiMain ? aiMain->getSAI(side) : nullptr;
}

// The program's roam value: the strategic strength of a unit and of the
// object it is linked to for the bot's side.
float unitValue(const AIObjectInformation* object) {
  const auto* unit = object ? dynamic_cast<const UnitInformationPart*>(object->getPart(AITemplate::c_unit)) : nullptr;
  return unit ? unit->getStrategicStrengths()[0] : 0.0f;
}

float programRoamValue(Bot& bot, AIObjectHandle handle) {
  const AIObjectInformation* object = resolveAIObject(handle);
  float value = unitValue(object);
  const auto* unit = object ? dynamic_cast<const UnitInformationPart*>(object->getPart(AITemplate::c_unit)) : nullptr;
  const AIObjectHandle linked = unit ? unit->getLinkedInformationHandle(bot.getSide()) : c_noAIObjectHandle;
  if (linked != c_noAIObjectHandle && linked != handle) value += unitValue(resolveAIObject(linked));
  return value;
}

// Enemies within the AI world's roam radius (600 for aircraft, 75 else).
void programRoamList(Bot& bot, InformationList& out) {
  out.clear();
  if (IAIWorld* world = IAIWorld::instance()) world->findEnemyUnitsNearBot(out, bot, -1.0f);
}

}  // namespace

// --- Move to the ordered target ---

float BBMoveTo::updateUtility(Bot& bot, bool active, float weight) {
  BehaviourGenerator* generator = getGenerator();
  const int32_t index = bot.getIndex();
  const bool ready = generator && generator->isReady(index);
  if (!active) {
    setReselect(bot, false);
    if (!ready) setUtility(bot, 0.0f);
    const float utility = getUtility(bot);
    bot.addMoveUtility(utility);
    return utility;
  }
  MoveOrder* order = bot.getOrder();
  const float value = orderValue(bot, order) * orderFactor(bot, getBehaviourId());
  const float utility = radioFactor(bot) * weight * value;
  if (!(utility > 0.0f)) {
    setReselect(bot, ready);
    if (generator) generator->clearReady(index);
    setUtility(bot, 0.0f);
    return 0.0f;
  }
  setReselect(bot, order->isUpdated());
  if (auto* goTo = dynamic_cast<GotoWaypointGenerator*>(generator))
    goTo->requestPlan(index);
  else if (generator)
    generator->setReady(index);
  setUtility(bot, utility);
  bot.addMoveUtility(utility);
  return utility;
}

// --- Fixed move rating ---

float BBMoveToFixed::getFixedValue(const Bot& bot) const {
  const float* fixed = m_fixed.at(bot.getIndex());
  return fixed ? *fixed : 0.0f;
}

float BBMoveToFixed::updateUtility(Bot& bot, bool active, float weight) {
  float* fixed = m_fixed.at(bot.getIndex());
  if (!fixed) return 0.0f;
  if (!active) {
    setReselect(bot, false);
    bot.addMoveUtility(*fixed);
    return 0.0f;
  }
  const float radio = radioFactor(bot);
  MoveOrder* order = bot.getOrder();
  // Without a record the two read -22 and -44: every update refreshes then.
  const SAI* sai = saiOf(bot.getSide());
  const int32_t entry = sai ? sai->getBotCurrentArea(bot.getIndex()) : -22;
  const int32_t assigned = sai ? sai->getBotOrderArea(bot.getIndex()) : -44;
  if (entry != assigned) *fixed = orderValue(bot, order);
  *fixed *= orderFactor(bot, getBehaviourId());
  // Kept compounding from one update to the next until the next refresh.
  *fixed *= radio * weight;
  if (!(*fixed > 0.0f)) {
    setReselect(bot, false);
  } else {
    setReselect(bot, order && order->isUpdated());
    bot.addMoveUtility(*fixed);
  }
  return 0.0f;
}

// --- Idle ---

BBIdle::BBIdle(int32_t id, uint8_t parameter, std::unique_ptr<BehaviourGenerator> generator,
               const UtilityCurve* curve, const float* modifiers)
    : BehaviourPart(id, parameter, std::move(generator), {}, curve, modifiers) {
  setForAllBots(1.0f, false);
}

float BBIdle::updateUtility(Bot& bot, bool /*active*/, float weight) {
  if (auto* idle = dynamic_cast<IdleGenerator*>(getGenerator())) {
    const int32_t kind = idle->getVehicleKind();
    if (kind == 1 || kind == 3) idle->setReady(bot.getIndex());
    if (auto* air = dynamic_cast<BBPIdle3d*>(idle); air && kind == 2) air->setHoldValue(50.0f, bot.getIndex());
  }
  setUtility(bot, weight);
  return weight;
}

void BBIdle::resetForBot(Bot& bot) { setUtility(bot, 1.0f); }

// --- Roam ---

int32_t BBRoam::quadrantOf(const tes2::Vec3& d) {
  if (d.z >= 0.0f) return d.x < 0.0f ? 0 : 1;
  return d.x >= 0.0f ? 2 : 3;
}

int32_t BBRoam::sectorOf(const tes2::Vec3& d) {
  const float a = 0.70710677f * (d.x + d.z);
  const float b = 0.70710677f * (d.x - d.z);
  if (a >= 0.0f) return b < 0.0f ? 4 : 5;
  return b >= 0.0f ? 6 : 7;
}

float BBRoam::updateUtility(Bot& bot, bool active, float /*weight*/) {
  BehaviourGenerator* generator = getGenerator();
  const int32_t index = bot.getIndex();
  const auto stop = [&] {
    setReselect(bot, generator && generator->isReady(index));
    if (generator) generator->clearReady(index);
    setUtility(bot, 0.0f);
    return 0.0f;
  };
  const AIObjectInformation* own = resolveAIObject(bot.getEquipment());
  if (!active || !own) return stop();
  const tes2::Vec3 p = own->getPosition();
  (m_lister ? m_lister : programRoamList)(bot, m_objects);
  setTargetSlot(bot, -1);

  float best[8] = {};
  AIObjectHandle chosen[8];
  bool filled[8] = {};
  float total = 0.0f;
  for (AIObjectHandle handle : m_objects) {
    const AIObjectInformation* object = resolveAIObject(handle);
    if (!object || bot.findSensedInfo(handle)) continue;
    const tes2::Vec3 d = object->getPosition() - p;
    const float value = (m_valueOf ? m_valueOf : programRoamValue)(bot, handle);
    total += value;
    for (int32_t slot : {quadrantOf(d), sectorOf(d)}) {
      if (value > best[slot]) {
        best[slot] = value;
        chosen[slot] = handle;
        filled[slot] = true;
      }
    }
  }
  if (!(total > 0.0f) || !(total * orderFactor(bot, getBehaviourId()) > 0.0f)) return stop();

  float top = 0.0f;
  for (int32_t slot = 0; slot < 8; ++slot) {
    if (!filled[slot]) continue;
    // A tie replaces the earlier choice on a fair draw.
    if (best[slot] > top || (best[slot] == top && aiRandomUnit() > 0.5f)) {
      top = best[slot];
      setTargetSlot(bot, chosen[slot]);
    }
  }
  setReselect(bot, !(generator && generator->isReady(index)));
  if (auto* ground = dynamic_cast<BBPRoam2d*>(generator)) ground->setRoamPosition(index, p);
  if (auto* air = dynamic_cast<BBPRoam3d*>(generator)) air->setRoamTarget(getTargetSlot(bot), index);
  setUtility(bot, 0.8f);
  return 0.8f;
}

}  // namespace orka::ks::ai
