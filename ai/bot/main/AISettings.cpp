#include "ai/bot/main/AISettings.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "ai/bot/main/AILODManager.h"
#include "ai/bot/perception/AIRadio.h"
#include "ai/planinterpreter/BAPInterpreter.h"
#include "ai/bot/bots/BehaviourBases.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/IBotManager.h"
#include "game/root/GameHosts.h"

namespace orka::ks::ai {

namespace {

// Script counts size the tables; a size beyond memory is logged as a failed
// allocation instead of ending the program.
template <class F>
bool tryAllocate(F&& allocate) {
  try {
    allocate();
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  logAllocationFailed();
  return false;
}

constexpr int c_planStatementTypes = BAPSTUndefined;  // 31

bool validSide(int side) { return side == 1 || side == 2; }

}  // namespace

template <class T>
void AISettings::Table<T>::make(int nTypes, int nBehaviours) {
  cells.clear();
  types = behaviours = 0;
  if (!tryAllocate([&] { cells.resize(size_t(nTypes) * size_t(nBehaviours)); })) return;
  types = nTypes;
  behaviours = nBehaviours;
}

AISettings::AISettings() = default;

AISettings::~AISettings() = default;

BehaviourPart* AISettings::getVehicleBehaviour(int vehicleType, int behaviourId) {
  if (!m_vehicleBehaviours.contains(vehicleType, behaviourId)) return nullptr;
  return m_vehicleBehaviours.at(vehicleType, behaviourId).get();
}

BehaviourPart* AISettings::getDefaultBehaviour(int vehicleType) {
  if (vehicleType < 0 || size_t(vehicleType) >= m_defaultBehaviours.size()) return nullptr;
  return getVehicleBehaviour(vehicleType, m_defaultBehaviours[size_t(vehicleType)]);
}

BAPInterpreter* AISettings::getInterpreter(int vehicleType) {
  if (vehicleType < 0 || size_t(vehicleType) >= m_interpreters.size()) return nullptr;
  return m_interpreters[size_t(vehicleType)].get();
}

BehaviourGenerator* AISettings::getGenerator(int vehicleType, int behaviourId) {
  if (!m_generators.contains(vehicleType, behaviourId)) return nullptr;
  return m_generators.at(vehicleType, behaviourId).get();
}

int AISettings::getVehicleId(const std::string& name) {
  auto it = m_vehicleIds.find(name);
  return it == m_vehicleIds.end() ? -1 : it->second;
}

const std::string& AISettings::getVehicle(int vehicleType) {
  if (m_nVehicleTypes < 0 || vehicleType < 0 || vehicleType >= m_nVehicleTypes ||
      size_t(vehicleType) >= m_vehicleNames.size())
    return m_noName;
  return m_vehicleNames[size_t(vehicleType)];  // an empty name is the no-name text too
}

int AISettings::getVehicleGroupId(const std::string& name) {
  auto it = m_vehicleGroupIds.find(name);
  return it == m_vehicleGroupIds.end() ? -1 : it->second;
}

int AISettings::getVehicleGroup(int vehicleType) {
  if (vehicleType < 0 || size_t(vehicleType) >= m_vehicleGroupOfType.size()) return -1;
  return m_vehicleGroupOfType[size_t(vehicleType)];
}

const std::string& AISettings::getVehicleGroupName(int group) {
  if (group < 0 || size_t(group) >= m_vehicleGroupNames.size()) return m_noName;
  return m_vehicleGroupNames[size_t(group)];
}

const BehaviourModifierSet* AISettings::getStandardPersonality(int side) {
  return validSide(side) ? m_standardPersonalities[side - 1] : nullptr;
}

MoraleAdmin* AISettings::getStandardMoraleAdmin(int side) {
  return validSide(side) ? m_standardMoraleAdmins[side - 1] : nullptr;
}

bool AISettings::hasDisplay() { return g_gameSetup && g_gameSetup->hasWindow(); }

float AISettings::getCombatStrengthWeight(int type) {
  return type >= 0 && type < c_combatStrengthTypes ? m_combatStrengthWeights[type] : 0.0f;
}

void AISettings::dropTables() {
  m_vehicleBehaviours = {};
  m_defaultBehaviours.clear();
  m_behaviourTablesMade = false;
  m_generators = {};
  m_generatorsMade = false;
  m_interpreters.clear();
  m_interpretersMade = false;
}

bool AISettings::reset() {
  if (m_radio) m_radio->reset();
  dropTables();
  m_vehicleGroupIds.clear();
  m_vehicleGroupNames.clear();
  m_maxNBots = m_nVehicleTypes = m_nBehaviours = -1;
  m_worldSizeX = m_worldSizeZ = 0.0f;
  m_nSides = 0;
  m_viewDistanceChosen = false;
  m_standardMoraleAdmins[0] = m_standardMoraleAdmins[1] = nullptr;
  m_standardPersonalities[0] = m_standardPersonalities[1] = nullptr;
  return true;
}

void AISettings::setMaxNBots(int n) {
  const int previous = m_maxNBots;
  m_maxNBots = n;
  // The old radio goes first, so that it never outlives the settings' hold
  // on it and the new one is the AI's radio.
  m_radio.reset();
  m_radio.reset(checkAllocation(new (std::nothrow) AIRadio()));
  if (m_radio && m_radio->isUsable()) return;
  // The radio's table could not be made: the old count and a radio of its size.
  m_maxNBots = previous;
  m_radio.reset();
  m_radio.reset(checkAllocation(new (std::nothrow) AIRadio()));
  if (m_radio && !m_radio->isUsable()) m_radio.reset();
}

void AISettings::setNBehaviours(int n) {
  m_nBehaviours = n;
  Bot::s_behaviourCount = uint8_t(n);
}

bool AISettings::makeBehaviourTables() {
  if (m_behaviourTablesMade) return true;
  if (m_nVehicleTypes < 0 || m_nBehaviours < 0) return false;
  m_vehicleBehaviours.make(m_nVehicleTypes, m_nBehaviours);
  if (!tryAllocate([&] { m_defaultBehaviours.assign(size_t(m_vehicleBehaviours.types), -1); }))
    m_vehicleBehaviours = {};
  m_behaviourTablesMade = true;
  return true;
}

void AISettings::setVehicleBehaviour(int vehicleType, int behaviourId,
                                     std::unique_ptr<BehaviourPart> behaviour) {
  if (!makeBehaviourTables() || !m_vehicleBehaviours.contains(vehicleType, behaviourId)) return;
  std::unique_ptr<BehaviourPart>& cell = m_vehicleBehaviours.at(vehicleType, behaviourId);
  // Bots that took the old part over keep pointing at it until they take
  // their object over again: it lives as long as the settings.
  if (cell && !tryAllocate([&] { m_replacedBehaviours.push_back(std::move(cell)); })) return;
  cell = std::move(behaviour);
}

void AISettings::setDefaultBehaviour(int vehicleType, int behaviourId) {
  if (!makeBehaviourTables() || vehicleType < 0 ||
      size_t(vehicleType) >= m_defaultBehaviours.size())
    return;
  m_defaultBehaviours[size_t(vehicleType)] = behaviourId;
}

bool AISettings::makeInterpreters() {
  if (m_interpretersMade) return true;
  if (m_nVehicleTypes < 0) return false;
  if (!tryAllocate([&] { m_interpreters.resize(size_t(m_nVehicleTypes)); })) m_interpreters.clear();
  for (auto& interpreter : m_interpreters)
    interpreter.reset(checkAllocation(new (std::nothrow) BAPInterpreter(c_planStatementTypes)));
  m_interpretersMade = true;
  return true;
}

BAPInterpreter* AISettings::interpreterFor(int vehicleType) {
  return makeInterpreters() ? getInterpreter(vehicleType) : nullptr;
}

bool AISettings::addInterpreterEntry(int vehicleType, BotLodLevel level, BAPControlEntry* entry) {
  BAPInterpreter* interpreter = interpreterFor(vehicleType);
  return interpreter && interpreter->addEntry(level, entry);
}

bool AISettings::addInterpreterEntry(int vehicleType, BAPControlEntry* entry) {
  BAPInterpreter* interpreter = interpreterFor(vehicleType);
  return interpreter && interpreter->addEntryAllLevels(entry);
}

bool AISettings::removeInterpreterEntry(int vehicleType, BotLodLevel level,
                                        BAPControlEntry* entry) {
  BAPInterpreter* interpreter = interpreterFor(vehicleType);
  return interpreter && interpreter->removeEntry(level, entry);
}

bool AISettings::activateDefaultInterpreter(int vehicleType, BAPStatementType type,
                                            BotLodLevel level) {
  BAPInterpreter* interpreter = interpreterFor(vehicleType);
  return interpreter && interpreter->activateDefault(type, level);
}

void AISettings::setGenerator(int behaviourId, int vehicleType,
                              std::unique_ptr<BehaviourGenerator> generator) {
  if (!m_generatorsMade) {
    if (m_nVehicleTypes < 0 || m_nBehaviours < 0) return;
    m_generators.make(m_nVehicleTypes, m_nBehaviours);
    m_generatorsMade = true;
  }
  if (m_generators.contains(vehicleType, behaviourId))
    m_generators.at(vehicleType, behaviourId) = std::move(generator);
}

void AISettings::setBasicBotWeights(const BehaviourModifierSet* weights) {
  Bot::s_basicWeights = weights;
}

void AISettings::setWorldMapSize(float x, float z) {
  m_worldSizeX = x;
  m_worldSizeZ = z;
}

void AISettings::setDisplayViewDistance(float distance) {
  if (m_viewDistanceChosen) return;
  applyViewDistance(distance);
}

void AISettings::setViewDistance(float distance) {
  m_viewDistanceChosen = true;
  applyViewDistance(distance);
}

void AISettings::applyViewDistance(float distance) {
  m_viewDistance = distance;
  if (IBotManager* bots = IBotManager::instance()) {
    for (uint32_t i = 0; i < bots->getBotCount(); ++i) {
      Bot* bot = bots->getBotAt(i);
      if (bot && !bot->isIdle()) bot->setSensingRange(distance);
    }
  }
  // The LOD distance follows the view distance down, and back up no further
  // than where it was created.
  if (AILODManager* lod = AILODManager::instance()) {
    float basic = lod->getBasicLODDistance();
    float created = lod->getCreatedLODDistance();
    if (basic > distance)
      lod->setBasicLODDistance(distance);
    else if (basic < distance && basic < created)
      lod->setBasicLODDistance(std::min(distance, created));
  }
}

bool AISettings::setStandardPersonality(const BehaviourModifierSet* personality, int side) {
  if (!validSide(side)) return false;
  m_standardPersonalities[side - 1] = personality;
  return true;
}

bool AISettings::setStandardMoraleAdmin(MoraleAdmin* moraleAdmin, int side) {
  if (!validSide(side)) return false;
  m_standardMoraleAdmins[side - 1] = moraleAdmin;
  return true;
}

void AISettings::setNVehiclesTypes(int n) {
  // A count too large to allocate leaves the old count and groups.
  if (tryAllocate([&] { m_vehicleGroupOfType.resize(size_t(std::max(n, 0)), 0); })) m_nVehicleTypes = n;
}

void AISettings::setVehicle(int vehicleType, const std::string& name) {
  if (m_nVehicleTypes < 0 || vehicleType < 0 || vehicleType >= m_nVehicleTypes) return;
  if (!tryAllocate([&] { m_vehicleNames.resize(size_t(vehicleType) + 1); })) return;
  m_vehicleIds[name] = vehicleType;
  m_vehicleNames[size_t(vehicleType)] = name;
}

void AISettings::createVehicleGroup(const std::string& name) {
  int32_t index = int32_t(m_vehicleGroupNames.size());
  m_vehicleGroupNames.push_back(name);
  m_vehicleGroupIds.emplace(name, index);  // a repeated name keeps the first index
}

void AISettings::addVehicleToVehicleGroup(int vehicleType, const std::string& groupName) {
  if (vehicleType < 0 || size_t(vehicleType) >= m_vehicleGroupOfType.size()) return;
  m_vehicleGroupOfType[size_t(vehicleType)] = getVehicleGroupId(groupName);
}

}  // namespace orka::ks::ai
