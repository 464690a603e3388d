// How each device format is held in GL, and the conversions for those GL cannot take as they are.
#include <cstring>

#include "platform/d3d8/GLInternal.h"

namespace orka::d3d8::gl {

GLFormat glFormatOf(D3DFORMAT format) {
  using F = GLFormat;
  switch (format) {
    case D3DFMT_A8R8G8B8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, F::Plain, F::None, true};
    case D3DFMT_X8R8G8B8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, F::NoAlpha, F::None, true};
    case D3DFMT_R8G8B8: return {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, F::Plain, F::None, false};
    case D3DFMT_R5G6B5: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, F::Plain, F::None, true};
    case D3DFMT_A1R5G5B5: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, F::Plain, F::None, true};
    case D3DFMT_X1R5G5B5: return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, F::NoAlpha, F::None, true};
    case D3DFMT_A4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, F::Plain, F::None, true};
    case D3DFMT_X4R4G4B4: return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, F::NoAlpha, F::None, true};
    case D3DFMT_R3G3B2: return {GL_R3_G3_B2, GL_RGB, GL_UNSIGNED_BYTE_3_3_2, F::Plain, F::None, false};
    case D3DFMT_A8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, F::Alpha, F::None, false};
    case D3DFMT_L8: return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, F::Luminance, F::None, false};
    case D3DFMT_A8L8: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, F::LuminanceAlpha, F::None, false};
    case D3DFMT_A4L4: return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, F::LuminanceAlpha, F::ToRG8, false};
    case D3DFMT_A8R3G3B2:
    case D3DFMT_P8:
    case D3DFMT_A8P8: return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, F::Plain, F::ToBGRA8, false};
    case D3DFMT_DXT1: return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, F::Plain, F::Compressed, false};
    case D3DFMT_DXT3: return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, F::Plain, F::Compressed, false};
    case D3DFMT_DXT5: return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, F::Plain, F::Compressed, false};
    // Premultiplied DXT, signed bump formats: not offered.
    default: return {};
  }
}

namespace {
uint8_t widen(uint32_t value, int bits) {
  // Bit replication, as the hardware widens narrow channels.
  uint32_t v = value << (8 - bits);
  for (int shift = bits; shift < 8; shift += bits) v |= v >> shift;
  return static_cast<uint8_t>(v);
}
}  // namespace

void convertForUpload(D3DFORMAT format, const uint8_t* source, int32_t pitch, uint32_t width, uint32_t rows,
                      const uint8_t* palette, std::vector<uint8_t>& out) {
  const bool rg = format == D3DFMT_A4L4;
  out.resize(static_cast<size_t>(width) * rows * (rg ? 2 : 4));
  uint8_t* o = out.data();
  for (uint32_t y = 0; y < rows; ++y) {
    const uint8_t* s = source + static_cast<size_t>(y) * pitch;
    for (uint32_t x = 0; x < width; ++x) {
      switch (format) {
        case D3DFMT_A4L4:
          *o++ = widen(s[x] & 15, 4);
          *o++ = widen(s[x] >> 4, 4);
          break;
        case D3DFMT_A8R3G3B2: {
          uint8_t c = s[2 * x], a = s[2 * x + 1];
          o[0] = widen(c & 3, 2);
          o[1] = widen((c >> 2) & 7, 3);
          o[2] = widen(c >> 5, 3);
          o[3] = a;
          o += 4;
          break;
        }
        case D3DFMT_P8:
        case D3DFMT_A8P8: {
          const bool withAlpha = format == D3DFMT_A8P8;
          const uint8_t index = withAlpha ? s[2 * x] : s[x];
          const uint8_t* e = palette ? palette + index * 4 : nullptr;
          o[0] = e ? e[2] : 0;
          o[1] = e ? e[1] : 0;
          o[2] = e ? e[0] : 0;
          o[3] = withAlpha ? s[2 * x + 1] : (e ? e[3] : 0xFF);
          o += 4;
          break;
        }
        default:
          std::memset(o, 0, 4);
          o += 4;
          break;
      }
    }
  }
}

void applySwizzle(GLenum target, GLFormat::Swizzle swizzle) {
  GLint s[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  switch (swizzle) {
    case GLFormat::NoAlpha: s[3] = GL_ONE; break;
    case GLFormat::Alpha:
      s[0] = s[1] = s[2] = GL_ZERO;
      s[3] = GL_RED;
      break;
    case GLFormat::Luminance:
      s[0] = s[1] = s[2] = GL_RED;
      s[3] = GL_ONE;
      break;
    case GLFormat::LuminanceAlpha:
      s[0] = s[1] = s[2] = GL_RED;
      s[3] = GL_GREEN;
      break;
    default: break;
  }
  glTexParameteriv(target, GL_TEXTURE_SWIZZLE_RGBA, s);
}

}  // namespace orka::d3d8::gl
