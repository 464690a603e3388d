#pragma once
// Textures in plain memory, in which images are composed (for example to save
// them through the texture manager). One buffer holds every level.
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/rend/ITextures.h"

namespace orka::tes2 {

constexpr ClassId CLSID_MemoryTexture2D = 510013;
constexpr ClassId CLSID_MemoryVolumeTexture = 510014;

class MemoryTexture2D final : public RefCounted<IMemoryTexture2D, ITextureLoadSettings> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  uint32_t getType() override { return IID_ITexture2D; }
  TextureFormat getFormat() override { return m_format; }
  uint32_t getUsage() override { return m_usage; }
  int32_t getPriority() override { return 0; }
  void setPriority(int32_t) override {}
  uint32_t getLevelCount() override { return m_levels; }
  int32_t updateLevelOfDetail() override { return -1; }
  // In the texture's own format only.
  bool lock(const TextureRect* rect, TextureFormat wanted, uint32_t level, TextureLock& out, uint32_t flags) override;
  bool unlock(uint32_t) override { return true; }
  uint32_t getWidth() override { return m_width; }
  uint32_t getHeight() override { return m_height; }
  uint32_t getBitsPerPixel() override;
  bool create(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format) override;
  uint8_t* getData() override { return m_data.data(); }
  TextureLoadSettings& loadSettings() override { return m_settings; }

 private:
  TextureFormat m_format = TF_NOT_SUPPORTED;
  uint32_t m_usage = 0, m_width = 0, m_height = 0, m_levels = 0;
  std::vector<uint8_t> m_data;
  TextureLoadSettings m_settings;
};

class MemoryVolumeTexture final : public RefCounted<IMemoryVolumeTexture, ITextureLoadSettings> {
 public:
  IBase* queryInterface(InterfaceId iid) override;
  uint32_t getType() override { return IID_IVolumeTexture; }
  TextureFormat getFormat() override { return m_format; }
  uint32_t getUsage() override { return m_usage; }
  int32_t getPriority() override { return 0; }
  void setPriority(int32_t) override {}
  uint32_t getLevelCount() override { return m_levels; }
  int32_t updateLevelOfDetail() override { return -1; }
  bool lock(const TextureBox* box, TextureFormat wanted, uint32_t level, VolumeLock& out) override;
  bool unlock(uint32_t) override { return true; }
  uint32_t getWidth() override { return m_width; }
  uint32_t getHeight() override { return m_height; }
  uint32_t getDepth() override { return m_depth; }
  uint32_t getBitsPerPixel() override;
  bool create(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, TextureFormat format) override;
  uint8_t* getData() override { return m_data.data(); }
  TextureLoadSettings& loadSettings() override { return m_settings; }

 private:
  TextureFormat m_format = TF_NOT_SUPPORTED;
  uint32_t m_usage = 0, m_width = 0, m_height = 0, m_depth = 0, m_levels = 0;
  std::vector<uint8_t> m_data;
  TextureLoadSettings m_settings;
};

}  // namespace orka::tes2
