#pragma once
// Soft shadows of nearby objects on the terrain: a pool of 128 x 128 render
// targets assigned each frame to shadow casters near the camera, each caster
// drawn from the light as a black silhouette and the texture projected onto
// the terrain patches under it. The display owns one; main thread only.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/rend/ShadowServices.h"

namespace orka::tes2 {

class ITexture;

struct ShadowTextureEntry {
  IRenderView* view = nullptr;  // orthographic, from the light
  ITexture* texture = nullptr;
  IShadowObject* caster = nullptr;
  uint32_t strength = 0;
  uint32_t casterId = 0;
  uint32_t frameLastUsed = 0;
  float radius = 0.0f;
  Vec3 casterPosition;  // when last rendered
  bool used = false, casterAnimated = false, needsRendering = false;
  std::vector<uint32_t> patches;
  std::vector<std::pair<IShadowObject*, IShadowGeometry*>> parts;
};

// The shadow pass's draw context: its three queries answer 0xdf868dfb, 0xebbb18fb and 0.
IDrawContext* createShadowDrawContext();

class ShadowTextures {
 public:
  explicit ShadowTextures(IShadowObjectSource* objects = nullptr);
  ~ShadowTextures();
  ShadowTextures(const ShadowTextures&) = delete;
  ShadowTextures& operator=(const ShadowTextures&) = delete;

  void setObjectSource(IShadowObjectSource* objects) { m_objects = objects; }
  // Grows or cuts the pool and makes every entry's texture and view afresh.
  void setCount(uint32_t count);
  uint32_t count() const { return static_cast<uint32_t>(m_entries.size()); }
  void setColor(const Vec4& colour) { m_colour = colour; }
  Vec4 getColor() const { return m_colour; }
  // Kept for the shadow settings; stored unchanged.
  void setCullEpsilon(float epsilon) { m_cullEpsilon = epsilon; }
  float getCullEpsilon() const { return m_cullEpsilon; }
  // The light always comes from high above: the vertical part ends at 0.8 or more.
  void setLightDirection(const Vec3& direction);
  const Vec3& lightDirection() const { return m_light; }
  // The whole per-frame work for one camera view.
  void update(IShadowTerrain* terrain, IRenderView* view);
  // The shadows drawn since the last call.
  uint32_t takeDrawnCount();
  uint32_t renderedCount() const { return m_rendered; }
  void releaseAll();

  const ShadowTextureEntry& entry(uint32_t index) const { return m_entries[index]; }

 private:
  void clearEntry(ShadowTextureEntry& entry);
  void renderTextures(IShadowTerrain* terrain);
  void collectParts(ShadowTextureEntry& entry, IShadowObject* object, bool withSiblings);
  void setUpShadowView(ShadowTextureEntry& entry, IShadowTerrain* terrain);
  void drawShadows(IShadowTerrain* terrain, IRenderView* view);

  IShadowObjectSource* m_objects;
  std::vector<ShadowTextureEntry> m_entries;
  Vec4 m_colour{1.0f, 1.0f, 1.0f, 1.0f};
  float m_cullEpsilon = 0.0f;
  uint32_t m_frame = 0;
  Vec3 m_light{0.0f, 1.0f, 0.0f};
  IDrawContext* m_context = nullptr;
  uint32_t m_rendered = 0;
  uint32_t m_drawn = 0;
  std::vector<IShadowObject*> m_found;
};

}  // namespace orka::tes2
