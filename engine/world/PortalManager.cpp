#include "engine/world/PortalManager.h"

#include <cmath>

#include "engine/core/Mat4.h"
#include "engine/geom/ICollision.h"
#include "engine/rend/DebugDrawers.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::world {

namespace {

constexpr float c_epsilon = 1.0f / 8388608.0f;  // 2^-23
constexpr float c_step = 0.01f;

// Unit length, or zero for a vector too short to have a direction.
Vec3 direction(Vec3 v) {
  float squared = v.lengthSquared();
  if (squared < c_epsilon) return {};
  if (std::fabs(squared - 1.0f) <= c_epsilon) return v;
  return v * (1.0f / std::sqrt(squared));
}

// Registered cells, roots only.
class PortalCellFilter final : public IObjectFilter {
 public:
  bool accept(IObject* object) override { return portalCellOf(object) != nullptr; }
  uint32_t getFlags() override { return OFRoot; }
  bool acceptSecondary(IObject*) override { return true; }
};

}  // namespace

PortalManager::PortalManager() = default;

PortalManager::~PortalManager() {
  for (auto& [object, entry] : m_passers)
    if (entry) entry->component->release();
}

IBase* PortalManager::queryInterface(InterfaceId iid) {
  return (iid == IID_IBase || iid == IID_IPortalManager) ? this : nullptr;
}

void PortalManager::registerPasser(IObject* object, const Vec3& offset) {
  if (!object) return;
  auto* component = new PortalPasser(offset);
  // The object keeps the first component of an id: a new registration replaces the old one first.
  object->setComponent(CIPortalPasser, nullptr);
  object->setComponent(CIPortalPasser, component);
  auto entry = std::make_unique<PasserEntry>(PasserEntry{object->getPosition(), component});
  std::unique_ptr<PasserEntry>& slot = m_passers[object];
  // A replaced entry gives back the component it held.
  if (slot) slot->component->release();
  slot = std::move(entry);
}

void PortalManager::unregisterPasser(IObject* object) {
  auto it = m_passers.find(object);
  if (it == m_passers.end()) return;
  object->setComponent(CIPortalPasser, nullptr);
  if (it->second) it->second->component->release();
  m_passers.erase(it);
}

void PortalManager::registerCell(IObject* object) {
  if (!object) return;
  // A cell registered again gets a fresh component; ours of the old one goes too.
  unregisterCell(object);
  // The object holds its own reference; ours stays until unregisterCell.
  object->setComponent(CIPortalCell, new PortalCell());
  m_cells.insert(object);
}

void PortalManager::unregisterCell(IObject* object) {
  PortalCell* component = portalCellOf(object);
  if (!component) return;
  object->setComponent(CIPortalCell, nullptr);
  component->release();
  m_cells.erase(object);
}

bool PortalManager::addPasserListener(int32_t kind, IObject* passer, IPortalListener* listener) {
  auto it = m_passers.find(passer);
  if (it == m_passers.end() || !it->second) return false;
  it->second->component->listeners().add(kind, listener);
  return true;
}

bool PortalManager::removePasserListener(int32_t kind, IObject* passer, IPortalListener* listener) {
  auto it = m_passers.find(passer);
  if (it == m_passers.end() || !it->second) return false;
  it->second->component->listeners().remove(kind, listener);
  return true;
}

bool PortalManager::addCellListener(int32_t kind, IObject* cell, IPortalListener* listener) {
  PortalCell* component = portalCellOf(cell);
  if (!component) return false;
  component->listeners().add(kind, listener);
  return true;
}

bool PortalManager::removeCellListener(int32_t kind, IObject* cell, IPortalListener* listener) {
  PortalCell* component = portalCellOf(cell);
  if (!component) return false;
  component->listeners().remove(kind, listener);
  return true;
}

const PortalManager::Crossing* PortalManager::findPortalCrossing(std::vector<Crossing>& list, IObject* cell,
                                                                 const Vec3& from, const Vec3& to, bool entering) {
  geom::IPortalMesh* mesh = findMeshInstance(cell);
  auto* query = queryAs<geom::IPortalIntersection>(mesh, geom::IID_IPortalIntersection);
  if (!query) return nullptr;
  Crossing crossing{-1, {}, {}, cell, portalCellOf(cell), 0.0f};
  if (!query->intersectLine(crossing.portalId, crossing.normal, crossing.point, crossing.parameter,
                            cell->getTransform(), from, to, entering))
    return nullptr;
  list.push_back(crossing);
  return &list.back();
}

void PortalManager::update(float) {
  std::vector<Crossing> crossings;
  PortalCellFilter cellFilter;
  for (auto& [passer, entry] : m_passers) {
    if (!entry) continue;
    PortalPasser* component = entry->component;
    const Vec3 current = passer->getTransform().transformPoint(component->getOffset());
    const Vec3 last = entry->lastPosition;
    const Vec3 dir = direction(current - last);
    crossings.clear();
    Vec3 start = last;
    // Without a direction there is no stretch to follow (and no step past a crossing).
    bool look = dir.lengthSquared() > 0.0f;
    IObject* inside = component->getCurrentCell();
    if (look && inside) {
      const Crossing* out = findPortalCrossing(crossings, inside, last, current, false);
      // Moving about within its cell, the passer meets no other.
      if (out)
        start = out->point + dir * c_step;
      else
        look = false;
    }
    if (look && g_objectManager) {
      ObjectList candidates;
      g_objectManager->getObjectsOnLine(start, current - start, candidates, &cellFilter, false);
      for (IObject* cell : candidates) {
        Vec3 p = start;
        // Every doorway of the cell along the stretch, in order; each step moves past the last.
        while (const Crossing* in = findPortalCrossing(crossings, cell, p, current, true)) {
          const Vec3 next = in->point + dir * c_step;
          if (next == p) break;  // the step is lost to rounding far from the origin
          p = next;
        }
      }
    }
    for (const Crossing& crossing : crossings) {
      const bool entered = dot(dir, crossing.normal) < 0.0f;
      PortalEvent event(entered ? PEKEntered : PEKLeft, passer, crossing.cell, crossing.portalId);
      if (crossing.component) {
        if (entered)
          crossing.component->addPasser(passer);
        else
          crossing.component->removePasser(passer);
      }
      component->setCurrentCell(entered ? crossing.cell : nullptr);
      m_listeners.dispatch(event);
      if (crossing.component) crossing.component->listeners().dispatch(event);
      component->listeners().dispatch(event);
    }
    entry->lastPosition = current;
  }
}

void PortalManager::drawPortals(IObject* object, uint32_t outline, uint32_t normalColour) {
  geom::IPortalMesh* mesh = findMeshInstance(object);
  if (!mesh) return;
  const Mat4& transform = object->getTransform();
  std::vector<Vec3> corners;
  for (int32_t i = 0; i < mesh->getPolygonCount(); ++i) {
    corners.clear();
    Vec3 centre;
    for (int32_t j = 0; j < mesh->getPolygonPointCount(i); ++j) {
      const Vec3* corner = mesh->getPolygonPoint(i, j);
      if (!corner) break;
      corners.push_back(transform.transformPoint(*corner));
      centre = centre + corners.back();
    }
    if (corners.empty()) continue;
    const size_t count = corners.size();
    centre = centre * (1.0f / static_cast<float>(count));
    corners.push_back(corners.front());
    m_drawer->drawLineStrip(corners.data(), static_cast<uint32_t>(corners.size()), Color32{outline});
    if (count > 2) {
      Vec3 n = direction(cross(corners[2] - corners[0], corners[1] - corners[0]));
      m_drawer->drawLine(centre, centre + n, Color32{normalColour});
    }
  }
}

void PortalManager::drawDebug() {
  if (!m_showStats) return;
  if (!m_drawer) m_drawer = std::make_unique<DebugLineDrawer>(100, false);
  for (IObject* cell : m_cells) drawPortals(cell, 0x0000ffff, 0x0088ffff);
  if (!g_objectManager) return;
  for (const auto& [id, object] : g_objectManager->getCollisionObjectMap()) drawPortals(object, 0x00ff00ff, 0x00ff88ff);
}

}  // namespace orka::tes2::world
