#include "game/objects/ObjectiveKinds.h"

#include <algorithm>
#include <cmath>

#include "engine/world/BlockPool.h"
#include "engine/world/IArmor.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectFlags.h"
#include "game/objects/ObjectiveServices.h"
#include "game/templates/GameObjectServices.h"
#include "game/templates/ObjectiveManager.h"
#include "game/templates/ObjectiveTemplates.h"

namespace orka::ks {

using namespace tes2::world;

BlockPool& objectivePool() {
  static BlockPool pool(
      std::max({sizeof(TimerCompositeObjective), sizeof(DestroyTargetObjective), sizeof(ANDCompositeObjective)}), 64);
  return pool;
}

// Timer

TimerCompositeObjectiveImpl::TimerCompositeObjectiveImpl(IObjectTemplate* objectTemplate)
    : ObjectiveImpl(objectTemplate, std::make_unique<EndRoundAction>()) {
  setFlags(OFAlive | OFHasUpdate, 0);
}

float TimerCompositeObjectiveImpl::limit() const {
  auto* t = m_template ? static_cast<TimerObjectiveTemplate*>(
                             m_template->queryTemplateInterface(CLSID_TimerObjectiveTemplate))
                       : nullptr;
  const float timeLimit = t ? t->timeLimit : 0.0f;
  return timeLimit * static_cast<float>(g_objectiveAttackerTicketsMod) * 0.01f;
}

bool TimerCompositeObjectiveImpl::checkCondition(float dt) {
  m_elapsed += dt;
  return m_elapsed > limit();
}

float TimerCompositeObjectiveImpl::getProgress() {
  const float quotient = m_elapsed / limit();
  m_progress = std::isfinite(quotient) ? std::min(quotient, 1.0f) : 1.0f;
  return m_progress;
}

// Destroy target

DestroyTargetObjectiveImpl::DestroyTargetObjectiveImpl(IObjectTemplate* objectTemplate)
    : ObjectiveImpl(objectTemplate, std::make_unique<ScoreAction>()) {
  if (m_template)
    if (auto* t = static_cast<DestroyTargetObjectiveTemplate*>(
            m_template->queryTemplateInterface(CLSID_DestroyTargetObjectiveTemplate)))
      m_targetName = t->targetName;
  // The flag word's 0x10000 (absolute transform) marks this kind; a root object has no parent to follow.
  setFlags(OFAlive | OFHasUpdate | OFAbsolute, 0);
  m_kindFlag = true;
}

IObject* DestroyTargetObjectiveImpl::findTarget() {
  if (!g_objectManager) return nullptr;
  IObject* spawner = g_objectManager->findObjectByName(m_targetName);
  IObjectTemplate* t = spawner ? spawner->getTemplate() : nullptr;
  if (!t || !t->queryTemplateInterface(CLSID_ObjectSpawnerTemplate)) return nullptr;
  auto* asSpawner = tes2::queryAs<IObjectSpawner>(spawner, IID_IObjectSpawner);
  if (!asSpawner) return nullptr;
  const int32_t id = asSpawner->getSpawnedObjectId();
  return id == -1 ? nullptr : g_objectManager->getObjectById(id);
}

void DestroyTargetObjectiveImpl::reset() {
  m_destroyer = -1;
  ObjectiveImpl::reset();
}

bool DestroyTargetObjectiveImpl::checkCondition(float) {
  IArmor* armor = nearestArmor(findTarget());
  if (!armor || !armor->isDestroyed()) return false;
  m_destroyer = armor->getLastAttacker();
  m_kindFlag = false;
  return true;
}

void DestroyTargetObjectiveImpl::onConditionMet() {
  const bool client = isClientGame();
  if (!client && m_destroyer == -1) return;
  IPlayer* player = g_playerManager ? g_playerManager->getPlayerById(m_destroyer) : nullptr;
  auto* values = gameValuesOf(player);
  if (values && values->getTeam() == m_team)
    action().onSuccess(&m_destroyer, 1, *this);
  else
    action().onOtherTeam(&m_destroyer, 1, *this);
  action().announce(&m_destroyer, 1, *this);
  m_destroyer = -1;
}

float DestroyTargetObjectiveImpl::getProgress() {
  if (isClientGame()) return m_progress;
  IArmor* armor = m_done ? nullptr : nearestArmor(findTarget());
  if (!armor || armor->getMaxHitPoints() <= 0.0f)
    m_progress = 1.0f;
  else
    m_progress = 1.0f - armor->getHitPoints() / armor->getMaxHitPoints();
  return m_progress;
}

tes2::Vec3 DestroyTargetObjectiveImpl::getPosition() {
  IObject* target = findTarget();
  return target ? target->getPosition() : ObjectiveImpl::getPosition();
}

const tes2::Mat4& DestroyTargetObjectiveImpl::getTransform() {
  IObject* target = isClientGame() ? nullptr : findTarget();
  return target ? target->getTransform() : ObjectiveImpl::getTransform();
}

// AND composite

ANDCompositeObjectiveImpl::ANDCompositeObjectiveImpl(IObjectTemplate* objectTemplate)
    : ObjectiveImpl(objectTemplate, std::make_unique<EndRoundAction>()) {
  setFlags(OFAlive | OFHasUpdate, 0);
}

size_t ANDCompositeObjectiveImpl::componentCount() const {
  auto* t = m_template ? static_cast<ANDCompositeObjectiveTemplate*>(
                             m_template->queryTemplateInterface(CLSID_ANDCompositeObjectiveTemplate))
                       : nullptr;
  return t ? t->objectiveSpawners.size() : 0;
}

ObjectiveImpl* ANDCompositeObjectiveImpl::component(size_t index) {
  if (!m_template) return nullptr;
  auto* t = static_cast<ANDCompositeObjectiveTemplate*>(
      m_template->queryTemplateInterface(CLSID_ANDCompositeObjectiveTemplate));
  if (!t || index >= t->objectiveSpawners.size()) return nullptr;
  return dynamic_cast<ObjectiveImpl*>(getObjectiveOfSpawner(findObjectSpawner(t->objectiveSpawners[index])));
}

bool ANDCompositeObjectiveImpl::checkCondition(float) {
  const size_t count = componentCount();
  if (count == 0) return false;
  for (size_t i = 0; i < count; ++i) {
    ObjectiveImpl* objective = component(i);
    if (!objective || !objective->isDone()) return false;
  }
  return true;
}

float ANDCompositeObjectiveImpl::getProgress() {
  // A script may list a composite inside itself; the walk must end.
  if (m_walking) return m_progress;
  m_walking = true;
  float sum = 0.0f;
  int32_t found = 0;
  for (size_t i = 0, count = componentCount(); i < count; ++i)
    if (ObjectiveImpl* objective = component(i)) {
      sum += objective->getProgress();
      ++found;
    }
  m_progress = found ? sum / static_cast<float>(found) : 0.0f;
  m_walking = false;
  return m_progress;
}

void ANDCompositeObjectiveImpl::reset() {
  ObjectiveImpl::reset();
  if (m_walking) return;
  m_walking = true;
  for (size_t i = 0, count = componentCount(); i < count; ++i)
    if (ObjectiveImpl* objective = component(i)) objective->reset();
  m_walking = false;
}

IObject* TimerObjectiveTemplate::createObject() { return new TimerCompositeObjective(this); }
IObject* DestroyTargetObjectiveTemplate::createObject() { return new DestroyTargetObjective(this); }
IObject* ANDCompositeObjectiveTemplate::createObject() { return new ANDCompositeObjective(this); }

}  // namespace orka::ks
