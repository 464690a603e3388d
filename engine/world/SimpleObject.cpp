#include "engine/world/SimpleObject.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/geom/ICollision.h"
#include "engine/world/IComponentPools.h"
#include "engine/world/IDecalManager.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/IPortalManager.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/ScriptText.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::world {

Hook<SoundObjectFactory> g_createSoundObject{"g_createSoundObject"};

namespace {

// Objects take part in the portal tracking only in levels that run the AI.
bool isAiLevel() { return g_game && g_game->isAiLevel(); }

constexpr ClassId CLSID_ProjectileTemplate = 38037;
constexpr ClassId CLSID_SoldierTemplate = 38035;
constexpr int32_t c_ownDestructionMaterial = 99;
constexpr int32_t c_passThroughMaterial = 37;

IArmor* armorOf(IObject* object) { return static_cast<IArmor*>(object->getComponent(CIArmor, CIArmor)); }

bool isDisabled(IObject* object) { return (object->getFlags() & OFDisabled) != 0; }

// An object, then its following siblings, then its children; disabled
// subtrees are passed over, a player control object ends the search.
IObject* findLodTarget(IObject* object) {
  for (IObject* node = object; node; node = node->getNextSibling()) {
    if (isDisabled(node)) continue;
    ClassId classId = templateClassOf(node);
    if (classId == CLSID_PlayerControlObjectTemplate) return nullptr;
    if (classId == CLSID_LodObjectTemplate) return node;
  }
  for (IObject* node = object; node; node = node->getNextSibling()) {
    if (isDisabled(node)) continue;
    if (IObject* found = findLodTarget(node->getFirstChild())) return found;
  }
  return nullptr;
}

std::string templateNameOf(IObject* object) {
  return object && object->getTemplate() ? object->getTemplate()->getName() : std::string();
}

// True when the object's tree is what a spawner holds and the other object
// belongs to that spawner: a held object does not collide with its spawner.
bool heldBySpawnerOf(IObject* object, IObject* other) {
  IObject* root = getRootParent(object);
  IPlayerControlObject* controlled = nullptr;
  for (IObject* node = object; node && !controlled; node = node->getParent())
    controlled = static_cast<IPlayerControlObject*>(node->queryInterface(IID_IPlayerControlObject));
  if (!controlled || !controlled->hasSpawner() || !g_objectManager || !other) return false;
  IObject* spawner = g_objectManager->getObjectSpawnerById(controlled->getSpawnerId());
  auto* held = spawner ? static_cast<IObjectSpawner*>(spawner->queryInterface(IID_IObjectSpawner)) : nullptr;
  if (!held || held->getSpawnedObjectId() != root->getId()) return false;
  return getRootParent(spawner) == getRootParent(other);
}

}  // namespace

SimpleObjectImpl::SimpleObjectImpl(IObjectTemplate* objectTemplate)
    : SimpleObjectImpl(objectTemplate, objectTemplate ? static_cast<SimpleObjectTemplate*>(
                                                            objectTemplate->queryTemplateInterface(
                                                                CLSID_SimpleObjectTemplate))
                                                      : nullptr) {}

SimpleObjectImpl::SimpleObjectImpl(IObjectTemplate* objectTemplate, SimpleObjectTemplate* simpleTemplate)
    : PlayerObjectImpl(objectTemplate), m_simpleTemplate(simpleTemplate) {
  // The object keeps its template alive: the editor may drop templates while objects remain.
  if (m_template) m_template->addRef();
  SimpleObjectTemplate* t = m_simpleTemplate;
  if (!t) return;
  m_material = t->material;
  m_destroyed = m_criticallyDamaged = t->destroyed;
  m_timeToLive = t->timeToLiveAfterDeath;
  if (t->hasPhysicsBit(PBBundable))
    t->createPhysicsNodeComponent(this);
  else
    t->setPhysicsComponent(this);
  m_physicsFrequency = t->physicsFrequency;
  if (t->hasPhysicsBit(PBCollision)) setFlags(OFCollision, 0);
  t->createResponseComponent(this);
  if (t->hasPhysicsBit(PBDynamicShadow)) setFlags(OFDynamicShadow, 0);
  if (t->hasPhysicsBit(PBDecalEmitter)) {
    m_hasDecalEmitter = true;
    attachDecalList();
  }
  if (!t->geometry.empty()) attachGeometry(this, t->geometry);
  if (t->destroyed) setFlags(OFHasUpdate, 0);
  if (t->hasArmor) {
    setFlags(OFHasUpdate, 0);
    t->createArmorComponent(this);
  }
  attachSounds(t);
  if (!t->aiTemplate.empty() && g_createAIComponents) g_createAIComponents(this, t->aiTemplate);
  if (t->isPortalPassing && isAiLevel() && g_portalManager) g_portalManager->registerPasser(this, t->portalPassingPosition);
}

Hook<void (*)(IObject* object, const std::string& aiTemplateName)> g_createAIComponents{"g_createAIComponents"};

Hook<IDecalManager*> g_decalManager{"g_decalManager"};

// The manager holds the list; the object takes its own reference as component.
void SimpleObjectImpl::attachDecalList() {
  IDecalList* list = g_decalManager ? g_decalManager->createDecalList() : nullptr;
  if (!list) return;
  if (auto* component = queryAs<IObjectComponent>(list, IID_IObjectComponent)) component->setOwner(this);
  setComponent(CIDecalEmitter, list);
}

Hook<void (*)(IObjectTemplate* objectTemplate)> g_soundScriptLanguage{"g_soundScriptLanguage"};

void SimpleObjectImpl::attachSounds(SimpleObjectTemplate* objectTemplate) {
  if (g_disableSoundScript || !objectTemplate) return;
  m_soundObject.reset();
  if (g_soundScriptLanguage) g_soundScriptLanguage(objectTemplate);
  if (g_reloadSoundScript) objectTemplate->soundScripts.reloadSoundScripts();
  const auto& loaded = objectTemplate->soundScripts.loadedScripts();
  if (loaded.empty() || !g_createSoundObject) return;
  m_soundObject = g_createSoundObject();
  if (!m_soundObject) return;
  const auto& paths = objectTemplate->soundScripts.scriptPaths();
  // A script that could not be read still takes its index (an empty entry),
  // so the patches after it keep theirs.
  const ScriptLines none;
  for (size_t i = 0; i < loaded.size(); ++i)
    m_soundObject->addScriptFrom(loaded[i] ? *loaded[i] : none, i < paths.size() ? paths[i] : std::string());
  m_soundObject->setOwner(this);
  m_soundObject->start();
}

void SimpleObjectImpl::reloadSounds() {
  bool previous = g_reloadSoundScript;
  g_reloadSoundScript = true;
  attachSounds(m_simpleTemplate);
  g_reloadSoundScript = previous;
  if (m_soundObject) m_soundObject->stop();
}

SimpleObjectImpl::~SimpleObjectImpl() {
  if (m_template) m_template->release();
}

void SimpleObjectImpl::teardown() {
  if (m_simpleTemplate) {
    m_simpleTemplate->removeResponseComponent(this);
    m_simpleTemplate->removePhysicsNodeComponent(this);
  }
  setComponent(CIAiObject, nullptr);
  m_soundObject.reset();
  // Whatever level runs now: the manager must not keep a freed object.
  if (g_portalManager) {
    if (getComponent(CIPortalPasser, CIPortalPasser)) g_portalManager->unregisterPasser(this);
    if (getComponent(CIPortalCell, CIPortalCell)) g_portalManager->unregisterCell(this);
  }
  // The manager keeps the list after the object: it must not name a freed owner.
  if (auto* decals = static_cast<IDecalList*>(getComponent(CIDecalEmitter, IID_IDecalList))) decals->setOwner(nullptr);
  PlayerObjectImpl::teardown();
}

void SimpleObjectImpl::start() {
  m_stopped = 0;
  if (IObjectTemplate* t = m_template) {
    uint32_t flags = t->getFlags();
    if (!(flags & TFCreateInvisible)) setFlags(OFVisible, 0);
    if (!(flags & TFCreateNotInGrid)) setFlags(OFInGrid, 0);
    if (!(flags & TFCreateVisibleInEditor)) setFlags(OFVisibleInEditor, 0);
    t->setFlags(TFUsed, 0);
    createNetworkable();
  }
  if (g_startAIComponent && !queryInterface(IID_IPlayerControlObject) && getComponent(CIAiObject, CIAiObject))
    g_startAIComponent(this);
  // A root whose mesh has doorways is a cell passers walk into.
  if (!m_parent && isAiLevel() && g_portalManager) {
    geom::IPortalMesh* portals = findMeshInstance(this);
    if (portals && portals->getPolygonCount() > 0) g_portalManager->registerCell(this);
  }
}

Hook<void (*)(IObject* object)> g_startAIComponent{"g_startAIComponent"};

Hook<bool (*)(IObject* object)> g_localListenerViewsObject{"g_localListenerViewsObject"};

bool SimpleObjectImpl::isAttachedToLocalListener() {
  if (!m_simpleTemplate || !m_simpleTemplate->soundScripts.attachToListener) return false;
  return g_localListenerViewsObject && g_localListenerViewsObject(this);
}

void SimpleObjectImpl::createNetworkable() {
  if (m_template && !m_template->getNetworkableInfo().empty()) createNetworkableOfClass(39000);
}

Hook<IBase* (*)(IObject* object, ClassId classId, const std::string& infoName)> g_makeObjectNetworkable{"g_makeObjectNetworkable"};

bool SimpleObjectImpl::createNetworkableOfClass(ClassId classId) {
  if (!m_template || m_template->getNetworkableInfo().empty()) return true;
  if (!g_makeObjectNetworkable) return false;
  IBase* networkable = g_makeObjectNetworkable(this, classId, m_template->getNetworkableInfo());
  if (!networkable) return false;
  setComponent(CINetworkable, networkable);
  networkable->release();
  return true;
}

IArmor* SimpleObjectImpl::findArmor() {
  for (IObject* node = this; node; node = node->getParent())
    if (IArmor* armor = armorOf(node)) return armor;
  return nullptr;
}

void SimpleObjectImpl::applyDamage(float amount) {
  IArmor* armor = findArmor();
  if (!armor) return;
  if (amount > 0.0f)
    armor->takeDamage(amount);
  else
    armor->addHitPoints(-amount);
}

void SimpleObjectImpl::update(float tickTime, uint32_t updateFlags) {
  if (updateFlags & 0x4) return;
  IArmor* armor = armorOf(this);
  if (armor && !armor->update(tickTime)) return;
  if (m_parent && !armor) return;
  SimpleObjectTemplate* t = m_simpleTemplate;
  if (!t || !m_destroyed || t->stayAsDestroyed) return;
  if (!m_deathNoticed) {
    m_deathNoticed = true;
    return;
  }
  // A client leaves the end of a replicated object to the server.
  if (!isServer() && m_networkable) return;
  if (m_timeToLive < 0.0f) {
    if (g_game) g_game->removeObject(this);
    return;
  }
  m_timeToLive -= tickTime;
  if (m_timeToLive < 0.0f) {
    if (!t->resetWhenRemoved) {
      if (g_game) g_game->removeObject(this);
      return;
    }
    if (armor) {
      armor->setHitPoints(armor->getMaxHitPoints());
      m_deathNoticed = false;
      m_timeToLive = t->timeToLiveAfterDeath;
      m_criticallyDamaged = false;
      m_destroyed = false;
    }
  }
  if (t->fadeAtTimeToLiveAfterDeath) fade();
}

void SimpleObjectImpl::fade() {
  SimpleObjectTemplate* t = m_simpleTemplate;
  float span = t->timeToLiveAfterDeath - t->timeToStartFadeAfterDeath;
  if (!(span > m_timeToLive)) return;
  float f = m_timeToLive / span;
  if (!(f > 0.0f)) return;
  if (f > 1.0f) f = 1.0f;
  auto alpha = static_cast<uint8_t>(f * 255.0f);
  IObject* target = nullptr;
  IObject* c = getFirstChild();
  if (c) {
    ClassId classId = templateClassOf(c);
    if (!isDisabled(c) && classId == CLSID_LodObjectTemplate) {
      target = c;
    } else if (isDisabled(c) || classId != CLSID_PlayerControlObjectTemplate) {
      target = findLodTarget(c->getNextSibling());
      if (!target && !isDisabled(c)) target = findLodTarget(c->getFirstChild());
    }
  }
  IBase* geometry = nullptr;
  if (target) {
    IObject* child = target->getFirstChild();
    geometry = child ? child->getComponent(CIGeometry, CIGeometry) : nullptr;
  } else if (!m_parent) {
    geometry = m_geometry;
  }
  if (!geometry) return;
  // A standard mesh answers the alpha id with itself, no alpha target: the cast tells.
  if (auto* alphaTarget = dynamic_cast<IGeometryAlpha*>(geometry->queryInterface(IID_IGeometryAlpha))) {
    alphaTarget->setAlpha(alpha);
    m_fadeAlpha = alpha;
  }
}

bool SimpleObjectImpl::handleCollision(IObject* other, const ObjectContact& contact) {
  const Vec3& v = contact.velocity;
  if (std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "speed:" << scriptVector(v) << " other:"
                                    << (other ? templateNameOf(other) : std::string(" terrain")) << " me:"
                                    << templateNameOf(this) << " relPos:" << scriptVector(contact.relativePosition)
                                    << " mat:" << contact.material;
  }
  if (contact.material == c_ownDestructionMaterial) {
    if (g_game)
      if (auto* server = static_cast<IGameServer*>(g_game->queryInterface(IID_IGameServer)))
        server->reportObjectDestroyed(this, c_destroyedByWorld, -1, -1, -1, Vec3(), -1, 0, 1);
    return true;
  }
  if (contact.material == c_passThroughMaterial || contact.otherMaterial == c_passThroughMaterial) return true;
  if (other && templateClassOf(other) == CLSID_ProjectileTemplate) return true;
  bool ownProjectile = templateClassOf(this) == CLSID_ProjectileTemplate;
  IArmor* armor = findArmor();
  // The game's handlers take each side's material with its object: the
  // projectile's (or the other object's, the terrain's) first.
  if (!armor) {
    if (ownProjectile && g_game)
      g_game->handleProjectileCollision(this, other, contact.velocity, contact.normal, contact.relativePosition,
                                        contact.material, contact.otherMaterial);
    return true;
  }
  if (heldBySpawnerOf(this, other)) return false;
  armor->setCollided();
  armor->setContactMaterial(contact.material);
  if (!armor->isRecentCollider(other)) {
    if (g_game) {
      if (ownProjectile)
        g_game->handleProjectileCollision(this, other, contact.velocity, contact.normal, contact.relativePosition,
                                          contact.material, contact.otherMaterial);
      else
        g_game->handleObjectCollision(other, this, contact.velocity, contact.normal, contact.relativePosition,
                                      contact.otherMaterial, contact.material);
    }
    armor->addRecentCollider(other);
  }
  if (armor->isDestroyed()) m_deathNoticed = true;
  armor->setReferenceHeight(getPosition().y);
  return true;
}

void SimpleObjectImpl::handleEvent(int32_t event, intptr_t) {
  if (event < 18 || event > 20) return;
  IArmor* armor = findArmor();
  bool changing = armor && armor->isChangingHitPoints();
  if (event == 18 && changing) {
    m_destroyed = m_criticallyDamaged = false;
  } else if (event == 19 && changing) {
    m_criticallyDamaged = true;
    m_destroyed = false;
  } else if (event == 20) {
    setComponent(CIAiObject, nullptr);
    if (changing) {
      m_destroyed = true;
      if (m_simpleTemplate && m_simpleTemplate->noCollisionAsDestroyed) setFlags(0, OFCollision);
    }
    // Soldiers keep their voice.
    if (templateClassOf(this) != CLSID_SoldierTemplate) m_soundObject.reset();
  }
}

}  // namespace orka::tes2::world
