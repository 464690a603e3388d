#pragma once
// A split-plane tree over one-sided collision triangles: inner nodes hold a
// plane, leaves a list of faces (a face may sit in several leaves). Segment
// queries collect each face once, using per-face query stamps. Shared by the
// simple collision mesh (which loads trees built elsewhere) and the portal mesh
// (which builds its own). Main thread only: queries share process-wide state.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec.h"

namespace orka::tes2::geom {

class BinaryReader;
class BinaryWriter;
struct CollisionVertex;

// 32 bytes in files, in this order.
struct CollisionFace {
  Vec3 normal;
  int32_t stamp = 0;
  int32_t vertex[3] = {0, 0, 0};
  int32_t material = 0;  // the polygon number in portal meshes
};

// Faces handed out by tree queries since the statistics display last reset it.
extern int32_t g_collisionFacesHandedOut;

class SplitPlaneTree {
 public:
  struct Node {
    Vec3 point;
    Vec3 normal;
    std::vector<int32_t> faces;  // indexes into the face table; empty for inner nodes
    int32_t front = -1;          // node indexes, -1 for none
    int32_t back = -1;
  };

  // Nothing when the tree already has faces. Computes each face's unit normal
  // from its vertices; the root lists every face. Vertex indexes must be valid.
  void buildRoot(const std::vector<CollisionVertex>& vertices,
                 const std::vector<CollisionFace>& faces);
  // One refinement pass: every leaf of 10 or more faces gets the best plane of
  // a sweep from minCorner in steps of `step` and is split in two. Returns
  // whether any leaf was split.
  bool split(const std::vector<CollisionVertex>& vertices, const Vec3& minCorner,
             const Vec3& maxCorner, const Vec3& step);
  // Appends the faces near the segment a..b that face its start.
  void collect(std::vector<const CollisionFace*>& out, const Vec3& a, const Vec3& b);

  // False with reader's failure set on a malformed or inconsistent tree.
  bool read(BinaryReader& in);
  void write(BinaryWriter& out) const;
  void clear();

  const std::vector<CollisionFace>& faces() const { return m_faces; }
  const std::vector<Node>& nodes() const { return m_nodes; }
  bool empty() const { return m_faces.empty(); }
  int32_t nodeCount() const { return static_cast<int32_t>(m_nodes.size()) - 1; }
  int32_t faceReferenceCount() const { return m_faceReferences; }

 private:
  bool readNodeBody(BinaryReader& in, Node& node, int32_t faceCount, int64_t& referencesLeft);
  void splitLeaf(const std::vector<CollisionVertex>& vertices, int32_t nodeIndex,
                 const Vec3& minCorner, const Vec3& maxCorner, const Vec3& step);
  int faceSide(const std::vector<CollisionVertex>& vertices, const CollisionFace& face,
               const Vec3& point, const Vec3& normal) const;

  std::vector<Node> m_nodes{Node{}};  // m_nodes[0] is the root
  std::vector<CollisionFace> m_faces;
  int32_t m_faceReferences = 0;
};

}  // namespace orka::tes2::geom
