#pragma once
// What the world tests share: a class registry with the core and world object
// modules and a fresh object manager, and small stand-ins for templates and
// geometries.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/ClassManager.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/WorldObject.h"
#include "tests/engine/world/EndTestWorld.h"

namespace orka::tes2::world::test {

class WorldEnvironment {
 public:
  WorldEnvironment();
  ~WorldEnvironment();
  WorldEnvironment(const WorldEnvironment&) = delete;
  WorldEnvironment& operator=(const WorldEnvironment&) = delete;

  IObjectManager* manager() const { return g_objectManager; }

 private:
  IClassManager* m_registry;
  PreviousWorld m_previous;
};

// A sphere of the given radius about the owner's position: the collision
// faces, the collision levels and the scale of a geometry instance.
class FakeGeometry final : public RefCounted<geom::IGeometry, geom::ICollisionGeometry, geom::ICollisionMesh,
                                             geom::IScalable> {
 public:
  explicit FakeGeometry(float radius, int32_t lodCount = 0) : m_radius(radius), m_lodCount(lodCount) {
    m_box.min = Vec3(-radius, -radius, -radius);
    m_box.max = Vec3(radius, radius, radius);
  }

  IBase* queryInterface(InterfaceId iid) override;
  IBase* base() { return static_cast<geom::IGeometry*>(this); }
  geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const BoundingBox& getBoundingBox() const override { return m_box; }
  float getRadius() const override { return m_radius; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float target, float elapsed) override {
    brightness.push_back(target);
    lastElapsed = elapsed;
  }
  bool intersectLine(bool twoSided, const Mat4& transform, const Vec3& start, const Vec3& displacement,
                     Vec3& outNormal, Vec3& outPoint, float& outSlope, float& outDepth, float& outDistance,
                     int32_t* material) override;
  void setLod(int32_t index) override { m_lod = index; }
  int32_t getLod() override { return m_lod; }
  int32_t getLodCount() override { return m_lodCount; }
  int32_t getVertexCount() override { return 0; }
  const geom::CollisionVertex* getVertices() override { return nullptr; }
  int32_t getFaceCount() override { return 0; }
  const geom::CollisionMeshFace* getFaces() override { return nullptr; }
  // Like a mesh, the radius grows with the largest scale.
  void setScale(const Vec3& scale) override {
    m_radius = m_radius / std::fmax(m_scale.x, std::fmax(m_scale.y, m_scale.z)) *
               std::fmax(scale.x, std::fmax(scale.y, scale.z));
    m_scale = scale;
  }
  Vec3 getScale() override { return m_scale; }

  std::vector<int32_t> lodsTested;  // the level current at each segment test
  // Answers the portal queries when set (not owned).
  IBase* portalMesh = nullptr;
  std::vector<float> brightness;
  float lastElapsed = 0.0f;

 private:
  float m_radius;
  int32_t m_lodCount;
  int32_t m_lod = 0;
  Vec3 m_scale{1.0f, 1.0f, 1.0f};
  BoundingBox m_box;
};

// A template whose objects are player objects; its flags and class id are set by the test.
class FakeTemplate final : public RefCounted<IObjectTemplate> {
 public:
  explicit FakeTemplate(std::string name, ClassId classId = 38014) : m_name(std::move(name)), m_classId(classId) {}
  IBase* queryInterface(InterfaceId iid) override {
    return (iid == IID_IBase || iid == IID_IObjectTemplate) ? this : nullptr;
  }
  ClassId getClassId() override { return m_classId; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  uint32_t getFlags() override { return flags; }
  void setFlags(uint32_t set, uint32_t clear) override { flags = (flags | set) & ~clear; }
  IObject* createObject() override { return new PlayerObject(this); }
  float getCullRadiusScale() override { return 1.0f; }

  uint32_t flags = 0;

 private:
  std::string m_name;
  ClassId m_classId;
};

// A started, gridded, collidable player object at position with a geometry of radius.
IObject* makeGriddedObject(const Vec3& position, float radius, uint32_t extraFlags = OFCollision);

}  // namespace orka::tes2::world::test
