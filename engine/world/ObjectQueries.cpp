// The spatial and line queries of the object manager over the grid's cullers.
#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/rend/Frustum.h"
#include "engine/rend/IRenderView.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectFilter.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/ObjectManager.h"
#include "engine/world/WorldFunctions.h"

namespace orka::tes2::world {

namespace {

// Process-wide lists of the frustum queries.
ObjectList& visibleList() {
  static ObjectList list;
  return list;
}
ObjectList& partialList() {
  static ObjectList list;
  return list;
}

bool rootsOnly(IObjectFilter* filter) { return filter && (filter->getFlags() & OFRoot); }

// The part of the segment S + u t, 0 <= t <= length, inside the object's sphere.
bool clipToSphere(const Vec3& start, const Vec3& unit, float length, IObject* object, Vec3& entry, Vec3& exit) {
  Vec3 m = start - object->getPosition();
  float r = object->getRadius();
  float c4 = 4.0f * (m.lengthSquared() - r * r);
  float g = 2.0f * dot(m, unit);
  float disc = g * g - c4;
  if (!(disc > 0.0f)) return false;
  float h = std::sqrt(disc);
  float t1 = 0.5f * (h - g);
  if (!(t1 > 0.0f)) return false;
  float t0 = 0.5f * (-g - h);
  if (!(t0 < length)) return false;
  t0 = std::max(t0, 0.0f);
  t1 = std::min(t1, length);
  if (t0 == t1) return false;
  entry = t0 > 0.0f ? start + unit * t0 : start;
  exit = start + unit * t1;
  return true;
}

bool intersect(geom::ICollisionGeometry* test, IObject* object, const Vec3& from, const Vec3& step, Vec3& normal,
               Vec3& point) {
  float slope = 0.0f, depth = 0.0f, fraction = 0.0f;
  return test->intersectLine(false, object->getTransform(), from, step, normal, point, slope, depth, fraction,
                             nullptr);
}

// Pieces of at most about two units, so the first piece that hits ends the march.
bool march(geom::ICollisionGeometry* test, IObject* object, const Vec3& entry, const Vec3& exit, Vec3& normal,
           Vec3& point) {
  Vec3 chord = exit - entry;
  int steps = static_cast<int>(std::floor(std::sqrt(chord.lengthSquared()))) / 2 + 1;
  Vec3 step = chord * (1.0f / static_cast<float>(steps));
  Vec3 from = entry;
  for (int i = 0; i < steps; ++i) {
    if (intersect(test, object, from, step, normal, point)) return true;
    from += step;
  }
  return false;
}

geom::ICollisionGeometry* collisionTestOf(IBase* geometry) {
  return queryAs<geom::ICollisionGeometry>(geometry, geom::IID_ICollisionGeometry);
}

// Tests one candidate of findObjectOnLine; true with the hit on a hit.
bool testCandidate(IObject* candidate, const Vec3& start, const Vec3& unit, float length, Vec3& normal,
                   Vec3& point) {
  geom::ICollisionGeometry* test = collisionTestOf(findGeometry(candidate));
  if (!test) return false;
  Vec3 entry, exit;
  if (!clipToSphere(start, unit, length, candidate, entry, exit)) return false;
  return march(test, candidate, entry, exit, normal, point);
}

void gather(IObject* x, uint32_t mask, ObjectList& list) {
  if (IObject* sibling = x->getNextSibling()) {
    if ((sibling->getFlags() & mask) == mask) list.push_back(sibling);
    gather(sibling, mask, list);
  }
  if (IObject* child = x->getFirstChild()) {
    if ((child->getFlags() & mask) == mask) list.push_back(child);
    gather(child, mask, list);
  }
}

}  // namespace

void ObjectManager::appendChildren(IObject* first, ObjectList& list, IObjectFilter* filter) {
  for (IObject* node = first; node; node = node->getNextSibling()) {
    if (node->getFlags() & OFDisabled) continue;
    if (!filter || filter->accept(node)) list.push_back(node);
    appendChildren(node->getFirstChild(), list, filter);
  }
}

void ObjectManager::expandChildren(ObjectList& list, size_t count, IObjectFilter* filter) {
  for (size_t i = 0; i < count; ++i) {
    IObject* object = list[i];
    if ((object->getFlags() & OFHasChildren) && object->queryInterface(IID_IObject))
      appendChildren(object->getFirstChild(), list, filter);
  }
}

void ObjectManager::getObjectsInSphere(const Vec3& centre, float radius, ObjectList& list, IObjectFilter* filter) {
  list.clear();
  if (m_staticCuller) m_staticCuller->getInSphere(centre, radius, list, filter);
  if (m_dynamicCuller) m_dynamicCuller->getInSphere(centre, radius, list, filter);
  if (rootsOnly(filter)) return;
  expandChildren(list, list.size(), filter);
}

void ObjectManager::getObjectsInSphereUnmarked(const Vec3& centre, float radius, ObjectList& list,
                                               IObjectFilter* filter) {
  ORKA_LOG(DTError) << "getObjectsInSphereUnmarked: the static culler does not support unmarked queries";
  if (m_staticCuller) m_staticCuller->getInSphereUnmarked(centre, radius, list, filter);
  if (m_dynamicCuller) m_dynamicCuller->getInSphereUnmarked(centre, radius, list, filter);
  if (rootsOnly(filter)) return;
  expandChildren(list, list.size(), filter);
}

void ObjectManager::beginSphereQueries() {
  if (m_dynamicCuller) m_dynamicCuller->beginQuery();
}

void ObjectManager::getVisibleObjects(const Frustum& frustum, ObjectList& list, IObjectFilter* filter, bool exact,
                                      bool) {
  visibleQuery(m_staticCuller, m_dynamicCuller, frustum, list, filter, exact);
}

void ObjectManager::getVisibleNonCollisionObjects(const Frustum& frustum, ObjectList& list, IObjectFilter* filter,
                                                  bool exact, bool) {
  visibleQuery(m_noCollisionStatic, m_noCollisionDynamic, frustum, list, filter, exact);
}

void ObjectManager::visibleQuery(Culler* first, Culler* second, const Frustum& frustum, ObjectList& list,
                                 IObjectFilter* filter, bool exact) {
  ObjectList& visible = visibleList();
  ObjectList& partial = partialList();
  visible.clear();
  partial.clear();
  if (first) first->getVisible(frustum, visible, partial, filter);
  if (second) second->getVisible(frustum, visible, partial, filter);
  static constexpr int c_planes[6] = {Frustum::Near, Frustum::Far, Frustum::Left,
                                      Frustum::Right, Frustum::Top, Frustum::Bottom};
  for (IObject* object : partial) {
    if (exact) {
      Vec3 p = object->getPosition();
      float r = object->getRadius();
      bool outside = std::any_of(std::begin(c_planes), std::end(c_planes),
                                 [&](int plane) { return frustum.worldPlane(plane).distance(p) > r; });
      if (outside) continue;
    }
    visible.push_back(object);
  }
  list.clear();
  if (rootsOnly(filter)) {
    list = visible;
    return;
  }
  drawingCut(visible, list, filter, frustum);
}

void ObjectManager::drawingCut(ObjectList& visible, ObjectList& result, IObjectFilter* filter,
                               const Frustum& frustum) {
  IRenderView* view = g_currentRenderView;
  const Vec3 eye = frustum.position();
  float far = 0.0f, k = 0.0f;
  if (view) {
    far = view->getFar();
    float a = std::clamp(view->getFov() * 0.5f, -1000.0f, 1000.0f);
    k = 10.0f * 16.0f * std::cos(a) / (std::tan(a) * std::sin(a));
  }
  for (IObject* object : visible) {
    // Without a view being drawn there is no size to judge by: all pass.
    bool pass = true;
    if (view) {
      float s = (object->getTransform().row(3) - eye).lengthSquared();
      IObjectTemplate* objectTemplate = object->getTemplate();
      if (objectTemplate && objectTemplate->getClassId() == CLSID_EffectBundleTemplate) {
        auto* bundle = queryAs<IEffectBundleTemplate>(objectTemplate, IID_IEffectBundleTemplate);
        float b = bundle ? bundle->getVisibleDistance() : 0.0f;
        pass = s <= b * b;
      } else {
        float scale = objectTemplate ? objectTemplate->getCullRadiusScale() : 1.0f;
        float r = object->getRadius() * scale;
        if (s > (far + r) * (far + r))
          pass = false;
        else
          pass = s <= r * r * 3.1415927f * k || s <= 10000.0f;
      }
    }
    if (!pass) continue;
    result.push_back(object);
    if (object->getFlags() & OFHasChildren) appendChildren(object->getFirstChild(), result, filter);
  }
}

void ObjectManager::gatherLinePairs(const Vec3& start, const Vec3& segment) {
  m_pairs.clear();
  if (m_staticCuller) m_staticCuller->getOnLine(start, segment, m_pairs);
  if (m_dynamicCuller) m_dynamicCuller->getOnLine(start, segment, m_pairs);
}

namespace {
void sortPairs(LinePairList& pairs) {
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}
}  // namespace

void ObjectManager::getObjectsOnLine(const Vec3& start, const Vec3& segment, ObjectList& list,
                                     IObjectFilter* filter, bool precise) {
  gatherLinePairs(start, segment);
  sortPairs(m_pairs);
  list.clear();
  for (const auto& [key, object] : m_pairs) {
    if (filter && !filter->accept(object)) continue;
    geom::IGeometry* geometry = findGeometry(object);
    if (!geometry) continue;
    if (!precise) {
      list.push_back(object);
      continue;
    }
    Vec3 normal, point;
    geom::ICollisionGeometry* test = collisionTestOf(geometry);
    if (test && intersect(test, object, start, segment, normal, point)) {
      list.push_back(object);
      break;
    }
  }
  m_pairs.clear();
}

bool ObjectManager::findObjectOnLine(IObject*& outObject, Vec3& outPoint, Vec3& outNormal, void*,
                                     const Vec3& start, const Vec3& segment, IObjectFilter* filter) {
  float length = std::sqrt(segment.lengthSquared());
  if (!filter || length == 0.0f) return false;
  Vec3 unit = segment * (1.0f / length);
  gatherLinePairs(start, segment);
  if (m_pairs.empty()) return false;
  sortPairs(m_pairs);
  outObject = nullptr;

  ObjectList roots;
  ObjectList* candidates = &roots;
  if (rootsOnly(filter)) {
    for (const auto& pair : m_pairs) roots.push_back(pair.second);
  } else {
    m_scratch.clear();
    const uint32_t mask = filter->getFlags();
    for (const auto& pair : m_pairs) {
      m_scratch.push_back(pair.second);
      gather(pair.second, mask, m_scratch);
    }
    candidates = &m_scratch;
  }
  m_pairs.clear();

  IObject* best = nullptr;
  Vec3 bestPoint, bestNormal;
  float bestDistance = 0.0f;
  size_t i = 0;
  for (; i < candidates->size() && !best; ++i) {
    IObject* candidate = (*candidates)[i];
    Vec3 normal, point;
    if (!filter->accept(candidate) || !testCandidate(candidate, start, unit, length, normal, point)) continue;
    best = candidate;
    bestPoint = point;
    bestNormal = normal;
    bestDistance = (point - start).lengthSquared();
  }
  if (!best) return false;
  // A later candidate may still be nearer; one whose sphere lies wholly
  // beyond the best hit cannot. (The squared tangent length |P - S|^2 - r^2
  // would also skip large spheres whose near side is closer.)
  for (; i < candidates->size(); ++i) {
    IObject* candidate = (*candidates)[i];
    float r = candidate->getRadius();
    float centreDistance = std::sqrt((candidate->getPosition() - start).lengthSquared());
    float gap = centreDistance - r;
    if (gap > 0.0f && gap * gap > bestDistance) continue;
    if (!filter->accept(candidate)) continue;
    Vec3 normal, point;
    if (!testCandidate(candidate, start, unit, length, normal, point)) continue;
    float distance = (point - start).lengthSquared();
    if (distance < bestDistance) {
      best = candidate;
      bestPoint = point;
      bestNormal = normal;
      bestDistance = distance;
    }
  }
  outObject = best;
  outPoint = bestPoint;
  outNormal = bestNormal;
  return true;
}

namespace {

// The candidates of one culler pair for the blocking tests.
void lineCandidates(IObject* object, ObjectList& list, IObjectFilter* filter, IObjectFilter* prune) {
  list.clear();
  if (rootsOnly(filter)) {
    if (filter->accept(object)) list.push_back(object);
  } else {
    collectObjectTree(object, list, filter, prune);
  }
}

}  // namespace

bool ObjectManager::isLineBlocked(const Vec3& start, const Vec3& segment, IObjectFilter* filter,
                                  IObjectFilter* prune, const uint32_t* lod) {
  float length = std::sqrt(segment.lengthSquared());
  if (length == 0.0f) return false;
  Vec3 unit = segment * (1.0f / length);
  gatherLinePairs(start, segment);
  LinePairList pairs;
  pairs.swap(m_pairs);
  ObjectList candidates;
  for (const auto& pair : pairs) {
    lineCandidates(pair.second, candidates, filter, prune);
    for (IObject* candidate : candidates) {
      geom::ICollisionMesh* mesh = findCollisionMesh(candidate);
      if (!mesh) continue;
      int32_t previous = 0;
      bool selected = false;
      int32_t count = mesh->getLodCount();
      if (lod && count > 0) {
        previous = mesh->getLod();
        mesh->setLod(static_cast<int32_t>(std::min<int64_t>(*lod, count - 1)));
        selected = true;
      }
      bool hit = false;
      Vec3 entry, exit;
      if (geom::ICollisionGeometry* test = collisionTestOf(mesh))
        if (clipToSphere(start, unit, length, candidate, entry, exit)) {
          Vec3 normal, point;
          hit = intersect(test, candidate, entry, exit - entry, normal, point);
        }
      if (selected) mesh->setLod(previous);
      if (hit) return true;
    }
  }
  return false;
}

bool ObjectManager::isLineBlockedByChance(IObject*& outObject, Vec3& outPosition, Vec3& outDirection, void*,
                                          const Vec3& start, const Vec3& segment, IObjectFilter* filter,
                                          IObjectFilter* prune, float chance) {
  m_scratch.clear();
  Vec3 unit = segment;
  unit.normalize();
  const float length = std::sqrt(segment.lengthSquared());
  gatherLinePairs(start, segment);
  LinePairList pairs;
  pairs.swap(m_pairs);
  if (pairs.empty()) return false;
  outObject = nullptr;
  ObjectList candidates;
  for (const auto& pair : pairs) {
    lineCandidates(pair.second, candidates, filter, prune);
    for (IObject* candidate : candidates) {
      geom::IGeometry* geometry = findGeometry(candidate);
      if (!geometry || !collisionTestOf(geometry)) continue;
      float boundingRadius = geometry->getRadius();
      if (!(boundingRadius > 0.0f)) continue;
      // Closeness: the squared distance from the candidate to the nearest
      // point of the segment, in units of its bounding radius squared.
      Vec3 p = candidate->getPosition();
      float along = std::clamp(dot(p - start, unit), 0.0f, length);
      Vec3 offset = p - (start + unit * along);
      float closeness = offset.lengthSquared() / (boundingRadius * boundingRadius);
      if (!(closeness < 1.0f)) continue;
      int32_t n = sharedRandom().next();
      float x = static_cast<float>(((n | 128) >> 7) + 1) * (1.0f / 16777216.0f);
      if (!(x > ((1.0f - closeness) * 0.75f + 0.25f) * chance)) continue;
      outObject = candidate;
      outPosition = p;
      offset.normalize();
      outDirection = Vec3(-offset.z, offset.y, offset.x);
      return true;
    }
  }
  return false;
}

}  // namespace orka::tes2::world
