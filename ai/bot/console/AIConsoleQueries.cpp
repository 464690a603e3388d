// The AI console's queries of the bots and the strategic AIs, the debug
// orders handed to bots, the strategic AI's commands, the camera queries and
// the LOD manager's creation.
#include <algorithm>
#include <memory>
#include <new>
#include <sstream>

#include "ai/bot/console/AIConsole.h"
#include "ai/bot/main/AILODManager.h"
#include "ai/bot/main/AIMain.h"
#include "ai/bot/core/AIEnumerations.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectInformation.h"
#include "ai/bot/behaviour/BehaviourRegistry.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/core/HandleTable.h"
#include "ai/bot/core/ILODPlayers.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/core/IBotManager.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/strategy/Strategy.h"
#include "ai/bot/strategy/StrategyManager.h"
#include "engine/core/Angles.h"
#include "engine/world/IObject.h"
#include "engine/world/IPlayer.h"

namespace orka::ks::ai {

namespace {

Bot* botAt(uint32_t index) {
  IBotManager* bots = IBotManager::instance();
  if (!bots || index >= bots->getBotCount()) return nullptr;
  return bots->getBotAt(index);
}

AIObjectInformation* soldierOf(const Bot& bot) { return resolveAIObject(bot.getEquipment()); }

// What the bot controls: the object its soldier sits in, or the soldier.
AIObjectInformation* controlledOf(const Bot& bot) {
  AIObjectInformation* soldier = soldierOf(bot);
  if (!soldier) return nullptr;
  AIObjectInformation* linked = resolveAIObject(soldier->getAIObject()->getLinkedHandle());
  return linked ? linked : soldier;
}

// The bot of an order command, after the common guard.
Bot* orderedBot(int32_t botId) {
  IAISettings* settings = IAISettings::instance();
  IBotManager* bots = IBotManager::instance();
  if (!settings || settings->getNBehaviours() == -1 || !bots) return nullptr;
  return bots->findBotById(botId);
}

bool isThreeDimensional(const Bot& bot) {
  const AIObjectInformation* object = controlledOf(bot);
  return object && object->hasType(ITAir);
}

std::vector<tes2::Pos3> firstPositions(int32_t count, const tes2::Pos3& p1, const tes2::Pos3& p2,
                                       const tes2::Pos3& p3) {
  const tes2::Pos3 all[3] = {p1, p2, p3};
  return std::vector<tes2::Pos3>(all, all + std::clamp(count, 0, 3));
}

template <class T, class... Args>
std::unique_ptr<T> makeOrder(Args&&... args) {
  return std::unique_ptr<T>(new (std::nothrow) T(std::forward<Args>(args)...));
}

SAI* saiOfSide(int32_t side) {
  AIMain* aiMain = getAIMain();
  return aiMain ? aiMain->getSAI(side) : nullptr;
}

tes2::world::IObject* cameraObject() {
  tes2::world::IPlayerManager* players = tes2::world::g_playerManager;
  if (!players || players->getPlayerList().empty() || !players->getPlayerList().front()) return nullptr;
  return players->getPlayerList().front()->getVehicle();
}

}  // namespace

std::string AIConsole::getAllBots() const {
  IBotManager* bots = IBotManager::instance();
  if (!bots) return {};
  std::ostringstream out;
  for (uint32_t i = 0; i < bots->getBotCount(); ++i) {
    // A deactivated bot serves no player any more: its slot counts as empty.
    const Bot* bot = bots->getBotAt(i);
    tes2::world::IPlayer* player = bot ? bot->getPlayer() : nullptr;
    if (!player) continue;
    out << bot->getIndex() << ' ' << player->getName() << '\n';
  }
  return out.str();
}

tes2::Vec3 AIConsole::getBotPosition(uint32_t index) const {
  const Bot* bot = botAt(index);
  const AIObjectInformation* soldier = bot ? soldierOf(*bot) : nullptr;
  return soldier ? soldier->getPosition() : tes2::Vec3{};
}

tes2::Vec3 AIConsole::getBotGoalPosition(uint32_t index) const {
  const Bot* bot = botAt(index);
  tes2::Pos3 goal;
  if (bot && bot->getOrder() && bot->getOrder()->getTarget(goal)) return goal;
  return tes2::Vec3{};
}

int32_t AIConsole::getBotSide(uint32_t index) const {
  const Bot* bot = botAt(index);
  return bot ? bot->getSide() : 0;
}

bool AIConsole::getBotVitals(uint32_t index) const {
  const Bot* bot = botAt(index);
  return bot && !bot->isDisabled();
}

std::string AIConsole::getBotVehicle(uint32_t index) const {
  const Bot* bot = botAt(index);
  if (!bot) return "NoBot";
  const AIObjectInformation* soldier = soldierOf(*bot);
  const AIObjectInformation* vehicle = soldier ? resolveAIObject(soldier->getAIObject()->getLinkedHandle()) : nullptr;
  if (!vehicle || vehicle->getAIObject() == soldier->getAIObject()) return "NoVehicle";
  return vehicle->getAIObject()->getObjectName();
}

KitType AIConsole::getBotKit(uint32_t index) const {
  const Bot* bot = botAt(index);
  return bot ? bot->getKit() : KitType(0);
}

std::string AIConsole::getBotBehaviourList(uint32_t index) const {
  if (!botAt(index)) return "NoBot";
  BehaviourRegistry* registry = getBehaviourRegistry();
  std::ostringstream out;
  for (int32_t id = 0; id < int32_t(Bot::s_behaviourCount); ++id)
    out << id << ' ' << (registry ? registry->getBehaviourName(id) : std::string()) << '\n';
  return out.str();
}

std::string AIConsole::getBehaviourInfo(int32_t behaviourId, uint32_t index) const {
  const Bot* bot = botAt(index);
  if (!bot) return "NoBot";
  std::ostringstream out;
  float utility = 0.0f;
  if (bot->getBehaviourUtility(behaviourId, utility))
    out << utility;
  else
    out << "0";
  out << ' ' << bot->getBehaviourWeight(behaviourId) << '\n';
  return out.str();
}

int32_t AIConsole::getActiveBehaviour(uint32_t index) const {
  const Bot* bot = botAt(index);
  return bot ? bot->getActiveBehaviour() : 0;
}

tes2::Vec2 AIConsole::getStrategyHeat(int32_t strategy, int32_t side) const {
  SAI* sai = saiOfSide(side);
  return sai ? sai->getStrategyHeat(strategy) : tes2::Vec2{};
}

std::string AIConsole::listSAIStrategies(int32_t side) const {
  SAI* sai = saiOfSide(side);
  if (!sai) return "0";
  std::ostringstream out;
  const auto& strategies = sai->getStrategies();
  for (size_t i = 0; i < strategies.size(); ++i)
    out << i << ' ' << (strategies[i] ? strategies[i]->getName() : std::string()) << '\n';
  return out.str();
}

std::string AIConsole::getActiveStrategy(int32_t side) const {
  SAI* sai = saiOfSide(side);
  if (!sai || !sai->getCurrentStrategy()) return "0";
  return sai->getCurrentStrategy()->getName();
}

void AIConsole::botMoveTo(float speed, const tes2::Pos3& position, int32_t botId) {
  Bot* bot = orderedBot(botId);
  if (!bot) return;
  if (isThreeDimensional(*bot))
    bot->setMoveOrder(makeOrder<WaypointOrder>(speed, speed, speed, 1, std::vector<tes2::Pos3>{position}));
  else
    bot->setMoveOrder(makeOrder<AreaPathOrder>(std::max(speed, 5.0f), 1, std::vector<tes2::Pos3>{position}, -1));
}

void AIConsole::botFlyTo(int32_t botId, float a, float b, float c, const tes2::Pos3& position) {
  Bot* bot = orderedBot(botId);
  if (bot && isThreeDimensional(*bot))
    bot->setMoveOrder(makeOrder<WaypointOrder>(a, b, c, 1, std::vector<tes2::Pos3>{position}));
}

void AIConsole::botSetWaypointsPatrol(int32_t botId, float speed, int32_t count, const tes2::Pos3& p1,
                                      const tes2::Pos3& p2, const tes2::Pos3& p3) {
  if (Bot* bot = orderedBot(botId))
    bot->setMoveOrder(makeOrder<PatrolOrder3d>(std::max(speed, 5.0f), count + 1, firstPositions(count, p1, p2, p3)));
}

void AIConsole::botSetWaypointsPatrol3d(int32_t botId, float speed, int32_t count, const tes2::Pos3& p1,
                                        const tes2::Pos3& p2, const tes2::Pos3& p3) {
  if (Bot* bot = orderedBot(botId))
    bot->setMoveOrder(makeOrder<PatrolOrder>(speed, 10.0f, float(count) + 1.0f, 100, firstPositions(count, p1, p2, p3)));
}

void AIConsole::botGiveOrder(int32_t botId, const std::string& behaviourName, const std::string& modifierSetName) {
  Bot* bot = orderedBot(botId);
  BehaviourRegistry* registry = getBehaviourRegistry();
  const int32_t id = registry ? registry->getBehaviourId(behaviourName) : -1;
  const BehaviourModifierSet* set = findBehaviourModifiers(modifierSetName);
  if (!bot || id == -1 || !set) return;
  std::vector<float> weights(set->data(), set->data() + set->size());
  bot->receiveOrder(makeOrder<BehaviourOrder>(std::move(weights), id));
}

void AIConsole::addSAIStrategy(int32_t side, const std::string& strategyName) {
  SAI* sai = saiOfSide(side);
  Strategy* strategy = getStrategyManager().findStrategy(strategyName);
  if (sai && strategy) sai->addStrategy(strategy);
}

void AIConsole::setThresholdSpeed(float speed) {
  SAI* first = saiOfSide(1);
  SAI* second = saiOfSide(2);
  if (!first || !second) return;
  first->getMap().setThresholdSpeed(speed);
  second->getMap().setThresholdSpeed(speed);
}

float AIConsole::getThresholdSpeed() const {
  SAI* sai = saiOfSide(1);
  return sai ? sai->getMap().getThresholdSpeed() : -1.0f;
}

tes2::Vec3 AIConsole::getRendCameraPosition() const {
  tes2::world::IObject* object = cameraObject();
  return object ? object->getPosition() : tes2::Vec3{};
}

tes2::Vec3 AIConsole::getRendCameraRotation() const {
  tes2::world::IObject* object = cameraObject();
  if (!object) return tes2::Vec3{};
  return tes2::getRotationFromMatrix(object->getParent() ? object->getRelativeTransform() : object->getTransform());
}

std::string AIConsole::createLODManager(float basicLODDistance, float reachFactor) {
  if (AILODManager::instance()) return "LODManager already created.";
  // The manager registers itself as the one instance; AI.kill ends it.
  checkAllocation(new (std::nothrow) AILODManager(basicLODDistance, reachFactor, &gameLODPlayers()));
  return "LODManager created.";
}

}  // namespace orka::ks::ai
