#include "engine/world/physics/EnginePhysicsNode.h"

#include <algorithm>
#include <cmath>

#include "engine/geom/ITerrain.h"
#include "engine/world/ILodObject.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldFunctions.h"
#include "engine/world/physics/EngineTemplate.h"

namespace orka::tes2::world {

namespace {

float waterLevelAt(const Vec3& p) { return geom::gTerrain ? geom::gTerrain->getWaterLevel(p.x, p.z) : -1.0e30f; }

}  // namespace

EnginePhysicsNode* engineAbove(IPhysicsNode* node) {
  IPhysicsNode* current = node;
  for (int i = 0; current && i < 256; ++i) {
    current = current->getParentNode();
    if (!current) break;
    IObject* owner = current->getOwner();
    if (owner && templateClassOf(owner) == CLSID_EngineTemplate)
      if (auto* engine = dynamic_cast<EnginePhysicsNode*>(current)) return engine;
  }
  return nullptr;
}

float EnginePhysicsNode::getDriveRatio() const {
  const EngineTemplate& t = *m_engineTemplate;
  float divisor = curveAt(t.gearCurve, static_cast<float>(gear) / static_cast<float>(t.numberOfGears));
  return t.differential * 3.5f / divisor;
}

float EnginePhysicsNode::getTrackInput(float side) const {
  if (!(m_engineTemplate->engineType & ETTracks) || side == 0.0f) return engineSpeed;
  float factor = side < 0.0f ? 1.0f + 1.5f * steering : 1.0f - 1.5f * steering;
  return std::clamp(factor * engineSpeed, -1.0f, 1.0f);
}

float EnginePhysicsNode::addLoad(const Vec3& force, const Vec3& direction) {
  const EngineTemplate& t = *m_engineTemplate;
  float available = curveAt(t.torqueCurve, std::min(std::fabs(engineSpeed), 1.0f)) * t.torque;
  float u = dot(force, direction) * getDriveRatio() / available;
  if (t.engineType & ETWheels) u = std::clamp(u, -1.0f, 1.0f);
  if (t.engineType & ETTracks) {
    load = engineSpeed < 0.0f ? std::min(load, u) : std::max(load, u);
  } else {
    load = (load * loadSamples + u) * 0.99f / (loadSamples + 1.0f);
    loadSamples += 1.0f;
  }
  return u;
}

void EnginePhysicsNode::update(float) {
  IPhysicsNode* root = getRootNode();
  // A running engine keeps its vehicle awake.
  if (std::fabs(engineSpeed) < 0.05f) {
    if (root) setRestCounter(root->getRestCounter());
  } else if (root && root->getRestCounter() >= 0) {
    root->wake();
  }
  int32_t type = m_engineTemplate->engineType;
  if (type & ETThrust) {
    Vec3 position = getPosition();
    bool water = (type & ETWater) != 0;
    bool underWater = waterLevelAt(position) > position.y;
    if (underWater && !water) {
      engineSpeed = 0.0f;
    } else if (!underWater && water && std::fabs(engineSpeed) > 0.02f) {
      engineSpeed = 1.0f;  // the screw races in the air
    } else {
      thrust(position);
    }
  }
  turnScrew();
}

void EnginePhysicsNode::thrust(const Vec3& position) {
  Vec3 forward = getTransform().row(2);
  IPhysicsNode* top = this;
  for (int i = 0; i < 256; ++i) {
    IPhysicsNode* parent = top->getParentNode();
    if (!parent) break;
    top = parent;
  }
  float zeroAt = systemAirDensityZeroAtHeight();
  float a = std::clamp(zeroAt != 0.0f ? position.y / zeroAt : 1.0f, 0.0f, 1.0f);
  const Vec3& v = top->getVelocity();
  float x = engineSpeed - dot(forward, v) * (1.0f - a) / m_engineTemplate->noPropellerEffectAtSpeed;
  float e = x * std::fabs(x) + 0.1f * std::fabs(engineSpeed);
  addLoad(forward * e, forward);
  IPhysicsNode* root = getRootNode();
  if (root) root->addForceAtPoint(position, getTransform().row(2) * (getDriveRatio() * e));
}

void EnginePhysicsNode::turnScrew() {
  IObject* child = m_owner ? m_owner->getFirstChild() : nullptr;
  auto* lod = child ? static_cast<ILodObject*>(child->queryInterface(IID_ILodObject)) : nullptr;
  if (!lod) return;
  float speed = std::fabs(engineSpeed);
  if (ILodSelector* selector = lod->getLodSelector()) selector->setComparisonValue(speed);
  float angle = speed < 0.08f ? engineSpeed * 400.0f : engineSpeed * 20.0f;
  IObject* shown = child->getFirstChild();
  if (!shown) return;
  bool attached = shown->getParent() != nullptr;
  Mat4 m = attached ? shown->getRelativeTransform() : shown->getTransform();
  if (angle != 0.0f) {
    Mat4 turn;
    turn.makeAxisRotation(m.row(2), angle);
    // The part turns in place: its position stays.
    m.multiplyRotation(m, turn);
  }
  if (attached)
    shown->setRelativeTransform(m);
  else
    shown->setTransform(m);
}

}  // namespace orka::tes2::world
