#pragma once
// The per-object part of a standard mesh: placement, scale, colour and fade,
// an own field of view, an object lightmap, and the template's collision and
// portal faces. Drawing is queued in the StandardMesh renderer, which calls
// draw back in its phases. Instances live in the geometry module's pool 1.
#include <cstddef>
#include <string>

#include "engine/core/BoundingBox.h"
#include "engine/core/Mat4.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/ILightSampling.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/geom/StandardMeshInterfaces.h"

namespace orka::tes2::geom {

class StandardMeshTemplate;
struct StandardMeshMaterial;

class StandardMeshGeometry
    : public RefCounted<IGeometry, IStandardMeshDrawable, IScalable, ICollisionGeometry, ICollisionMesh, IPortalMesh,
                        IPortalIntersection, IOwnFieldOfView, ILightSampling, IScriptWriter> {
 public:
  explicit StandardMeshGeometry(StandardMeshTemplate* meshTemplate);

  // Blocks come from the geometry pool; the template checks it exists first.
  static void* operator new(size_t size);
  static void operator delete(void* block);

  IBase* queryInterface(InterfaceId iid) override;

  // Primary table.
  virtual void render(IRenderView* view, IRenderContext* context);
  int32_t getTransparencyClass() override;
  // The object drawer's calls: queued in the renderer, sorted as the template's transparency says.
  void drawGeometry(IRenderView* view, IBase* parameter) override { render(view, renderContextOf(parameter)); }
  int32_t getSortKind() override { return getTransparencyClass(); }
  bool acceptsContext(IRenderContext* context);
  IGeometryTemplate* getTemplate() override;
  const BoundingBox& getBoundingBox() const override { return m_bounds; }
  float getRadius() const override { return m_radius; }
  void setTransform(const Mat4* matrix) override;
  void lockTransform(bool locked) { m_transformLocked = locked; }
  void updateBrightness(float target, float elapsed) override;
  float getBrightness() const { return m_brightness; }
  bool reload();
  void setAlpha(uint8_t alpha) { m_alpha = alpha; }
  uint8_t getAlpha() override { return m_alpha; }
  void loadObjectLightmap() override;
  void unloadObjectLightmap() override;
  ITexture* getObjectLightmap() const { return m_lightmap; }
  // The object lightmap file of this object's position.
  std::string objectLightmapName() const;

  // Renderer callback.
  int draw(IRenderView* view, IRenderContext* context) override;
  bool hasOwnFieldOfView() override { return m_ownFieldOfView != -1.0f; }
  // The lod the last full draw chose (-1: culled).
  int getLastLod() const { return m_lastLod; }

  void setScale(const Vec3& scale) override;
  Vec3 getScale() override { return m_scale; }

  bool intersectLine(bool twoSided, const Mat4& transform, const Vec3& start, const Vec3& displacement,
                     Vec3& outNormal, Vec3& outPoint, float& outSlope, float& outDepth, float& outDistance,
                     int32_t* material) override;

  void setLod(int32_t index) override;
  int32_t getLod() override;
  int32_t getLodCount() override;
  int32_t getVertexCount() override;
  const CollisionVertex* getVertices() override;
  int32_t getFaceCount() override;
  const CollisionMeshFace* getFaces() override;

  int32_t getPolygonCount() override;
  int32_t getPolygonPointCount(int32_t polygon) override;
  void getPolygon(int32_t polygon, std::vector<Vec3>& out) override;
  const Vec3* getPolygonPoint(int32_t polygon, int32_t point) override;
  bool intersectLine(int32_t& outPolygon, Vec3& outNormal, Vec3& outPoint, float& outPlaneDistance,
                     const Mat4& transform, const Vec3& pointA, const Vec3& pointB, bool fromA) override;

  void setFieldOfView(float fov) override;
  float getFieldOfView() override { return m_ownFieldOfView; }

  bool supportsLightSampling() override;
  ILightSampler* createLightSampler() override;
  bool releaseLightSampler(ILightSampler* sampler) override;

  bool writeScript(io::IBasicStream* out) override;

 protected:
  ~StandardMeshGeometry() override;
  // The lod an animated geometry is told to draw; -1 chooses by distance.
  virtual int forcedLod() const { return -1; }
  const Mat4& worldMatrix() const;
  // Binds the material's blocks and draws it, through its shader's passes when asked.
  static void drawMaterial(const StandardMeshMaterial& material, bool withPasses);
  void drawShadow();
  void drawVisibility();
  int drawFull(IRenderView* view);
  void drawCollisionView();
  ICollisionMesh* currentCollisionMesh() const;

  StandardMeshTemplate* m_template;
  BoundingBox m_bounds;
  float m_radius = 0.0f;
  Vec3 m_scale{1.0f, 1.0f, 1.0f};
  float m_maxScale = 1.0f;
  bool m_scaled = false;
  const Mat4* m_transform;
  Mat4 m_scaledTransform;
  bool m_transformLocked = false;
  uint8_t m_alpha = 255;
  float m_brightness = 255.0f;
  float m_previousBrightness = 255.0f;
  float m_ownFieldOfView = -1.0f;
  Mat4 m_ownProjection;
  ITexture* m_lightmap = nullptr;
  int m_lastLod = 0;
};

}  // namespace orka::tes2::geom
