#include "game/objects/PlayerControlObject.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/core/Debug.h"
#include "engine/geom/ITerrain.h"
#include "engine/world/BlockPool.h"
#include "engine/world/Camera.h"
#include "engine/world/IArmor.h"
#include "engine/world/IGame.h"
#include "engine/world/ILodObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/RotationalBundle.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/EngineTypes.h"
#include "game/objects/FireArms.h"
#include "game/objects/ISeatObject.h"
#include "game/objects/KsSoldier.h"
#include "game/objects/SoldierServices.h"
#include "game/objects/VehicleServices.h"
#include "game/spawn/KsSpawnPoint.h"
#include "game/templates/GameObjectPools.h"
#include "game/templates/GameObjectServices.h"
#include "game/templates/PlayerControlObjectTemplate.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Mat4;
using tes2::Vec3;

tes2::Hook<IVehicleSession*> g_vehicleSession{"g_vehicleSession"};

namespace {

constexpr ClassId c_networkablePosition = 39007;
constexpr uint32_t c_passengerCollisionFlags = 0x3;

bool isAiPlayer(IPlayer* player) { return g_vehicleSession && g_vehicleSession->isAi(player); }

AIComponent* aiOf(IObject* object) {
  return object ? static_cast<AIComponent*>(object->getComponent(CIAiObject, CIAiObject)) : nullptr;
}

// The object and every descendant ride along (or stop riding) with the vehicle.
void setPassenger(IObject* object, bool on) {
  if (auto* node = static_cast<IPhysicsNode*>(object->getComponent(CIPhysicsNode, IID_IPhysicsNode)))
    node->setPassenger(on);
  if (auto* response = static_cast<IResponsePhysics*>(object->getComponent(CIResponse, IID_IResponsePhysics))) {
    if (on)
      response->setCollisionFlags(c_passengerCollisionFlags);
    else
      response->clearCollisionFlags(c_passengerCollisionFlags);
  }
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling()) setPassenger(child, on);
}

// Fire arms and hand fire arms; bundles have no deviation or spawn switch.
FireArmsImpl* singleFireArm(IObject* weapon) {
  return isHandOrVehicleFireArm(weapon) ? dynamic_cast<FireArmsImpl*>(weapon) : nullptr;
}

int32_t cameraPcoId(ICamera* camera) {
  auto* object = dynamic_cast<CameraObjectImpl*>(camera);
  return object ? object->getPcoId() : 0;
}

void collectCameras(IObject* node, int32_t pcoId, std::vector<ICamera*>& cameras) {
  for (IObject* child = node->getFirstChild(); child; child = child->getNextSibling()) {
    auto* camera = tes2::queryAs<ICamera>(child, IID_ICamera);
    if (camera && cameraPcoId(camera) == pcoId) {
      // Equal ids keep their walk order.
      auto at = std::upper_bound(cameras.begin(), cameras.end(), camera, [](ICamera* a, ICamera* b) {
        return a->getCameraId() < b->getCameraId();
      });
      cameras.insert(at, camera);
    }
    collectCameras(child, pcoId, cameras);
  }
}

void collectPositions(IObject* node, std::map<int32_t, IPlayerControlObject*>& positions,
                      std::vector<IObject*>& spawnPoints) {
  if (IPlayerControlObject* control = controlOf(node)) positions[control->getPcoId()] = control;
  if (templateClassOf(node) == CLSID_KsSpawnPoint) spawnPoints.push_back(node);
  for (IObject* child = node->getFirstChild(); child; child = child->getNextSibling())
    collectPositions(child, positions, spawnPoints);
}

bool isInputPart(ClassId kind) {
  return kind == CLSID_CameraTemplate || kind == CLSID_WingTemplate || kind == CLSID_EngineTemplate ||
         kind == CLSID_FloatingBundleTemplate || kind == CLSID_RotationalBundleTemplate;
}

}  // namespace

BlockPool& playerControlObjectPool() {
  static BlockPool pool(sizeof(PlayerControlObject), 256);
  return pool;
}

void* PlayerControlObjectImpl::operator new(std::size_t size) noexcept {
  return allocateGameObject(playerControlObjectPool(), size);
}

void PlayerControlObjectImpl::operator delete(void* block) noexcept { playerControlObjectPool().free(block); }

PlayerControlObjectImpl* positionObjectOf(IObject* object) {
  if (!object || templateClassOf(object) != CLSID_PlayerControlObjectTemplate) return nullptr;
  return dynamic_cast<PlayerControlObjectImpl*>(object);
}

PlayerControlObjectImpl::PlayerControlObjectImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {
  m_pcoTemplate = objectTemplate ? static_cast<PlayerControlObjectTemplate*>(
                                       objectTemplate->queryTemplateInterface(CLSID_PlayerControlObjectTemplate))
                                 : nullptr;
  if (m_pcoTemplate) {
    m_pcoId = m_pcoTemplate->getPcoId();
    m_alternativeExit = m_pcoTemplate->altSoldierExitPosition;
    if (m_pcoTemplate->getSubmarineData().maxDepth > 0.0f) m_oxygen = 1.0f;
  }
  setFlags(OFHasUpdate | OFWantsFrameUpdate, 0);
}

tes2::IBase* PlayerControlObjectImpl::queryInterface(tes2::InterfaceId iid) {
  if (iid == IID_IPlayerControlObject) return &m_control;
  return BundleImpl::queryInterface(iid);
}

// ---- start, stop, destroy

void PlayerControlObjectImpl::start() {
  BundleImpl::start();
  if (!getParent()) numberPositions();
  collectWeapons(this, &m_control);
  collectInputParts();
  if (AIComponent* ai = aiOf(this)) ai->objectStarted(this);
  if (g_objectManager) g_objectManager->addPlayerControlObject(this);
}

void PlayerControlObjectImpl::numberPositions() {
  std::map<int32_t, IPlayerControlObject*> numbered;
  std::deque<IPlayerControlObject*> unnumbered;
  std::deque<IObject*> queue{this};
  while (!queue.empty()) {
    IObject* node = queue.front();
    queue.pop_front();
    if (IPlayerControlObject* control = controlOf(node)) {
      if (control->getPcoId() == -1)
        unnumbered.push_back(control);
      else
        numbered[control->getPcoId()] = control;
    }
    for (IObject* child = node->getFirstChild(); child; child = child->getNextSibling()) queue.push_back(child);
  }
  for (int32_t id = 0; !unnumbered.empty(); ++id) {
    if (numbered.count(id)) continue;
    unnumbered.front()->setPcoIdIfUnset(id);
    numbered[id] = unnumbered.front();
    unnumbered.pop_front();
  }
  for (auto& [id, control] : numbered) {
    PlayerControlObjectImpl* position = positionObjectOf(tes2::queryAs<IObject>(control, IID_IObject));
    if (!position) continue;
    position->m_cameras.clear();
    collectCameras(position, id, position->m_cameras);
  }
  m_positions.clear();
  m_spawnPoints.clear();
  collectPositions(this, m_positions, m_spawnPoints);
}

void PlayerControlObjectImpl::collectInputParts() {
  std::deque<IObject*> queue;
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling()) queue.push_back(child);
  while (!queue.empty()) {
    IObject* node = queue.front();
    queue.pop_front();
    if (controlOf(node)) continue;
    if (isInputPart(templateClassOf(node))) {
      m_inputParts.push_back(node);
      m_inputPartIds.push_back(node->getId());
    }
    for (IObject* child = node->getFirstChild(); child; child = child->getNextSibling()) queue.push_back(child);
  }
}

void PlayerControlObjectImpl::stop() {
  if (g_objectManager) g_objectManager->removePlayerControlObject(this);
  BundleImpl::stop();
}

void PlayerControlObjectImpl::destroy() {
  // An object destroyed without being stopped (a precached one) must not stay listed.
  if (g_objectManager) g_objectManager->removePlayerControlObject(this);
  if (m_pcoId == 0) {
    for (IObject* node = getParent(); node; node = node->getParent()) {
      if (IPlayerControlObject* control = controlOf(node)) {
        control->removePlayer(false);
        break;
      }
    }
  }
  BundleImpl::destroy();
}

void PlayerControlObjectImpl::createNetworkable() {
  if (!getParent()) {
    BundleImpl::createNetworkable();
    return;
  }
  // Positions below the root travel only when their template names an info.
  if (m_pcoTemplate && !m_pcoTemplate->getNetworkableInfo().empty()) createNetworkableOfClass(c_networkablePosition);
}

// ---- tree helpers

PlayerControlObjectImpl* PlayerControlObjectImpl::rootPosition() {
  return positionObjectOf(getRootParent(this));
}

IPlayerControlObject* PlayerControlObjectImpl::rootControl() {
  IObject* root = getRootParent(this);
  if (!controlOf(root)) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "ZNQ: rootObject is not a pco!!!";
    return nullptr;
  }
  return controlOf(root);
}

IObject* PlayerControlObjectImpl::findOwnPart(ClassId templateClass) {
  std::vector<IObject*> stack;
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling()) stack.push_back(child);
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    IObject* node = stack.back();
    stack.pop_back();
    if (templateClassOf(node) == templateClass) return node;
    if (controlOf(node)) continue;
    std::vector<IObject*> children;
    for (IObject* child = node->getFirstChild(); child; child = child->getNextSibling()) children.push_back(child);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

ISeatObject* PlayerControlObjectImpl::ownSeat() {
  IObject* seat = findOwnPart(CLSID_SeatObjectTemplate);
  return seat ? tes2::queryAs<ISeatObject>(seat, IID_ISeatObject) : nullptr;
}

void PlayerControlObjectImpl::setLodSelector(float value) {
  IObject* found = findChildObject(getFirstChild(), CLSID_LodObjectTemplate, CLSID_DistCompareLodSelector,
                                   CLSID_PlayerControlObjectTemplate);
  auto* lod = found ? tes2::queryAs<ILodObject>(found, IID_ILodObject) : nullptr;
  if (ILodSelector* selector = lod ? lod->getLodSelector() : nullptr) selector->setComparisonValue(value);
}

void PlayerControlObjectImpl::setSonarUpdate(bool on) {
  IObject* sonar = findOwnPart(CLSID_SonarObjectTemplate);
  if (!sonar) return;
  if (on)
    sonar->setFlags(OFHasUpdate, 0);
  else
    sonar->setFlags(0, OFHasUpdate);
}

void PlayerControlObjectImpl::enableSpawnPoints(bool on) {
  if (!m_pcoTemplate || !m_pcoTemplate->disableSpawnPointsOnEnter) return;
  PlayerControlObjectImpl* root = rootPosition();
  if (!root) return;
  for (IObject* point : root->m_spawnPoints)
    if (auto* spawn = dynamic_cast<KsSpawnPointObjectImpl*>(point)) spawn->setEnabled(on);
}

void PlayerControlObjectImpl::resetFloatingBundles() {
  if (!m_control.isSubPos() || !isServer()) return;
  for (IObject* child = getFirstChild(); child; child = child->getNextSibling())
    if (templateClassOf(child) == CLSID_FloatingBundleTemplate)
      if (auto* node = static_cast<IPhysicsNode*>(child->getComponent(CIPhysicsNode, IID_IPhysicsNode)))
        node->setVelocity({});
}

void PlayerControlObjectImpl::damage(IObject* object, float amount, const Vec3& position) {
  auto* server = g_game ? tes2::queryAs<IGameServer>(g_game, IID_IGameServer) : nullptr;
  if (server) server->applyDamage(object, amount, -1, -1, -1, position, -1, false, true);
}

// ---- enter, leave, detach

void PlayerControlObjectImpl::setPlayer(IPlayer* player, bool force) {
  if (!player || (m_occupied && !force)) return;
  // A player whose object is this position or holds it cannot sit here: his
  // object would be its own occupant, and every input would go round it for
  // ever (a client whose object ids had come apart from the server's was told so).
  if (IObject* current = player->getVehicle()) {
    for (IObject* up = this; up; up = up->getParent()) {
      if (up != current) continue;
      ORKA_LOG(tes2::DTLog) << "Player " << player->getId() << " cannot take a position inside his own object "
                            << current->getId() << "; the position stays free";
      return;
    }
  }
  m_player = player;
  m_occupant = player->getVehicle();
  const PlayerControlObjectTemplate* t = m_pcoTemplate;
  if (t && t->forwardMod > 0.0f) {
    if (auto* node = static_cast<IPhysicsNode*>(getComponent(CIPhysicsNode, IID_IPhysicsNode))) {
      IObject* root = getRootParent(this);
      node->setVelocity(Vec3(root->getTransform().row(2)) * t->forwardMod);
    }
  }
  ISeatObject* seat = ownSeat();
  if (m_occupant) {
    if (seat) {
      seat->seatSoldier(player);
    } else {
      addChild(m_occupant);
      if (g_setVehiclePose) g_setVehiclePose(m_occupant, 0, {}, {});
      m_occupant->setFlags(OFDisabled, 0);
    }
  }
  if (!isAiPlayer(player)) setLodSelector(1.0f);
  setSonarUpdate(true);
  if (!player->setVehicle(this, m_pcoId)) {
    // The occupant goes back to where it was.
    if (m_occupant) {
      if (seat) {
        seat->releaseSoldier();
      } else {
        removeChild(m_occupant);
        m_occupant->setFlags(0, OFDisabled);
      }
    }
    m_player = nullptr;
    m_occupant = nullptr;
    return;
  }
  m_occupied = true;
  if (m_occupant) setPassenger(m_occupant, true);
  const int32_t team = g_soldierSession ? g_soldierSession->getTeam(player) : 0;
  if (AIComponent* ai = aiOf(getRootParent(this))) ai->setTeam(team);
  if (auto* node = static_cast<IPhysicsNode*>(getComponent(CIPhysicsNode, IID_IPhysicsNode)))
    if (node->isAtRest()) node->setRestCounter(0);
  if (IPlayerControlObject* root = rootControl()) root->setTeam(team);
  enableSpawnPoints(false);
  for (IObject* weapon : m_weapons)
    if (FireArmsImpl* arm = singleFireArm(weapon)) arm->setSpawnSuppressed(false);
}

Mat4 PlayerControlObjectImpl::exitTransform(const Vec3& exitPosition) const {
  Mat4 turn;
  turn.rotateByAngles(m_pcoTemplate ? m_pcoTemplate->getExitRotation() : Vec3());
  Mat4 exit;
  exit.multiply(turn, const_cast<PlayerControlObjectImpl*>(this)->getTransform());
  // The exit position lies in the turned frame.
  exit.setRow(3, exit.transformPoint(exitPosition), 1.0f);
  return exit;
}

void PlayerControlObjectImpl::removePlayer(bool stayOccupied) {
  IObject* occupant = m_occupant;
  if (m_player && occupant) {
    IPlayerControlObject* own = controlAbove(occupant);
    m_player->setVehicle(occupant, own ? own->getPcoId() : 0);
  }
  ISeatObject* seat = ownSeat();
  if (occupant) {
    if (seat) {
      seat->releaseSoldier();
    } else {
      removeChild(occupant);
      occupant->setFlags(0, OFDisabled);
    }
  }
  if (m_player && !isAiPlayer(m_player)) setLodSelector(0.0f);
  setSonarUpdate(false);

  const PlayerControlObjectTemplate* t = m_pcoTemplate;
  Vec3 exitPosition = t ? t->getExitPosition() : Vec3();
  if (t && t->hasRestrictedExit && m_useAlternativeExit) exitPosition = m_alternativeExit;
  m_useAlternativeExit = false;
  const Mat4 exit = exitTransform(exitPosition);

  if (occupant) {
    occupant->setTransform(exit);
    setPassenger(occupant, false);
  }
  if (IPlayerControlObject* root = controlOf(getRootParent(this))) root->releaseTeam();
  if (m_player) {
    m_lastPlayerId = m_player->getId();
    m_lastExitTime = g_game ? g_game->getGameTime() : 0.0;
    if (IPlayerControlObject* own = controlOf(occupant)) own->setPlayer(m_player, false);
    if (!stayOccupied) m_player = nullptr;
  }
  if (KsSoldierImpl* soldier = soldierObjectOf(occupant)) {
    soldier->leaveVehicle(getRootParent(this));
    // The fall is measured from the exit, not from where the vehicle has been.
    if (IArmor* armor = nearestArmor(occupant)) armor->setReferenceHeight(exit.row(3).y);
  }
  m_occupant = nullptr;
  m_occupied = stayOccupied;
  enableSpawnPoints(true);
  resetFloatingBundles();
  if (t && t->destroyOnExit && isServer()) damage(this, 1.0e10f);
}

IObject* PlayerControlObjectImpl::detachPlayer() {
  IObject* occupant = m_occupant;
  if (!m_player) return occupant;
  if (!isAiPlayer(m_player)) setLodSelector(0.0f);
  if (IPlayerControlObject* own = controlOf(occupant)) own->detachPlayer();
  m_lastPlayerId = m_player->getId();
  m_lastExitTime = g_game ? g_game->getGameTime() : 0.0;
  m_player = nullptr;
  m_occupied = false;
  if (IPlayerControlObject* root = controlOf(getRootParent(this))) root->releaseTeam();
  if (occupant) occupant->setUpdateGroup(0);
  enableSpawnPoints(true);
  resetFloatingBundles();
  return occupant;
}

void PlayerControlObjectImpl::releaseOccupant(IObject* occupant) {
  if (!occupant || occupant != m_occupant) return;
  // A stopped object has left its parent, and a body left in its seat (its
  // player detached) is no longer found from it when it is destroyed: the
  // place and its seat would keep a freed soldier.
  if (ISeatObject* seat = ownSeat()) seat->releaseSoldier();
  m_occupant = nullptr;
}

bool PlayerControlObjectImpl::canExit() {
  const PlayerControlObjectTemplate* t = m_pcoTemplate;
  if (!t) return true;
  const Vec3 raised = t->getExitPosition() + Vec3(0.0f, 0.5f, 0.0f);
  const Vec3 exitPoint = exitTransform(raised).row(3);
  if (m_control.isSubPos() && tes2::geom::gTerrain) {
    const Vec3 own = getPosition();
    if (tes2::geom::gTerrain->getWaterLevel(own.x, own.z) > exitPoint.y) return false;
  }
  if (!t->hasRestrictedExit) return true;
  IObject* root = getRootParent(this);
  auto lineFree = [&](const Vec3& to) {
    return !g_vehicleSession || g_vehicleSession->isLineFree(root, getPosition(), to);
  };
  if (lineFree(exitPoint)) return true;
  const Vec3 mirrored(-raised.x, raised.y, raised.z);
  if (m_alternativeExit == Vec3()) m_alternativeExit = mirrored;
  if (!lineFree(exitTransform(mirrored).row(3))) return false;
  m_useAlternativeExit = true;
  return true;
}

bool canExit(IObject* position) {
  PlayerControlObjectImpl* place = positionObjectOf(position);
  return !place || place->canExit();
}

// ---- teams, cameras, weapons, input

void PlayerControlObjectImpl::setTeam(int32_t team) {
  m_team = team;
  ++m_teamHolders;
}

void PlayerControlObjectImpl::releaseTeam() {
  --m_teamHolders;
  if (m_teamHolders == 0 && !(m_pcoTemplate && m_pcoTemplate->dontClearTeamOnExit)) m_team = 0;
}

ICamera* PlayerControlObjectImpl::nextCamera() {
  if (m_cameras.empty()) return nullptr;
  m_cameraIndex = m_cameraIndex + 1 >= m_cameras.size() ? 0 : m_cameraIndex + 1;
  ICamera* camera = m_cameras[m_cameraIndex];
  if (!g_vehicleSession) return camera;
  return m_player ? g_vehicleSession->setCamera(m_player, camera) : camera;
}

IPlayerControlObject* PlayerControlObjectImpl::getInputTarget() {
  if (m_pcoTemplate) {
    const auto type = m_pcoTemplate->getVehicleType();
    if (type == tes2::world::VTHeavyTank || type == tes2::world::VTLightTank || type == tes2::world::VTArmoredCar ||
        type == tes2::world::VTTankHunter) {
      PlayerControlObjectImpl* root = rootPosition();
      if (root && root != this && !root->m_occupied) return &root->m_control;
    }
  }
  return &m_control;
}

IObject* PlayerControlObjectImpl::getWeapon(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(m_weapons.size())) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "getWeapon out of range, " << index << " size:" << m_weapons.size();
    return nullptr;
  }
  return m_weapons[static_cast<size_t>(index)];
}

void PlayerControlObjectImpl::handleInput(const tes2::io::InputState* input, float a, float b) {
  if (m_occupant) m_occupant->handleInput(input, a, b);
  if (isDestroyed()) return;
  for (IObject* weapon : m_weapons)
    if (FireArmsImpl* arm = singleFireArm(weapon)) arm->updateDeviation(false);
  // A copy: a part's input may change the list.
  const std::vector<IObject*> parts = m_inputParts;
  for (IObject* part : parts) part->handleInput(input, a, b);
}

// ---- events and collisions

void PlayerControlObjectImpl::handleDestroyed(bool ownEvent) {
  if (!m_player || !g_vehicleSession) return;
  const int32_t objectId = g_vehicleSession->getPlayerObjectId(m_player);
  if (objectId == -1) return;
  if (objectId == getId())
    g_vehicleSession->playerObjectDestroyed(m_player->getId());
  else if (ownEvent)
    g_vehicleSession->exitVehicle(m_player, 0);
}

void PlayerControlObjectImpl::handleEvent(int32_t event, intptr_t value) {
  constexpr int32_t c_destroyed = 20;
  auto* eventPlayer = reinterpret_cast<IPlayer*>(value);
  if (eventPlayer && eventPlayer->getInputId() != m_pcoId) {
    if (event != c_destroyed) return;
    if (isServer() && m_occupant) {
      IObject* occupant = m_occupant;
      removePlayer(false);
      if (g_vehicleSession) g_vehicleSession->destroyObjects(occupant);
    }
    BundleImpl::handleEvent(event, value);
    return;
  }
  if (event == c_destroyed) handleDestroyed(true);
  BundleImpl::handleEvent(event, value);
}

bool PlayerControlObjectImpl::handleCollision(IObject* other, const ObjectContact& contact) {
  constexpr int32_t c_deadlyMaterial = 99;
  if (contact.otherMaterial == c_deadlyMaterial) {
    if (isServer()) damage(this, 1.0e10f);
    return true;
  }
  if (other && templateClassOf(other) == CLSID_ObstacleTemplate) {
    other->handleEvent(0, 0);
    return false;
  }
  return BundleImpl::handleCollision(other, contact);
}

// ---- the control part's template answers

tes2::world::ICamera* PlayerControlObjectImpl::ControlPart::getCurrentCamera() {
  auto& cameras = m_owner.m_cameras;
  return m_owner.m_cameraIndex < cameras.size() ? cameras[m_owner.m_cameraIndex] : nullptr;
}

const std::vector<int32_t>& PlayerControlObjectImpl::ControlPart::getPcoPosIds() {
  static const std::vector<int32_t> c_none;
  return m_owner.m_pcoTemplate ? m_owner.m_pcoTemplate->getPcoPosIds() : c_none;
}

bool PlayerControlObjectImpl::ControlPart::isSubPos() { return m_owner.m_pcoTemplate && m_owner.m_pcoTemplate->getSubPos(); }
bool PlayerControlObjectImpl::ControlPart::isSonarPos() {
  return m_owner.m_pcoTemplate && m_owner.m_pcoTemplate->getSonarPos();
}
bool PlayerControlObjectImpl::ControlPart::isArtPos() { return m_owner.m_pcoTemplate && m_owner.m_pcoTemplate->getArtPos(); }

void PlayerControlObjectImpl::ControlPart::addInputObject(IObject* object) {
  auto& parts = m_owner.m_inputParts;
  if (std::find(parts.begin(), parts.end(), object) == parts.end()) parts.push_back(object);
}

void PlayerControlObjectImpl::ControlPart::removeInputObject(IObject* object) {
  auto& parts = m_owner.m_inputParts;
  parts.erase(std::remove(parts.begin(), parts.end(), object), parts.end());
}

Vec3 PlayerControlObjectImpl::ControlPart::getNameTagOffset() {
  return m_owner.m_pcoTemplate ? m_owner.m_pcoTemplate->getNameTagOffset() : Vec3();
}
Vec3 PlayerControlObjectImpl::ControlPart::getSecondaryOffset() {
  return m_owner.m_pcoTemplate ? m_owner.m_pcoTemplate->getSecondaryOffset() : Vec3();
}
float PlayerControlObjectImpl::ControlPart::getOffsetScale() {
  return m_owner.m_pcoTemplate ? m_owner.m_pcoTemplate->getOffsetScale() : 1.0f;
}
int32_t PlayerControlObjectImpl::ControlPart::getVehicleCameraShake() {
  return m_owner.m_pcoTemplate ? m_owner.m_pcoTemplate->getVehicleCameraShake() : -1;
}
float PlayerControlObjectImpl::ControlPart::getVehicleFov() {
  return m_owner.m_pcoTemplate ? m_owner.m_pcoTemplate->getVehicleFov() : 0.0f;
}

tes2::world::IObject* PlayerControlObjectTemplate::createObject() { return new PlayerControlObject(this); }

}  // namespace orka::ks
