#include "engine/world/Camera.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/InputState.h"
#include "engine/rend/IRenderView.h"
#include "engine/world/ILodObject.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/IPlayerControlObject.h"
#include "engine/world/ISoldierView.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::world {

namespace {

constexpr int32_t c_eventPlayerEntered = 2;
constexpr int32_t c_eventPlayerLeft = 3;
constexpr float c_epsilon = 1.0f / 8388608.0f;  // 2^-23
constexpr ClassId c_lodObjectTemplate = 38055;
constexpr ClassId c_controlObjectTemplate = 50370;
constexpr ClassId c_distCompareLodSelector = 38065;

// Shared by every camera.
float s_cameraClock = 0.0f;
int32_t s_lastComputedMode = 18;
bool s_zoomActive = false;

bool isLocalHuman(IPlayer* player) { return player && !player->isRemote() && !player->isBot(); }

// The soldier held by the nearest control object of the object.
IObject* soldierOccupantOf(IObject* object) {
  IPlayerControlObject* control = nearestControlObject(object);
  IObject* occupant = control ? control->getOccupant() : nullptr;
  return soldierOf(occupant) ? occupant : nullptr;
}

Mat4 initialViewOffset() {
  Mat4 m;
  m.at(3, 3) = 0.0f;
  return m;
}

Mat4 elementwise(const Mat4& a, const Mat4& b, float sign) {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.at(i, j) = a.at(i, j) + sign * b.at(i, j);
  return r;
}

Vec3 velocityOf(IObject* object) {
  auto* node = static_cast<IPhysicsNode*>(object->getComponent(CIPhysicsNode, IID_IPhysicsNode));
  return node ? node->getVelocity() : Vec3{};
}

bool hasNode(IObject* object) { return object->getComponent(CIPhysicsNode, IID_IPhysicsNode) != nullptr; }

}  // namespace

ISoldierView* soldierOf(IObject* object) {
  if (!object || templateClassOf(object) != CLSID_KsSoldierTemplate) return nullptr;
  return dynamic_cast<ISoldierView*>(object);
}

IPlayerControlObject* nearestControlObject(IObject* object) {
  for (IObject* node = object; node; node = node->getParent()) {
    auto* asObject = queryAs<IObject>(node, IID_IObject);
    if (auto* control = queryAs<IPlayerControlObject>(asObject, IID_IPlayerControlObject)) return control;
  }
  return nullptr;
}

IObjectTemplate* CameraTemplate::queryTemplateInterface(uint32_t family) {
  return family == CLSID_CameraTemplate ? this : RotationalBundleTemplate::queryTemplateInterface(family);
}

IObject* CameraTemplate::createObject() { return new CameraObject(this); }

bool CameraTemplate::allows(int32_t mode) const {
  switch (mode == 0 ? CVMInside : mode) {
    case CVMInside: return cvmInside;
    case CVMChase: return cvmChase;
    case CVMFrontChase: return cvmFrontChase;
    case CVMFlyBy: return cvmFlyBy;
    case CVMTrace: return cvmTrace;
    case CVMExternTrace: return cvmExternTrace;
    default: return false;
  }
}

CameraObjectImpl::CameraObjectImpl(IObjectTemplate* objectTemplate)
    : RotationalBundleImpl(objectTemplate), m_viewOffset(initialViewOffset()) {
  if (m_template) m_pcoIdCache = cameraTemplate()->pcoId;
  setViewMode(CVMInside, 0, false);
  m_previousViewMode = CVMInside;
}

const CameraTemplate* CameraObjectImpl::cameraTemplate() const {
  return static_cast<const CameraTemplate*>(static_cast<const SimpleObjectTemplate*>(simpleTemplate()));
}

IBase* CameraObjectImpl::queryInterface(InterfaceId iid) {
  if (iid == IID_ICamera) return static_cast<ICamera*>(this);
  return RotationalBundleImpl::queryInterface(iid);
}

int32_t CameraObjectImpl::getCameraId() { return m_template ? cameraTemplate()->cameraId : 0; }

bool CameraObjectImpl::isMouseLookToggled() { return m_template && cameraTemplate()->toggleMouseLook; }

int32_t CameraObjectImpl::getPcoId() {
  if (m_pcoIdCache != -1) return m_pcoIdCache;
  IPlayerControlObject* control = nearestControlObject(this);
  m_pcoIdCache = control ? control->getPcoId() : 0;
  return m_pcoIdCache;
}

void CameraObjectImpl::selectCockpit(float value) {
  IPlayerControlObject* control = nearestControlObject(this);
  if (!control) return;
  IPlayer* player = control->getPlayer();
  if (player && !isLocalHuman(player)) return;
  IObject* node = queryAs<IObject>(control, IID_IObject);
  while ((node = WorldObject::findChildByTemplateId(node, c_lodObjectTemplate, c_controlObjectTemplate))) {
    auto* lod = queryAs<ILodObject>(node, IID_ILodObject);
    if (!lod) return;
    ILodSelector* selector = lod->getLodSelector();
    if (selector && selector->getClassId() == c_distCompareLodSelector) {
      selector->setComparisonValue(value);
      return;
    }
  }
}

void CameraObjectImpl::updateSoldierView(float dt) {
  if (IObject* soldier = soldierOccupantOf(getParent())) soldierOf(soldier)->updateEyeMatrix(dt);
}

void CameraObjectImpl::applyZoom(IRenderView* view) {
  if (!view) return;
  IPlayerControlObject* control = nearestControlObject(getParent());
  if (control && !(s_zoomActive && view->getFov() == 0.0f)) {
    float zoom = control->getVehicleFov();
    if (zoom != 0.0f && zoom != view->getFov()) {
      m_savedZoom = view->getFov();
      view->setFov(zoom);
      view->setUserFlag(true);
      s_zoomActive = true;
    }
  }
  if (!s_zoomActive) return;
  float current = view->getFov();
  if (control && control->getVehicleFov() == current) return;
  if (current == m_savedZoom) return;
  view->setFov(m_savedZoom);
  view->setUserFlag(false);
  s_zoomActive = false;
}

bool CameraObjectImpl::setViewMode(int32_t mode, int32_t, bool useOutsideHudOffset) {
  if (!m_template || !cameraTemplate()->allows(mode)) return false;
  if (mode == 0) mode = CVMInside;
  selectCockpit(mode == CVMInside ? 1.0f : 0.0f);
  if (mode == CVMInside) {
    m_useOutsideHudOffset = useOutsideHudOffset;
  } else if (mode == CVMTrace) {
    IObject* parent = getParent();
    m_lookPoint = getPosition() + (parent ? parent->getTransform().row(2) : Vec3{0, 0, 1}) * 20.0f;
    m_lastCameraPosition = getPosition();
  } else if (mode == CVMExternTrace) {
    Vec3 position = m_externalMatrix.row(3);
    if (position.x == 0.0f && position.y == 0.0f && position.z == 0.0f) return false;
    m_lookPoint = position + m_externalMatrix.row(2) * 20.0f;
  }
  m_previousViewMode = m_viewMode;
  m_viewMode = mode;
  if (m_previousViewMode != mode) {
    bool inside = mode == CVMInside;
    if (IObject* occupant = soldierOccupantOf(this)) soldierOf(occupant)->setFirstPerson(inside);
    if (ISoldierView* parent = soldierOf(getParent())) parent->setFirstPerson(inside);
  }
  return true;
}

void CameraObjectImpl::endExternalView() {
  m_externalMatrix = m_savedExternalMatrix;
  setViewMode(CVMInside, 0, false);
  m_externalTimer = -1.0f;
}

void CameraObjectImpl::showExternalView(Mat4 matrix, float duration) {
  if (m_externalTimer == -1.0f) m_savedExternalMatrix = m_externalMatrix;
  m_externalMatrix = matrix;
  setViewMode(CVMExternTrace, 0, false);
  if (duration > m_externalTimer) m_externalTimer = duration;
}

void CameraObjectImpl::update(float tickTime, uint32_t updateFlags) {
  if (updateFlags & 0x4) return;
  if (m_externalTimer != -1.0f) {
    m_externalTimer -= tickTime;
    if (m_externalTimer <= 0.0f) endExternalView();
  }
  RotationalBundleImpl::update(tickTime, updateFlags);
}

void CameraObjectImpl::handleInput(const io::InputState* state, float, float) {
  if (!state) return;
  // The player's input step hands each object its player input record.
  readCameraInput(*reinterpret_cast<const io::PlayerInputState*>(state));
}

void CameraObjectImpl::readCameraInput(const io::PlayerInputState& state) {
  if (m_externalTimer != -1.0f) {
    if (state.isPressed(io::c_PIUse) || state.isPressed(io::c_PIAction)) endExternalView();
    return;
  }
  if (!isMouseLookToggled() || state.isPressed(io::c_PIMouseLook)) {
    readInput(state);
    return;
  }
  // Without mouse look the camera settles back towards its rest orientation.
  rotationSpeed = {};
  input = {};
  Vec3 before = rotation;
  rotation = rotation * 0.75f;
  if (before.x != rotation.x || before.y != rotation.y || before.z != rotation.z) applyRotation();
}

void CameraObjectImpl::handleEvent(int32_t event, intptr_t value) {
  if (event == c_eventPlayerEntered) {
    auto* player = reinterpret_cast<IPlayer*>(value);
    if (player && !player->isRemote() && !player->isBot()) {
      m_localPlayerInside = true;
      m_traceBuffer.clear();
    }
    endExternalView();
  } else if (event == c_eventPlayerLeft) {
    m_localPlayerInside = false;
    if (m_externalTimer != -1.0f) endExternalView();
    m_traceBuffer.clear();
    m_viewMode = CVMInside;
    setViewMode(CVMInside, 0, false);
    m_previousViewMode = CVMInside;
    m_viewOffset = initialViewOffset();
    m_externalMatrix = Mat4::identity();
    selectCockpit(0.0f);
  }
  RotationalBundleImpl::handleEvent(event, value);
}

bool CameraObjectImpl::traceView(Mat4& out) {
  if (!nearestControlObject(this)) return false;
  IObject* parent = getParent();
  Vec3 position = getPosition();
  IObject* target = g_objectManager ? g_objectManager->getObjectById(m_targetObjectId) : nullptr;
  m_lookPoint = m_lookPoint + (position - m_lastCameraPosition);
  Vec3 f = parent ? parent->getTransform().row(2) : Vec3{0, 0, 1};
  if (target && (target->getPosition() - position).lengthSquared() > 4.0f) {
    m_lookPoint = m_lookPoint + (target->getPosition() - m_lookPoint) * 0.2f;
  } else {
    Vec3 n = m_lookPoint - position;
    n.normalize();
    if (std::fabs(dot(f, n)) > 0.9f)
      m_lookPoint = position + f * 20.0f;
    else
      m_lookPoint = m_lookPoint + (position + f * 20.0f - m_lookPoint) * 0.1f;
  }
  out.lookAt(position, m_lookPoint, parent ? parent->getTransform().row(1) : Vec3{0, 1, 0});
  m_lastCameraPosition = out.row(3);
  return true;
}

void CameraObjectImpl::flyByView(const Mat4& rootT, float r, IObject* root, Mat4& out) {
  if (s_lastComputedMode != CVMFlyBy) m_traceBuffer.clear();
  Vec3 lead = rootT.row(2) * r;
  if (hasNode(root)) lead = lead + velocityOf(root) * 0.3f;
  lead = lead * (0.4f * m_flyByTime);
  Vec3 point = getPosition() + lead;
  if (geom::gTerrain) point.y = std::max(point.y, geom::gTerrain->getWaterLevel(point.x, point.z) + 1.0f);
  if (m_traceBuffer.empty() || s_cameraClock >= m_traceBuffer.front().second + 60.0f * m_flyByTime)
    m_traceBuffer.emplace_back(point, s_cameraClock);
  while (m_traceBuffer.size() >= 2 && s_cameraClock > m_traceBuffer[1].second) m_traceBuffer.pop_front();
  Vec3 eye = m_traceBuffer.front().first;
  if (m_traceBuffer.size() >= 2) {
    const auto& a = m_traceBuffer[0];
    const auto& b = m_traceBuffer[1];
    float v = std::max(0.0f, (s_cameraClock - a.second) / (b.second - a.second));
    eye = a.first * (1.0f - v) + b.first * v;
  }
  out.lookAt({}, getPosition() - eye, {0.0f, 1.0f, 0.0f});
  out.setRow(3, eye, 1.0f);
}

Mat4 CameraObjectImpl::insideEye(float dt) {
  IObject* parent = getParent();
  if (ISoldierView* soldier = soldierOf(parent)) return soldier->getEyeMatrix();
  IObject* occupant = soldierOccupantOf(parent);
  if (!occupant) return Mat4::identity();
  // Positions ask for no special soldier state, so only a disabled soldier needs its eye advanced here.
  ISoldierView* soldier = soldierOf(occupant);
  if (occupant->getFlags() & OFDisabled) soldier->updateEyeMatrix(dt);
  return soldier->getEyeMatrix();
}

bool CameraObjectImpl::computeView(float dt, Mat4& out) {
  IObject* root = getRootParent(this);
  if (!root) root = this;
  const Mat4 rootT = root->getTransform();
  const Mat4 camT = getTransform();
  const float r = 1.2f * root->getRadius();
  if (dt == 0.0f) {
    out = elementwise(m_viewOffset, camT, 1.0f);
  } else {
    s_cameraClock += dt;
    bool chase = m_viewMode == CVMChase || m_viewMode == CVMFrontChase;
    if (m_viewMode == CVMInside) {
      Mat4 eye = insideEye(dt);
      if (m_useOutsideHudOffset) eye.setRow(3, eye.row(3) + cameraTemplate()->outsideHudOffset, 1.0f);
      out.multiply(eye, camT);
    } else if (chase && m_localPlayerInside) {
      Vec3 up = rootT.row(1), fwd = rootT.row(2), previous = m_viewOffset.row(3);
      bool front = m_viewMode == CVMFrontChase;
      Vec3 goal = up * (0.3f * r) + fwd * (front ? r : -r);
      Vec3 d = goal - previous;
      if (hasNode(root)) d = d + velocityOf(root) * (front ? 0.6f : -0.6f);
      float k = 1.0f - std::exp(-2.0f * dt);
      Vec3 p = camT.row(3) + previous + d * k;
      if (geom::gTerrain) p.y = std::max(p.y, geom::gTerrain->getHeight(p.x, p.z) + 1.0f);
      out = Mat4::identity();
      Vec3 f = camT.row(3) - p;
      float length = std::sqrt(f.lengthSquared());
      if (length >= c_epsilon) {
        Vec3 z = f * (1.0f / length);
        if (std::fabs(z.y - 1.0f) >= c_epsilon && std::fabs(z.y + 1.0f) >= c_epsilon) {
          Vec3 x = cross({0.0f, 1.0f, 0.0f}, z);
          x.normalize();
          Vec3 y = cross(z, x);
          y.normalize();
          out.fromAxesAndPosition(x, y, z, p);
        } else {
          out.setRow(2, z, 0.0f);
        }
      }
    } else if (m_viewMode == CVMFlyBy && m_localPlayerInside && getParent()) {
      flyByView(rootT, r, root, out);
    } else if (m_viewMode == CVMExternTrace) {
      if (nearestControlObject(this)) {
        IObject* target = g_objectManager ? g_objectManager->getObjectById(m_targetObjectId) : nullptr;
        Vec3 aim = target ? target->getPosition() : m_externalMatrix.row(3) + m_externalMatrix.row(2) * 20.0f;
        m_lookPoint = m_lookPoint + (aim - m_lookPoint) * 0.1f;
        out.lookAt(m_externalMatrix.row(3), m_lookPoint, m_externalMatrix.row(1));
      }
    } else {
      traceView(out);
    }
    m_viewOffset = elementwise(out, camT, -1.0f);
    s_lastComputedMode = m_viewMode;
  }
  if (m_viewMode == CVMFlyBy && geom::gTerrain) {
    Vec3 normal;
    float ground = geom::gTerrain->getHeightAndNormal(out.at(3, 0), out.at(3, 2), normal) + 0.5f;
    if (out.at(3, 1) < ground) out.lookAt({out.at(3, 0), ground, out.at(3, 2)}, camT.row(3), {0.0f, 1.0f, 0.0f});
  }
  return true;
}

}  // namespace orka::tes2::world
