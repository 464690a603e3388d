#include "engine/rend/MemoryTextures.h"

#include "engine/rend/TextureFormat.h"

namespace orka::tes2 {

namespace {

// Levels too large for memory are refused rather than wrapped.
constexpr uint64_t c_maxBytes = uint64_t{1} << 31;

uint64_t levelOffset(TextureFormat format, uint32_t w, uint32_t h, uint32_t d, uint32_t level) {
  uint64_t offset = 0;
  for (uint32_t i = 0; i < level; ++i) offset += textureLevelBytes(format, w, h, i, d);
  return offset;
}

}  // namespace

IBase* MemoryTexture2D::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ITexture || iid == IID_ITexture2D || iid == IID_IMemoryTexture2D)
    return static_cast<IMemoryTexture2D*>(this);
  if (iid == IID_ITextureLoadSettings) return static_cast<ITextureLoadSettings*>(this);
  return nullptr;
}

uint32_t MemoryTexture2D::getBitsPerPixel() { return textureFormatBits(m_format); }

bool MemoryTexture2D::create(uint32_t width, uint32_t height, uint32_t levels, TextureFormat format) {
  m_data.clear();
  if (width == 0 || height == 0 || textureFormatBits(format) == 0) return false;
  if (levels == 0) levels = 1;
  uint64_t total = levelOffset(format, width, height, 1, levels);
  if (total > c_maxBytes) return false;
  m_data.assign(size_t(total), 0);
  m_width = width, m_height = height, m_levels = levels, m_format = format;
  return true;
}

bool MemoryTexture2D::lock(const TextureRect*, TextureFormat wanted, uint32_t level, TextureLock& out, uint32_t) {
  if (wanted != m_format || level >= m_levels || m_data.empty()) return false;
  out.data = m_data.data() + levelOffset(m_format, m_width, m_height, 1, level);
  uint32_t w = levelSize(m_width, level);
  out.pitch = int32_t(isBlockFormat(m_format) ? (w < 4 ? 4 : w) * textureFormatBits(m_format) / 8
                                              : w * textureFormatBits(m_format) / 8);
  return true;
}

IBase* MemoryVolumeTexture::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ITexture || iid == IID_IVolumeTexture || iid == IID_IMemoryVolumeTexture)
    return static_cast<IMemoryVolumeTexture*>(this);
  if (iid == IID_ITextureLoadSettings) return static_cast<ITextureLoadSettings*>(this);
  return nullptr;
}

uint32_t MemoryVolumeTexture::getBitsPerPixel() { return textureFormatBits(m_format); }

bool MemoryVolumeTexture::create(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                 TextureFormat format) {
  m_data.clear();
  if (width == 0 || height == 0 || depth == 0 || textureFormatBits(format) == 0 || isBlockFormat(format)) return false;
  if (levels == 0) levels = 1;
  uint64_t total = levelOffset(format, width, height, depth, levels);
  if (total > c_maxBytes) return false;
  m_data.assign(size_t(total), 0);
  m_width = width, m_height = height, m_depth = depth, m_levels = levels, m_format = format;
  return true;
}

bool MemoryVolumeTexture::lock(const TextureBox*, TextureFormat wanted, uint32_t level, VolumeLock& out) {
  if (wanted != m_format || level >= m_levels || m_data.empty()) return false;
  out.data = m_data.data() + levelOffset(m_format, m_width, m_height, m_depth, level);
  out.rowPitch = int32_t(levelSize(m_width, level) * textureFormatBits(m_format) / 8);
  out.slicePitch = out.rowPitch * int32_t(levelSize(m_height, level));
  return true;
}

}  // namespace orka::tes2
