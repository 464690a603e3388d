// Ladders and swimming. A ladder caught by the collision handling starts a
// climb when the soldier pushes against it; the climbing animation states
// start and end the climb. Swimming follows the water depth at the soldier.
#include <algorithm>
#include <cmath>

#include "engine/core/BoundingBox.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/ITerrain.h"
#include "engine/io/InputMaps.h"
#include "engine/world/Camera.h"
#include "engine/world/IGame.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/KsSoldier.h"
#include "game/templates/KsSoldierTemplate.h"

namespace orka::ks {

using namespace tes2::world;
using tes2::Mat4;
using tes2::Vec3;
namespace io = tes2::io;

namespace {

constexpr uint32_t c_ladderFlag = 0x4;
constexpr float c_noLadderPosition = -4711.0f;
constexpr float c_ladderDepth = -0.48f;
constexpr float c_ladderSideMargin = 0.4f;
constexpr float c_facingLadder = 0.8f;
constexpr float c_startWaterLimit = 0.48f;
constexpr float c_climbDownWaterLimit = 0.5f;
constexpr float c_bottomZone = 1.6f;
constexpr float c_topZone = 0.8f;
constexpr float c_climbStartDrop = 2.0f;
constexpr float c_topStepUp = 2.0f;
constexpr float c_topStepForward = 1.0f;
constexpr float c_leaveCountdown = 1.0f;
constexpr float c_noWater = -1.0f;
constexpr float c_startSwimDepth = 0.43f;
constexpr float c_endSwimDepth = 0.35f;
constexpr float c_floatDepth = 0.4f;
const Vec3 c_leaveForce{0.0f, -100.0f, 0.0f};
// The template's resolved movement states.
constexpr int c_stopClimbing = 2;
constexpr int c_climbExit = 3;
constexpr int c_climbEnd = 4;

float mappedValue(const io::PlayerInputState& in, int index) {
  if (!in.hasInput(index)) return 0.0f;
  const float value = in.values[index];
  return std::fabs(value) < 0.001f ? 0.0f : value;
}

void setMapped(io::PlayerInputState& in, int index, float value) {
  if (in.hasInput(index)) in.values[index] = value;
}

IResponsePhysics* responseOf(IObject* object) {
  return static_cast<IResponsePhysics*>(object->getComponent(CIResponse, IID_IResponsePhysics));
}

tes2::geom::IGeometry* geometryOf(IObject* object) {
  return object ? static_cast<tes2::geom::IGeometry*>(object->getComponent(CIGeometry, CIGeometry)) : nullptr;
}

bool isServer() { return g_game && g_game->queryInterface(IID_IGameServer) != nullptr; }

// The water surface at the position; c_noWater on a level without water.
float waterSurfaceAt(const Vec3& p) {
  return tes2::geom::gTerrain ? tes2::geom::gTerrain->getWaterLevel(p.x, p.z) : c_noWater;
}

// How far the water surface stands above the point; negative without water.
float waterAbove(const Vec3& p) {
  const float surface = waterSurfaceAt(p);
  return surface == c_noWater ? -1.0f : surface - p.y;
}

Vec3 toFrame(const Mat4& frame, const Vec3& p) {
  Mat4 inverse;
  inverse.setInverseOrthonormal(frame);
  return inverse.transformPoint(p);
}

}  // namespace

bool KsSoldierImpl::inLowerState(int movementState) {
  if (!m_soldierTemplate) return false;
  const int32_t state = m_soldierTemplate->resolved().movementStates[movementState];
  return state >= 0 && bodyStates[c_lowerBody].currentState == state;
}

Vec3 KsSoldierImpl::placeOnLadder(const Vec3& position, IObject* onLadder) {
  tes2::geom::IGeometry* geometry = geometryOf(onLadder);
  if (!geometry) return {};
  const Mat4& frame = onLadder->getTransform();
  const tes2::BoundingBox& box = geometry->getBoundingBox();
  Vec3 local = toFrame(frame, position);
  float lateral = ladderPosition != c_noLadderPosition ? ladderPosition : local.x;
  const float low = box.min.x + c_ladderSideMargin;
  const float high = box.max.x - c_ladderSideMargin;
  // A ladder narrower than both margins keeps the soldier at its middle.
  lateral = low <= high ? std::clamp(lateral, low, high) : 0.5f * (box.min.x + box.max.x);
  if (ladderPosition == c_noLadderPosition) ladderPosition = lateral;
  local.x = lateral;
  local.z = c_ladderDepth;
  return frame.transformPoint(local);
}

void KsSoldierImpl::ladderInput(io::PlayerInputState& in, Vec3& move) {
  if (getParent()) return;
  float jump = mappedValue(in, io::c_PIAction);
  if (!ladder) {
    if (IResponsePhysics* response = responseOf(this)) response->clearCollisionFlags(c_ladderFlag);
    ladderContact = 0;
    return;
  }
  float forward = mappedValue(in, io::c_PIThrottle);
  const Vec3 savedMove = move;
  const bool server = isServer();
  bool leave = false;
  if (!server) {
    // The server decides where a climb starts; its state word and position follow.
    if (ladderContact != 0) {
      ladder = nullptr;
      ladderContact = 0;
    }
  } else if (ladderContact == 0) {
    leave = inLowerState(c_stopClimbing) || jump != 0.0f;
  } else {
    if (forward > 0.0f) beginClimbFromInput(tes2::dot(ladder->getTransform().row(2), move));
    // Touched but not climbing: the next contact catches the ladder again.
    if (ladderContact != 0) {
      ladder = nullptr;
      ladderContact = 0;
    }
  }
  if (!leave && ladder && ladderContact == 0) {
    // Without geometry there is no climbing position; the soldier stays where it is.
    if (geometryOf(ladder)) setPosition(placeOnLadder(getPosition(), ladder));
    if (forward != 0.0f && lookPitch < 0.0f) forward = -1.0f;
    if (forward != 0.0f && lookPitch > 0.0f) forward = 1.0f;
    move = ladder->getTransform().row(1);
    if (server) leave = ladderLeaveCheck(forward);
    setMapped(in, io::c_PIThrottle, forward);
  }
  if (leave) {
    endClimbing();
    move = savedMove;
    jump = 0.0f;
  }
  setMapped(in, io::c_PIAction, jump);
  ladderContact = 0;
}

void KsSoldierImpl::beginClimbFromInput(float a) {
  const Vec3 position = getPosition();
  const bool below = position.y < ladder->getPosition().y;
  const bool facing = below ? a > c_facingLadder : a < -c_facingLadder;
  if (!facing || waterAbove(position) >= c_startWaterLimit) return;
  ladderContact = 0;
  setAnimationState(c_lowerBody, "Lb_ClimbLadder1", true);
  setAnimationState(c_upperBody, "Ub_ClimbLadder1", true);
  headYaw = swayYaw = 0.0f;
  if (IResponsePhysics* response = responseOf(this)) response->setCollisionFlags(c_ladderFlag);
  if (a < -c_facingLadder && ladder && geometryOf(ladder)) {
    Vec3 lower = getPosition();
    lower.y -= c_climbStartDrop;
    setPosition(placeOnLadder(lower, ladder));
  }
}

bool KsSoldierImpl::ladderLeaveCheck(float& forward) {
  tes2::geom::IGeometry* geometry = geometryOf(ladder);
  if (!geometry) return false;
  const tes2::BoundingBox& box = geometry->getBoundingBox();
  const Vec3 position = getPosition();
  const float h = toFrame(ladder->getTransform(), position).y;
  if (h < box.min.y + c_bottomZone && forward < 0.0f) return true;
  if (h > box.max.y - c_topZone) {
    const bool exiting = inLowerState(c_climbExit);
    if (forward > 0.0f && !exiting && !inLowerState(c_stopClimbing)) return true;
    // The exit animation carries the soldier over the top whatever is pressed.
    if (exiting || inLowerState(c_climbEnd)) forward = 1.0f;
  }
  return forward < 0.0f && waterAbove(position) > c_climbDownWaterLimit;
}

void KsSoldierImpl::startClimbing() {
  IResponsePhysics* response = responseOf(this);
  if (response) response->setCollisionFlags(c_ladderFlag);
  ladderContact = 0;
  setAnimationState(c_upperBody, "Ub_ClimbLadder1", true);
  if (!ladder) return;
  ladderPosition = c_noLadderPosition;
  if (!geometryOf(ladder)) return;
  Mat4 placed = ladder->getTransform();
  placed.setRow(3, placeOnLadder(getPosition(), ladder), 1.0f);
  setTransform(placed);
}

void KsSoldierImpl::endClimbing() {
  if (IResponsePhysics* response = responseOf(this)) response->clearCollisionFlags(c_ladderFlag);
  if (tes2::geom::IGeometry* geometry = ladder ? geometryOf(ladder) : nullptr) {
    const Mat4& frame = ladder->getTransform();
    if (toFrame(frame, getPosition()).y > geometry->getBoundingBox().max.y - c_topZone) {
      Vec3 up = getPosition();
      up.y += c_topStepUp;
      Mat4 placed = frame;
      placed.setRow(3, placeOnLadder(up, ladder) + frame.row(2) * c_topStepForward, 1.0f);
      setTransform(placed);
    }
  }
  IObject* root = getRootParent(this);
  if (auto* node = root ? static_cast<IPhysicsNode*>(root->getComponent(CIPhysicsNode, IID_IPhysicsNode)) : nullptr)
    node->addForceAtOffset({}, c_leaveForce);
  countdown = c_leaveCountdown;
  resetFace();
  ladder = nullptr;
  ladderContact = 0;
  ladderPosition = c_noLadderPosition;
}

void KsSoldierImpl::swimmingInput(io::PlayerInputState& in, Vec3&) {
  if (isSwimming()) setMapped(in, io::c_PIAction, 0.0f);
}

void KsSoldierImpl::updateSwimming(float) {
  if (lowerStateFlags() & AsmIsClimbing) return;
  Vec3 position = getPosition();
  const float surface = waterSurfaceAt(position);
  if (surface == c_noWater) return;
  const float depth = std::max(0.0f, surface - position.y);
  if (!dead && !isSwimming()) {
    ICamera* camera = currentCamera();
    auto* cameraObject = camera ? static_cast<IObject*>(camera->queryInterface(IID_IObject)) : nullptr;
    const bool cameraUnder = cameraObject && cameraObject->getPosition().y < surface;
    if (cameraUnder || depth > c_startSwimDepth) {
      setAnimationState(c_lowerBody, "Lb_StartSwim", true);
      setAnimationState(c_upperBody, "Ub_StartSwim", true);
    }
    return;
  }
  if (!dead && depth < c_endSwimDepth) {
    setAnimationState(c_lowerBody, "Lb_EndSwim", true);
    setAnimationState(c_upperBody, "Ub_EndSwim", true);
    return;
  }
  if (position.y < surface) {
    position.y = surface - c_floatDepth;
    setPosition(position);
  }
}

}  // namespace orka::ks
