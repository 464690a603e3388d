#pragma once
// The per-object part of an animated mesh: the bound skeleton, the texture
// scroll and the lod choice; each draw skins the chosen lod through vertex-
// shader constants or into the template's dynamic block, for the drawing or
// the shadow pass. Instances live in the mesh module's animated pool.
#include <cstddef>
#include <vector>

#include "engine/geom/AnimatedMeshInterfaces.h"
#include "engine/geom/StandardMeshGeometry.h"

namespace orka::tes2::geom {

class AnimatedMeshTemplate;

class AnimatedMeshGeometry final : public StandardMeshGeometry, public IAnimatedGeometry {
 public:
  explicit AnimatedMeshGeometry(AnimatedMeshTemplate* meshTemplate);

  static void* operator new(size_t size);
  static void operator delete(void* block);

  uint32_t addRef() override { return StandardMeshGeometry::addRef(); }
  uint32_t release() override { return StandardMeshGeometry::release(); }
  IBase* queryInterface(InterfaceId iid) override;

  void setSkeleton(Skeleton* skeleton) override;
  void setTextureMatrix(const Mat4& matrix) override { m_textureMatrix = matrix; }
  Skeleton* getSkeleton() const { return m_skeleton; }

  // No context: queued with the renderer; the visibility context: nothing;
  // others draw at once.
  void render(IRenderView* view, IRenderContext* context) override;
  // The renderer's call back, and the shadow pass.
  int draw(IRenderView* view, IRenderContext* context) override;

  // A lod kept whatever the distance; -1 chooses by distance.
  void setForcedLod(int lod) { m_forcedLod = lod; }
  // Whether the last draw asked the skin for the fast form.
  bool lastDrawWasFast() const { return m_fast; }
  // The hardware preparation's box of the skinned mesh.
  void setSkinnedBounds(const BoundingBox& box);

 protected:
  ~AnimatedMeshGeometry() override = default;
  int forcedLod() const override { return m_forcedLod; }

 private:
  AnimatedMeshTemplate* animatedTemplate() const;
  int chooseLod(IRenderView* view, bool shadow);
  void writeConstants(IRenderView* view, bool shadow, int lod);
  enum class SoftwareSkinning { Written, SkinFailed, LockFailed };
  SoftwareSkinning skinInSoftware(int lod, int pass);
  void drawLevel(int lod, bool shadow);

  Mat4 m_textureMatrix;
  Skeleton* m_skeleton = nullptr;
  int m_forcedLod = -1;
  bool m_fast = false;
  std::vector<Vec3> m_scratch;
};

}  // namespace orka::tes2::geom
