#include "game/objects/KsSoldier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/effects/EffectServices.h"
#include "engine/geom/AnimatedMeshInterfaces.h"
#include "engine/geom/AnimationStateMachine.h"
#include "engine/geom/AsmState.h"
#include "engine/geom/Skeleton.h"
#include "engine/geom/SkeletonCollisionMesh.h"
#include "engine/geom/StandardMeshInterfaces.h"
#include "engine/world/BlockPool.h"
#include "engine/world/Camera.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/PointResponsePhysics.h"
#include "game/objects/FireArmsServices.h"
#include "game/objects/IItem.h"
#include "game/objects/Kit.h"
#include "game/objects/SoldierServices.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/KsSoldierTemplate.h"
#include "game/templates/Projectile.h"
#include "game/templates/ProjectileServices.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Vec3;
using tes2::geom::Skeleton;

tes2::Hook<ISoldierSession*> g_soldierSession{"g_soldierSession"};
tes2::Hook<int (*)()> g_soldierRand{"g_soldierRand", &std::rand};

namespace {

constexpr ClassId CLSID_EffectBundleTemplate = 38004;
constexpr uint32_t c_soldierSetupFlag = 0x20;
constexpr int32_t c_eventVehicleLeft = 21;
constexpr float c_vehicleLeftDelay = 2.0f;
constexpr int32_t c_firstPersonCameraMode = 3;
constexpr float c_maxPingSeconds = 0.2f;
constexpr int32_t c_maxHistoryLag = 14;
constexpr uint32_t c_swimmingFlag = 0x08;

bool isKitPart(IObject* object) {
  const ClassId id = templateClassOf(object);
  return id == CLSID_KitPartTemplate || id == CLSID_ActiveKitPartTemplate;
}

IPlayerControlObject* controlOf(IObject* object) {
  return object ? static_cast<IPlayerControlObject*>(object->queryInterface(IID_IPlayerControlObject)) : nullptr;
}

ICamera* cameraOf(IObject* object) { return static_cast<ICamera*>(object->queryInterface(IID_ICamera)); }

// The position id of the nearest control object above (or at) the object.
int32_t positionIdOf(IObject* object) {
  for (IObject* node = object; node; node = node->getParent())
    if (IPlayerControlObject* control = controlOf(node)) return control->getPcoId();
  return -1;
}

// Every object of the subtree, breadth first: the root, its children in sibling order, then theirs.
std::vector<IObject*> breadthFirst(IObject* root) {
  std::vector<IObject*> order{root};
  for (size_t i = 0; i < order.size(); ++i)
    for (IObject* child = order[i]->getFirstChild(); child; child = child->getNextSibling()) order.push_back(child);
  return order;
}

std::string templateName(IObject* object) {
  return object && object->getTemplate() ? object->getTemplate()->getName() : std::string();
}

bool hasDynamicShadows(IObject* object) {
  IObjectTemplate* t = object->getTemplate();
  auto* simple = t ? static_cast<SimpleObjectTemplate*>(t->queryTemplateInterface(CLSID_SimpleObjectTemplate))
                   : nullptr;
  return simple && simple->hasPhysicsBit(PBDynamicShadow);
}

bool isServer() { return g_game && g_game->queryInterface(IID_IGameServer) != nullptr; }

// Hit tests of projectiles fired by network players see the soldier where that player saw it.
bool soldierPositionForShooter(IObject* soldierObject, IObject* projectile, Vec3& out) {
  KsSoldierImpl* soldier = soldierObjectOf(soldierObject);
  if (!soldier || !projectile || templateClassOf(projectile) != CLSID_ProjectileTemplate || !g_playerManager)
    return false;
  IPlayer* shooter = g_playerManager->getPlayerById(static_cast<ProjectileImpl*>(projectile)->ownerPlayerId);
  if (!shooter) return false;
  out = soldier->getLagCompensatedPosition(shooter);
  return true;
}

// How a projectile meets a soldier.
class SoldierProjectileHits final : public ISoldierProjectileHits {
 public:
  bool isDead(IObject* object) override {
    KsSoldierImpl* soldier = soldierObjectOf(object);
    return soldier && soldier->dead;
  }
  void hitByTeam(IObject* object, int32_t team) override {
    if (KsSoldierImpl* soldier = soldierObjectOf(object)) soldier->playFriendlyHit(team);
  }
};
SoldierProjectileHits s_projectileHits;

const bool s_hooksInstalled = [] {
  if (!g_soldierPositionForShooter) g_soldierPositionForShooter = &soldierPositionForShooter;
  if (!g_soldierProjectileHits) g_soldierProjectileHits = &s_projectileHits;
  return true;
}();

}  // namespace

tes2::world::BlockPool& soldierPool() {
  static BlockPool pool(sizeof(KsSoldier), 256);
  return pool;
}

void* KsSoldierImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(soldierPool(), size);
}

void KsSoldierImpl::operator delete(void* block) noexcept {
  if (!soldierPool().exists()) ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "mem err";
  soldierPool().free(block);
}

IObject* createSoldier(KsSoldierTemplate* soldierTemplate) { return new KsSoldier(soldierTemplate); }

KsSoldierImpl* soldierObjectOf(IObject* object) {
  if (!object || templateClassOf(object) != CLSID_KsSoldierTemplate) return nullptr;
  return dynamic_cast<KsSoldierImpl*>(object);
}

KsSoldierImpl::KsSoldierImpl(IObjectTemplate* objectTemplate)
    : BundleImpl(objectTemplate),
      m_soldierTemplate(objectTemplate ? static_cast<KsSoldierTemplate*>(
                                             objectTemplate->queryTemplateInterface(CLSID_KsSoldierTemplate))
                                       : nullptr) {
  KsSoldierTemplate* t = m_soldierTemplate;
  if (t) {
    m_weaponIds.assign(static_cast<size_t>(std::max(t->getItemCount(), 0)), -1);
    itemHolderKey = static_cast<ISoldierItemKey*>(t->queryInterface(IID_ISoldierItemKey))->getItemHolderKey();
  }
  setFlags(OFHasUpdate | OFWantsFrameUpdate | OFWantsPreDraw, 0);
  setFlags(c_soldierSetupFlag, 0);
  if (t && t->skeleton()) {
    m_displaySkeleton = new Skeleton();
    m_displaySkeleton->copyFrom(*t->skeleton());
    m_collisionSkeleton = new Skeleton();
    m_collisionSkeleton->copyFrom(*t->skeleton());
    if (t->skeleton()->getBoneCount() == 0) ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "error nBones 0\n";
  } else {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "no skeleton set\n";
  }
  bindTree();
  collectCameras();
  m_positions[0] = &m_control;
  if (g_soldierSound) soundPlayer.reset(g_soldierSound->createSoldierSoundPlayer());
  // Its patches wait for the body's triggers rather than play from the start.
  if (getSoundObject() && g_weaponSound) g_weaponSound->resetPlayers(getSoundObject());
  if (!t) return;
  t->resolveIndexes();
  lowerState = t->defaultAnimationStates[0];
  upperState = t->defaultAnimationStates[1];
  bodyStates[c_lowerBody].reset(lowerState);
  bodyStates[c_upperBody].reset(upperState);
}

KsSoldierImpl::~KsSoldierImpl() {
  delete m_displaySkeleton;
  delete m_collisionSkeleton;
}

// Level by level: the soldier, its children, then the first child's children
// and so on, each level along its sibling chain.
void KsSoldierImpl::bindTree() {
  bindNode(this, 0, 0);
  int level = 1;
  for (IObject* first = getFirstChild(); first; first = first->getFirstChild(), ++level) {
    int32_t position = 0;
    for (IObject* node = first; node; node = node->getNextSibling(), ++position) bindNode(node, level, position);
  }
}

void KsSoldierImpl::bindNode(IObject* node, int level, int32_t position) {
  tes2::IBase* geometry = node->getComponent(CIGeometry, CIGeometry);
  if (auto* mesh = geometry ? static_cast<tes2::geom::SkeletonCollisionGeometry*>(static_cast<tes2::geom::IGeometry*>(
                                  geometry->queryInterface(tes2::geom::IID_ISkeletonCollisionGeometry)))
                            : nullptr) {
    m_collisionMesh = geometry;
    mesh->setSkeleton(m_collisionSkeleton);
  } else if (auto* skin = geometry ? static_cast<tes2::geom::IAnimatedGeometry*>(
                                         geometry->queryInterface(tes2::geom::IID_IAnimatedGeometry))
                                   : nullptr) {
    skin->setSkeleton(m_displaySkeleton);
  }
  if (level != 1) return;
  if (templateName(node) == "Parachute") {
    m_parachute = node;
    node->setFlags(OFDisabled, 0);
  }
  if (!m_soldierTemplate) return;
  for (const SoldierBoneBinding& binding : m_soldierTemplate->boneBindings())
    if (binding.childIndex == position) m_boneChildren.push_back({node, binding.boneIndex, binding.copyLinks});
}

void KsSoldierImpl::collectCameras() {
  m_cameras.clear();
  const int32_t ownId = 0;
  for (IObject* object : breadthFirst(this)) {
    ICamera* camera = cameraOf(object);
    if (!camera || positionIdOf(object) != ownId) continue;
    auto after = std::find_if(m_cameras.begin(), m_cameras.end(),
                              [&](ICamera* other) { return other->getCameraId() > camera->getCameraId(); });
    m_cameras.insert(after, camera);
  }
}

tes2::IBase* KsSoldierImpl::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_IPlayerControlObject) return &m_control;
  if (iid == IID_IItemHolder) return static_cast<IItemHolder*>(this);
  return BundleImpl::queryInterface(iid);
}

AIComponent* KsSoldierImpl::rootAi() {
  IObject* root = getRootParent(this);
  return root ? static_cast<AIComponent*>(root->getComponent(CIAiObject, CIAiObject)) : nullptr;
}

void KsSoldierImpl::start() {
  BundleImpl::start();
  // In a vehicle the positions keep their own camera lists; the soldier's stays its own.
  if (AIComponent* ai = rootAi()) ai->objectStarted(this);
  if (g_objectManager) g_objectManager->addPlayerControlObject(this);
}

void KsSoldierImpl::stop() {
  if (g_objectManager) {
    g_objectManager->noteRemovedObject(this);
    g_objectManager->removePlayerControlObject(this);
  }
  // Stopping takes the soldier off its parent: the vehicle place he sits in
  // lets go of him now, while it can still be found.
  for (IObject* node = getParent(); node; node = node->getParent()) {
    if (IPlayerControlObject* control = controlOf(node)) {
      control->releaseOccupant(this);
      break;
    }
  }
  BundleImpl::stop();
}

namespace {

// Every weapon below the object, however deep it hangs.
void dropCarriedWeaponDescriptors(IObject* object) {
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling()) {
    KitImpl::unregisterWeaponDescriptor(child);
    dropCarriedWeaponDescriptors(child);
  }
}

}  // namespace

void KsSoldierImpl::destroy() {
  for (IObject* node = getParent(); node; node = node->getParent()) {
    if (IPlayerControlObject* control = controlOf(node)) {
      control->removePlayer(false);
      break;
    }
  }
  if (g_objectManager) g_objectManager->removePlayerControlObject(this);
  // A soldier destroyed with his weapons (in a wrecked vehicle) never gave
  // them back to their kit, which alone drops their network descriptors:
  // left behind, they would name freed networkables.
  dropCarriedWeaponDescriptors(this);
  BundleImpl::destroy();
}

void KsSoldierImpl::createNetworkable() { createNetworkableOfClass(CLSID_SoldierNetworkable); }

void KsSoldierImpl::resetDisplaySkeleton() {
  if (!m_displaySkeleton || !m_soldierTemplate || !m_soldierTemplate->skeleton()) return;
  m_displaySkeleton->copyFrom(*m_soldierTemplate->skeleton());
  m_displaySkeleton->updateBoneMatrices(nullptr, -1);
}

IItem* KsSoldierImpl::activeItemObject() {
  if (activeItem < 0 || activeItem >= static_cast<int32_t>(m_weaponIds.size())) return nullptr;
  const int32_t id = m_weaponIds[static_cast<size_t>(activeItem)];
  if (id == -1) return nullptr;
  // By id first (every frame asks): the object counts when it hangs below.
  if (IObject* found = g_objectManager ? g_objectManager->findRegisteredObject(id) : nullptr; found && found != this)
    for (IObject* up = found->getParent(); up; up = up->getParent())
      if (up == this) return static_cast<IItem*>(found->queryInterface(IID_IItem));
  for (IObject* object : breadthFirst(this))
    if (object != this && object->getId() == id) return static_cast<IItem*>(object->queryInterface(IID_IItem));
  return nullptr;
}

void KsSoldierImpl::setPlayer(IPlayer* player, bool) {
  if (!player) return;
  m_player = player;
  player->setVehicle(this, 0);
  setFirstPerson(true);
  resetDisplaySkeleton();
  if (m_soldierTemplate) {
    lowerState = m_soldierTemplate->defaultAnimationStates[0];
    upperState = m_soldierTemplate->defaultAnimationStates[1];
    bodyStates[c_lowerBody].reset(lowerState);
    bodyStates[c_upperBody].reset(upperState);
  }
  lookPitch = headYaw = swayPitch = swayYaw = 0.0f;
  m_occupied = true;
  team = g_soldierSession ? g_soldierSession->getTeam(player) : 0;
  if (AIComponent* ai = rootAi()) ai->setTeam(team);
  if (player->isBot()) {
    const int draw = g_soldierRand ? g_soldierRand() : 0;
    speedMultiplier = std::min(1.0f, 0.7f + static_cast<float>(draw & 31) * 0.3f / 31.0f);
  }
  if (IItem* item = activeItemObject()) item->activate();
}

void KsSoldierImpl::leavePlayer(bool clearOccupied) {
  if (!m_player) return;
  m_player->setVehicle(g_soldierSession ? g_soldierSession->getFallbackObject(m_player) : nullptr, -1);
  m_player = nullptr;
  if (clearOccupied) m_occupied = false;
  setFirstPerson(false);
  if (IItem* item = activeItemObject()) item->deactivate();
}

void KsSoldierImpl::removePlayer(bool) { leavePlayer(true); }

IObject* KsSoldierImpl::detachPlayer() {
  leavePlayer(false);
  return nullptr;
}

void KsSoldierImpl::setFirstPerson(bool on) {
  if (getFlags() & OFDisabled) return;
  const bool effective = m_player && !m_player->isBot() && !m_player->isRemote() && on;
  if (effective == m_firstPerson) return;
  resetDisplaySkeleton();
  ICamera* camera = currentCamera();
  IObject* cameraObject = camera ? static_cast<IObject*>(camera->queryInterface(IID_IObject)) : nullptr;
  if (cameraObject) cameraObject->setRelativePosition({});
  lookPitch = headYaw = 0.0f;
  // Both bodies restart in their current states: a state picks its clip for
  // the view when it is entered, and kept the other view's clip on.
  for (int32_t body : {c_lowerBody, c_upperBody}) {
    tes2::geom::AnimationState& state = bodyStates[body];
    const int32_t fallback = state.defaultState;
    state.reset(state.currentState);
    state.defaultState = fallback;
  }
  m_firstPerson = effective;
  m_thirdPerson = !effective;
  const float fov = effective && m_soldierTemplate ? m_soldierTemplate->firstPersonFov : -1.0f;
  passFirstPersonValue(getFirstChild(), fov);
  if (!effective) setFlags(OFVisible, OFDisabled);
  // The item in the hands takes the new view.
  if (IItem* item = activeItemObject()) {
    item->deactivate();
    item->activate();
  }
  updateChildVisibility();
  if (effective && camera) camera->setViewMode(c_firstPersonCameraMode, 0, false);
}

void KsSoldierImpl::passFirstPersonValue(IObject* first, float value) {
  for (IObject* child = first; child; child = child->getNextSibling()) passFirstPersonValueTo(child, value);
}

void KsSoldierImpl::passFirstPersonValueTo(IObject* child, float value) {
  if (isKitPart(child)) {
    if (m_firstPerson)
      child->setFlags(OFDisabled, 0);
    else
      child->setFlags(0, OFDisabled);
    return;
  }
  auto giveValue = [value](IObject* object) {
    tes2::IBase* geometry = object->getComponent(CIGeometry, CIGeometry);
    if (auto* firstPerson = geometry ? static_cast<tes2::geom::IOwnFieldOfView*>(
                                           geometry->queryInterface(tes2::geom::IID_IOwnFieldOfView))
                                     : nullptr)
      firstPerson->setFieldOfView(value);
  };
  if (templateClassOf(child) == CLSID_EffectBundleTemplate)
    for (IObject* part = child->getFirstChild(); part; part = part->getNextSibling()) giveValue(part);
  giveValue(child);
  passFirstPersonValue(child->getFirstChild(), value);
}

float KsSoldierImpl::getDistanceFactor() {
  IObject* camera = g_objectManager ? g_objectManager->getCamera() : nullptr;
  const Vec3 offset = getPosition() - (camera ? camera->getPosition() : Vec3());
  const float scale = g_soldierSession ? g_soldierSession->getDistanceScale() : 1.0f;
  cameraDistance = std::sqrt(offset.lengthSquared()) * scale;
  const float lod = m_soldierTemplate ? m_soldierTemplate->lodDistance : 0.0f;
  distanceFactor = lod > 0.0f ? std::clamp(cameraDistance / lod, 0.0f, 1.0f) : 1.0f;
  return distanceFactor;
}

void KsSoldierImpl::updateChildVisibility() {
  const float factor = getDistanceFactor();
  const bool inVehicle = getParent() != nullptr;
  if (m_parachute && (stateBits & SSParachuteOpen)) {
    if (m_firstPerson)
      m_parachute->setFlags(0, OFVisible);
    else
      m_parachute->setFlags(OFVisible, 0);
  }
  const std::vector<SoldierPartRecord>* records = m_soldierTemplate ? &m_soldierTemplate->partRecords() : nullptr;
  size_t i = 0;
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling(), ++i) {
    if (child == m_parachute) continue;
    if (hasDynamicShadows(child)) {
      if (inVehicle || m_firstPerson)
        child->setFlags(0, OFDynamicShadow);
      else
        child->setFlags(OFDynamicShadow, 0);
    }
    if (!records || i >= records->size()) continue;
    const SoldierPartRecord& record = (*records)[i];
    bool shown;
    if (m_firstPerson) {
      shown = record.firstPerson != 0 && !inVehicle;
    } else {
      const float v = record.lodValue;
      shown = (v < 0.0f && factor > -v) || (v >= 0.0f && record.firstPerson == 0 && factor <= v);
    }
    if (shown)
      child->setFlags(OFRadiusDirty, OFDisabled);
    else
      child->setFlags(OFDisabled, 0);
  }
}

void KsSoldierImpl::recordPosition(const Vec3& position) {
  positionHistory[historyIndex] = position;
  historyIndex = (historyIndex + 1) % c_historySize;
}

const Vec3& KsSoldierImpl::getLagCompensatedPosition(IPlayer* shooter) {
  static Vec3 result;
  result = getPosition();
  if (getParent() || !isServer() || !shooter || !shooter->isRemote() || g_collisionLatency == 0.0f) return result;
  const float ping = g_soldierSession ? g_soldierSession->getPing(shooter) : 0.0f;
  const float t = std::min(ping * 0.001f, c_maxPingSeconds) + g_collisionLatency;
  const float steps = t * static_cast<float>(c_inputSampleRate);
  const int32_t k = std::min(static_cast<int32_t>(std::floor(steps)), c_maxHistoryLag);
  const float f = steps - std::floor(steps);
  int32_t j = historyIndex - k - 1;
  if (j < 0) j += c_historySize;
  if (j < 0 || j >= c_historySize) j = c_historySize - 1;
  const int32_t i = j == 0 ? c_historySize - 1 : j - 1;
  result = positionHistory[i] + (positionHistory[j] - positionHistory[i]) * (1.0f - f);
  return result;
}

bool KsSoldierImpl::isSwimming() { return (bodyStates[c_lowerBody].getStateFlags() & c_swimmingFlag) != 0; }

void KsSoldierImpl::leaveVehicle(IObject* vehicleRoot) {
  vehicleLeft = vehicleRoot;
  if (g_objectManager) g_objectManager->postMessage(static_cast<IObject*>(this), c_eventVehicleLeft, c_vehicleLeftDelay);
}

ICamera* KsSoldierImpl::ControlPart::getCurrentCamera() { return m_owner.currentCamera(); }

IObject* KsSoldierImpl::ControlPart::getWeapon(int32_t index) {
  if (index < 0 || index >= getWeaponCount()) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "getWeapon out of range, " << index << " size:" << getWeaponCount();
    return nullptr;
  }
  return m_owner.weapons[static_cast<size_t>(index)];
}

Vec3 KsSoldierImpl::ControlPart::getNameTagOffset() {
  return m_owner.m_soldierTemplate ? m_owner.m_soldierTemplate->getNameTagOffset() : Vec3();
}

Vec3 KsSoldierImpl::ControlPart::getSecondaryOffset() {
  return m_owner.m_soldierTemplate ? m_owner.m_soldierTemplate->getSecondaryOffset() : Vec3();
}

float KsSoldierImpl::ControlPart::getOffsetScale() {
  return m_owner.m_soldierTemplate ? m_owner.m_soldierTemplate->getOffsetScale() : 1.0f;
}

tes2::world::IObject* KsSoldierTemplate::createObject() { return createSoldier(this); }

}  // namespace orka::ks
