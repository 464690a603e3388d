// The input controller of an AI object's world object: its mobile physics
// node. Stopped, the node is held: the physics step and the collision pass
// leave it where the lower levels of detail put it (not the suspended flag,
// which the server sets and clears around each player's own step); the
// object still stands in the world for others, so rounds and blasts still
// hit it.
#include <algorithm>
#include <vector>

#include "ai/bot/world/AIObjectAdapter.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/ObjectFlags.h"

namespace orka::ks::ai {

namespace {

tes2::world::IPhysicsNode* controllerNodeOf(tes2::world::IObject* object) {
  auto* node = object ? static_cast<tes2::world::IPhysicsNode*>(
                            object->getComponent(tes2::world::CIPhysicsNode, tes2::world::IID_IPhysicsNode))
                      : nullptr;
  return node && node->isMobile() ? node : nullptr;
}

// The adapters whose controller they stopped, so that one no bot places any
// more is started again. The AI runs on the main thread only.
// Never destroyed: an adapter may go after the static objects at exit.
std::vector<AIObjectAdapter*>& stoppedControllers() {
  static auto* s_stopped = new std::vector<AIObjectAdapter*>;
  return *s_stopped;
}

void forgetStopped(AIObjectAdapter* adapter) {
  std::vector<AIObjectAdapter*>& stopped = stoppedControllers();
  stopped.erase(std::remove(stopped.begin(), stopped.end(), adapter), stopped.end());
}

}  // namespace

bool AIObjectAdapter::hasController() const { return controllerNodeOf(m_worldObject) != nullptr; }

bool AIObjectAdapter::isControllerIdle(int32_t /*part*/) const {
  tes2::world::IPhysicsNode* node = controllerNodeOf(m_worldObject);
  return node && !node->isHeld();
}

bool AIObjectAdapter::stopControllerIfType(int32_t type) {
  tes2::world::IPhysicsNode* node = controllerNodeOf(m_worldObject);
  if (type != m_side || !node) return false;
  if (node->isHeld()) return true;
  node->setHeld(true);
  node->resetMotion();
  if (!m_controllerStopped) stoppedControllers().push_back(this);
  m_controllerStopped = true;
  return true;
}

void AIObjectAdapter::startControllerIfType(int32_t /*part*/, int32_t value) {
  if (value != m_side || !m_controllerStopped) return;
  m_controllerStopped = false;
  forgetStopped(this);
  tes2::world::IPhysicsNode* node = controllerNodeOf(m_worldObject);
  if (!node) return;
  node->setHeld(false);
  // The inputs and the world pushed on it while it was placed.
  node->resetMotion();
}

void AIObjectAdapter::startControllersUnless(const std::function<bool(const AIObjectAdapter&)>& held) {
  // A copy: each start takes its adapter out of the list.
  const std::vector<AIObjectAdapter*> stopped = stoppedControllers();
  for (AIObjectAdapter* adapter : stopped)
    if (!held || !held(*adapter)) adapter->startControllerIfType(1, adapter->getSide());
}

void AIObjectAdapter::forgetStoppedController() {
  if (m_controllerStopped) forgetStopped(this);
  m_controllerStopped = false;
}

}  // namespace orka::ks::ai
