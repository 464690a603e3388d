// The bot's decisions and plan step: weighing its behaviours within a budget,
// taking the chosen behaviour's script, running it, and the strict ownership
// of that script between the bot and its behaviours.
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "ai/planinterpreter/BAPStatement.h"
#include "ai/planinterpreter/BotScript.h"
#include "ai/planinterpreter/PlanDataObject.h"
#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIWeaponObject.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotControlLink.h"
#include "ai/bot/bots/BotSettings.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/bots/SideBotNotices.h"
#include "engine/core/Debug.h"
#include "engine/world/IAIMain.h"

namespace orka::ks::ai {

namespace {

// The equipment type of the Unit plug-in behind the information; -1 without
// a Unit information part.
int32_t equipmentTypeOf(const AIObjectInformation* info) {
  if (!info || !(info->getPartMask() & (1u << AITemplate::c_unit))) return -1;
  const auto* unit = unitObjectPartOf(info->getAIObject()->getPart(AITemplate::c_unit));
  return unit && unit->getPlugIn() ? unit->getPlugIn()->equipmentType : -1;
}

void tellSAIOfVehicle(int32_t side, int32_t index) { tellSideBotVehicleChanged(tes2::world::g_aiMain, side, index); }

}  // namespace

Bot::Bot(int32_t index)
    : m_index(index),
      m_controlLink(std::make_unique<BotControlLink>()),
      m_botSettings(std::make_unique<BotSettings>()) {
  m_behaviours.assign(s_behaviourCount, nullptr);
}

Bot::~Bot() {
  destroyScript();
  clearOwnedStatementList(m_ownedStatements);
  resetPerception();
  // The bot's player goes with it: a reset or killed AI leaves no player that nobody plays.
  m_playerLink->removePlayerFromGame();
}

// --- The infantry fire plans followed for the report ---

void Bot::beginFirePlan(const BotScript* script, int32_t burst, int32_t weaponSlot, AIObjectHandle target) {
  endFirePlan(FirePlanEnd::c_rebuilt);
  const AIWeaponData* weapon = weaponInSlot(weaponSlot);
  if (!script || !weapon) return;
  m_firePlan.script = script;
  m_firePlan.start = AIClock::exactNowOrZero();
  m_firePlan.slot = weaponSlot;
  m_firePlan.ammunition = weapon->getAmmunition();
  m_firePlan.target = target;
  ObjectPlace own;
  m_firePlan.from = getPlace(m_soldierHandle, own) ? own.position : tes2::Vec3{};
  m_firePlan.run = FirePlanRun{int32_t(m_lodLevel), burst, 0, 0.0f, weapon->getShotInterval()};
}

void Bot::countFirePlanRounds() {
  const AIWeaponData* weapon = weaponInSlot(m_firePlan.slot);
  if (!weapon || m_firePlan.ammunition < 0) return;
  // Each drop of the magazine as it comes: a reload within the plan fills it
  // again, and the difference from its start alone counted the rounds less
  // the refill, below zero.
  const int32_t now = weapon->getAmmunition();
  if (now < m_firePlan.ammunition) m_firePlan.run.rounds += m_firePlan.ammunition - now;
  m_firePlan.ammunition = now;
}

const char* Bot::firePlanEndName(FirePlanEnd end) {
  switch (end) {
    case FirePlanEnd::c_replaced: return "replaced";
    case FirePlanEnd::c_finished: return "finished";
    case FirePlanEnd::c_failed: return "failed";
    case FirePlanEnd::c_reset: return "reset";
    case FirePlanEnd::c_rebuilt: return "rebuilt";
  }
  return "?";
}

void Bot::endFirePlan(FirePlanEnd end, int32_t next) {
  if (!m_firePlan.script) return;
  FirePlanRun run = m_firePlan.run;
  run.lasted = static_cast<float>(AIClock::exactNowOrZero() - m_firePlan.start);
  countFirePlanRounds();
  run.rounds = m_firePlan.run.rounds;
  run.end = end;
  run.next = next;
  ObjectPlace own;
  if (getPlace(m_soldierHandle, own)) {
    const tes2::Vec3 d = own.position - m_firePlan.from;
    run.walked = std::sqrt(d.x * d.x + d.z * d.z);
  }
  ObjectPlace target;
  run.targetAlive = getPlace(m_firePlan.target, target) && (!target.hasCover || target.health > 0.0f);
  m_firePlan.script = nullptr;
  // A report that nobody asks for keeps the last few.
  if (m_endedFirePlans.size() >= 64) m_endedFirePlans.erase(m_endedFirePlans.begin());
  m_endedFirePlans.push_back(run);
}

std::vector<Bot::FirePlanRun> Bot::takeEndedFirePlans() {
  std::vector<FirePlanRun> ended;
  ended.swap(m_endedFirePlans);
  return ended;
}

void Bot::noteCoverArrival(CoverArrival arrival) {
  if (const AIObjectInformation* own = resolveAIObject(getEquipment())) arrival.at = own->getPosition();
  // Like the fire plans: a report that nobody asks for keeps the last few.
  if (m_coverArrivals.size() >= 16) m_coverArrivals.erase(m_coverArrivals.begin());
  m_coverArrivals.push_back(std::move(arrival));
}

std::vector<Bot::CoverArrival> Bot::takeCoverArrivals() {
  std::vector<CoverArrival> arrivals;
  arrivals.swap(m_coverArrivals);
  return arrivals;
}

void Bot::destroyScript() {
  BotScript::destroy(this, m_botScript);
  setBotScript(nullptr);
}

// --- Behaviours ---

void Bot::installBehaviour(BehaviourPart* behaviour, int32_t kind) {
  if (kind < 0 || kind > 0xffff) return;
  if (size_t(kind) >= m_behaviours.size()) m_behaviours.resize(size_t(kind) + 1, nullptr);
  if (behaviour) {
    const size_t group = behaviour->getPriorityLevel();
    if (m_behaviourGroups.size() <= group) m_behaviourGroups.resize(group + 1);
    std::vector<uint16_t>& list = m_behaviourGroups[group];
    if (!m_behaviours[size_t(kind)] && std::find(list.begin(), list.end(), uint16_t(kind)) == list.end())
      list.push_back(uint16_t(kind));
  }
  m_behaviours[size_t(kind)] = behaviour;
  m_controlLink->setPart(kind, behaviour);
}

bool Bot::getBehaviourUtility(int32_t id, float& utility) const {
  BehaviourPart* behaviour = id >= 0 ? getBehaviour(id) : nullptr;
  if (!behaviour) return false;
  // The part keeps one utility per bot; reading it changes nothing.
  utility = behaviour->getUtility(const_cast<Bot&>(*this));
  return true;
}

BehaviourPart* Bot::getCurrentBehaviour() const { return getBehaviour(m_botSettings->behaviourId); }

void Bot::resetBehaviours() {
  for (BehaviourPart* behaviour : m_behaviours)
    if (behaviour) behaviour->resetForBot(*this);
}

bool Bot::setupBehaviours() {
  const AIObjectInformation* info = resolveAIObject(m_soldierHandle);
  const int32_t type = equipmentTypeOf(info);
  IAISettings* settings = IAISettings::instance();
  if (type < 0 || !settings) return false;
  m_interpreter = settings->getInterpreter(type);
  const int count = std::max(settings->getNBehaviours(), 0);
  for (int kind = 0; kind < count; ++kind) {
    BehaviourPart* behaviour = settings->getVehicleBehaviour(type, kind);
    if (behaviour && !behaviour->isApplicable(info->getAIObject())) behaviour = nullptr;
    installBehaviour(behaviour, kind);
    if (behaviour) behaviour->resetForBot(*this);
  }
  m_controlLink->reset();
  m_botSettings->reset();
  setMoveOrder(std::unique_ptr<BotOrder>(checkAllocation(new (std::nothrow) PositionOrder(info->getPosition()))));
  return true;
}

bool Bot::rebuildBehaviours() {
  if (!resolveAIObject(m_soldierHandle)) return false;
  // The running script belongs to the behaviours and interpreter it replaces.
  destroyScript();
  m_needsNewPlan = true;
  return setupBehaviours();
}

void Bot::clearPlanSupport() {
  if (m_auxiliaryPlanObject) m_auxiliaryPlanObject->reset();
  clearOwnedStatementList(m_ownedStatements);
}

bool Bot::takeScriptMoveOrder(std::unique_ptr<BotOrder> order) {
  if (!m_scriptControlled) return false;
  setMoveOrder(std::move(order));
  m_holdsScriptOrder = m_order != nullptr;
  return true;
}

void Bot::reset() {
  m_stepFlag = false;
  m_holdsScriptOrder = false;  // respawned, the bot is its side's again
  // And so are his weights: a sentry who died on his scripted beat kept his
  // move at a hundred times the rest, and respawned as a landing craft's
  // coxswain he sailed to the beach and never got out, nor fought again.
  if (m_scriptWeightsTied) {
    m_scriptWeights.clear();
    m_scriptWeightsTied = false;
    updateBehaviourWeights();
  }
  endFirePlan(FirePlanEnd::c_reset);  // before the next life's weapon is counted against it
  destroyScript();
  m_heldInputs = 0;  // no plan holds a button any more
  clearOwnedStatementList(m_ownedStatements);
  m_planLocked = false;
  m_needsNewPlan = true;
  m_firstHandleList.clear();
  m_groupByte = 255;
  resetBehaviours();
  resetPaths();
  resetPerception();
  m_handleList.clear();
}

// --- State value and orders ---

void Bot::addToStateValue(float amount) {
  m_stateValue += amount * m_stateRate;
  if (m_levelTable) m_levelTable->apply(*this);
}

bool Bot::receiveOrder(std::unique_ptr<BehaviourOrder> order) {
  if (!m_usePersonal || !order) return false;
  m_personalFactors = order->weights;
  m_groupByte = order->behaviourId;
  m_firstHandleList.clear();
  ORKA_LOG(tes2::DTDebug) << "Bot " << getIndex() << " recieved new order for behaviour " << order->behaviourId
                           << ".";
  m_behaviourOrder = std::move(order);
  m_orderPending = true;
  updateBehaviourWeights();
  return true;
}

// --- Decisions ---

float Bot::effectiveWeight(int32_t kind, const BehaviourPart* current) const {
  const float weight = size_t(kind) < m_weights.size() ? m_weights[size_t(kind)] : 0.0f;
  if (m_needsNewPlan) return weight;
  // A missing modifier vector or curve counts as 1.
  const float* factors = current ? current->getModifiers() : nullptr;
  const BehaviourPart* behaviour = getBehaviour(kind);
  const float age = behaviour ? m_botSettings->ageFactor(*behaviour, AIClock::nowOrZero()) : 1.0f;
  return age * (factors ? factors[kind] : 1.0f) * weight;
}

int32_t Bot::makeDecision(const double* budget) {
  for (float* damage : {m_damage, m_secondDamage}) {
    damage[0] = 0.8f * damage[0] + 0.2f * damage[1];
    damage[1] = 0.0f;
  }
  if (!m_equipmentChanged) {
    AIObjectAdapter* object = m_playerLink->getAIComponent();
    if (!object) {
      m_soldierHandle = c_noAIObjectHandle;
      m_equipmentChanged = true;
    } else {
      m_equipmentChanged = object->getInformationHandle(m_side) != m_soldierHandle;
    }
  }
  if (m_equipmentChanged) {
    m_equipmentChanged = false;
    bool lost = false;
    if (!updateEquipment(&lost)) {
      if (m_usesFallbackScript) {
        setupBehaviours();
        m_usesFallbackScript = false;
        tellSAIOfVehicle(m_side, m_index);
      }
    } else {
      destroyScript();
      m_needsNewPlan = true;
      if (!lost && resolveAIObject(m_soldierHandle)) {
        setupBehaviours();
        m_usesFallbackScript = false;
        tellSAIOfVehicle(m_side, m_index);
      } else {
        installFallbackScript();
        m_usesFallbackScript = true;
        m_soldierHandle = c_noAIObjectHandle;
        return 0;
      }
    }
  }

  const double t0 = AIClock::realTimeOrZero();
  const double limit = t0 + (budget ? *budget : 0.0);
  if (m_orderPending) {
    m_needsNewPlan = true;
    m_orderPending = false;
  }
  if (m_needsNewPlan) {
    m_botSettings->behaviourId = -1;
    m_botSettings->baseTime = AIClock::nowOrZero();
  }
  const BehaviourPart* current = getCurrentBehaviour();

  // Evaluated kinds wait here and go to the back of their groups, so the next
  // decision starts with the ones this one did not reach.
  int32_t count = 0;
  std::vector<uint16_t> evaluated;
  bool outOfTime = false;
  for (size_t group = 0; group < m_behaviourGroups.size() && !outOfTime; ++group) {
    std::vector<uint16_t>& list = m_behaviourGroups[group];
    while (!list.empty()) {
      const uint16_t kind = list.front();
      list.erase(list.begin());
      BehaviourPart* behaviour = getBehaviour(kind);
      if (!behaviour) continue;
      const float weight = effectiveWeight(kind, current);
      if (weight > 0.0f && !behaviour->lacksGenerator()) {
        ++count;
        behaviour->updateUtility(*this, true, weight);
      }
      evaluated.push_back(kind);
      if (AIClock::realTimeOrZero() < limit) continue;
      // Out of time: the later groups are weighed as starved and move up one,
      // behind the ids still waiting there, so they reach the front within a
      // few decisions without overtaking them.
      for (size_t later = std::max<size_t>(group, 1); later < m_behaviourGroups.size(); ++later) {
        std::vector<uint16_t>& starved = m_behaviourGroups[later];
        std::erase_if(starved, [this](uint16_t k) { return getBehaviour(k) == nullptr; });
        for (uint16_t k : starved)
          if (const float w = effectiveWeight(k, current); w > 0.0f && !getBehaviour(k)->lacksGenerator())
            getBehaviour(k)->updateUtility(*this, false, w);
        std::vector<uint16_t>& above = m_behaviourGroups[later - 1];
        above.insert(above.end(), starved.begin(), starved.end());
        starved.clear();
      }
      outOfTime = true;
      break;
    }
  }

  // The debug path view draws the order's waypoints still ahead, as the
  // move behaviours have just advanced it.
  m_debugView.moveOrderKind = m_order ? m_order->getKind() : 0;
  m_debugView.moveOrderPoints.clear();
  if (m_order) m_order->waypointPositions(m_debugView.moveOrderPoints);

  if (m_needsNewPlan || m_controlLink->needsReselect(*this, 0.87f, 1.15f)) m_controlLink->latchUtility(*this);
  // The bot's parts answer themselves as the active part.
  auto* chosen = dynamic_cast<BehaviourPart*>(m_controlLink->getActivePart());
  m_botSettings->behaviourId = chosen ? chosen->getBehaviourId() : -1;
  m_botSettings->baseTime = AIClock::nowOrZero();

  // The running script goes to the chosen behaviour while it is still wanted;
  // otherwise the bot frees it.
  if (m_botScript && (m_needsNewPlan || !chosen || !m_botScript->switchOwner(this, chosen))) destroyScript();
  BotScript* script = chosen ? chosen->startPlan(*this) : nullptr;
  // The behaviour may have freed the old script; one it replaced comes back
  // to the bot, which frees it.
  if (script != m_botScript) {
    if (m_botScript) m_botScript->switchOwner(chosen, this);
    destroyScript();
    resetControls(true, true, true);
  }
  m_botScript = nullptr;
  if (script && script->switchOwner(chosen, this)) {
    m_botScript = script;
    m_needsNewPlan = false;
    m_runsDefaultPlan = false;
  } else {
    m_needsNewPlan = true;
  }

  for (uint16_t kind : evaluated)
    if (BehaviourPart* behaviour = getBehaviour(kind)) {
      const size_t group = behaviour->getPriorityLevel();
      if (m_behaviourGroups.size() <= group) m_behaviourGroups.resize(group + 1);
      m_behaviourGroups[group].push_back(kind);
    }
  return count;
}

// --- The plan step ---

void Bot::interpretScript(bool& ok, bool& finished) {
  // The interpreter holds the script of a bot without equipment itself; a bot
  // without an interpreter runs its script directly.
  if (m_interpreter) {
    m_interpreter->interpretScript(m_botScript, *this, ok, finished);
    return;
  }
  if (checkEquipmentLost()) {
    ok = true;
    finished = false;
    return;
  }
  m_botScript->execute(*this, ok, finished);
}

void Bot::pressAboveTerrain() {
  using tes2::io::c_PIMenuSelect9;
  const AIObjectInformation* info = resolveAIObject(m_soldierHandle);
  if (!info || !m_input.hasInput(c_PIMenuSelect9)) return;
  if (!(info->getTypes() & (1u << ITSoldier))) {
    m_input.setInput(c_PIMenuSelect9, 0.0f);
    return;
  }
  IAIWorld* world = IAIWorld::instance();
  if (world && world->getHeightAbove(info->getPosition()) > 5.0f) m_input.setInput(c_PIMenuSelect9, 1.0f);
}

void Bot::holdTurnBack() {
  VehicleBody body;
  const auto* info = dynamic_cast<const AIControlInfo3dPlugIn*>(getControlInfo());
  if (info && getVehicleBody(body)) planeHoldTurnBack(getTerrain(), m_flight, body, *info, m_input);
}

bool Bot::runPlan() {
  m_stepFlag = false;
  // A change plan names the vehicle it heads for at every step; kept beyond
  // them, that vehicle was no obstacle of the bot's for good.
  clearTargetVehicle();
  collectShotResult();
  if (m_firePlan.script && m_firePlan.script != m_botScript)
    endFirePlan(FirePlanEnd::c_replaced,
                m_botScript && m_botScript->asStatement() ? m_botScript->asStatement()->getCreator() : -1);
  if (m_needsNewPlan || !m_botScript) {
    destroyScript();
    m_needsNewPlan = true;
    IAISettings* settings = IAISettings::instance();
    const int32_t type = equipmentTypeOf(resolveAIObject(m_soldierHandle));
    if (BehaviourPart* fallback = settings && type >= 0 ? settings->getDefaultBehaviour(type) : nullptr) {
      // The reset clears the generator's ready mark; marking it again lets any
      // default behaviour, not only Idle, give its script now.
      fallback->resetForBot(*this);
      if (BehaviourGenerator* generator = fallback->getGenerator()) generator->setReady(m_index);
      BotScript* script = fallback->startPlan(*this);
      if (script && script->switchOwner(fallback, this)) {
        m_botScript = script;
        m_runsDefaultPlan = true;
        m_needsNewPlan = false;
      }
    }
  }
  m_flight.flown = false;
  if (equipmentTypes() & typeBit(ITAir)) {
    const float now = AIClock::nowOrZero();
    if (m_flight.lastStep >= 0.0f) m_flight.longestGap = std::max(m_flight.longestGap, now - m_flight.lastStep);
    m_flight.lastStep = now;
    findAirTraffic();
  }
  if (!m_needsNewPlan) {
    bool ok = true;
    bool finished = false;
    interpretScript(ok, finished);
    if (m_firePlan.script && m_firePlan.script == m_botScript) {
      ++m_firePlan.run.steps;
      if (m_input.isPressed(tes2::io::c_PIFire)) ++m_firePlan.run.firing;
      if (getCurrentWeaponIndex() != m_firePlan.slot) ++m_firePlan.run.otherWeapon;
      const AIWeaponData* weapon = weaponInSlot(m_firePlan.slot);
      if (!weapon || !weapon->isReadyToFire()) ++m_firePlan.run.unready;
      countFirePlanRounds();
    }
    if (finished || !ok) {
      if (m_firePlan.script == m_botScript) endFirePlan(ok ? FirePlanEnd::c_finished : FirePlanEnd::c_failed);
      // A lock outlives no plan: a fighter's strafing pass ends with its lock
      // set, and its pilot then started no plan again until he died, his
      // plane flying on, circling, on his last inputs.
      m_planLocked = false;
      m_needsNewPlan = true;
      m_behaviourMark = false;
      resetControls(true, true, true);
    }
  }
  // By the equipment's type: the aircraft flag is never set.
  if ((equipmentTypes() & typeBit(ITAir)) && !m_flight.flown) holdTurnBack();
  pressAboveTerrain();
  updatePose();
  return !m_needsNewPlan;
}

}  // namespace orka::ks::ai
