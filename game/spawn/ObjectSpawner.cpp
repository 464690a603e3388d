#include "game/spawn/ObjectSpawner.h"

#include <cmath>

#include "engine/core/Angles.h"
#include "engine/io/InputMaps.h"
#include "engine/io/IStream.h"
#include "engine/io/InputState.h"
#include "engine/world/IArmor.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/EnginePhysicsNode.h"
#include "engine/world/physics/EngineTypes.h"
#include "game/spawn/KsSpawnPointManager.h"
#include "game/spawn/SpawnServices.h"
#include "game/templates/AIComponent.h"
#include "game/templates/GameObjectServices.h"
#include "game/templates/ObjectSpawnerTemplate.h"

namespace orka::ks {

tes2::Hook<ISpawnGame*> g_spawnGame{"g_spawnGame"};

using namespace tes2::world;
using tes2::Vec3;

namespace {

IObject* objectById(int32_t id) {
  if (id == -1 || !g_objectManager) return nullptr;
  return g_objectManager->findRegisteredObject(id);
}

IArmor* ownArmor(IObject* object) { return static_cast<IArmor*>(object->getComponent(CIArmor, IID_IArmor)); }

// Only the object's own armour counts: a wreck is an object whose armour says so.
bool isWreck(IObject* object) {
  IArmor* armor = ownArmor(object);
  return armor && armor->isDestroyed();
}

IPhysicsNode* physicsOf(IObject* object) {
  return object ? static_cast<IPhysicsNode*>(object->getComponent(CIPhysicsNode, IID_IPhysicsNode)) : nullptr;
}

float distanceBetween(IObject* a, IObject* b) {
  const Vec3 d = a->getPosition() - b->getPosition();
  return std::sqrt(d.lengthSquared());
}

// Depth first through the object and its parts.
IObject* findEngine(IObject* object) {
  if (templateClassOf(object) == CLSID_EngineTemplate) return object;
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling())
    if (IObject* found = findEngine(child)) return found;
  return nullptr;
}

// The drive value of an engine node follows the throttle; other nodes have none.
float driveValue(IPhysicsNode* node) {
  auto* engine = dynamic_cast<EnginePhysicsNode*>(node);
  return engine ? engine->engineSpeed : 0.0f;
}

int32_t rootTeam(IObject* root) {
  IPlayerControlObject* control = controlOf(root);
  return control ? control->getTeam() : -1;
}

}  // namespace

ObjectSpawnerImpl::ObjectSpawnerImpl(IObjectTemplate* objectTemplate) : SimpleObjectImpl(objectTemplate) {
  ObjectSpawnerTemplate* t = spawnerTemplate();
  if (!t) return;
  m_active = t->activeAtStart;
  m_team = m_startTeam = t->team;
  m_remaining = t->nrOfObjectToSpawn;
  m_spawnOffset = t->spawnOffset;
  m_holding = t->holdObject;
  m_slots.assign(t->maxNrOfObjectSpawned, -1);
  m_slotSeen.assign(m_slots.size(), SlotSeen{});
  if (g_objectTemplateManager) {
    if (!t->effectOnSpawn.empty()) m_effectTemplate = g_objectTemplateManager->findTemplate(t->effectOnSpawn);
    for (const auto& [team, name] : t->objectTemplates) {
      IObjectTemplate* made = g_objectTemplateManager->findTemplate(name);
      if (!made) continue;
      if (g_objectManager) g_objectManager->addPrecacheTemplate(made);
      if (isServer()) m_templatesByTeam[team] = made;
    }
  }
  if (!isServer()) {
    // A client's spawner never spawns.
    stop();
    return;
  }
  setFlags(OFHasUpdate | OFWantsFrameUpdate, OFVisible);
  if (m_active) m_spawnTimer = t->spawnDelayAtStart ? scaledDelay() : -1.0f;
  KsSpawnPointManager* manager = getSpawnPointManager();
  if (manager && manager->getShowDummy()) attachGeometry(this, "vehicle_spawn");
}

ObjectSpawnerTemplate* ObjectSpawnerImpl::spawnerTemplate() const {
  return m_template ? static_cast<ObjectSpawnerTemplate*>(m_template->queryTemplateInterface(CLSID_ObjectSpawnerTemplate))
                    : nullptr;
}

float ObjectSpawnerImpl::getUseButtonRadius() const {
  ObjectSpawnerTemplate* t = spawnerTemplate();
  return t ? t->useButtonRadius : 0.0f;
}

tes2::IBase* ObjectSpawnerImpl::queryInterface(tes2::InterfaceId iid) {
  if (iid == tes2::world::IID_IObjectSpawner) return &m_spawnedPart;
  return SimpleObjectImpl::queryInterface(iid);
}

float ObjectSpawnerImpl::scaledDelay() const {
  ObjectSpawnerTemplate* t = spawnerTemplate();
  const int32_t players = g_playerManager ? g_playerManager->getPlayerCount() : 0;
  const int32_t maxPlayers = g_spawnGame ? g_spawnGame->getMaxPlayers() : 0;
  return t ? t->spawnDelay(players, maxPlayers) : 0.0f;
}

void ObjectSpawnerImpl::start() {
  SimpleObjectImpl::start();
  // Placed spawners stay invisible.
  if (isServer()) setFlags(0, OFVisible);
  if (g_objectManager) g_objectManager->addObjectSpawner(this);
}

void ObjectSpawnerImpl::leaveRegistries() {
  if (g_objectManager) {
    const ObjectMap& spawners = g_objectManager->getObjectSpawners();
    auto listed = spawners.find(getId());
    if (listed != spawners.end() && listed->second == this) g_objectManager->removeObjectSpawner(this);
  }
  if (m_osId != -1)
    if (KsSpawnPointManager* manager = getSpawnPointManager()) manager->removeObjectSpawner(this);
  // What it made may have been resting against it.
  for (int32_t id : m_slots)
    if (IPhysicsNode* node = physicsOf(objectById(id))) node->setRestCounter(0);
}

void ObjectSpawnerImpl::stop() {
  leaveRegistries();
  if (IPlayerControlObject* control = controlAbove(objectById(m_lastSpawnedId))) control->setHeldBySpawner(false);
  SimpleObjectImpl::stop();
}

void ObjectSpawnerImpl::releaseHeldObject() {
  if (!m_holding) return;
  m_holding = false;
  // The frame's hold no longer runs, so the place hears it here.
  if (IPlayerControlObject* control = controlAbove(objectById(m_lastSpawnedId))) control->setHeldBySpawner(false);
}

void ObjectSpawnerImpl::teardown() {
  leaveRegistries();
  SimpleObjectImpl::teardown();
}

void ObjectSpawnerImpl::startTimer() {
  ObjectSpawnerTemplate* t = spawnerTemplate();
  m_spawnTimer = t && t->spawnDelayAtStart ? scaledDelay() : -1.0f;
}

void ObjectSpawnerImpl::setTeam(int32_t team) {
  m_team = team;
  if (g_game && g_game->getGameStatus() == GSPreGame) {
    m_startTeam = team;
    m_spawnTimer = -1.0f;
  }
}

void ObjectSpawnerImpl::setActive(bool active) {
  m_active = active;
  if (m_spawnTimer != -1.0f) m_spawnTimer = scaledDelay();
}

void ObjectSpawnerImpl::setOSId(int32_t id) {
  if (id > 0)
    if (KsSpawnPointManager* manager = getSpawnPointManager()) manager->addObjectSpawner(id, this);
  m_osId = id;
}

void ObjectSpawnerImpl::reset() {
  ObjectSpawnerTemplate* t = spawnerTemplate();
  if (!t) return;
  m_active = t->activeAtStart;
  // What it made and what still stands keeps its slot: forgetting it would
  // spawn a second object beside the first. A wreck frees its slot but stays
  // the last object, so that the next spawn clears it off the spawn place.
  // A stopped object (an objective the restart took away) is gone already.
  auto standing = [](int32_t id) {
    IObject* made = objectById(id);
    return made && !made->isStopped() ? made : nullptr;
  };
  for (int32_t& id : m_slots) {
    IObject* made = standing(id);
    if (!made || isWreck(made)) id = -1;
  }
  if (!standing(m_lastSpawnedId)) m_lastSpawnedId = -1;
  // What still stands counts against the round's number: a limited spawner
  // (an objective's hut) would else build a second one when the first falls.
  m_remaining = t->nrOfObjectToSpawn;
  if (m_remaining > 0)
    for (int32_t id : m_slots) m_remaining -= id != -1 && m_remaining > 0 ? 1 : 0;
  m_team = m_startTeam;
  m_holding = t->holdObject;
  if (!m_active) return;
  startTimer();
  // The spawn at once that a round start asks for is there already when every
  // slot still holds what it made: the delay runs as after a spawn. Left at
  // once, a jeep standing through the restart came back the moment it was
  // wrecked, and its wreck was cleared under the soldiers at it.
  bool full = !m_slots.empty();
  for (int32_t id : m_slots) full = full && id != -1;
  if (full && m_spawnTimer == -1.0f) m_spawnTimer = scaledDelay();
}

void ObjectSpawnerImpl::spawnEffect() {
  if (m_effectTemplate && g_game) g_game->createEffect(getPosition(), m_effectTemplate, Vec3(0.0f, 1.0f, 0.0f));
}

bool triggerObjectSpawnerById(int32_t id) {
  auto* spawner = dynamic_cast<ObjectSpawnerImpl*>(g_objectManager ? g_objectManager->getObjectSpawnerById(id) : nullptr);
  if (!spawner) return false;
  spawner->spawnEffect();
  return true;
}

int32_t ObjectSpawnerImpl::spawn() {
  ObjectSpawnerTemplate* t = spawnerTemplate();
  auto found = m_templatesByTeam.find(m_team);
  if (!t || found == m_templatesByTeam.end() || !g_spawnGame) return -1;
  IObject* made = g_spawnGame->spawnObject(found->second, getPosition() + m_spawnOffset,
                                           tes2::getRotationFromMatrix(getTransform()));
  m_holding = t->holdObject;
  if (!made) return -1;
  if (m_remaining > 0) --m_remaining;
  m_spawnTimer = scaledDelay();
  if (IPlayerControlObject* control = controlAbove(made)) {
    control->setSpawnerId(getId());
    control->setAbandonTime(t->timeToLive);
    if (t->teamOnVehicle) {
      control->setTeam(m_team);
      IObject* root = getRootParent(made);
      if (auto* ai = root ? static_cast<AIComponent*>(root->getComponent(CIAiObject, CIAiObject)) : nullptr)
        ai->setTeam(m_team);
    }
    if (t->holdObject) {
      control->setHeldBySpawner(true);
      IObject* root = getRootParent(this);
      if (root && controlOf(root)) made->setTeamByte(static_cast<uint8_t>(rootTeam(root)));
    }
  }
  if (t->useButtonRadius > 0.0f && isServer()) g_spawnGame->spawnEffectAt(getId());
  return made->getId();
}

void ObjectSpawnerImpl::updateSlot(size_t slot, bool& first, float dt) {
  int32_t& id = m_slots[slot];
  if (id != -1) {
    // The object found last time stands under its id while nothing left the
    // registry since: the lookup by id is needed only after a change.
    SlotSeen& seen = m_slotSeen[slot];
    IObjectManager* manager = g_objectManager;
    const uint64_t changes = manager ? manager->getRegistryChanges() : 0;
    const bool unchanged = seen.id == id && seen.manager == manager && changes != 0 && seen.changes == changes;
    IObject* object = unchanged ? seen.object : objectById(id);
    seen = {id, object, manager, changes};
    if (!object || isWreck(object)) id = -1;
    return;
  }
  if (!first) return;
  first = false;
  ObjectSpawnerTemplate* t = spawnerTemplate();
  IObject* last = objectById(m_lastSpawnedId);
  if (m_spawnTimer <= 0.0f) {
    // A wreck on the spawn place is cleared away.
    if (last && isWreck(last) && distanceBetween(last, this) < t->radius && g_spawnGame)
      g_spawnGame->destroyObject(last);
    if (t->useButtonRadius <= 0.0f || m_useRequested) {
      id = spawn();
      m_lastSpawnedId = id;
    }
    return;
  }
  if (m_lastSpawnedId != -1 && !last) m_lastSpawnedId = -1;
  // An intact object still on the spawn place holds the count-down.
  if (!last || isWreck(last) || distanceBetween(last, this) > t->radius) m_spawnTimer -= dt;
}

void ObjectSpawnerImpl::updateHeld() {
  IObject* held = objectById(m_lastSpawnedId);
  if (!held) return;
  IPhysicsNode* engineNode = nullptr;
  IArmor* armor = nearestArmor(held);
  if (armor && armor->isDestroyed()) {
    m_holding = false;
  } else {
    IObject* engine = findEngine(held);
    engineNode = engine ? physicsOf(engine) : nullptr;
    if (!engineNode) m_holding = false;
  }
  IObject* root = getRootParent(this);
  IPhysicsNode* rootNode = physicsOf(root);
  Vec3 carrierVelocity;
  if (rootNode) rootNode->getVelocityAtPoint(carrierVelocity, held->getPosition());
  IPhysicsNode* heldNode = physicsOf(held);
  if (m_holding) {
    if (std::fabs(driveValue(engineNode)) < 0.1f) {
      if (heldNode) {
        heldNode->resetMotion();
        heldNode->setVelocity(carrierVelocity);
      }
      tes2::Mat4 place = getTransform();
      place.setRow(3, place.row(3) + m_spawnOffset, 1.0f);
      held->setTransform(place);
      if (root && controlOf(root)) held->setTeamByte(static_cast<uint8_t>(rootTeam(root)));
      return;
    }
    m_holding = false;
  }
  // Released in this frame: it leaves with the carrier's motion.
  if (heldNode) {
    heldNode->setRestCounter(0);
    heldNode->setVelocity(carrierVelocity);
  }
  if (IPlayerControlObject* control = controlAbove(held)) control->setHeldBySpawner(false);
  held->setTeamByte(0);
}

void ObjectSpawnerImpl::frameUpdate(float frameTime) {
  if (!isServer() || !m_active || m_remaining == 0) return;
  bool first = true;
  for (size_t i = 0; i < m_slots.size(); ++i) updateSlot(i, first, frameTime);
  if (m_holding) updateHeld();
  m_useRequested = false;
}

bool ObjectSpawnerImpl::writeScript(tes2::io::IBasicStream* out) {
  if (!writeObjectScript(out)) return false;
  std::string text;
  if (m_osId != -1) text += "Object.setOSId " + std::to_string(m_osId) + "\n";
  if (m_startTeam != 0) text += "Object.setTeam " + std::to_string(m_startTeam) + "\n";
  return out->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

void noteSpawnerUse(IObject* soldier, const tes2::io::PlayerInputState& input) {
  if (!soldier || !input.isPressed(tes2::io::c_PIUse) || !isServer() || !g_objectManager) return;
  IArmor* armor = nearestArmor(soldier);
  if (armor && armor->isDestroyed()) return;
  for (const auto& [id, object] : g_objectManager->getObjectSpawners()) {
    auto* spawner = dynamic_cast<ObjectSpawnerImpl*>(object);
    if (!spawner) continue;
    const float radius = spawner->getUseButtonRadius();
    if (radius > 0.0f && distanceBetween(soldier, spawner) <= radius) spawner->requestUse();
  }
}

tes2::world::IObject* ObjectSpawnerTemplate::createObject() { return new ObjectSpawner(this); }

}  // namespace orka::ks
