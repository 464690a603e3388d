#pragma once
// The culler of objects that stay put: a binary tree of bounding spheres in
// which every inner node encloses its two children. Insertions refit the
// ancestors; build balances the tree once by leaf counts.
#include <cstdint>

#include "engine/core/RefCounted.h"
#include "engine/world/BlockPool.h"
#include "engine/world/Culler.h"

namespace orka::tes2::world {

class BinTreeCuller final : public RefCounted<Culler> {
 public:
  struct Node {
    Node* children[2] = {nullptr, nullptr};
    Node* parent = nullptr;
    Vec3 centre;
    float radius = 0.0f;
    IObject* object = nullptr;  // leaves
    uint16_t count = 0;         // inner nodes: leaves below, valid after build
    bool isLeaf() const { return children[0] == nullptr; }
  };

  BinTreeCuller();

  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_BinTreeCuller; }
  void* add(const Vec3& position, float radius, IObject* object) override;
  void init(const Vec3&, float, float, float) override {}
  void remove(void* handle) override;
  void* move(void* handle, const Vec3& position, float radius) override;
  void build() override;
  void clear() override;
  void getAll(ObjectList& list) override;
  void getVisible(const Frustum& frustum, ObjectList& visible, ObjectList& partial,
                  IObjectFilter* filter) override;
  void getInSphere(const Vec3& centre, float radius, ObjectList& list, IObjectFilter* filter) override;
  void getOnLine(const Vec3& start, const Vec3& segment, LinePairList& pairs) override;
  void beginQuery() override {}
  void getInSphereUnmarked(const Vec3& centre, float radius, ObjectList& list,
                           IObjectFilter* filter) override {
    getInSphere(centre, radius, list, filter);
  }

  const Node* root() const { return m_root; }

  // The smallest sphere the algorithm gives for two child spheres.
  static void enclose(const Vec3& c0, float r0, const Vec3& c1, float r1, Vec3& centre, float& radius);

 private:
  ~BinTreeCuller() override;

  Node* newNode();
  void freeNode(Node* node);
  void freeTree(Node* node);
  void insertLeaf(Node* leaf);
  void insertBelow(Node* top, Node* leaf);
  void unlink(Node* node);
  void refit(Node* node);
  static uint16_t countLeaves(Node* node);
  static uint16_t leafCount(const Node* node) { return node->isLeaf() ? 1 : node->count; }
  void recountUp(Node* node);
  void balance(Node* node);
  void collect(Node* node, ObjectList& list, bool filtered);
  void sphereWalk(Node* node);
  void frustumWalk(Node* node);
  void lineWalk(Node* node);

  Node* m_root = nullptr;
  BlockPool m_pool;

  // The running query.
  IObjectFilter* m_filter = nullptr;
  bool m_filterForm = false;
  Vec3 m_centre;
  float m_queryRadius = 0.0f;
  ObjectList* m_list = nullptr;
  ObjectList* m_partial = nullptr;
  const Frustum* m_frustum = nullptr;
  LinePairList* m_pairs = nullptr;
  Vec3 m_start, m_segment, m_mid, m_end;
  float m_halfLength = 0.0f;
  float m_segmentLength = 0.0f;
};

}  // namespace orka::tes2::world
