#pragma once
// What a texture file describes, handed from a file handler to the manager.
#include "engine/core/RefCounted.h"
#include "engine/rend/ITextures.h"

namespace orka::tes2 {

class TextureDescription final : public RefCounted<ITextureDescription> {
 public:
  static TextureDescription* make2D(TextureFormat format, uint32_t levels, uint32_t width, uint32_t height);
  static TextureDescription* makeVolume(TextureFormat format, uint32_t levels, uint32_t width, uint32_t height,
                                        uint32_t depth);
  static TextureDescription* makeCube(TextureFormat format, uint32_t levels, uint32_t edge);

  IBase* queryInterface(InterfaceId iid) override;
  uint32_t getType() override { return m_type; }
  TextureFormat getFormat() override { return m_format; }
  uint32_t getLevelCount() override { return m_levels; }
  uint32_t getWidth() override { return m_width; }
  uint32_t getHeight() override { return m_height; }
  uint32_t getDepth() override { return m_depth; }
  uint32_t getEdgeLength() override { return m_width; }

 private:
  uint32_t m_type = IID_ITexture2D;
  TextureFormat m_format = TF_NOT_SUPPORTED;
  uint32_t m_levels = 0, m_width = 0, m_height = 0, m_depth = 1;
};

}  // namespace orka::tes2
