#pragma once
// Sprites: camera-facing quads (the particles of particle systems) queued in
// the translucency sorter. Each sprite becomes four vertices at its centre that
// a sprite vertex shader expands; the first sprite of a batch draws the batch.
#include <cstdint>

#include "engine/core/Vec.h"
#include "engine/rend/TranslucentItem.h"

namespace orka::tes2 {

class ITexture;

// The sprite vertex-shader slot of point sprites: one vertex per sprite.
constexpr uint32_t c_pointSpriteVariant = 8;
// The shader slots whose quads stand on the sprite's centre.
constexpr bool isStandingSpriteVariant(uint32_t variant) { return variant == 4 || variant == 5; }

struct SpriteSecondLayer {
  Vec4 constant;               // vertex-shader constant 26
  ITexture* texture = nullptr; // stage 1
};

// What a batch of sprites shares; owned by the particle system.
struct SpriteMaterial {
  const Vec4* constants = nullptr;  // five vertex-shader constants 17-21, or null
  const SpriteSecondLayer* secondLayer = nullptr;
  uint32_t variant = 1;  // slot of the sorter's sprite vertex-shader table
  ITexture* texture = nullptr;
  uint32_t sourceBlend = 5, destBlend = 6;  // device blend factors
};

struct SpriteElement : TranslucentItem {
  // Draws the sorter's queued sprites with this element's material.
  void flush(TranslucencySorter& sorter) override;
  const void* batchKey() const override { return material; }

  Vec3 position;
  float angle = 0.0f;  // radians
  uint32_t colour = 0xffffffffu;
  float width = 0.0f, height = 0.0f;  // half extents
  uint32_t cellsPerSide = 0;          // 0: no texture animation
  float cellSize = 0.0f;
  float phase = 0.0f;
  const SpriteMaterial* material = nullptr;
};

// The four 44-byte vertices of a sprite (176 bytes), or the one 44-byte point
// of a point sprite, written little-endian at `out`.
void writeSpriteVertices(const SpriteElement& sprite, uint32_t variant, uint8_t* out);
void writePointSpriteVertex(const SpriteElement& sprite, uint8_t* out);

}  // namespace orka::tes2
