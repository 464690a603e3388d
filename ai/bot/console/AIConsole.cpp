#include "ai/bot/console/AIConsole.h"

#include <new>
#include <utility>

#include "ai/bot/main/AIMain.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/entries/ControlEntries.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IAISettingsConfig.h"
#include "ai/bot/strategy/Strategy.h"
#include "engine/world/IGame.h"

namespace orka::ks::ai {

namespace {

template <class T>
BAPControlEntry* make() {
  return checkAllocation(new (std::nothrow) T());
}

struct EntryKind {
  const char* name;
  BAPControlEntry* (*make)();
};

// "PlaneRoll" is a second object of the reset-controls kind; "PlaneRoll3d"
// serves the aircraft's roll order, which no other entry does.
const EntryKind c_entries[] = {
    {"TankMoveTo", &make<EntryTankMoveTo>},
    {"TankMoveToObject", &make<EntryTankMoveToObject>},
    {"TankMoveToDirection", &make<EntryTankMoveToDirection>},
    {"TankResetControls", &make<EntryTankResetControls>},
    {"TankTurnTo", &make<EntryTankTurnTo>},
    {"CarMoveTo", &make<EntryCarMoveTo>},
    {"CarMoveToDirection", &make<EntryCarMoveToDirection>},
    {"CarMoveToObject", &make<EntryCarMoveToObject>},
    {"CarResetControls", &make<EntryCarResetControls>},
    {"PlaneMoveTo", &make<EntryPlaneMoveTo>},
    {"PlaneMoveToDirection", &make<EntryPlaneMoveToDirection>},
    {"PlaneMoveToObject", &make<EntryPlaneMoveToObject>},
    {"PlaneAimAt", &make<EntryPlaneAimAt>},
    {"PlaneResetControls", &make<EntryPlaneResetControls>},
    {"PlaneRoll", &make<EntryPlaneResetControls>},
    {"PlaneRoll3d", &make<EntryPlaneRoll3d>},
    {"BoatMoveTo", &make<EntryBoatMoveTo>},
    {"BoatMoveToObject", &make<EntryBoatMoveToObject>},
    {"BoatMoveToDirection", &make<EntryBoatMoveToDirection>},
    {"BoatResetControls", &make<EntryBoatResetControls>},
    {"InfanteryMoveTo", &make<EntryInfanteryMoveTo>},
    {"InfanteryMoveToObject", &make<EntryInfanteryMoveToObject>},
    {"InfanteryMoveToDirection", &make<EntryInfanteryMoveToDirection>},
    {"InfanteryResetControls", &make<EntryInfanteryResetControls>},
    {"Trigger", &make<EntryTrigger>},
    {"TriggerContinously", &make<EntryTriggerContinously>},
    {"KeyTurretAimAt", &make<EntryKeyTurretAimAt>},
    {"MouseTurretAimAt", &make<EntryMouseTurretAimAt>},
    {"MouseTurretLookAt", &make<EntryMouseTurretLookAt>},
    {"Sense", &make<EntrySense>},
    {"SoldierPose", &make<EntrySoldierPose>},
    {"MoveToLight", &make<EntryMoveToLight>},
    {"MoveToLightSoldier", &make<EntryMoveToLightSoldier>},
    {"MoveToMedium", &make<EntryMoveToMedium>},
    {"MoveToMediumBoat", &make<EntryMoveToMediumBoat>},
    {"MoveToMediumSoldier", &make<EntryMoveToMediumSoldier>},
    {"MoveToObjectMedium", &make<EntryMoveToObjectMedium>},
    {"MoveToObjectMediumBoat", &make<EntryMoveToObjectMediumBoat>},
    {"MoveToObjectMediumSoldier", &make<EntryMoveToObjectMediumSoldier>},
    {"InfoWrapper", &make<EntryInfoWrapper>},
};

// -1 without settings, as for a name never given.
int vehicleId(const std::string& name) {
  IAISettings* settings = IAISettings::instance();
  return settings ? settings->getVehicleId(name) : -1;
}

bool maxBotsSet() {
  IAISettings* settings = IAISettings::instance();
  return settings && settings->getMaxNBots() != -1;
}

bool behavioursSet() {
  IAISettings* settings = IAISettings::instance();
  return settings && settings->getNBehaviours() != -1;
}

}  // namespace

AIConsole::AIConsole() : AISingleInstance<AIConsole>(this) {
  // An entry that cannot be made stays listed without an object.
  for (const EntryKind& kind : c_entries) m_interpreterEntries[kind.name].reset(kind.make());
}

AIConsole::~AIConsole() {
  m_aiMain.reset();
  clear();
  m_interpreterEntries.clear();
  if (tes2::world::g_game) tes2::world::g_game->setAiLevel(false);
}

void AIConsole::setAIMain(std::unique_ptr<AIMain> aiMain) { m_aiMain = std::move(aiMain); }

void AIConsole::setBehaviour(int32_t id, const std::string& name) {
  BehaviourRegistry* registry = getBehaviourRegistry();
  if (registry && behavioursSet()) registry->setBehaviourName(id, name);
}

std::string AIConsole::getBehaviour(int32_t id) const {
  BehaviourRegistry* registry = getBehaviourRegistry();
  if (!registry || !behavioursSet()) return {};
  return registry->getBehaviourName(id);
}

void AIConsole::setVehicleDefaultBehaviour(const std::string& vehicleType, const std::string& behaviourName) {
  BehaviourRegistry* registry = getBehaviourRegistry();
  IAISettingsConfig* config = IAISettingsConfig::instance();
  if (!registry || !config || !maxBotsSet()) return;
  int type = vehicleId(vehicleType);
  int32_t id = registry->getBehaviourId(behaviourName);
  if (type == -1 || id == -1) return;
  config->setDefaultBehaviour(type, id);
}

void AIConsole::setVehicleBehaviour(const std::string& vehicleType, const std::string& behaviourName,
                                   const std::string& kindName, const std::string& generatorName,
                                   int32_t behaviourParameter, uint32_t kindMask, const std::string& curveName,
                                   const std::string& modifierSetName) {
  BehaviourRegistry* registry = getBehaviourRegistry();
  IAISettingsConfig* config = IAISettingsConfig::instance();
  if (!registry || !config || !maxBotsSet()) return;
  int type = vehicleId(vehicleType);
  if (type == -1) return;
  const BehaviourModifierSet* set = findBehaviourModifiers(modifierSetName);
  if (!set) return;
  std::unique_ptr<BehaviourPart> behaviour;
  if (behaviourName != "NULL") {
    std::string error;
    behaviour = constructBehaviour(behaviourName, kindName, generatorName, behaviourParameter, kindMask, curveName,
                                   set->data(), error);
    if (!behaviour) return;
  }
  // "NULL" never declared has no id, which the settings do not take.
  int32_t id = registry->getBehaviourId(behaviourName);
  if (id == -1) return;
  config->setVehicleBehaviour(type, id, std::move(behaviour));
}

namespace {

// The settings and the vehicle type an interpreter body works on; false when
// either is missing.
bool resolveVehicle(const std::string& vehicleType, IAISettingsConfig*& config, int& type) {
  config = IAISettingsConfig::instance();
  type = vehicleId(vehicleType);
  return config && type != -1;
}

}  // namespace

void AIConsole::addInterpreterEntry(const std::string& vehicleType, const std::string& entryName) {
  IAISettingsConfig* config;
  int type;
  BAPControlEntry* entry = findInterpreterEntry(entryName);
  if (entry && resolveVehicle(vehicleType, config, type)) config->addInterpreterEntry(type, entry);
}

void AIConsole::addInterpreterEntry(const std::string& vehicleType, const std::string& entryName,
                                    BotLodLevel level) {
  IAISettingsConfig* config;
  int type;
  BAPControlEntry* entry = findInterpreterEntry(entryName);
  if (entry && resolveVehicle(vehicleType, config, type)) config->addInterpreterEntry(type, level, entry);
}

void AIConsole::removeInterpreterEntry(const std::string& vehicleType, const std::string& entryName,
                                       BotLodLevel level) {
  IAISettingsConfig* config;
  int type;
  BAPControlEntry* entry = findInterpreterEntry(entryName);
  if (entry && resolveVehicle(vehicleType, config, type)) config->removeInterpreterEntry(type, level, entry);
}

void AIConsole::activateDefaultInterpreter(const std::string& vehicleType, BAPStatementType statementType,
                                           BotLodLevel level) {
  IAISettingsConfig* config;
  int type;
  if (resolveVehicle(vehicleType, config, type)) config->activateDefaultInterpreter(type, statementType, level);
}

std::unique_ptr<BehaviourPart> AIConsole::constructBehaviour(const std::string& behaviourName,
                                                             const std::string& kindName,
                                                             const std::string& generatorName,
                                                             int32_t behaviourParameter, uint32_t kindMask,
                                                             const std::string& curveName, const float* modifiers,
                                                             std::string& error) const {
  BehaviourRegistry* registry = getBehaviourRegistry();
  int32_t id = registry ? registry->getBehaviourId(behaviourName) : -1;
  if (id == -1) {
    error = "Error: Behaviour '" + behaviourName + "' doesn't exist";
    return nullptr;
  }
  const UtilityCurve* curve = registry->findCurve(curveName);
  KindList kindList;
  for (int bit = 0; bit < 32; ++bit)
    if (kindMask & (uint32_t(1) << bit)) kindList.push_back(bit);
  const BehaviourFactory* factory = registry->findFactory(kindName);
  if (!factory) {
    error = "AIConsole::constructBehaviour, internal error";
    return nullptr;
  }
  return factory->create(id, generatorName, behaviourParameter, std::move(kindList), curve, modifiers);
}

}  // namespace orka::ks::ai
