#include "ai/bot/main/AIMain.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ai/bot/core/AIBreadcrumbs.h"
#include "ai/bot/debug/AIDebugDraw.h"
#include "ai/bot/debug/AIDebugShapes.h"
#include "ai/bot/perception/AIEventMemory.h"
#include "ai/bot/main/AILODManager.h"
#include "ai/bot/main/AIMainParts.h"
#include "ai/bot/debug/AIMeshView.h"
#include "ai/bot/world/AIObjectAdapter.h"
#include "ai/bot/world/AIObjectParts.h"
#include "ai/bot/world/AITemplates.h"
#include "ai/bot/perception/AIRadio.h"
#include "ai/bot/world/AIWorld.h"
#include "ai/bot/bots/Bot.h"
#include "ai/bot/bots/BotManager.h"
#include "ai/bot/bots/BotSpawner.h"
#include "ai/bot/scripts/BotScriptSystem.h"
#include "ai/bot/core/CheckAllocation.h"
#include "ai/bot/core/CurveTables.h"
#include "ai/bot/core/IAISettings.h"
#include "ai/bot/navigation/PathfindingMapManager.h"
#include "ai/bot/strategy/SAI.h"
#include "ai/bot/perception/ShotTracker.h"
#include "ai/bot/strategy/StrategicAreaManager.h"
#include "engine/world/IGame.h"
#include "game/module/WorldSize.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/physics/IMaterialManager.h"

namespace orka::ks::ai {

namespace {

// The budget each component gets is cut by this much, to leave room for the
// bookkeeping around it.
constexpr double c_budgetMargin = 0.95;
constexpr uint32_t c_halfLoadFrom = 8;

// Bit width of a world size: log2 rounded with a little slack. A size that
// is not set (or not positive) gives 0, which keeps the cast defined.
uint32_t gridWidth(float worldSize) {
  if (!(worldSize >= 1.0f) || !std::isfinite(worldSize)) return 0;
  return uint32_t(std::log(double(worldSize)) / std::log(2.0) + 0.1);
}

}  // namespace

AIMain* getAIMain() { return dynamic_cast<AIMain*>(tes2::world::g_aiMain.get()); }

// The pathfinding's accessors stand here: the maps sit below the object that owns them.
IAIPathfinding* getAIPathfinding() {
  AIMain* aiMain = getAIMain();
  return aiMain ? aiMain->getPathfinding() : nullptr;
}

IAIPathfindingSetup* getAIPathfindingSetup() {
  AIMain* aiMain = getAIMain();
  return aiMain ? aiMain->getPathfinding() : nullptr;
}

IAIPassability* getAIPassability() { return getAIPathfinding(); }

// The AI mesh view's build reads the maps this object owns.
void buildAIMeshView() {
  AIMain* ai = getAIMain();
  getAIMeshView().build(ai ? ai->getPathfinding() : nullptr);
}

AIMain::AIMain(std::unique_ptr<AIMainParts> parts, IHighResCounter& counter)
    : m_parts(parts ? std::move(parts) : std::make_unique<AIMainParts>()),
      m_counter(counter),
      m_realTime(counter),
      m_lastDrawTime(-FLT_MAX),
      m_lastTextTime(-FLT_MAX) {
  tes2::world::g_aiMain = this;
  buildCurveTables();
  SAI::buildStaticTables();
  makeComponents();
  if (AIRadio* radio = AIRadio::instance()) radio->setLastUpdate(0.0f);
}

AIMain::~AIMain() {
  destroyAIMeshView();  // its block goes with the AI, before the renderer can
  destroyComponents();
  m_aiWorld.reset();
  if (tes2::world::g_aiMain == this) tes2::world::g_aiMain = nullptr;
}

void AIMain::makeComponents() {
  IAISettings* settings = IAISettings::instance();
  const float sizeX = settings ? settings->getWorldSizeX() : 0.0f;
  const float sizeZ = settings ? settings->getWorldSizeZ() : 0.0f;
  setPathfindingGridShifts(gridWidth(sizeX), 32, gridWidth(sizeZ));
  setPathfindingCellSizes(1.0f, 1.0f, 1.0f);
  m_stepTimer.reset(checkAllocation(new (std::nothrow) AIStepTimer(m_counter)));
  m_eventMemory = m_parts->makeEventMemory();
  m_pathfinding = m_parts->makePathfinding();
  m_debugShapes = m_parts->makeDebugShapes();
  m_botManager = m_parts->makeBotManager();
  if (m_botManager) m_botManager->setAIMain(this);
  m_shotTracker = m_parts->makeShotTracker();
  if (m_shotTracker) g_aiProjectileListener = m_shotTracker.get();
}

void AIMain::destroyComponents() {
  if (m_shotTracker && g_aiProjectileListener == m_shotTracker.get()) g_aiProjectileListener = nullptr;
  m_shotTracker.reset();
  for (auto& sai : m_sai) sai.reset();
  m_stepTimer.reset();
  m_eventMemory.reset();
  m_debugShapes.reset();
  m_botManager.reset();
  m_pathfinding.reset();
}

bool AIMain::reset() {
  destroyComponents();
  m_active = false;
  m_saiEnabled = false;
  m_saiMapXDimension = 32;
  m_saiMapYDimension = 32;
  m_renderSide = 1;
  m_snoopBot = 0;
  m_showBotUrgencies = false;
  m_validateDataStructures = false;
  m_attachedBot = 0;
  m_attachCamera = false;
  m_aiShare = 0.2;
  m_botManagerShare = 0.75;
  m_saiShare = 0.25;
  m_statsTime = 0.0f;
  m_statsFrames = 0;
  m_statsWindow = 3.0;
  m_now = 0.0;
  m_frameTime = 0.0f;
  m_saiTurn = 0;
  makeComponents();
  if (m_debugShapes) m_debugShapes->clear();
  if (m_pathfinding) m_pathfinding->reset();
  if (m_botManager) m_botManager->reset();
  return true;
}

uint32_t AIMain::popQueuedValue() {
  if (m_queuedValues.empty()) return 0;
  const uint32_t value = m_queuedValues.front();
  m_queuedValues.pop_front();
  return value;
}

int AIMain::sideCount() const {
  IAISettings* settings = IAISettings::instance();
  return settings ? std::clamp(settings->getNSides(), 0, c_maxSides) : 0;
}

SAI* AIMain::saiOfSide(int side) const {
  return side >= 1 && side <= c_maxSides ? m_sai[size_t(side - 1)].get() : nullptr;
}

SAI* AIMain::getSAI(int32_t side) { return saiOfSide(side); }

bool AIMain::update() {
  AIBreadcrumbs::write("AI Begin");
  const double budget = double(m_frameTime) * m_aiShare;
  if (m_stepTimer) m_stepTimer->restart();

  if (m_saiEnabled) {
    AIBreadcrumbs::write("SAI::updateBegin");
    if (SAI* sai = saiOfSide(int(m_saiTurn) + 1)) sai->update(float(budget * m_saiShare * c_budgetMargin));
    m_saiTurn = (m_saiTurn + 1) % uint32_t(std::max(sideCount(), 1));
    AIBreadcrumbs::write("SAI::updateEnd");
  }
  if (BotScriptSystem* scripts = BotScriptSystem::instance()) scripts->run();
  if (m_eventMemory) m_eventMemory->update();

  AIBreadcrumbs::write("BotManager::actionBegin");
  double botBudget = budget * (m_saiEnabled ? m_botManagerShare : 1.0) * c_budgetMargin;
  if (m_botManager) m_botManager->action(botBudget);
  AIBreadcrumbs::write("BotManager::actionEnd");
  // Followed shots move on once a frame, after the bots.
  if (m_shotTracker) m_shotTracker->update();

  AILODManager* lod = AILODManager::instance();
  AIBreadcrumbs::write("AILODManager::updatePlayersBegin");
  if (lod) lod->updatePlayers();
  AIBreadcrumbs::write("AILODManager::updatePlayersEnd");
  AIBreadcrumbs::write("AILODManager::updateBotsBegin");
  if (lod) lod->updateBots();
  AIBreadcrumbs::write("AILODManager::updateBotsEnd");

  AIBreadcrumbs::write("AIRadio::updateRadioBegin");
  if (AIRadio* radio = AIRadio::instance(); radio && radio->isUsable()) radio->updateRadio();
  AIBreadcrumbs::write("AIRadio::updateRadioEnd");

  if (elapsed() > budget) return true;
  double remaining = budget - elapsed();
  spendRemainingTime(remaining);

  if (m_debugShapes) {
    m_debugShapes->setEnabled(isTextVisible());
    AIBreadcrumbs::write("AIDebugRenderer::updateBegin");
    m_debugShapes->expire();
    AIBreadcrumbs::write("AIDebugRenderer::updateEnd");
  }
  // The camera that follows a bot moves with the debug views.
  moveAttachedCamera();
  AIBreadcrumbs::write("AI End");
  return true;
}

void AIMain::spendRemainingTime(double& remaining) {
  const double deadline = elapsed() + remaining;
  while (!m_pendingEffects.empty()) {
    const PendingEffect effect = m_pendingEffects.front();
    m_pendingEffects.pop_front();
    tes2::world::IMaterialManager* materials = tes2::world::g_materialManager;
    tes2::world::IObjectTemplate* tmpl =
        materials ? materials->getEffectTemplate(effect.material1, effect.material2, 1.0f) : nullptr;
    if (tes2::world::g_game) tes2::world::g_game->createEffect(effect.position, tmpl, tes2::Vec3(0.0f, 1.0f, 0.0f));
    if (elapsed() > deadline) break;
  }
  // What did not fit in this step is cosmetic and stale by the next.
  m_pendingEffects.clear();
}

void AIMain::objectDamaged(tes2::world::IObject* object, float /*damage*/, tes2::world::IPlayer* attacker,
                           int32_t weapon, const tes2::Vec3& /*position*/) {
  if (m_shotTracker) m_shotTracker->onWeaponDamage(object, weapon, attacker);
}

void AIMain::impactAt(tes2::world::IObject* projectile, const tes2::Vec3& point) {
  if (m_shotTracker) m_shotTracker->reportImpact(point, projectile);
}

void AIMain::notifyGridChange(AIObjectAdapter* aiObject) {
  if (aiObject) aiObject->notifyGridChange();
}

void AIMain::objectMoved(tes2::world::IObject* object) { notifyGridChange(aiObjectOf(object)); }

bool AIMain::restartMap() {
  bool ok = getStrategicAreaManager().restartAll();
  for (int side = 1; side <= sideCount(); ++side) {
    SAI* sai = saiOfSide(side);
    if (sai && ok) ok = sai->restartMap();
  }
  if (m_eventMemory) m_eventMemory->restart();
  return ok;
}

void AIMain::setTimeShare(double& share) {
  if (share >= 0.0 && share <= 1.0) m_aiShare = share;
}

void AIMain::exitVehicle(AIObjectAdapter* aiObject) {
  // Only units keep the time a player last left them.
  if (auto* unit = aiObject ? unitObjectPartOf(aiObject->getPart(AITemplate::c_unit)) : nullptr)
    unit->lastExitTime = now();
}

std::string AIMain::init() {
  m_active = true;
  // A second init keeps the world it made first.
  if (!m_aiWorld) m_aiWorld = m_parts->makeWorld();
  // The debug views' blocks outlive resets.
  if (!m_drawResources) m_drawResources.reset(checkAllocation(new (std::nothrow) AIDebugDrawResources()));
  return "AIMain initiated.";
}

void AIMain::createSAI() {
  for (int side = 1; side <= sideCount(); ++side)
    m_sai[size_t(side - 1)] = m_parts->makeSAI(side, m_saiMapXDimension, m_saiMapYDimension, 0.0f, 0.0f, g_worldSize, g_worldSize);
}

int32_t AIMain::chooseSpawnGroup(int32_t team) {
  SAI* sai = saiOfSide(team);
  const int32_t group = sai ? sai->chooseSpawnGroup(team) : -1;
  return group < 0 ? 0 : group;
}

void AIMain::setSAIMapXDimension(int n) {
  m_saiMapXDimension = n;
  for (auto& sai : m_sai)
    if (sai) sai->setXDimension(n);
}

void AIMain::setSAIMapYDimension(int n) {
  m_saiMapYDimension = n;
  for (auto& sai : m_sai)
    if (sai) sai->setYDimension(n);
}

void AIMain::setComponentShares(uint32_t botManagerPart, uint32_t saiPart) {
  // Summed wide: a 32-bit sum could wrap and give shares above 1.
  const uint64_t sum = uint64_t(botManagerPart) + saiPart;
  if (sum == 0) return;
  m_botManagerShare = double(botManagerPart) / double(sum);
  m_saiShare = double(saiPart) / double(sum);
}

bool AIMain::addBot(tes2::world::IPlayer* player, int32_t side, const std::string& name) {
  if (!player) return false;
  if (m_botManager && m_botManager->reuseReleasedBot(player, side, name)) return true;
  IAISettings* settings = IAISettings::instance();
  if (!settings) return false;
  return addUnspawnedBot(player, side, settings->getStandardMoraleAdmin(side), settings->getStandardPersonality(side));
}

bool AIMain::addBot(const BotRequest& request) {
  if (!m_botManager || !m_botManager->addBot(request)) return false;
  const uint32_t count = m_botManager->getBotCount();
  if (count == 0) return false;
  bookNewBot(request.side, count < c_halfLoadFrom ? int(count) : int(count / 2));
  return true;
}

bool AIMain::addUnspawnedBot(tes2::world::IPlayer* player, int side, MoraleAdmin* moraleAdmin,
                             const BehaviourModifierSet* personality) {
  IAISettings* settings = IAISettings::instance();
  if (!m_botManager || !settings) return false;
  const uint32_t before = m_botManager->getBotCount();
  if (int64_t(before) >= settings->getMaxNBots()) return false;
  m_botManager->createBot(player, side, moraleAdmin, personality);
  // A manager that made nothing has nothing to book.
  const uint32_t count = m_botManager->getBotCount();
  if (count <= before) return false;
  bookNewBot(side, count < c_halfLoadFrom ? int(count) : int((count + 1) * 0.5));
  return true;
}

void AIMain::bookNewBot(int side, int load) {
  Bot* bot = m_botManager->getBotAt(m_botManager->getBotCount() - 1);
  if (SAI* sai = saiOfSide(side); sai && bot) sai->addBot(bot);
  m_planStats.emplace_back();
  m_decisionStats.emplace_back();
  m_sensingStats.emplace_back();
  m_behavioursPerDecision.push_back(0.0f);
  if (m_pathfinding) m_pathfinding->setBotLoad(load);
}

Bot* AIMain::botLeft(int32_t botIndex) {
  if (botIndex < 0 || uint32_t(botIndex) >= m_botManager->getBotCount()) return nullptr;
  Bot* bot = m_botManager->getBotAt(uint32_t(botIndex));
  if (SAI* sai = bot ? saiOfSide(bot->getSide()) : nullptr) sai->removeBot(bot);
  return bot;
}

bool AIMain::removeBotOfPlayer(int32_t playerId) {
  // The game frees the player after this: his level-of-detail record goes first.
  if (AILODManager* lod = AILODManager::instance()) lod->removePlayerId(playerId);
  if (!m_botManager) return false;
  const int32_t index = m_botManager->releaseBotOfPlayer(playerId);
  if (index >= 0) {
    botLeft(index);
    return true;
  }
  // The game calls this as the player goes: a bot still playing it must not
  // keep the player it is about to free.
  Bot* playing = m_botManager->botForPlayer(playerId);
  for (uint32_t i = 0; playing && i < m_botManager->getBotCount(); ++i)
    if (m_botManager->getBotAt(i) == playing) return deactivateBot(int32_t(i));
  return false;
}

bool AIMain::deactivateBot(int32_t botIndex) {
  if (!m_botManager || !m_botManager->deactivateBot(botIndex)) return false;
  botLeft(botIndex);
  return true;
}

bool AIMain::removeBotOfSide(int32_t& playerId, int32_t side) {
  playerId = -1;
  if (!m_botManager || side < 1 || side > c_maxSides) return false;
  const int32_t index = m_botManager->releaseWaitingBot(side);
  if (index < 0) return false;
  if (Bot* bot = botLeft(index)) playerId = bot->getPlayerId();
  return true;
}

bool AIMain::spawnQueuedBot(int32_t team) { return getBotSpawner().spawnQueuedBot(team); }

// --- The game's notices ---

void AIMain::botDied(tes2::world::IPlayer* bot) {
  if (m_botManager && bot) m_botManager->onPlayerKilled(bot->getId());
}

void AIMain::botSpawned(tes2::world::IPlayer* bot) {
  if (m_botManager && bot) m_botManager->onPlayerSpawned(bot->getId());
}

void AIMain::botEnteredVehicle(tes2::world::IPlayer* bot, tes2::world::IObject* vehicle) {
  if (m_botManager && bot) m_botManager->onVehicleChanged(bot->getId(), aiObjectOf(vehicle));
}

void AIMain::botExitedVehicle(tes2::world::IPlayer* bot, tes2::world::IObject* /*vehicle*/) {
  // After the exit the player controls its soldier again.
  if (m_botManager && bot) m_botManager->onVehicleChanged(bot->getId(), aiObjectOf(bot->getVehicle()));
}

void AIMain::humanExitedVehicle(tes2::world::IPlayer* /*player*/, tes2::world::IObject* vehicle) {
  exitVehicle(aiObjectOf(vehicle));
}

tes2::world::IObject* AIMain::vehicleWantedBy(tes2::world::IPlayer* bot) {
  const int32_t id = m_botManager ? m_botManager->targetVehicleIdOfBot(bot) : 0;
  tes2::world::IObjectManager* objects = tes2::world::g_objectManager;
  return id != 0 && objects ? objects->getObjectById(id) : nullptr;
}

void AIMain::askBotToLeaveSeat(tes2::world::IPlayer* bot, tes2::world::IPlayer* player) {
  if (m_botManager) m_botManager->notifyBotOfTeammate(player, bot);
}

int32_t AIMain::botsWanted() {
  IAISettings* settings = IAISettings::instance();
  return settings ? std::max(settings->getMaxNBots(), 0) : 0;
}

int32_t AIMain::botsPresent() { return m_botManager ? int32_t(m_botManager->activeBotCount()) : 0; }

bool AIMain::hearRadio(int32_t message, int32_t team, tes2::world::IPlayer* sender, const tes2::Vec3& position,
                       float range, bool broadcast) {
  AIRadio* radio = AIRadio::instance();
  if (!radio || message < 0 || message >= int32_t(RMNumberOfRadioMessages)) return false;
  tes2::world::IObject* vehicle = sender ? sender->getVehicle() : nullptr;
  radio->sendRadio(RadioMessage(message), team, vehicle ? vehicle->getId() : -1, position, range, broadcast);
  return true;
}

void AIMain::showAll(bool on) {
  m_showBotUrgencies = m_showStrategies = m_showSAIStats = m_showBotStats = m_showStrategicAreas = on;
}

void AIMain::showStrategic(bool on) { m_showStrategies = m_showSAIStats = m_showStrategicAreas = on; }

void AIMain::showBot(bool on) { m_showBotUrgencies = m_showBotStats = on; }

void AIMain::setAttachCamera(bool on) {
  if (!m_attachCamera && on) {
    const uint32_t count = m_botManager ? m_botManager->getBotCount() : 0;
    if (count == 0) return;
    if (m_attachedBot >= count) m_attachedBot = 0;
  }
  m_attachCamera = on;
}

void AIMain::attachCameraCycle() {
  if (!m_attachCamera) return;
  const uint32_t count = m_botManager ? m_botManager->getBotCount() : 0;
  m_attachedBot = m_attachedBot + 1 >= count ? 0 : m_attachedBot + 1;
}

}  // namespace orka::ks::ai
