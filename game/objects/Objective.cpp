#include "game/objects/Objective.h"

#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/ObjectiveServices.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/GameObjectServices.h"
#include "game/templates/ObjectiveManager.h"
#include "game/templates/ObjectiveTemplates.h"

namespace orka::ks {

using namespace tes2::world;

tes2::Hook<IScoreManager*> g_scoreManager{"g_scoreManager"};
tes2::Hook<IHudMessageList*> g_hudMessages{"g_hudMessages"};
tes2::Hook<IStrategicAreaManager*> g_strategicAreaManager{"g_strategicAreaManager"};
int32_t g_objectiveAttackerTicketsMod = 100;

namespace {

bool isPlaying() { return g_game && g_game->getGameStatus() == GSPlaying; }

// The strategic areas count only on a server of a level with AI.
IStrategicAreaManager* strategicAreas() {
  return g_game && g_game->isAiLevel() ? g_strategicAreaManager.get() : nullptr;
}

void showMessage(ObjectiveImpl& objective) {
  if (!isPlaying() || !g_hudMessages) return;
  const std::string text = objective.messageText();
  if (!text.empty()) g_hudMessages->objectiveCompleted(objective, objective.getTeam(), text);
}

void scorePlayers(const int32_t* ids, int32_t count, int32_t scoreType) {
  if (isClientGame() || !g_scoreManager || !g_playerManager) return;
  for (int32_t i = 0; i < count; ++i)
    if (IPlayer* player = g_playerManager->getPlayerById(ids[i])) g_scoreManager->addScore(player, scoreType);
}

}  // namespace

void EndRoundAction::announce(const int32_t*, int32_t, ObjectiveImpl& objective) { showMessage(objective); }

void EndRoundAction::onSuccess(const int32_t* values, int32_t count, ObjectiveImpl&) {
  if (isClientGame() || count < 1) return;
  if (g_scoreManager) {
    g_scoreManager->setWinningTeam(values[0]);
    g_scoreManager->setVictoryType(c_victoryObjective);
  }
  if (g_game) g_game->setGameStatus(GSEndGame);
}

void ScoreAction::announce(const int32_t*, int32_t, ObjectiveImpl& objective) { showMessage(objective); }

void ScoreAction::onSuccess(const int32_t* values, int32_t count, ObjectiveImpl&) {
  scorePlayers(values, count, c_scoreObjective);
}

void ScoreAction::onOtherTeam(const int32_t* values, int32_t count, ObjectiveImpl&) {
  scorePlayers(values, count, c_scoreObjectiveTeamKill);
}

void* ObjectiveImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(objectivePool(), size);
}

void ObjectiveImpl::operator delete(void* block) noexcept { objectivePool().free(block); }

ObjectiveImpl::ObjectiveImpl(IObjectTemplate* objectTemplate, std::unique_ptr<ObjectiveAction> action)
    : SimpleObjectImpl(objectTemplate), m_action(std::move(action)) {
  if (ObjectiveTemplate* t = objectiveTemplate()) {
    m_objectiveDelay = t->objectiveDelay;
    m_team = t->team;
  }
  setFlags(OFRoot | OFCollision, 0);
  setFlags(OFInGrid | OFMobile, 0);
  if (isClientGame()) {
    if (g_objectiveManager) g_objectiveManager->addObjective(this);
  } else if (IStrategicAreaManager* areas = strategicAreas(); areas && m_template) {
    areas->registerObject(m_template->getName());
  }
}

ObjectiveImpl::~ObjectiveImpl() {
  m_action.reset();
  // A client's list must not keep a dangling objective.
  if (isClientGame()) {
    if (g_objectiveManager) g_objectiveManager->removeObjective(this);
  } else if (IStrategicAreaManager* areas = strategicAreas(); areas && !m_done && m_template) {
    areas->unregisterObject(m_template->getName());
  }
}

ObjectiveTemplate* ObjectiveImpl::objectiveTemplate() const {
  return m_template ? static_cast<ObjectiveTemplate*>(m_template->queryTemplateInterface(c_objectiveFamily))
                    : nullptr;
}

void ObjectiveImpl::createNetworkable() {
  if (!m_template || m_template->getNetworkableInfo().empty()) return;
  if (!createNetworkableOfClass(CLSID_ObjectiveNetworkable))
    ORKA_LOG(tes2::DTError) << "Failed to create ObjectiveNetworkable";
}

void ObjectiveImpl::reset() {
  m_done = false;
  m_timer = 0.0f;
}

std::string ObjectiveImpl::messageText() {
  ObjectiveTemplate* t = objectiveTemplate();
  // Only teams 1 and 2 have a text of the kind.
  if (!t || (m_team != 1 && m_team != 2)) return {};
  std::string text;
  if (!t->objectiveName.empty()) text = "[" + tes2::localization().lookup(t->objectiveName) + "] ";
  return text + tes2::localization().lookup(t->getCompletionString(m_team)) + " ";
}

void ObjectiveImpl::update(float tickTime, uint32_t updateFlags) {
  SimpleObjectImpl::update(tickTime, updateFlags);
  if (!isPlaying()) return;
  if (isClientGame()) {
    if (m_progress >= 1.0f && !m_done) {
      m_done = true;
      onConditionMet();
      onCompleted();
    }
    return;
  }
  if (isComplete()) {
    m_timer = 0.0f;
    m_done = true;
    if (IStrategicAreaManager* areas = strategicAreas(); areas && m_template)
      areas->unregisterObject(m_template->getName());
    onCompleted();
    return;
  }
  if (m_done) return;
  if (m_timer > 0.0f) {
    m_timer += tickTime;
    return;
  }
  if (checkCondition(tickTime)) {
    onConditionMet();
    m_timer = tickTime;
  }
}

}  // namespace orka::ks
