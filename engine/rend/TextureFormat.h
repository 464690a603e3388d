#pragma once
// Operations on the engine's pixel formats shared by every texture class,
// converter and file handler.
#include <cstdint>
#include <ostream>

#include "engine/rend/RendTypes.h"

namespace orka::tes2 {

// Bits per pixel; any other value logs "Unknown format: " and answers 0.
uint32_t textureFormatBits(int32_t format);
// The TF_ name ("TF_NOT_SUPPORTED" for anything without one).
const char* textureFormatName(int32_t format);
// The display name ("Unknown format" for anything without one).
const char* textureFormatDisplayName(int32_t format);
// The block-compressed formats 12 to 16.
inline bool isBlockFormat(int32_t format) { return format >= TF_S3TC1 && format <= TF_S3TC5; }
// The paired device format (0 for values without one) and back.
uint32_t toDeviceTextureFormat(int32_t format);
TextureFormat fromDeviceTextureFormat(uint32_t deviceFormat);

// One dimension of mip level n: at least 1.
inline uint32_t levelSize(uint32_t size, uint32_t level) {
  uint32_t v = level >= 32 ? 0 : size >> level;
  return v ? v : 1;
}
// Bytes of level n of a width x height (x depth) image; block formats count
// each dimension as at least 4 pixels.
uint64_t textureLevelBytes(int32_t format, uint32_t width, uint32_t height, uint32_t level, uint32_t depth = 1);

std::ostream& operator<<(std::ostream& out, TextureFormat format);

}  // namespace orka::tes2
