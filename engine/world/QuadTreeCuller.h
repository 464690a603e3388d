#pragma once
// The culler of moving objects: a quadtree over the horizontal plane whose
// nodes are the circles around square cells. An item is registered at every
// node its circle touches that is a leaf or not larger than the item; query
// generations report an item registered at several nodes once.
#include <cstdint>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/world/Culler.h"

namespace orka::tes2::world {

class QuadTreeCuller final : public RefCounted<Culler> {
 public:
  QuadTreeCuller();

  IBase* queryInterface(InterfaceId iid) override;
  ClassId getClassId() override { return CLSID_QuadTreeCuller; }
  void* add(const Vec3& position, float radius, IObject* object) override;
  void init(const Vec3& centre, float unused, float minRadius, float size) override;
  void remove(void* handle) override;
  void* move(void* handle, const Vec3& position, float radius) override;
  void build() override {}
  void clear() override {}
  void getAll(ObjectList&) override {}
  void getVisible(const Frustum& frustum, ObjectList& visible, ObjectList& partial,
                  IObjectFilter* filter) override;
  void getInSphere(const Vec3& centre, float radius, ObjectList& list, IObjectFilter* filter) override;
  void getOnLine(const Vec3& start, const Vec3& segment, LinePairList& pairs) override;
  void beginQuery() override { ++m_generation; }
  void getInSphereUnmarked(const Vec3& centre, float radius, ObjectList& list,
                           IObjectFilter* filter) override;

  uint32_t getGeneration() const { return m_generation; }

  struct Node;
  struct Item;
  struct Link {
    Link* previous;
    Link* next;
    Item* item;
    Node* node;
  };
  struct Node {
    int32_t count = 0;
    Node* parent = nullptr;
    Node* children[4] = {nullptr, nullptr, nullptr, nullptr};
    Vec3 centre;
    float radius = 0.0f;
    Link* first = nullptr;
    Link* last = nullptr;
    int32_t length = 0;
  };
  struct Item {
    Vec3 position;
    IObject* object = nullptr;
    uint32_t mark = 0;
    std::vector<Link*> registrations;
  };
  // The tree's top node; null before init.
  const Node* root() const { return m_root; }
  // The trees held: the current one and the earlier ones objects are still filed in.
  size_t heldTrees() const { return m_oldRoots.size() + (m_root ? 1 : 0); }

 private:
  ~QuadTreeCuller() override;

  void buildNode(Node* node, const Vec3& centre, float radius, float offset, float minRadius);
  void freeTree(Node* node);
  int insert(Node* node, Item* item, float radius);
  void sphereWalk(Node* node);
  void frustumWalk(Node* node);
  void reportSubtree(Node* node, float cx, float cz, float radius);
  bool qualifies(Item* item);
  void lineWalk(Node* node);

  Node* m_root = nullptr;
  std::vector<Node*> m_oldRoots;  // earlier trees, kept until their items leave
  uint32_t m_generation = 0;

  // The running operation.
  Vec3 m_centre;
  float m_queryRadius = 0.0f;
  ObjectList* m_list = nullptr;
  ObjectList* m_partial = nullptr;
  IObjectFilter* m_filter = nullptr;
  bool m_filterForm = false;
  const Frustum* m_frustum = nullptr;
  float m_eyeHeight = 0.0f;
  LinePairList* m_pairs = nullptr;
  Vec3 m_start, m_end, m_direction;
  float m_mx = 0, m_mz = 0, m_hdx = 0, m_hdz = 0, m_half = 0, m_horizontal = 0;
};

}  // namespace orka::tes2::world
