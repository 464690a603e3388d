#include "engine/world/QuadTreeCuller.h"

#include <cmath>
#include <new>
#include <vector>

#include "engine/rend/Frustum.h"
#include "engine/world/BlockPool.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectFilter.h"

namespace orka::tes2::world {

namespace {

constexpr uint32_t c_poolElements = 2048;

// Shared by every quadtree culler; given back when the last culler goes.
BlockPool s_nodePool(sizeof(QuadTreeCuller::Node), c_poolElements);
BlockPool s_itemPool(sizeof(QuadTreeCuller::Item), c_poolElements);
BlockPool s_linkPool(sizeof(QuadTreeCuller::Link), c_poolElements);
int s_liveCullers = 0;

QuadTreeCuller::Node* newNode() { return new (s_nodePool.allocate(sizeof(QuadTreeCuller::Node))) QuadTreeCuller::Node(); }

void deleteItem(QuadTreeCuller::Item* item) {
  item->~Item();
  s_itemPool.free(item);
}

float horizontalDistanceSquared(float ax, float az, float bx, float bz) {
  float dx = ax - bx;
  float dz = az - bz;
  return dx * dx + dz * dz;
}

}  // namespace

bool usesFilterForm(IObjectFilter* filter) { return filter && !(filter->getFlags() & OFVisible); }

QuadTreeCuller::QuadTreeCuller() { ++s_liveCullers; }

QuadTreeCuller::~QuadTreeCuller() {
  freeTree(m_root);
  for (Node* old : m_oldRoots) freeTree(old);
  if (--s_liveCullers == 0) {
    s_nodePool.release();
    s_itemPool.release();
    s_linkPool.release();
  }
}

IBase* QuadTreeCuller::queryInterface(InterfaceId iid) {
  return (iid == IID_IBase || iid == IID_Culler) ? this : nullptr;
}

void QuadTreeCuller::freeTree(Node* node) {
  if (!node) return;
  for (Node* child : node->children) freeTree(child);
  // Items still registered here lose this registration; their other nodes keep them.
  for (Link* link = node->first; link;) {
    Link* next = link->next;
    auto& regs = link->item->registrations;
    for (size_t i = 0; i < regs.size(); ++i) {
      if (regs[i] == link) {
        regs.erase(regs.begin() + static_cast<long>(i));
        break;
      }
    }
    if (regs.empty()) deleteItem(link->item);
    s_linkPool.free(link);
    link = next;
  }
  node->~Node();
  s_nodePool.free(node);
}

void QuadTreeCuller::init(const Vec3& centre, float, float minRadius, float size) {
  s_nodePool.create();
  s_itemPool.create();
  s_linkPool.create();
  if (m_root) m_oldRoots.push_back(m_root);
  // An earlier tree that no item is registered in any more is given back:
  // each level's initGrid builds a tree anew, and keeping every emptied one
  // cost a dedicated server a megabyte a level load.
  std::erase_if(m_oldRoots, [this](Node* old) {
    if (old->count != 0) return false;
    freeTree(old);
    return true;
  });
  m_root = newNode();
  float s = size + 2.0f;
  buildNode(m_root, Vec3(centre.x, 0.0f, centre.z), s, 0.5f * std::sqrt(s * s * 0.5f), minRadius);
}

void QuadTreeCuller::buildNode(Node* node, const Vec3& centre, float radius, float offset, float minRadius) {
  node->centre = centre;
  node->radius = radius;
  if (radius <= minRadius) return;
  const float a = offset;
  const Vec3 centres[4] = {{centre.x - a, 0.0f, centre.z - a},
                           {centre.x + a, 0.0f, centre.z - a},
                           {centre.x + a, 0.0f, centre.z + a},
                           {centre.x - a, 0.0f, centre.z + a}};
  for (int i = 0; i < 4; ++i) {
    Node* child = newNode();
    child->parent = node;
    node->children[i] = child;
    buildNode(child, centres[i], radius * 0.5f, offset * 0.5f, minRadius);
  }
}

void* QuadTreeCuller::add(const Vec3& position, float radius, IObject* object) {
  // Objects standing exactly at height 0 have not been placed yet.
  if (position.y == 0.0f || !m_root) return nullptr;
  Item* item = new (s_itemPool.allocate(sizeof(Item))) Item();
  item->position = position;
  item->object = object;
  if (insert(m_root, item, radius) == 0) {
    deleteItem(item);
    return nullptr;
  }
  return item;
}

int QuadTreeCuller::insert(Node* node, Item* item, float radius) {
  float reach = node->radius + radius;
  if (reach * reach <
      horizontalDistanceSquared(node->centre.x, node->centre.z, item->position.x, item->position.z))
    return 0;
  if (node->children[0] && radius < node->radius) {
    int sum = 0;
    for (Node* child : node->children) sum += insert(child, item, radius);
    node->count += sum;
    return sum;
  }
  Link* link = new (s_linkPool.allocate(sizeof(Link))) Link{node->last, nullptr, item, node};
  if (node->last)
    node->last->next = link;
  else
    node->first = link;
  node->last = link;
  ++node->length;
  item->registrations.push_back(link);
  ++node->count;
  return 1;
}

void QuadTreeCuller::remove(void* handle) {
  if (!handle) return;
  auto* item = static_cast<Item*>(handle);
  for (Link* link : item->registrations) {
    Node* node = link->node;
    if (link->previous)
      link->previous->next = link->next;
    else
      node->first = link->next;
    if (link->next)
      link->next->previous = link->previous;
    else
      node->last = link->previous;
    --node->length;
    for (Node* n = node; n; n = n->parent) --n->count;
    s_linkPool.free(link);
  }
  item->registrations.clear();
  deleteItem(item);
}

void* QuadTreeCuller::move(void* handle, const Vec3& position, float radius) {
  auto* item = static_cast<Item*>(handle);
  IObject* object = item->object;
  // Moves under one unit are not worth re-filing.
  if ((item->position - object->getTransform().row(3)).lengthSquared() < 1.0f) return c_handleUnchanged;
  if (radius < 0.0f) radius = object->getRadius();
  remove(item);
  return add(position, radius, object);
}

void QuadTreeCuller::getInSphere(const Vec3& centre, float radius, ObjectList& list, IObjectFilter* filter) {
  if (!m_root) return;
  ++m_generation;
  getInSphereUnmarked(centre, radius, list, filter);
}

void QuadTreeCuller::getInSphereUnmarked(const Vec3& centre, float radius, ObjectList& list,
                                         IObjectFilter* filter) {
  if (!m_root) return;
  m_centre = centre;
  m_queryRadius = radius;
  m_list = &list;
  m_filter = filter;
  sphereWalk(m_root);
}

void QuadTreeCuller::sphereWalk(Node* node) {
  float reach = node->radius + m_queryRadius;
  if (reach * reach < horizontalDistanceSquared(node->centre.x, node->centre.z, m_centre.x, m_centre.z)) return;
  for (Link* link = node->first; link; link = link->next) {
    Item* item = link->item;
    if (item->mark == m_generation) continue;
    item->mark = m_generation;
    IObject* object = item->object;
    if (m_filter && !m_filter->accept(object)) continue;
    Vec3 p = object->getTransform().row(3);
    float r = object->getRadius() + m_queryRadius;
    // Touching spheres are not reported.
    if (r * r > (p - m_centre).lengthSquared()) m_list->push_back(object);
  }
  for (Node* child : node->children)
    if (child && child->count > 0) sphereWalk(child);
}

void QuadTreeCuller::getVisible(const Frustum& frustum, ObjectList& visible, ObjectList& partial,
                                IObjectFilter* filter) {
  if (!m_root) return;
  ++m_generation;
  // A levelled copy: the tree is two-dimensional, so only the side planes of an
  // upright frustum cut it.
  const Mat4& camera = frustum.cameraMatrix();
  Vec3 up(0.0f, 1.0f, 0.0f);
  Vec3 forward = camera.row(2);
  forward.normalize();
  Vec3 right = cross(up, forward);
  Vec3 levelForward = cross(right, up);
  Mat4 levelled;
  levelled.setRow(0, right, 0.0f);
  levelled.setRow(1, up, 0.0f);
  levelled.setRow(2, levelForward, 0.0f);
  levelled.setRow(3, camera.row(3), 1.0f);
  Frustum copy = frustum;
  copy.transform(levelled);
  m_frustum = &copy;
  m_eyeHeight = copy.position().y;
  m_list = &visible;
  m_partial = &partial;
  m_filter = filter;
  m_filterForm = usesFilterForm(filter);
  frustumWalk(m_root);
  m_frustum = nullptr;
}

bool QuadTreeCuller::qualifies(Item* item) {
  if (m_filterForm) {
    if (item->mark == m_generation) return false;
    item->mark = m_generation;
    return m_filter->accept(item->object);
  }
  if (!(item->object->getFlags() & OFVisible)) return false;
  if (item->mark == m_generation) return false;
  item->mark = m_generation;
  return true;
}

void QuadTreeCuller::frustumWalk(Node* node) {
  static constexpr int c_planes[4] = {Frustum::Near, Frustum::Far, Frustum::Left, Frustum::Right};
  Vec3 centre(node->centre.x, m_eyeHeight, node->centre.z);
  bool inside = true;
  for (int plane : c_planes) {
    float dist = m_frustum->worldPlane(plane).distance(centre);
    if (dist > node->radius) return;
    if (dist + node->radius >= 0.0f) inside = false;
  }
  if (inside) {
    reportSubtree(node, node->centre.x, node->centre.z, node->radius);
    return;
  }
  for (Link* link = node->first; link; link = link->next)
    if (qualifies(link->item)) m_partial->push_back(link->item->object);
  for (Node* child : node->children)
    if (child && child->count > 0) frustumWalk(child);
}

void QuadTreeCuller::reportSubtree(Node* node, float cx, float cz, float radius) {
  for (Link* link = node->first; link; link = link->next) {
    Item* item = link->item;
    if (!qualifies(item)) continue;
    IObject* object = item->object;
    if (item->registrations.size() == 1) {
      m_list->push_back(object);
      continue;
    }
    Vec3 p = object->getTransform().row(3);
    float reach = object->getRadius() + radius;
    if (reach * reach > horizontalDistanceSquared(p.x, p.z, cx, cz))
      m_list->push_back(object);
    else
      m_partial->push_back(object);
  }
  for (Node* child : node->children)
    if (child && child->count > 0) reportSubtree(child, cx, cz, radius);
}

void QuadTreeCuller::getOnLine(const Vec3& start, const Vec3& segment, LinePairList& pairs) {
  if (!m_root) return;
  float length = std::sqrt(segment.lengthSquared());
  if (length < 0.001f) return;
  m_start = start;
  m_end = start + segment;
  m_direction = segment * (1.0f / length);
  m_horizontal = std::sqrt(segment.x * segment.x + segment.z * segment.z);
  m_hdx = m_horizontal > 0.0f ? segment.x / m_horizontal : 0.0f;
  m_hdz = m_horizontal > 0.0f ? segment.z / m_horizontal : 0.0f;
  m_half = m_horizontal * 0.5f;
  m_mx = start.x + m_hdx * m_half;
  m_mz = start.z + m_hdz * m_half;
  m_pairs = &pairs;
  ++m_generation;
  lineWalk(m_root);
}

void QuadTreeCuller::lineWalk(Node* node) {
  // A vertical segment has no horizontal direction to test nodes against:
  // every node with registrations is walked.
  if (m_horizontal > 0.0f) {
    const float r = node->radius;
    const float nx = node->centre.x;
    const float nz = node->centre.z;
    float reach = r + m_half;
    if (reach * reach < horizontalDistanceSquared(nx, nz, m_mx, m_mz)) return;
    float wx = nx - m_start.x;
    float wz = nz - m_start.z;
    float f = wx * m_hdx + wz * m_hdz;
    float px = m_start.x + m_hdx * f;
    float pz = m_start.z + m_hdz * f;
    if (horizontalDistanceSquared(nx, nz, px, pz) > r * r) return;
    if (f < 0.0f) {
      if (wx * wx + wz * wz > r * r) return;
    } else if (f > m_horizontal) {
      if (horizontalDistanceSquared(nx, nz, m_end.x, m_end.z) > r * r) return;
    }
  }
  for (Link* link = node->first; link; link = link->next) {
    Item* item = link->item;
    if (item->mark == m_generation) continue;
    item->mark = m_generation;
    IObject* object = item->object;
    Vec3 p = object->getTransform().row(3);
    float objectRadius = object->getRadius();
    float r2 = objectRadius * objectRadius;
    Vec3 d = p - m_start;
    float key = dot(d, m_direction);
    if (d.lengthSquared() < r2 || (p - m_end).lengthSquared() < r2 ||
        (key >= 0.0f && (m_start + m_direction * key - p).lengthSquared() < r2))
      m_pairs->push_back({key, object});
  }
  for (Node* child : node->children)
    if (child && child->count > 0) lineWalk(child);
}

}  // namespace orka::tes2::world
