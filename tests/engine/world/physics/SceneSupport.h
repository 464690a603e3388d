#pragma once
// A headless physics scene: the real node, response and material managers
// and the object grid over a flat terrain double with water below, and box
// bodies with corner probes.
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/NullTerrain.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::tes2::world {
class PhysicsNodeManager;
class ResponsePhysicsManager;
class PhysicsSystem;
class MaterialManager;
}  // namespace orka::tes2::world

namespace orka::tes2::world::test {

constexpr float c_tick = 1.0f / 30.0f;

// The contacts the scene's bodies were handed, in order.
struct HandledContact {
  IObject* self;
  IObject* other;
  ObjectContact contact;
};
std::vector<HandledContact>& handledContacts();

// A body that records every contact it is handed and accepts it.
class RecorderImpl : public PlayerObjectImpl {
 public:
  bool handleCollision(IObject* other, const ObjectContact& contact) override {
    handledContacts().push_back({this, other, contact});
    return true;
  }

 protected:
  explicit RecorderImpl(IObjectTemplate* objectTemplate) : PlayerObjectImpl(objectTemplate) {}
};
using Recorder = ObjectShell<RecorderImpl, CLSID_PlayerObject>;

// Level ground at height 0 with material 4; water at -5 unless moved.
class FlatGround final : public RefCounted<geom::TerrainDefaults, geom::ICollisionGeometry> {
 public:
  FlatGround() { setWaterLevel(-5.0f); }
  IBase* queryInterface(InterfaceId iid) override;
  float getHeight(float, float) override { return 0.0f; }
  int32_t getMaterialIndex(float, float) override { return 4; }
  bool intersectLine(bool, const Mat4&, const Vec3& start, const Vec3& displacement, Vec3& outNormal,
                     Vec3& outPoint, float&, float& outDepth, float& outDistance, int32_t* material) override;
};

// An axis-aligned box of half sizes about its owner (rotation ignored), whose
// mesh offers the given probes. All faces have one material.
class BoxGeometry final : public RefCounted<geom::IGeometry, geom::ICollisionGeometry, geom::ICollisionMesh> {
 public:
  BoxGeometry(const Vec3& half, std::vector<Vec3> probes, int32_t material = 5);
  // A cube whose corners lie on the sphere of the radius.
  static BoxGeometry* cube(float radius, int32_t material = 5);
  // The eight corners of the box as probes.
  static std::vector<Vec3> corners(const Vec3& half);

  IBase* queryInterface(InterfaceId iid) override;
  IBase* base() { return static_cast<geom::IGeometry*>(this); }
  geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return m_radius; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}
  bool intersectLine(bool, const Mat4& transform, const Vec3& start, const Vec3& displacement, Vec3& outNormal,
                     Vec3& outPoint, float& outSlope, float& outDepth, float& outDistance,
                     int32_t* material) override;
  void setLod(int32_t) override {}
  int32_t getLod() override { return 0; }
  int32_t getLodCount() override { return 0; }
  int32_t getVertexCount() override { return static_cast<int32_t>(m_probes.size()); }
  const geom::CollisionVertex* getVertices() override { return m_probes.data(); }
  int32_t getFaceCount() override { return 0; }
  const geom::CollisionMeshFace* getFaces() override { return nullptr; }

 private:
  std::vector<geom::CollisionVertex> m_probes;
  BoundingBox m_box;
  float m_radius;
  int32_t m_material;
};

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // A gridded collidable root body with a mobile node and a full response.
  IObject* box(const Vec3& position, const Vec3& half, ClassId kind = 38014, float mass = 1.0f, int32_t material = 5);
  // The same body standing still for good: a static node (not mobile).
  IObject* staticBox(const Vec3& position, const Vec3& half);
  // A gridded root body with a point node and a point response (one probe).
  IObject* pointBody(const Vec3& position, const Vec3& velocity, ClassId kind = 38037);
  // Hangs a geometry on the object (for template-made parts).
  static void attach(IObject* object, BoxGeometry* geometry);
  // One physics tick: the node update, then the collision pass.
  void tick();
  // Keeps a template-made object to be released with the scene.
  void keep(IObject* object) { m_objects.push_back(object); }

  FlatGround* ground() const { return m_ground; }
  PhysicsNodeManager& nodes() const { return *m_nodes; }
  ResponsePhysicsManager& responses() const { return *m_responses; }

 private:
  IObject* body(const Vec3& position, ClassId kind, IBase* geometry);

  WorldEnvironment m_world;
  FlatGround* m_ground;
  PhysicsNodeManager* m_nodes;
  ResponsePhysicsManager* m_responses;
  PhysicsSystem* m_system;
  MaterialManager* m_materials;
  std::vector<IObject*> m_objects;
  std::vector<FakeTemplate*> m_templates;
};

}  // namespace orka::tes2::world::test
