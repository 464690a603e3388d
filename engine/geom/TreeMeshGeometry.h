#pragma once
// One tree standing in the world: its own size and colour variation, lighting,
// sway, and the choice between mesh and billboard, which it leaves to the tree
// renderer. Segment tests and collision-mesh questions go to the template's
// collision data with the tree's world matrix.
#include <cstdint>

#include "engine/core/BoundingBox.h"
#include "engine/core/Mat4.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/ICollision.h"
#include "engine/geom/IGeometryTemplate.h"
#include "engine/geom/IScriptWriter.h"
#include "engine/geom/TreeSway.h"

namespace orka::tes2 {
class IRenderView;
}

namespace orka::tes2::geom {

constexpr InterfaceId IID_ITreeGeometry = 0xa5c048fc;

class IRenderContext;
class TreeMeshTemplate;

// Blue, green, red, alpha: the byte order of a device colour.
struct ColorBytes {
  uint8_t b = 255, g = 255, r = 255, a = 255;
};

class TreeMeshGeometry final
    : public RefCounted<IGeometry, IScalable, ICollisionGeometry, IScriptWriter, ICollisionMesh> {
 public:
  explicit TreeMeshGeometry(TreeMeshTemplate* treeTemplate);

  IBase* queryInterface(InterfaceId iid) override;

  // Queued in the tree renderer, or drawn at once for the visibility drawer.
  bool render(IRenderView* view, IRenderContext* drawer);
  // The object drawer's calls: queued in the tree renderer, far to near.
  void drawGeometry(IRenderView* view, IBase* parameter) override;
  int32_t getSortKind() override { return 2; }
  IGeometryTemplate* getTemplate() override;
  TreeMeshTemplate* treeTemplate() const { return m_template; }
  const BoundingBox& getBoundingBox() const override { return m_bounds; }
  float getRadius() const override { return m_bounds.radius; }
  void setTransform(const Mat4* transform) override;
  void updateBrightness(float target, float) override { setLighting(target); }
  void setLighting(float intensity);
  void setColor(const Vec3& colour);
  Vec3 getColor() const;
  void applySwayForce(float force);
  void applySway(const Vec2& direction, float force);

  void setScale(const Vec3& scale) override;
  Vec3 getScale() override { return m_scale; }
  float getMaxScale() const { return m_maxScale; }

  bool intersectLine(bool twoSided, const Mat4& transform, const Vec3& start, const Vec3& displacement,
                     Vec3& outNormal, Vec3& outPoint, float& outSlope, float& outDepth, float& outDistance,
                     int32_t* material) override;
  bool writeScript(io::IBasicStream* out) override;

  void setLod(int32_t index) override;
  int32_t getLod() override;
  int32_t getLodCount() override;
  int32_t getVertexCount() override;
  const CollisionVertex* getVertices() override;
  int32_t getFaceCount() override;
  const CollisionMeshFace* getFaces() override;

  // Which billboard view faces a camera at position: about bearing / 360
  // degrees, never 0.5 exactly.
  float bearingFraction(const Vec3& cameraPosition) const;
  // The view index the view-dependent ranges use for that fraction.
  uint32_t viewIndex(float fraction) const;
  // Draws the mesh; called by the tree renderer for a queued tree. A capture
  // (billboard generation) lights the sprites white.
  void draw(IRenderView* view, IRenderContext* drawer, bool sway, bool capture = false);

  const Mat4& worldMatrix() const { return m_world; }
  const Mat4& ownerTransform() const { return *m_transform; }
  Vec3 position() const { return m_transform->row(3); }
  const Vec2& facing() const { return m_facing; }
  ColorBytes& litColor() { return m_lit; }
  const ColorBytes& baseColor() const { return m_base; }
  const Vec3& billboardColor() const { return m_billboardColor; }
  void updateBillboardColor();
  const Vec3& billboardBase() const { return m_billboardBase; }
  const Vec3& billboardExtents() const { return m_billboardExtents; }

 protected:
  ~TreeMeshGeometry() override;

 private:
  void updateWorld();
  void setSpriteConstants(IRenderView* view, const Mat4& world, bool capture);
  ICollisionMesh* collisionMesh() const;

  TreeMeshTemplate* m_template;
  const Mat4* m_transform;
  Mat4 m_world;
  Vec2 m_facing{0.0f, 1.0f};
  BoundingBox m_bounds;
  BoundingBox m_gradient;
  Vec3 m_gradientCentre;
  Vec3 m_gradientInverseExtent{1.0f, 1.0f, 1.0f};
  Vec4 m_gradientPoint;
  float m_gradientInverseLength = 0.0f;
  Vec3 m_scale{1.0f, 1.0f, 1.0f};
  float m_maxScale = 1.0f;
  ColorBytes m_base;
  ColorBytes m_lit;
  Vec3 m_billboardColor;
  Vec3 m_billboardBase;
  Vec3 m_billboardExtents;
  TreeSway m_sway;
};

}  // namespace orka::tes2::geom
