#include "engine/geom/SplitPlaneTree.h"

#include <cmath>

#include "engine/geom/BinaryStream.h"
#include "engine/geom/GeomLog.h"
#include "engine/geom/ICollision.h"

namespace orka::tes2::geom {

int32_t g_collisionFacesHandedOut = 0;

namespace {

constexpr size_t c_leafLimit = 10;
// A built tree stops deepening once its face references reach this many per
// face, so faces that no plane separates cannot multiply without end.
constexpr int64_t c_maxReferencesPerFace = 64;

int32_t s_queryCounter = 0;

// 1 front (dot >= 0), 2 back.
int sideOf(const Vec3& p, const Vec3& point, const Vec3& normal) {
  return dot(p - point, normal) >= 0.0f ? 1 : 2;
}

}  // namespace

void SplitPlaneTree::buildRoot(const std::vector<CollisionVertex>& vertices,
                               const std::vector<CollisionFace>& faces) {
  if (!m_faces.empty()) return;
  m_faces = faces;
  Node& root = m_nodes[0];
  root.faces.clear();
  for (size_t i = 0; i < m_faces.size(); ++i) {
    CollisionFace& face = m_faces[i];
    const Vec3& a = vertices[face.vertex[0]].position;
    const Vec3& b = vertices[face.vertex[1]].position;
    const Vec3& c = vertices[face.vertex[2]].position;
    face.normal = cross(c - b, b - a);
    face.normal.normalize();
    face.stamp = 0;
    root.faces.push_back(static_cast<int32_t>(i));
  }
  m_faceReferences = static_cast<int32_t>(m_faces.size());
}

int SplitPlaneTree::faceSide(const std::vector<CollisionVertex>& vertices,
                             const CollisionFace& face, const Vec3& point,
                             const Vec3& normal) const {
  int mask = 0;
  for (int32_t v : face.vertex) mask |= sideOf(vertices[v].position, point, normal);
  return mask;
}

bool SplitPlaneTree::split(const std::vector<CollisionVertex>& vertices, const Vec3& minCorner,
                           const Vec3& maxCorner, const Vec3& step) {
  // Children made in this pass are appended and not split again until the next.
  size_t existing = m_nodes.size();
  int32_t before = nodeCount();
  for (size_t i = 0; i < existing; ++i) {
    if (m_nodes[i].faces.size() < c_leafLimit) continue;
    if (m_faceReferences >= c_maxReferencesPerFace * static_cast<int64_t>(m_faces.size())) break;
    splitLeaf(vertices, static_cast<int32_t>(i), minCorner, maxCorner, step);
  }
  return nodeCount() != before;
}

void SplitPlaneTree::splitLeaf(const std::vector<CollisionVertex>& vertices, int32_t nodeIndex,
                               const Vec3& minCorner, const Vec3& maxCorner, const Vec3& step) {
  std::vector<int32_t> faces = m_nodes[nodeIndex].faces;
  float count = static_cast<float>(faces.size());
  std::vector<int> sides(faces.size());

  Vec3 candidate(step.x == 0.0f ? 0.0f : minCorner.x, step.y == 0.0f ? 0.0f : minCorner.y,
                 step.z == 0.0f ? 0.0f : minCorner.z);
  float best = 10.0f;
  Vec3 bestPoint;
  bool found = false;
  do {
    int front = 0;
    int back = 0;
    for (int32_t f : faces) {
      int mask = faceSide(vertices, m_faces[f], candidate, step);
      front += (mask & 1) ? 1 : 0;
      back += (mask & 2) ? 1 : 0;
    }
    float score = std::fabs(static_cast<float>(front) / count - 0.5f);
    if (score < best) best = score, bestPoint = candidate, found = true;
    score = std::fabs(static_cast<float>(back) / count - 0.5f);
    if (score < best) best = score, bestPoint = candidate, found = true;
    candidate += step;
  } while (candidate.x <= maxCorner.x && candidate.y <= maxCorner.y &&
           candidate.z <= maxCorner.z);

  if (!found) {
    ORKA_GEOM_ERROR << "no splitplane found";
    return;
  }
  std::vector<int32_t> frontList;
  std::vector<int32_t> backList;
  for (int32_t f : faces) {
    int mask = faceSide(vertices, m_faces[f], bestPoint, step);
    if (mask & 1) frontList.push_back(f);
    if (mask & 2) backList.push_back(f);
  }
  // A plane that leaves either side with every face (or none) separates
  // nothing: the leaf stays as it is rather than growing copies of itself.
  if (frontList.empty() || backList.empty() || frontList.size() == faces.size() ||
      backList.size() == faces.size())
    return;

  m_nodes[nodeIndex].point = bestPoint;
  m_nodes[nodeIndex].normal = step;
  m_nodes[nodeIndex].faces.clear();
  m_nodes[nodeIndex].faces.shrink_to_fit();
  m_faceReferences -= static_cast<int32_t>(faces.size());
  for (std::vector<int32_t>* list : {&frontList, &backList}) {
    Node child;
    child.faces = std::move(*list);
    m_faceReferences += static_cast<int32_t>(child.faces.size());
    m_nodes.push_back(std::move(child));
    int32_t childIndex = static_cast<int32_t>(m_nodes.size()) - 1;
    if (list == &frontList)
      m_nodes[nodeIndex].front = childIndex;
    else
      m_nodes[nodeIndex].back = childIndex;
  }
}

void SplitPlaneTree::collect(std::vector<const CollisionFace*>& out, const Vec3& a,
                             const Vec3& b) {
  int32_t stamp = ++s_queryCounter;
  Vec3 d = b - a;
  size_t before = out.size();
  // A loaded tree may be deep: walk it with a stack of our own.
  thread_local std::vector<int32_t> pending;
  pending.clear();
  pending.push_back(0);
  while (!pending.empty()) {
    const Node& node = m_nodes[pending.back()];
    pending.pop_back();
    if (!node.faces.empty()) {
      for (int32_t f : node.faces) {
        CollisionFace& face = m_faces[f];
        if (face.stamp == stamp) continue;
        face.stamp = stamp;
        if (dot(d, face.normal) < 0.0f) out.push_back(&face);
      }
      continue;
    }
    int sideA = sideOf(a, node.point, node.normal);
    int sideB = sideOf(b, node.point, node.normal);
    int touched = sideA | sideB;
    // Pushed back first so that the front subtree is visited first.
    if ((touched & 2) && node.back >= 0) pending.push_back(node.back);
    if ((touched & 1) && node.front >= 0) pending.push_back(node.front);
  }
  g_collisionFacesHandedOut += static_cast<int32_t>(out.size() - before);
}

void SplitPlaneTree::clear() {
  m_nodes.assign(1, Node{});
  m_faces.clear();
  m_faceReferences = 0;
}

bool SplitPlaneTree::readNodeBody(BinaryReader& in, Node& node, int32_t faceCount,
                                  int64_t& referencesLeft) {
  node.point = in.vec3();
  node.normal = in.vec3();
  int32_t k = in.count(4, "face reference");
  if (!in.ok()) return false;
  if (k > referencesLeft) {
    in.fail("more face references than the tree announces");
    return false;
  }
  referencesLeft -= k;
  node.faces.resize(static_cast<size_t>(k));
  for (int32_t& f : node.faces) {
    f = in.i32();
    if (in.ok() && (f < 0 || f >= faceCount)) in.fail("face reference outside the face table");
  }
  return in.ok();
}

bool SplitPlaneTree::read(BinaryReader& in) {
  clear();
  int32_t references = in.i32();
  int32_t nodes = in.i32();
  if (in.ok() && (references < 0 || nodes < 0)) in.fail("negative tree counts");
  int32_t faceCount = in.count(32, "collision face");
  if (!in.ok()) return false;
  // Each further node takes at least 26 bytes of the stream.
  if (static_cast<uint64_t>(nodes) * 26 > in.bytesLeft()) {
    in.fail("more tree nodes than the record holds");
    return false;
  }
  m_faces.resize(static_cast<size_t>(faceCount));
  for (CollisionFace& face : m_faces) {
    face.normal = in.vec3();
    face.stamp = in.i32();
    for (int32_t& v : face.vertex) v = in.i32();
    face.material = in.i32();
  }
  int64_t referencesLeft = references;
  int64_t nodesLeft = nodes;
  m_nodes.reserve(static_cast<size_t>(nodes) + 1);
  std::vector<int32_t> awaitingBack;  // nodes whose front subtree is being read
  int32_t current = 0;
  if (!readNodeBody(in, m_nodes[0], faceCount, referencesLeft)) return false;
  bool readFrontByte = true;
  while (in.ok()) {
    uint8_t present = in.u8();
    if (!in.ok()) break;
    if (present) {
      if (--nodesLeft < 0) {
        in.fail("more tree nodes than the tree announces");
        break;
      }
      m_nodes.emplace_back();
      int32_t child = static_cast<int32_t>(m_nodes.size()) - 1;
      if (readFrontByte) {
        m_nodes[current].front = child;
        awaitingBack.push_back(current);
      } else {
        m_nodes[current].back = child;
      }
      current = child;
      if (!readNodeBody(in, m_nodes[current], faceCount, referencesLeft)) break;
      readFrontByte = true;
      continue;
    }
    if (readFrontByte) {
      readFrontByte = false;  // no front child: the back byte follows
      continue;
    }
    // The current node is complete, and with it every node it ends as a back
    // child; the nearest node whose front subtree this was reads its back byte.
    if (awaitingBack.empty()) break;
    current = awaitingBack.back();
    awaitingBack.pop_back();
    readFrontByte = false;
  }
  if (!in.ok()) {
    clear();
    return false;
  }
  m_faceReferences = static_cast<int32_t>(references - referencesLeft);
  return true;
}

void SplitPlaneTree::write(BinaryWriter& out) const {
  out.i32(m_faceReferences);
  out.i32(nodeCount());
  out.i32(countOf(m_faces.size()));
  for (const CollisionFace& face : m_faces) {
    out.vec3(face.normal);
    out.i32(face.stamp);
    for (int32_t v : face.vertex) out.i32(v);
    out.i32(face.material);
  }
  // Pre-order, front subtree before back, each child behind its presence byte.
  struct Step {
    int32_t node;
    bool body;  // true: write the node; false: write a presence byte for node (-1 absent)
  };
  std::vector<Step> steps{{0, true}};
  while (!steps.empty()) {
    Step step = steps.back();
    steps.pop_back();
    if (!step.body) {
      out.u8(step.node >= 0 ? 1 : 0);
      if (step.node >= 0) steps.push_back({step.node, true});
      continue;
    }
    const Node& node = m_nodes[step.node];
    out.vec3(node.point);
    out.vec3(node.normal);
    out.i32(countOf(node.faces.size()));
    for (int32_t f : node.faces) out.i32(f);
    steps.push_back({node.back, false});
    steps.push_back({node.front, false});
  }
}

}  // namespace orka::tes2::geom
