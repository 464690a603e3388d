#pragma once
// The world's objects as the shadow pass sees them: the object manager's
// sphere query, each found object and its children, and their geometry
// instances drawn with the shadow context. The views live until the next
// query, which is all the shadow pass keeps them for. Main thread only.
#include <deque>
#include <memory>
#include <vector>

#include "engine/rend/ShadowServices.h"

namespace orka::tes2::geom {
class IGeometry;
class IRenderContext;
}  // namespace orka::tes2::geom

namespace orka::tes2::world {

class IObject;
class ShadowCasters;

class ShadowCasterGeometry final : public IShadowGeometry {
 public:
  ShadowCasterGeometry(IObject* object, geom::IGeometry* geometry, geom::IRenderContext* context)
      : m_object(object), m_geometry(geometry), m_context(context) {}
  bool isSkinned() override;
  uint32_t getTemplateKind() override;
  void setWorldMatrix(const Mat4& world) override;
  void draw(IRenderView* view, IDrawContext* context) override;

 private:
  IObject* m_object;
  geom::IGeometry* m_geometry;
  geom::IRenderContext* m_context;
};

class ShadowCaster final : public IShadowObject {
 public:
  ShadowCaster(ShadowCasters& owner, IObject* object) : m_owner(owner), m_object(object) {}
  uint32_t getId() override;
  Vec3 getPosition() override;
  bool hasWorldObjectView() override { return true; }
  float getRadius() override;
  const Mat4& getTransform() override;
  uint32_t getFlags() override;
  void setFlags(uint32_t set, uint32_t clear) override;
  void update() override;
  IShadowObject* getFirstChild() override;
  IShadowObject* getNextSibling() override;
  IShadowGeometry* getGeometry() override;
  uint8_t getShadowAlpha() override { return 255; }

 private:
  ShadowCasters& m_owner;
  IObject* m_object;
  std::unique_ptr<ShadowCasterGeometry> m_geometry;
  bool m_geometryLooked = false;
};

class ShadowCasters final : public IShadowObjectSource {
 public:
  ShadowCasters();
  ~ShadowCasters() override;
  ShadowCasters(const ShadowCasters&) = delete;
  ShadowCasters& operator=(const ShadowCasters&) = delete;

  void getObjectsInSphere(const Vec3& centre, float radius, std::vector<IShadowObject*>& out,
                          uint32_t flagMask) override;
  // The view of an object for this query; null for null.
  IShadowObject* viewOf(IObject* object);
  geom::IRenderContext* shadowContext() { return m_context; }

 private:
  std::deque<ShadowCaster> m_views;
  std::vector<IObject*> m_found;
  geom::IRenderContext* m_context;
};

}  // namespace orka::tes2::world
