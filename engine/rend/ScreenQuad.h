#pragma once
// A textured rectangle placed in fractions of the current viewport (overlays).
// Its six vertices sit in a dynamic block and are written anew at each draw.
// Main thread only, between the renderer's begin and end of scene.
#include <cstdint>

namespace orka::tes2 {

class ITexture;
class IVertexBlock;

// Blend kinds: added onto the frame; faded by alpha; faded by alpha x texture alpha.
enum ScreenQuadBlend : uint32_t { SQBAdd = 0, SQBAlpha = 1, SQBTextureAlpha = 2 };

class ScreenQuad {
 public:
  // The texture is not counted: it must outlive the quad.
  ScreenQuad(ITexture* texture, float x, float y, float width, float height, uint32_t blendKind, float alpha);
  ~ScreenQuad();
  ScreenQuad(const ScreenQuad&) = delete;
  ScreenQuad& operator=(const ScreenQuad&) = delete;

  void setPosition(float x, float y);
  void setSize(float width, float height);
  void setBlendKind(uint32_t kind);
  void setAlpha(float alpha);
  void render();

  IVertexBlock* vertexBlock() { return m_block; }
  // The size as fractions of the viewport.
  float width() const { return m_width; }
  float height() const { return m_height; }

 private:
  // False when the block cannot be made or locked.
  bool rebuild();

  float m_x, m_y, m_width, m_height;
  uint32_t m_blendKind;
  float m_alpha;
  IVertexBlock* m_block = nullptr;
  ITexture* m_texture;
  bool m_alphaChanged = true, m_sizeChanged = true, m_positionChanged = true, m_blendChanged = true;
  uint32_t m_viewport[4] = {};
};

}  // namespace orka::tes2
