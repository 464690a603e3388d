#include "engine/world/BinTreeCuller.h"

#include <cmath>
#include <new>

#include "engine/rend/Frustum.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectFilter.h"

namespace orka::tes2::world {

namespace {
constexpr uint32_t c_poolElements = 2048;
}

BinTreeCuller::BinTreeCuller() : m_pool(sizeof(Node), c_poolElements) { m_pool.create(); }

BinTreeCuller::~BinTreeCuller() { clear(); }

IBase* BinTreeCuller::queryInterface(InterfaceId iid) {
  return (iid == IID_IBase || iid == IID_Culler) ? this : nullptr;
}

BinTreeCuller::Node* BinTreeCuller::newNode() { return new (m_pool.allocate(sizeof(Node))) Node(); }

void BinTreeCuller::freeNode(Node* node) {
  node->~Node();
  m_pool.free(node);
}

void BinTreeCuller::freeTree(Node* node) {
  if (!node) return;
  freeTree(node->children[0]);
  freeTree(node->children[1]);
  freeNode(node);
}

void BinTreeCuller::clear() {
  freeTree(m_root);
  m_root = nullptr;
}

void BinTreeCuller::enclose(const Vec3& c0, float r0, const Vec3& c1, float r1, Vec3& centre, float& radius) {
  Vec3 d = c1 - c0;
  float distanceSquared = d.lengthSquared();
  float dr = r1 - r0;
  if (dr * dr > distanceSquared) {
    // One sphere holds the other.
    if (dr < 0.0f) {
      centre = c0;
      radius = r0;
    } else {
      centre = c1;
      radius = r1;
    }
  } else if (distanceSquared < 1.4210855e-14f) {
    centre = c0;
    radius = std::fmax(r0, r1);
  } else {
    float length = std::sqrt(distanceSquared);
    centre = ((c0 + c1) + d * (dr / length)) * 0.5f;
    radius = 0.5f * (r0 + r1 + length);
  }
}

void BinTreeCuller::refit(Node* node) {
  for (Node* n = node; n; n = n->parent) {
    Vec3 centre;
    float radius = 0.0f;
    enclose(n->children[0]->centre, n->children[0]->radius, n->children[1]->centre, n->children[1]->radius,
            centre, radius);
    // Ancestors of an unchanged sphere are unchanged too.
    if (centre == n->centre && radius == n->radius) return;
    n->centre = centre;
    n->radius = radius;
  }
}

void* BinTreeCuller::add(const Vec3& position, float radius, IObject* object) {
  Node* leaf = newNode();
  leaf->centre = position;
  leaf->radius = radius;
  leaf->object = object;
  insertLeaf(leaf);
  return leaf;
}

void BinTreeCuller::insertLeaf(Node* leaf) {
  leaf->parent = nullptr;
  if (!m_root) {
    m_root = leaf;
    return;
  }
  insertBelow(m_root, leaf);
}

void BinTreeCuller::insertBelow(Node* top, Node* leaf) {
  Node* n = top;
  while (!n->isLeaf()) {
    float d0 = (n->children[0]->centre - leaf->centre).lengthSquared();
    float d1 = (n->children[1]->centre - leaf->centre).lengthSquared();
    n = d1 <= d0 ? n->children[1] : n->children[0];
  }
  Node* inner = newNode();
  Node* parent = n->parent;
  inner->parent = parent;
  if (parent)
    parent->children[parent->children[0] == n ? 0 : 1] = inner;
  else
    m_root = inner;
  inner->children[0] = n;
  inner->children[1] = leaf;
  n->parent = inner;
  leaf->parent = inner;
  inner->radius = -1.0f;
  refit(inner);
}

void BinTreeCuller::unlink(Node* node) {
  Node* parent = node->parent;
  if (!parent) {
    if (m_root == node) m_root = nullptr;
    return;
  }
  Node* sibling = parent->children[parent->children[0] == node ? 1 : 0];
  Node* grand = parent->parent;
  sibling->parent = grand;
  if (grand) {
    grand->children[grand->children[0] == parent ? 0 : 1] = sibling;
    refit(grand);
  } else {
    m_root = sibling;
  }
  freeNode(parent);
  node->parent = nullptr;
}

void BinTreeCuller::remove(void* handle) {
  if (!handle) return;
  auto* leaf = static_cast<Node*>(handle);
  unlink(leaf);
  freeNode(leaf);
}

void* BinTreeCuller::move(void* handle, const Vec3& position, float radius) {
  auto* leaf = static_cast<Node*>(handle);
  unlink(leaf);
  leaf->centre = position;
  leaf->radius = radius;
  insertLeaf(leaf);
  return leaf;
}

uint16_t BinTreeCuller::countLeaves(Node* node) {
  if (node->isLeaf()) return 1;
  node->count = static_cast<uint16_t>(countLeaves(node->children[0]) + countLeaves(node->children[1]));
  return node->count;
}

void BinTreeCuller::recountUp(Node* node) {
  for (Node* n = node; n; n = n->parent)
    if (!n->isLeaf()) n->count = static_cast<uint16_t>(leafCount(n->children[0]) + leafCount(n->children[1]));
}

void BinTreeCuller::build() {
  if (!m_root) return;
  countLeaves(m_root);
  balance(m_root);
}

void BinTreeCuller::balance(Node* p) {
  while (p && !p->isLeaf()) {
    // Moves the child with the smaller leaf count below the other while the
    // other's count has a higher leading bit.
    uint32_t k = 0;
    while (!p->isLeaf() && k <= leafCount(p)) {
      ++k;
      Node* a = p->children[0];
      Node* b = p->children[1];
      uint32_t e = leafCount(a);
      uint32_t f = leafCount(b);
      Node* moved;
      Node* stay;
      if ((f & ~e & 0xFFFFu) > e) {
        moved = a;
        stay = b;
      } else if ((e & ~f & 0xFFFFu) > f) {
        moved = b;
        stay = a;
      } else {
        break;
      }
      unlink(moved);  // p goes back to the pool; stay takes its place
      insertBelow(stay, moved);
      recountUp(moved);
      p = stay;
    }
    if (p->isLeaf()) return;
    balance(p->children[0]);
    p = p->children[1];
  }
}

void BinTreeCuller::collect(Node* node, ObjectList& list, bool filtered) {
  if (node->isLeaf()) {
    if (!filtered || m_filter->accept(node->object)) list.push_back(node->object);
    return;
  }
  collect(node->children[0], list, filtered);
  collect(node->children[1], list, filtered);
}

void BinTreeCuller::getAll(ObjectList& list) {
  if (m_root) collect(m_root, list, false);
}

void BinTreeCuller::getInSphere(const Vec3& centre, float radius, ObjectList& list, IObjectFilter* filter) {
  if (!m_root) return;
  m_centre = centre;
  m_queryRadius = radius;
  m_list = &list;
  m_filter = filter;
  sphereWalk(m_root);
}

void BinTreeCuller::sphereWalk(Node* node) {
  float reach = node->radius + m_queryRadius;
  // The stored sphere counts; touching spheres are reported.
  if ((node->centre - m_centre).lengthSquared() > reach * reach) return;
  if (node->isLeaf()) {
    if (!m_filter || m_filter->accept(node->object)) m_list->push_back(node->object);
    return;
  }
  sphereWalk(node->children[0]);
  sphereWalk(node->children[1]);
}

void BinTreeCuller::getVisible(const Frustum& frustum, ObjectList& visible, ObjectList& partial,
                               IObjectFilter* filter) {
  if (!m_root) return;
  Frustum copy = frustum;
  m_frustum = &copy;
  m_list = &visible;
  m_partial = &partial;
  m_filter = filter;
  m_filterForm = usesFilterForm(filter);
  frustumWalk(m_root);
  m_frustum = nullptr;
}

void BinTreeCuller::frustumWalk(Node* node) {
  static constexpr int c_planes[6] = {Frustum::Near, Frustum::Far, Frustum::Left,
                                      Frustum::Right, Frustum::Top, Frustum::Bottom};
  bool inside = true;
  for (int plane : c_planes) {
    float dist = m_frustum->worldPlane(plane).distance(node->centre);
    if (dist > node->radius) return;
    if (dist + node->radius >= 0.0f) inside = false;
  }
  if (inside) {
    collect(node, *m_list, m_filterForm);
    return;
  }
  if (node->isLeaf()) {
    if (!m_filterForm || m_filter->accept(node->object)) m_partial->push_back(node->object);
    return;
  }
  frustumWalk(node->children[0]);
  frustumWalk(node->children[1]);
}

void BinTreeCuller::getOnLine(const Vec3& start, const Vec3& segment, LinePairList& pairs) {
  if (!m_root) return;
  Vec3 half = segment * 0.5f;
  m_halfLength = std::sqrt(half.lengthSquared());
  if (m_halfLength < 0.001f) return;
  m_start = start;
  m_segment = segment;
  m_mid = start + half;
  m_end = start + segment;
  m_segmentLength = std::sqrt(segment.lengthSquared());
  m_pairs = &pairs;
  lineWalk(m_root);
}

void BinTreeCuller::lineWalk(Node* node) {
  const Vec3& c = node->centre;
  const float r = node->radius;
  float reach = m_halfLength + r;
  if ((c - m_mid).lengthSquared() > reach * reach) return;
  float r2 = r * r;
  if (!((c - m_start).lengthSquared() < r2 || (c - m_end).lengthSquared() < r2)) {
    float g = dot(c - m_start, m_segment);
    if (g < 0.0f) return;
    if ((m_start + m_segment * (g / m_segment.lengthSquared()) - c).lengthSquared() > r2) return;
  }
  if (node->isLeaf()) {
    m_pairs->push_back({dot(c - m_start, m_segment) / m_segmentLength, node->object});
    return;
  }
  lineWalk(node->children[0]);
  lineWalk(node->children[1]);
}

}  // namespace orka::tes2::world
