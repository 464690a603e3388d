#include "ai/bot/bots/Bot.h"

#include "ai/bot/core/AIClock.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/bots/BotSettings.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/world/InformationGrid.h"
#include "ai/bot/world/InformationParts.h"
#include "engine/core/Debug.h"
#include "engine/world/IGame.h"
#include "engine/world/RootParent.h"

namespace orka::ks::ai {

namespace {

float clockNow() {
  AIClock* clock = AIClock::instance();
  return clock ? clock->now() : 0.0f;
}

PhysicalObjectPart* physicalPartOf(const AIObjectInformation* info) {
  AIObjectAdapter* object = info ? info->getAIObject() : nullptr;
  return object ? physicalObjectPartOf(object->getPart(AITemplate::c_physical)) : nullptr;
}

// The template name, the vehicle (root object) id and the object's own id of an information's object.
int32_t describeHeld(const AIObjectInformation& information, std::string& templateName, int32_t& vehicle) {
  AIObjectAdapter* object = information.getAIObject();
  tes2::world::IObject* worldObject = object ? object->getWorldObject() : nullptr;
  templateName = object ? object->getTemplateName() : std::string();
  tes2::world::IObject* root = worldObject ? tes2::world::getRootParent(worldObject) : nullptr;
  vehicle = root ? root->getId() : -1;
  return worldObject ? worldObject->getId() : -1;
}

}  // namespace

void Bot::noteEquipmentChange(const AIObjectInformation& from, const AIObjectInformation& to) {
  EquipmentChange change;
  change.behaviourId = m_botSettings ? m_botSettings->behaviourId : -1;
  change.time = clockNow();
  std::string fromTemplate;
  int32_t fromVehicle = -1;
  const int32_t fromObject = describeHeld(from, fromTemplate, fromVehicle);
  change.toObject = describeHeld(to, change.toTemplate, change.toVehicle);
  change.toSoldier = to.hasType(ITSoldier);
  if (!m_equipmentChanges.empty()) {
    EquipmentChange& last = m_equipmentChanges.back();
    if (last.toSoldier && last.toObject == fromObject && change.time - last.time < 1.0f) {
      // On from the soldier the last change left him in: one change.
      last.toTemplate = change.toTemplate;
      last.toVehicle = change.toVehicle;
      last.toObject = change.toObject;
      last.toSoldier = change.toSoldier;
      last.time = change.time;
      return;
    }
  }
  change.fromTemplate = std::move(fromTemplate);
  change.fromVehicle = fromVehicle;
  if (m_equipmentChanges.size() >= 64) m_equipmentChanges.erase(m_equipmentChanges.begin());
  m_equipmentChanges.push_back(std::move(change));
}

std::vector<Bot::EquipmentChange> Bot::takeEquipmentChanges() {
  std::vector<EquipmentChange> changes;
  changes.swap(m_equipmentChanges);
  return changes;
}

namespace {

// Informations of objects that stand still: no Mobile part.
class WithoutMobilePart final : public IInformationPredicate {
 public:
  bool accept(AIObjectInformation& information) const override { return information.getPart(2) == nullptr; }
};

}  // namespace

void Bot::collectNearbyObjects(std::vector<AIObjectHandle>& out) {
  m_nearbyObjects.clear();
  const AIObjectInformation* own = resolveAIObject(m_soldierHandle);
  const PhysicalInformationPart* physical = own ? physicalPartOf(own->getPart(0)) : nullptr;
  IAIWorld* world = IAIWorld::instance();
  if (physical && world) {
    const tes2::Vec3 at = own->getPosition();
    const tes2::Vec3 centre(at.x, 0.0f, at.z);
    const WithoutMobilePart standing;
    for (int32_t side : {m_side, 0})
      for (bool unit : {true, false})
        if (InformationGrid* grid = world->getInformationGrid(side, unit))
          grid->queryCircle(centre, physical->getExtent(), m_nearbyObjects, &standing);
  }
  m_nearbyObjectsTime = clockNow();
  out = m_nearbyObjects;
}

bool Bot::updateEquipment(bool* lost) {
  AIObjectAdapter* object = m_playerLink->getAIComponent();
  // The next decision starts afresh.
  m_needsNewPlan = true;
  m_runsDefaultPlan = false;
  if (!object) {
    resetPaths();
    m_flight = PlaneFlight{};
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
  // The next plane starts with its take-off; one already flying ends it at
  // its first control step.
  m_flight = PlaneFlight{};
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
  if (old && next) noteEquipmentChange(*old, *next);
  m_soldierHandle = handle;
  m_behaviourMark = false;
  m_stepFlag = false;
  resetControls(true, true, true);
  return true;
}

tes2::io::PlayerInputState Bot::botInputState() {
  using namespace tes2::io;
  PlayerInputState state;
  for (int index : {c_PIYaw, c_PIPitch, c_PIRoll, c_PIThrottle, c_PIMouseLookX, c_PIMouseLookY, c_PIFire, c_PIUse,
                    c_PIMenuSelect1, c_PIMenuSelect2, c_PIMenuSelect3, c_PIMenuSelect4, c_PIMenuSelect5,
                    c_PIMenuSelect6, c_PIMenuSelect7, c_PIMenuSelect8, c_PIMenuSelect9, c_PIAltFire, c_PIReload,
                    c_PILie, c_PICrouch})
    state.setHasInput(index, true);
  return state;
}

uint32_t Bot::equipmentTypes() const {
  const AIObjectInformation* info = resolveAIObject(m_soldierHandle);
  return info ? info->getTypes() : 0;
}

void Bot::resetControls(bool axes, bool look, bool buttons) {
  using namespace tes2::io;
  const uint32_t types = equipmentTypes();
  if (axes) {
    clearInput(c_PIYaw);
    clearInput(c_PIPitch);
    clearInput(c_PIRoll);
    if (!(types & typeBit(ITAir))) clearInput(c_PIThrottle);
  }
  if (look) {
    clearInput(c_PIMouseLookX);
    clearInput(c_PIMouseLookY);
  }
  if (buttons) {
    m_heldInputs = 0;
    clearInput(c_PIFire);
    clearInput(c_PIAltFire);
    for (int index = c_PIMenuSelect1; index <= c_PIMenuSelect6; ++index) clearInput(index);
    // A soldier keeps its pose buttons; anything else lets them go.
    if (isDisabled() || !(types & typeBit(ITSoldier))) {
      clearInput(c_PICrouch);
      clearInput(c_PILie);
    }
    clearInput(c_PIUse);
    clearInput(c_PIReload);
  }
}

bool Bot::applyControls(bool clearTransient) {
  using namespace tes2::io;
  if (clearTransient) {
    // A button a continuous trigger holds stays down: a heal held while
    // frames went by without a plan step broke into a session a gap.
    for (int index : {c_PILie, c_PIFire, c_PIAltFire, c_PIReload})
      if (!isInputHeld(index)) clearInput(index);
  }
  m_lastControls = m_input;
  if (!getPlayer() || !tes2::world::g_game) return false;
  m_playerLink->sendInputs(m_input);
  return true;
}

void Bot::updatePose() {
  using namespace tes2::io;
  const AIObjectInformation* info = resolveAIObject(m_soldierHandle);
  if (!info) return;
  const float now = clockNow();
  if (m_desiredPose != 3 && !m_posePending && now - m_posePressTime < 10.0f) {
    // A lie press lasts one frame; a held crouch stays.
    clearInput(c_PILie);
    return;
  }
  const int32_t current = info->getAIObject()->getPose();
  if (current < 1 || current > 3) {
    m_desiredPose = 1;
    m_posePending = false;
    return;
  }
  if (m_desiredPose < 1 || m_desiredPose > 3) {
    if (current != 1) ORKA_LOG(tes2::DTError) << "Internal error, unknown pose.";
    return;
  }
  if (current == m_desiredPose) {
    // Arrived: crouch stays held while crouching, everything else lets go.
    m_input.setInput(c_PICrouch, current == 2 ? 1.0f : 0.0f);
    clearInput(c_PILie);
    m_posePending = false;
    return;
  }
  // Crouch and lie toggle: standing up from either presses the button of the pose held.
  const bool crouch = m_desiredPose == 2;
  const bool lie = m_desiredPose == 3 || (m_desiredPose == 1 && current == 3);
  m_input.setInput(c_PICrouch, crouch ? 1.0f : 0.0f);
  m_input.setInput(c_PILie, lie ? 1.0f : 0.0f);
  m_posePressTime = now;
  m_posePending = true;
}

void Bot::updateBehaviourWeights() {
  const auto factor = [](const std::vector<float>& factors, size_t i) {
    return i < factors.size() ? factors[i] : 1.0f;
  };
  m_weights.assign(s_behaviourCount, 0.0f);
  for (size_t i = 0; i < m_weights.size(); ++i) {
    const int id = int(i);
    float weight = (m_baseBehaviourValues ? m_baseBehaviourValues->get(id) : 1.0f) * factor(m_levelFactors, i) *
                   (s_basicWeights ? s_basicWeights->get(id) : 1.0f);
    if (m_usePersonal) weight *= factor(m_personalFactors, i);
    m_weights[i] = weight * factor(m_scriptWeights, i);
  }
}

bool Bot::setScriptWeights(const ScriptBehaviourWeights& weights) {
  return setScriptWeightsAndTargets(weights, {});
}

bool Bot::setScriptWeightsAndTargets(const ScriptBehaviourWeights& weights, const std::vector<int32_t>& targets) {
  if (!m_scriptControlled) return false;
  if (weights.weights)
    m_scriptWeights.assign(weights.weights, weights.weights + weights.count);
  else
    m_scriptWeights.clear();
  m_scriptBehaviourId = weights.behaviourId;
  m_scriptWeightsTied = false;
  m_scriptTargets = targets;
  updateBehaviourWeights();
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
