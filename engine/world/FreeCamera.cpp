#include "engine/world/FreeCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ConsoleCommand.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/InputState.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/OtherTreeFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPhysicsComponents.h"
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
int32_t g_serverDeathCameraType = 0;
Hook<Vec3 (*)(int32_t team)> g_beforeSpawnCameraPosition{"g_beforeSpawnCameraPosition"};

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

IGamePlayerValues* valuesOf(IPlayer* player) { return gameValuesOf(player); }

bool isAlive(IPlayer* player) {
  IGamePlayerValues* values = valuesOf(player);
  return values && values->isAlive();
}

constexpr float c_epsilon = 1.0f / 8388608.0f;  // 2^-23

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
  if (isServer() && m_active && m_timer != -1.0f) m_timer += tickTime;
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
    if (!m_active || !g_game || g_game->getGameStatus() == GSPaused || !isServer()) return;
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

void FreeCameraImpl::enable(bool on, IObject* object) {
  m_active = on;
  if (!on) return;
  m_followedPlayerId = -1;
  m_targetObjectId = -1;
  if (!object) {
    m_timer = -1.0f;
    return;
  }
  m_startTransform = object->getTransform();
  m_startPosition = m_startTransform.row(3);
  m_timer = 0.0f;
  const Vec3& p = m_startPosition;
  bool unusable = std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z) || (p.x == 0.0f && p.y == 0.0f && p.z == 0.0f);
  if (!unusable) return;
  // No place to rise from: follow a teammate, or wait where the team spawns.
  selectNextPlayer(false);
  if (m_followedPlayerId == -1) {
    resetToBeforeSpawn();
    m_timer = -1.0f;
  }
}

void FreeCameraImpl::resetToBeforeSpawn() {
  setTransform(Mat4::identity());
  IGamePlayerValues* values = valuesOf(m_player);
  int32_t team = values ? values->getTeam() : 0;
  setPosition(g_beforeSpawnCameraPosition ? g_beforeSpawnCameraPosition(team) : Vec3{});
}

void FreeCameraImpl::lookAt(const Vec3& eye, const Vec3& target, const Vec3& upReference) {
  Vec3 forward = target - eye;
  float distance = std::sqrt(forward.lengthSquared());
  Mat4 m = Mat4::identity();
  if (distance >= c_epsilon) {
    forward = forward * (1.0f / distance);
    float d = dot(forward, upReference);
    if (std::fabs(d - 1.0f) >= c_epsilon && std::fabs(d + 1.0f) >= c_epsilon) {
      Vec3 right = cross(upReference, forward);
      right.normalize();
      Vec3 up = cross(forward, right);
      up.normalize();
      m.fromAxesAndPosition(right, up, forward, eye);
    }
  }
  setTransform(m);
}

void FreeCameraImpl::keepAboveGround() {
  if (!geom::gTerrain) return;
  Vec3 p = getPosition();
  float floor = std::max(geom::gTerrain->getHeight(p.x, p.z), geom::gTerrain->getWaterLevel(p.x, p.z)) + 1.0f;
  if (p.y < floor) setPosition({p.x, floor, p.z});
}

void FreeCameraImpl::followUpdate() {
  if (g_enableFreeCamera || m_timer == -1.0f) return;
  if (!m_active) {
    keepAboveGround();
    return;
  }
  if (m_timer > 10.0f && m_followedPlayerId == -1) selectNextPlayer(false);
  IPlayer* followed = nullptr;
  if (m_followedPlayerId != -1 && g_playerManager) {
    followed = g_playerManager->getPlayerById(m_followedPlayerId);
    if (!followed && selectNextPlayer(false) != -1) followed = g_playerManager->getPlayerById(m_followedPlayerId);
    if (followed && !isAlive(followed)) {
      // The teammate died too: rise from where he fell.
      ICamera* theirs = followed->getCamera();
      enable(true, followed->getVehicle());
      if (theirs) m_targetObjectId = theirs->getTargetObjectId();
      followed = nullptr;
      if (m_timer == -1.0f) {
        keepAboveGround();
        return;
      }
    }
  }
  if (followed) {
    chaseFollowed(followed);
  } else if (m_timer < 3.0f && (g_serverDeathCameraType == 0 || g_serverDeathCameraType == 1)) {
    Vec3 eye = m_startPosition;
    eye.y += 29.0f * std::sin(m_timer / 3.0f * 1.57f) + 1.0f;
    lookAt(eye, m_startPosition, {std::cos(m_timer * 0.5f), 0.0f, std::sin(m_timer * 0.5f)});
  } else if (g_serverDeathCameraType == 1 && m_timer >= 3.0f && m_timer < 5.0f) {
    IObject* target = g_objectManager ? g_objectManager->getObjectById(m_targetObjectId) : nullptr;
    if (target) {
      float f = (m_timer - 3.0f) * 0.5f;
      Vec3 eye = m_startPosition;
      eye.y += 30.0f;
      Vec3 aim = m_startPosition + (target->getPosition() - m_startPosition) * f;
      Vec3 from{std::cos(1.5f), 0.0f, std::sin(1.5f)};
      Vec3 up = from + (Vec3{0.0f, 1.0f, 0.0f} - from) * f;
      up.normalize();
      lookAt(eye, aim, up);
    }
  }
  keepAboveGround();
}

void FreeCameraImpl::chaseFollowed(IPlayer* followed) {
  auto* camera = queryAs<IObject>(followed->getCamera(), IID_IObject);
  IObject* vehicle = followed->getVehicle();
  if (!camera || !vehicle) return;
  const Mat4 view = camera->getTransform();
  IObject* root = getRootParent(vehicle);
  if (!root) root = vehicle;
  float r = root->getRadius();
  Vec3 target = view.row(3);
  if (IPlayerControlObject* control = nearestControlObject(vehicle)) {
    Vec3 o = control->getSecondaryOffset();
    r *= control->getOffsetScale();
    if (o.x != 0.0f || o.y != 0.0f || o.z != 0.0f)
      target = view.row(3) - view.row(0) * o.x + view.row(1) * o.y - view.row(2) * o.z;
  }
  Vec3 goal = view.row(1) * (0.3f * r) - view.row(2) * r;
  Vec3 d = goal - m_lastOffset;
  if (auto* node = static_cast<IPhysicsNode*>(root->getComponent(CIPhysicsNode, IID_IPhysicsNode)))
    d = d - node->getVelocity() * 0.6f;
  const float k = 1.0f - std::exp(-2.0f / 30.0f);
  Vec3 eye = target + m_lastOffset + d * k;
  if (geom::gTerrain) eye.y = std::max(eye.y, geom::gTerrain->getHeight(eye.x, eye.z) + 1.0f);
  if (g_objectManager) {
    IObject* hit = nullptr;
    Vec3 point, normal, segment = eye - view.row(3);
    OtherTreeCollisionFilter filter(root);
    if (g_objectManager->findObjectOnLine(hit, point, normal, nullptr, view.row(3), segment, &filter)) {
      segment.normalize();
      eye = point - segment * 0.1f;
    }
  }
  lookAt(eye, target, {0.0f, 1.0f, 0.0f});
  m_lastOffset = eye - target;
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
