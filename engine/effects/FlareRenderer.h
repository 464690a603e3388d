#pragma once
// The flare renderer of a lens flare object: one quad of vertices per sprite
// and the vertex shader "Shaders/FlareShader". Its draw blends the sun's
// sprites additively; nothing in the engine calls it each frame yet.
#include <cstdint>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/RefCounted.h"
#include "engine/geom/IGeometryTemplate.h"

namespace orka::tes2 {
class IRenderView;
class IShaderProgram;
}

namespace orka::tes2::effects {

class LensFlareObjectImpl;

// The geometry drawing interface views draw geometry through.
constexpr InterfaceId IID_IGeometryDrawable = 2915824892u;

constexpr uint32_t c_flareVertexFormat = 0x12441;
constexpr uint32_t c_flarePrimitiveType = 7;  // a triangle list

// Position, diffuse colour and three texture coordinate pairs (format 0x12441).
struct FlareVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  uint32_t color = 0;
  float uv[6] = {};
};
static_assert(sizeof(FlareVertex) == 40, "flare vertices are 40 bytes");

// The lensFlare.enable switch; the draw returns at once while it is off.
bool& lensFlareEnabled();

class FlareRenderer final : public RefCounted<geom::IGeometry> {
 public:
  explicit FlareRenderer(LensFlareObjectImpl& owner);

  IBase* queryInterface(InterfaceId iid) override;
  void draw(IRenderView* view, uint32_t flags);
  // The constant answers of the drawing interface.
  bool isReady() const { return true; }
  bool isNone(const void* value) const { return value == nullptr; }
  IBase* getAttachment() const { return nullptr; }
  void resetBounds();
  float getRadius() const override { return 100.0f; }

  geom::IGeometryTemplate* getTemplate() override { return nullptr; }
  const BoundingBox& getBoundingBox() const override { return m_bounds; }
  void setTransform(const Mat4*) override {}
  void updateBrightness(float, float) override {}
  void drawGeometry(IRenderView* view, IBase*) override { draw(view, 0); }

  const std::vector<FlareVertex>& vertices() const { return m_vertices; }
  IShaderProgram* vertexShader() const { return m_vertexShader; }

  bool occlusionQuadVisible = false;
  float occlusionQuadWidth = 30.0f;
  float occlusionQuadHeight = 30.0f;

 private:
  ~FlareRenderer() override;
  bool drawsTheSun();

  LensFlareObjectImpl& m_owner;
  std::vector<FlareVertex> m_vertices;
  IShaderProgram* m_vertexShader = nullptr;
  BoundingBox m_bounds;
};

}  // namespace orka::tes2::effects
