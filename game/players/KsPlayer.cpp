#include "game/players/KsPlayer.h"

#include <chrono>
#include <cstdio>
#include <new>

#include "engine/core/ClassManager.h"
#include "engine/core/Debug.h"
#include "engine/core/IMemoryPool.h"
#include "engine/io/FileInfo.h"
#include "engine/io/IStream.h"
#include "engine/io/InputState.h"
#include "engine/world/PlayerName.h"
#include "engine/net/Networkable.h"
#include "engine/net/PlayerActionBuffer.h"
#include "engine/world/Camera.h"
#include "engine/world/IArmor.h"
#include "engine/world/IGame.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/Player.h"
#include "game/players/PlayerNetworkable.h"
#include "game/templates/GameObjectInterfaces.h"
#include "game/templates/GameTemplateKinds.h"

namespace orka::ks {

using namespace tes2;
using namespace tes2::world;

namespace {

// Object events of a player leaving and taking control.
constexpr int32_t c_eventEntered = 2;
constexpr int32_t c_eventLeft = 3;
constexpr int32_t c_eventControlTaken = 4;
constexpr int32_t c_eventControlReleased = 5;

intptr_t asEventValue(KsPlayer* player) { return reinterpret_cast<intptr_t>(static_cast<IPlayer*>(player)); }

IPlayerControlObject* controlObjectAtOrAbove(IObject* object) {
  for (IObject* o = object; o; o = o->getParent())
    if (auto* pco = static_cast<IPlayerControlObject*>(o->queryInterface(IID_IPlayerControlObject))) return pco;
  return nullptr;
}

ClassId templateKind(IObject* object) {
  IObjectTemplate* t = object->getTemplate();
  return t ? t->getClassId() : 0;
}

double gameClock() { return g_game ? g_game->getGameTime() : 0.0; }

int32_t localPlayerTeam(bool& exists) {
  IPlayer* local = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  exists = local != nullptr;
  auto* values = gameValuesOf(local);
  return values ? values->getTeam() : -1;
}

void addOne(TemplateCounts& counts, int32_t templateId) {
  auto [it, added] = counts.try_emplace(templateId, 1);
  if (!added) ++it->second;
}

}  // namespace

void* KsPlayer::operator new(std::size_t size) {
  bool pooled = false;
  if (void* block = net::Networkable::allocate(size, pooled)) return block;
  throw std::bad_alloc();
}

void KsPlayer::operator delete(void* block) noexcept {
  if (block && !releaseIfOwned(net::networkablePool(), block)) ::operator delete(block);
}

KsPlayer::KsPlayer()
    : m_actionBuffer(new (std::nothrow) net::PlayerActionBuffer()),
      m_networkable(new (std::nothrow) PlayerNetworkable(this)) {
  if (!m_actionBuffer) ORKA_LOG(DTError) << "Failed to create actionBuffer";
  if (m_networkable) m_networkable->attach(nullptr);
}

KsPlayer::~KsPlayer() {
  unmarkControlled();
  if (m_networkable) {
    m_networkable->detachPlayer();
    m_networkable->release();
  }
  delete m_actionBuffer;
}

uint32_t KsPlayer::release() {
  const int32_t n = --m_refCount;
  if (n == 0) delete this;
  return static_cast<uint32_t>(n);
}

IBase* KsPlayer::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_IPlayer) return static_cast<IPlayer*>(this);
  // Answered so the players file gets this player's lines.
  if (iid == IID_IScriptWriter) return &m_writer;
  if (iid == net::CINetworkable) return m_networkable;
  return nullptr;
}

void KsPlayer::setInputTarget(tes2::IBase* target) {
  m_inputTarget = target;
  m_ownSelection = dynamic_cast<IInputSelection*>(target);
}

IInputSelection* KsPlayer::inputSelection() const {
  if (!m_inputTarget) return nullptr;
  if (m_ownSelection) return m_ownSelection;
  // Seated players choose among their camera's views.
  return &m_cameraSelection;
}

namespace {
tes2::world::ICamera* cameraOf(tes2::world::IPlayer& player) { return player.getCamera(); }
}  // namespace

int32_t CameraInputSelection::getSelection() {
  tes2::world::ICamera* camera = cameraOf(m_player);
  return camera ? camera->getViewMode() : 0;
}

bool CameraInputSelection::getSelectionFlag() {
  tes2::world::ICamera* camera = cameraOf(m_player);
  return camera && camera->getUseOutsideHudOffset();
}

bool CameraInputSelection::getMode() {
  tes2::world::ICamera* camera = cameraOf(m_player);
  return camera && camera->isMouseLookToggled();
}

bool CameraInputSelection::select(int32_t selection, int32_t value, bool flag) {
  tes2::world::ICamera* camera = cameraOf(m_player);
  if (!camera) return false;
  // The same view again is no change (its flag aside): a trace would start over.
  if (selection == camera->getViewMode() && selection != tes2::world::CVMInside) return true;
  if (!camera->setViewMode(selection, value, flag)) return false;
  // On foot, a view from outside shows the soldier's own body, which then plays its animations.
  if (auto* soldier = dynamic_cast<IKsSoldier*>(m_player.getVehicle()))
    soldier->setFirstPerson(selection == tes2::world::CVMInside);
  return true;
}

void CameraInputSelection::setTransform(const tes2::Mat4& transform) {
  if (tes2::world::ICamera* camera = cameraOf(m_player)) camera->setExternalMatrix(transform);
}

void KsPlayer::setName(const std::string& chosen) {
  const std::string name = tes2::world::playerNameWithoutControls(chosen);
  // The manager's rename calls back here to store the name.
  if (g_playerManager && !m_renaming) {
    if (g_playerManager->findPlayerByName(name)) return;
    m_renaming = true;
    g_playerManager->renamePlayer(this, name);
    m_renaming = false;
  }
  m_name = name;
}

void KsPlayer::handleInput(const io::InputState* input, float step) {
  if (!m_vehicle) return;
  IInputSelection* target = inputSelection();
  if (input && m_vehicle != m_defaultVehicle && target && target->getMode()) {
    io::PlayerInputState changed = *reinterpret_cast<const io::PlayerInputState*>(input);
    // Mouse look moves the view, not the vehicle.
    if (changed.hasInput(io::c_PIMouseLook) && changed.values[io::c_PIMouseLook] > 0.5f) {
      for (int axis : {io::c_PIYaw, io::c_PIPitch, io::c_PIRoll})
        if (changed.hasInput(axis)) changed.setInput(axis, 0.0f);
    } else {
      changed.setInput(io::c_PIMouseLookX, 0.0f);
      changed.setInput(io::c_PIMouseLookY, 0.0f);
    }
    m_vehicle->handleInput(reinterpret_cast<const io::InputState*>(&changed), 0.0f, step);
    return;
  }
  m_vehicle->handleInput(input, 0.0f, step);
}

tes2::world::ICamera* KsPlayer::getCamera() {
  if (!m_vehicle) return nullptr;
  if (auto* own = static_cast<tes2::world::ICamera*>(m_vehicle->queryInterface(tes2::world::IID_ICamera))) return own;
  IPlayerControlObject* pco = controlObjectAtOrAbove(m_vehicle);
  return pco ? pco->getCurrentCamera() : nullptr;
}

bool KsPlayer::setVehicle(IObject* object, int32_t inputId) {
  if ((object == m_vehicle && inputId == m_inputId) || (!object && !m_vehicle)) return true;
  if (object) {
    IPlayerControlObject* pco = controlObjectAtOrAbove(object);
    IPlayerControlObject* entry = pco ? pco->getInputTarget() : nullptr;
    if (!entry) {
      m_vehicle = nullptr;
      setInputTarget(nullptr);
      return true;
    }
    if (m_vehicle) {
      m_vehicle->handleEvent(c_eventControlReleased, asEventValue(this));
      m_vehicle->handleEvent(c_eventLeft, asEventValue(this));
    }
    m_inputId = inputId;
    m_vehicle = object;
    m_vehicle->handleEvent(c_eventEntered, asEventValue(this));
    m_vehicle->handleEvent(c_eventControlTaken, asEventValue(this));
    setInputTarget(entry);
  } else {
    m_vehicle = nullptr;
    setInputTarget(nullptr);
  }
  m_inputId = inputId;
  unmarkControlled();
  if (m_vehicle) markControlled(m_vehicle);
  return true;
}

void KsPlayer::unmarkControlled() {
  for (net::Networkable* n : m_marked) {
    n->predictor()->setPlayerId(-1);
    n->release();
  }
  m_marked.clear();
}

void KsPlayer::markControlled(IObject* object) {
  if (net::Networkable* n = net::networkableOf(object)) {
    n->predictor()->setPlayerId(m_playerId);
    n->addRef();
    m_marked.push_back(n);
  }
  for (IObject* child = object->getFirstChild(); child; child = child->getNextSibling()) {
    const ClassId kind = templateKind(child);
    if (kind == CLSID_KsSoldierTemplate)
      markControlled(child);
    else if (child->queryInterface(IID_IPlayerControlObject))
      continue;
    else if (kind == CLSID_FlagTemplate)
      markControlled(child);
  }
}

void KsPlayer::setTeam(int32_t team) {
  if (team != m_team) m_spawnGroup = 0;
  m_team = team;
}

void KsPlayer::setCameraObject(IObject* object) {
  m_cameraObject = object;
  if (!object) return;
  if (IPlayerControlObject* pco = controlObjectAtOrAbove(object)) pco->setPlayer(this, true);
}

void KsPlayer::setReady(bool on) {
  m_ready = on;
  if (on)
    m_readyTime = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void KsPlayer::setTimedIndicator1(bool on) {
  if (!on) {
    m_needsMedic = false;
    m_needsMedicTime = 0.0;
    return;
  }
  bool local = false;
  if (localPlayerTeam(local) != m_team || !local) return;
  m_needsMedic = true;
  m_needsMedicTime = gameClock();
}

void KsPlayer::setTimedIndicator2(bool on) {
  if (!on) {
    m_needsRepairs = false;
    m_needsRepairsTime = 0.0;
    return;
  }
  bool local = false;
  if (localPlayerTeam(local) != m_team || !local) return;
  m_needsRepairs = true;
  m_needsRepairsTime = gameClock();
}

void KsPlayer::countDownNotification(float seconds) {
  m_notification -= seconds;
  if (m_notification < 0.0f) m_notification = 0.0f;
}

void KsPlayer::addVehicleDestroyed(int32_t templateId) {
  addOne(m_roundMaps.vehiclesDestroyed, templateId);
  addOne(m_totalMaps.vehiclesDestroyed, templateId);
}

void KsPlayer::addBulletFired(int32_t templateId) {
  addOne(m_roundMaps.bulletsFired, templateId);
  addOne(m_totalMaps.bulletsFired, templateId);
}

void KsPlayer::addBulletGivingDamage(int32_t templateId) {
  addOne(m_roundMaps.bulletsGivingDamage, templateId);
  addOne(m_totalMaps.bulletsGivingDamage, templateId);
}

void KsPlayer::resetRoundStats() {
  m_round = PlayerCounters();
  m_roundMaps = PlayerTemplateStats();
  m_lastKitPickupTime = -99999.0;
  m_lastUseTime = -99999.0f;
  m_timeOutside = 0.0f;
  m_nameTagFade = 0.0f;
}

void KsPlayer::debugStats() {
  for (const auto& entry : m_roundMaps.bulletsFired) m_roundMaps.bulletsGivingDamage.try_emplace(entry.first, 0);
}

float KsPlayer::getVehicleHitPoints() {
  auto* armor = m_vehicle ? static_cast<IArmor*>(m_vehicle->getComponent(IID_IArmor, IID_IArmor)) : nullptr;
  return armor ? armor->getHitPoints() : -1.0f;
}

void KsPlayer::setVehicleHitPoints(float value) {
  auto* armor = m_vehicle ? static_cast<IArmor*>(m_vehicle->getComponent(IID_IArmor, IID_IArmor)) : nullptr;
  if (armor) armor->setHitPoints(value);
}

bool KsPlayer::writeScript(io::IBasicStream* out) {
  const std::string className = g_playerManager ? g_playerManager->getPlayerClassName(CLSID_KsPlayer) : c_ksPlayerClassName;
  std::string text = "KsPlayer.create " + className + " " + quotedPlayerName(m_name) + "\n";
  if (testAttributes(c_isAi)) text += "KsPlayer.isAi 1\n";
  if (testAttributes(c_isNetwork)) text += "KsPlayer.isNetwork 1\n";
  return out && out->write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

std::string templateCountLines(const char* command, const TemplateCounts& counts) {
  std::string text;
  for (const auto& [id, count] : counts) {
    IObjectTemplate* made = g_objectTemplateManager ? g_objectTemplateManager->getTemplateById(id) : nullptr;
    if (made) text += std::string(command) + " " + made->getName() + " " + std::to_string(count) + "\n";
  }
  return text;
}

IBase* createKsPlayer(InterfaceId iid, IBase* outer) { return createObject<KsPlayer>(iid, outer); }

void registerKsPlayerClass() {
  if (g_playerManager) g_playerManager->registerPlayerClass(CLSID_KsPlayer, c_ksPlayerClassName);
}

}  // namespace orka::ks
