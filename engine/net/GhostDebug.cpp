#include <charconv>
#include <cmath>

#include "engine/net/GhostManager.h"
#include "engine/net/NetworkDescriptorManager.h"
#include "engine/world/IObject.h"

namespace orka::tes2::net {

namespace {

constexpr float c_debugRange = 400.0f;

// Six decimals, as printf's %f would give them, whatever the locale.
std::string fixed(float value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

}  // namespace

void GhostManager::drawDebug(IGhostDebugDrawer& drawer, const Vec3& cameraPosition, const Vec3& viewDirection,
                             float coneCos) {
  for (auto& [id, ghost] : m_byNetworkId) {
    if (ghost->state == GhostRecord::Removing || !ghost->sendAllowed || !ghost->descriptor) continue;
    Networkable* first = ghost->descriptor->first();
    world::IObject* object = first ? first->getObject() : nullptr;
    if (!object) continue;
    const Vec3 offset = object->getPosition() - cameraPosition;
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    if (distance > c_debugRange) continue;
    if (distance > 0.0f &&
        (offset.x * viewDirection.x + offset.y * viewDirection.y + offset.z * viewDirection.z) / distance < coneCos)
      continue;
    m_lowestPriority = std::fmin(m_lowestPriority, ghost->priority);
    m_highestPriority = std::fmax(m_highestPriority, ghost->priority);
    float x = 0.0f, y = 0.0f;
    if (!drawer.toScreen(object->getPosition(), x, y)) continue;
    drawer.print(x, y,
                 "ghost " + std::to_string(ghost->networkId) + " Prio: " + fixed(ghost->priority) +
                     " PrioBoost: " + fixed(ghost->boost) + " sent:" + std::to_string(ghost->sentCount));
  }
}

}  // namespace orka::tes2::net
