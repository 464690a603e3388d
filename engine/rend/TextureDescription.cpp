#include "engine/rend/TextureDescription.h"

#include "engine/io/Crc32.h"
#include "engine/rend/ContentChecksum.h"

namespace orka::tes2 {

bool gContentChecksumActive = false;
uint32_t gContentChecksum = 0;

void addToContentChecksum(const void* data, uint32_t length) {
  if (gContentChecksumActive && length) io::Crc32::update(gContentChecksum, data, static_cast<int32_t>(length));
}

TextureDescription* TextureDescription::make2D(TextureFormat format, uint32_t levels, uint32_t width, uint32_t height) {
  auto* d = new TextureDescription();
  d->m_type = IID_ITexture2D, d->m_format = format, d->m_levels = levels, d->m_width = width, d->m_height = height;
  return d;
}

TextureDescription* TextureDescription::makeVolume(TextureFormat format, uint32_t levels, uint32_t width,
                                                   uint32_t height, uint32_t depth) {
  auto* d = make2D(format, levels, width, height);
  d->m_type = IID_IVolumeTexture, d->m_depth = depth;
  return d;
}

TextureDescription* TextureDescription::makeCube(TextureFormat format, uint32_t levels, uint32_t edge) {
  auto* d = make2D(format, levels, edge, edge);
  d->m_type = IID_ICubeTexture;
  return d;
}

IBase* TextureDescription::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_ITextureDescription) return this;
  if (iid == IID_ITextureDescription2D && m_type == IID_ITexture2D) return this;
  if (iid == IID_IVolumeTextureDescription && m_type == IID_IVolumeTexture) return this;
  if (iid == IID_ICubeTextureDescription && m_type == IID_ICubeTexture) return this;
  return nullptr;
}

}  // namespace orka::tes2
