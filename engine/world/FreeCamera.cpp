#include "engine/world/FreeCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ConsoleCommand.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/InputState.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/TemplateProperty.h"
#include "engine/world/TemplateSoundScripts.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::world {

bool g_enableFreeCamera = false;
float g_freeCameraBaseSpeed = 1.0f;
float g_freeCameraSlowSpeed = 0.1f;
float g_freeCameraFastSpeed = 10.0f;

namespace {

ConsoleObject s_game("Game", c_fullAccess);
ConsoleFunction s_enableFreeCamera(
    templateCommandList(), "EnableFreeCamera", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(g_enableFreeCamera); },
    [](ConsoleFunction& c) { g_enableFreeCamera = c.argBool(0); });
ConsoleFunction s_freeCameraBaseSpeed(
    templateCommandList(), "freeCameraBaseSpeed", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(g_freeCameraBaseSpeed); },
    [](ConsoleFunction& c) { g_freeCameraBaseSpeed = c.argFloat(0); });
ConsoleFunction s_freeCameraSlowSpeed(
    templateCommandList(), "freeCameraSlowSpeed", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(g_freeCameraSlowSpeed); },
    [](ConsoleFunction& c) { g_freeCameraSlowSpeed = c.argFloat(0); });
ConsoleFunction s_freeCameraFastSpeed(
    templateCommandList(), "freeCameraFastSpeed", CKProperty, "float",
    [](ConsoleFunction& c) { c.setResultFloat(g_freeCameraFastSpeed); },
    [](ConsoleFunction& c) { g_freeCameraFastSpeed = c.argFloat(0); });

ConsoleObject s_sound("Sound", c_fullAccess);
ConsoleFunction s_reloadSoundScript(
    templateCommandList(), "reloadSoundScript", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(g_reloadSoundScript); },
    [](ConsoleFunction& c) { g_reloadSoundScript = c.argBool(0); });
ConsoleFunction s_disableSoundScript(
    templateCommandList(), "disableSoundScript", CKProperty, "bool",
    [](ConsoleFunction& c) { c.setResultBool(g_disableSoundScript); },
    [](ConsoleFunction& c) { g_disableSoundScript = c.argBool(0); });

float inputValue(const io::PlayerInputState& state, int id) { return state.hasInput(id) ? state.values[id] : 0.0f; }

IGamePlayerValues* valuesOf(IPlayer* player) { return dynamic_cast<IGamePlayerValues*>(player); }

}  // namespace

IObjectTemplate* FreeCameraTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_FreeCameraTemplate ? this : BundleTemplate::queryTemplateInterface(family);
}

IObject* FreeCameraTemplate::createObject() { return new FreeCamera(this); }

FreeCameraImpl::FreeCameraImpl(IObjectTemplate* objectTemplate) : BundleImpl(objectTemplate) {
  setFlags(OFMobile | OFInGrid, 0);
  setFlags(OFHasUpdate, 0);
}

IBase* FreeCameraImpl::queryInterface(InterfaceId iid) {
  if (iid == IID_ICamera) return static_cast<ICamera*>(this);
  if (iid == IID_IEnterable) return static_cast<IEnterable*>(this);
  if (iid == IID_IPlayerControlObject) return &m_controlView;
  return BundleImpl::queryInterface(iid);
}

void FreeCameraImpl::start() {
  BundleImpl::start();
  m_controlView.m_cameras.push_back(static_cast<ICamera*>(this));
  m_controlView.m_positions[0] = &m_controlView;
}

FreeCameraImpl::ControlView::ControlView(FreeCameraImpl& camera)
    : PlayerControlObjectPart(static_cast<IObject*>(&camera)), m_camera(camera) {}

void FreeCameraImpl::ControlView::setPlayer(IPlayer* player, bool) {
  if (!player) return;
  // The player enters through the enterable view, which takes only a free camera.
  if (m_camera.m_player == player) m_camera.m_player = nullptr;
  player->setVehicle(static_cast<IObject*>(&m_camera), static_cast<int8_t>(m_camera.getInputId()));
  m_camera.m_player = player;
}

void FreeCameraImpl::ControlView::removePlayer(bool) {
  if (!m_camera.m_player) return;
  detachPlayer();
  m_camera.m_viewMode = 0;
}

IObject* FreeCameraImpl::ControlView::detachPlayer() {
  if (IPlayer* player = m_camera.m_player) {
    player->setVehicle(nullptr, -1);
    m_camera.m_player = nullptr;
  }
  return nullptr;
}

void FreeCameraImpl::createNetworkable() {
  if (m_template && !m_template->getNetworkableInfo().empty()) createNetworkableOfClass(39002);
}

bool FreeCameraImpl::enter(IPlayer* player, uint8_t& inputId) {
  if (m_player) return false;
  m_player = player;
  inputId = getInputId();
  return true;
}

bool FreeCameraImpl::leave(IPlayer*) {
  if (!m_player) return false;
  m_player = nullptr;
  return true;
}

void FreeCameraImpl::update(float tickTime, uint32_t) {
  if (m_active && m_timer != -1.0f) m_timer += tickTime;
  // Never below the ground.
  Vec3 position = getPosition();
  if (geom::gTerrain) {
    float floor = geom::gTerrain->getHeight(position.x, position.z) + 1.0f;
    if (position.y < floor) setPosition({position.x, floor, position.z});
  }
}

void FreeCameraImpl::handleInput(const io::InputState* state, float, float dt) {
  // The player's input step hands each object its player input record.
  if (state) readCameraInput(*reinterpret_cast<const io::PlayerInputState*>(state), dt);
}

void FreeCameraImpl::readCameraInput(const io::PlayerInputState& state, float dt) {
  if (getParent()) return;
  if (!g_enableFreeCamera) {
    if (!m_active) return;
    if (!(inputValue(state, io::c_PIToggleCameraMode) > 0.5f)) {
      m_toggleReleased = true;
    } else if (m_toggleReleased) {
      // One switch per press.
      if (selectNextPlayer(false) != -1) m_timer = 10.0f;
      m_toggleReleased = false;
    }
    return;
  }
  float lookY = inputValue(state, io::c_PIMouseLookY), lookX = inputValue(state, io::c_PIMouseLookX);
  float yaw = inputValue(state, io::c_PIYaw), throttle = inputValue(state, io::c_PIThrottle);
  if (std::fabs(lookY) < 0.01f && std::fabs(lookX) < 0.01f && std::fabs(yaw) < 0.01f && std::fabs(throttle) < 0.01f)
    return;
  float speed = g_freeCameraBaseSpeed;
  if (inputValue(state, io::c_PIWalk) > 0.5f) speed *= g_freeCameraSlowSpeed;
  if (inputValue(state, io::c_PIRun) > 0.5f) speed *= g_freeCameraFastSpeed;

  IObject* moved = getRootParent(this);
  if (!moved) moved = this;
  Mat4 m = moved->getTransform();
  Vec3 position = m.row(3) + m.row(0) * (speed * yaw * dt * 20.0f);
  position = position + m.row(2) * (speed * throttle * dt * 20.0f);
  m.setRow(3, position, 1.0f);
  moved->setTransform(m);
  m.rotateAroundAxis(m.row(1), lookX * dt * 100.0f);
  moved->setTransform(m);
  m.rotateAroundAxis(m.row(0), lookY * dt * 100.0f);
  moved->setTransform(m);
  // No roll: right stays level, the other axes follow from it.
  Vec3 right = m.row(0);
  right.y = 0.0f;
  right.normalize();
  Vec3 up = cross(m.row(2), right);
  up.normalize();
  Vec3 forward = cross(right, up);
  forward.normalize();
  m.fromAxesAndPosition(right, up, forward, m.row(3));
  moved->setTransform(m);
}

int32_t FreeCameraImpl::selectNextPlayer(bool backward) {
  if (!g_playerManager || !m_player) return -1;
  std::vector<IPlayer*> list = g_playerManager->getPlayerList();
  if (backward) std::reverse(list.begin(), list.end());
  IGamePlayerValues* own = valuesOf(m_player);
  int32_t team = own ? own->getTeam() : 0;
  auto candidate = [&](IPlayer* p) {
    IGamePlayerValues* v = valuesOf(p);
    return v && v->getTeam() == team && v->isAlive() && p->getId() != m_player->getId();
  };
  IPlayer* first = nullptr;
  IPlayer* chosen = nullptr;
  bool passedFollowed = m_followedPlayerId == -1;
  for (IPlayer* p : list) {
    if (!candidate(p)) {
      if (p->getId() == m_followedPlayerId) passedFollowed = true;
      continue;
    }
    if (!first) first = p;
    if (passedFollowed && p->getId() != m_followedPlayerId) {
      chosen = p;
      break;
    }
    if (p->getId() == m_followedPlayerId) passedFollowed = true;
  }
  if (!chosen) chosen = first;
  if (!chosen) return -1;
  m_followedPlayerId = chosen->getId();
  return m_followedPlayerId;
}

}  // namespace orka::tes2::world
