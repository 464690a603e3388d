#include "engine/rend/TextureConverter.h"

#include <cstring>

#include "engine/rend/TextureFormat.h"

namespace orka::tes2 {

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

uint16_t load16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void store16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
uint32_t load32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Widening keeps the value in the high bits.
Rgba decodePixel(TextureFormat format, const uint8_t* p) {
  switch (format) {
    case TF_RGB_888: return {p[2], p[1], p[0], 255};
    case TF_ARGB_8888: return {p[2], p[1], p[0], p[3]};
    case TF_XRGB_8888: return {p[2], p[1], p[0], 255};
    case TF_RGB_565: {
      uint16_t v = load16(p);
      return {uint8_t((v >> 11) << 3), uint8_t(((v >> 5) & 0x3F) << 2), uint8_t((v & 0x1F) << 3), 255};
    }
    case TF_L_8: return {p[0], p[0], p[0], p[0]};
    case TF_A_8: return {255, 255, 255, p[0]};
    default: return {0, 0, 0, 0};
  }
}

// Narrowing keeps the high bits.
void encodePixel(TextureFormat format, const Rgba& c, uint8_t* p) {
  switch (format) {
    case TF_RGB_888:
      p[0] = c.b, p[1] = c.g, p[2] = c.r;
      break;
    case TF_ARGB_8888:
    case TF_XRGB_8888:
      p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = c.a;
      break;
    case TF_RGB_565: store16(p, uint32_t(c.r >> 3) << 11 | uint32_t(c.g >> 2) << 5 | uint32_t(c.b >> 3)); break;
    case TF_RGB_555: store16(p, uint32_t(c.r >> 3) << 10 | uint32_t(c.g >> 3) << 5 | uint32_t(c.b >> 3)); break;
    case TF_ARGB_1555:
      store16(p, uint32_t(c.a >> 7) << 15 | uint32_t(c.r >> 3) << 10 | uint32_t(c.g >> 3) << 5 | uint32_t(c.b >> 3));
      break;
    case TF_ARGB_4444:
      store16(p, uint32_t(c.a >> 4) << 12 | uint32_t(c.r >> 4) << 8 | uint32_t(c.g >> 4) << 4 | uint32_t(c.b >> 4));
      break;
    default: break;
  }
}

bool isOneOf(TextureFormat f, std::initializer_list<TextureFormat> list) {
  for (TextureFormat x : list) {
    if (x == f) return true;
  }
  return false;
}

uint32_t bytesPerPixel(TextureFormat f) { return textureFormatBits(f) / 8; }

Rgba widen565Repeat(uint16_t v) {
  uint8_t r = uint8_t(v >> 11), g = uint8_t((v >> 5) & 0x3F), b = uint8_t(v & 0x1F);
  return {uint8_t(r << 3 | r >> 2), uint8_t(g << 2 | g >> 4), uint8_t(b << 3 | b >> 2), 255};
}

Rgba widen565Multiply(uint16_t v) {
  return {uint8_t((v >> 11) * 8), uint8_t(((v >> 5) & 0x3F) * 4), uint8_t((v & 0x1F) * 8), 255};
}

// The four colours of a colour block.
void colourTable(const uint8_t* block, bool dxt1, Rgba out[4]) {
  uint16_t v0 = load16(block), v1 = load16(block + 2);
  Rgba c0 = dxt1 ? widen565Repeat(v0) : widen565Multiply(v0);
  Rgba c1 = dxt1 ? widen565Repeat(v1) : widen565Multiply(v1);
  out[0] = c0;
  out[1] = c1;
  auto mix = [](const Rgba& a, const Rgba& b, int wa, int wb, int add, int div) {
    return Rgba{uint8_t((wa * a.r + wb * b.r + add) / div), uint8_t((wa * a.g + wb * b.g + add) / div),
                uint8_t((wa * a.b + wb * b.b + add) / div), 255};
  };
  if (dxt1) {
    if (v0 > v1) {
      out[2] = mix(c0, c1, 2, 1, 1, 3);
      out[3] = mix(c0, c1, 1, 2, 1, 3);
    } else {
      out[2] = mix(c0, c1, 1, 1, 0, 2);
      out[3] = {0, 0, 0, 255};
    }
  } else {
    // The explicit-alpha formats always use four colours.
    out[2] = mix(c0, c1, 2, 1, 0, 3);
    out[3] = mix(c0, c1, 1, 2, 0, 3);
  }
}

void alphaTable(uint8_t a0, uint8_t a1, uint8_t out[8]) {
  out[0] = a0;
  out[1] = a1;
  if (a0 > a1) {
    for (int i = 1; i <= 6; ++i) out[i + 1] = uint8_t(((7 - i) * a0 + i * a1 + 3) / 7);
  } else {
    for (int i = 1; i <= 4; ++i) out[i + 1] = uint8_t(((5 - i) * a0 + i * a1 + 2) / 5);
    out[6] = 0;
    out[7] = 255;
  }
}

bool decodeBlocks(const TextureConversion& c) {
  TextureFormat from = c.sourceFormat;
  uint32_t blockBytes = from == TF_S3TC1 ? 8 : 16;
  // The pitch is of one pixel row; a block row is four of them.
  uint32_t paddedWidth = (c.width + 3) & ~3u;
  if (paddedWidth < 4) paddedWidth = 4;
  if (c.sourcePitch != int32_t(paddedWidth * textureFormatBits(from) / 8)) return false;
  uint32_t outBytes = bytesPerPixel(c.destinationFormat);
  auto* dst = static_cast<uint8_t*>(c.destination);
  for (uint32_t y = 0; y < c.height; ++y) std::memset(dst + size_t(y) * c.destinationPitch, 0, size_t(c.width) * outBytes);
  const auto* src = static_cast<const uint8_t*>(c.source);
  for (uint32_t by = 0; by < c.height; by += 4) {
    const uint8_t* row = src + size_t(by) * c.sourcePitch;
    for (uint32_t bx = 0; bx < c.width; bx += 4) {
      const uint8_t* block = row + size_t(bx / 4) * blockBytes;
      const uint8_t* colour = from == TF_S3TC1 ? block : block + 8;
      Rgba table[4];
      colourTable(colour, from == TF_S3TC1, table);
      uint8_t alphas[8];
      uint64_t alphaBits = 0;
      if (from == TF_S3TC5) {
        alphaTable(block[0], block[1], alphas);
        for (int i = 0; i < 6; ++i) alphaBits |= uint64_t(block[2 + i]) << (8 * i);
      }
      uint32_t indexes = load32(colour + 4);
      for (uint32_t py = 0; py < 4; ++py) {
        for (uint32_t px = 0; px < 4; ++px) {
          uint32_t x = bx + px, y = by + py, texel = py * 4 + px;
          Rgba pixel = table[(indexes >> (2 * texel)) & 3];
          if (from == TF_S3TC3) {
            pixel.a = uint8_t(((block[texel / 2] >> (4 * (texel & 1))) & 0xF) * 16);
          } else if (from == TF_S3TC5) {
            pixel.a = alphas[(alphaBits >> (3 * texel)) & 7];
          }
          if (x < c.width && y < c.height) encodePixel(c.destinationFormat, pixel, dst + size_t(y) * c.destinationPitch + x * outBytes);
        }
      }
    }
  }
  return true;
}

}  // namespace

IBase* TextureConverter::queryInterface(InterfaceId iid) {
  return iid == IID_IBase || iid == IID_ITextureConverter ? this : nullptr;
}

bool TextureConverter::canConvert(TextureFormat from, TextureFormat to) {
  switch (from) {
    case TF_RGB_888: return isOneOf(to, {TF_RGB_888, TF_ARGB_8888, TF_XRGB_8888, TF_RGB_565, TF_RGB_555});
    case TF_ARGB_8888:
    case TF_XRGB_8888: return isOneOf(to, {TF_ARGB_8888, TF_ARGB_4444, TF_ARGB_1555, TF_RGB_888});
    case TF_RGB_565: return isOneOf(to, {TF_RGB_565, TF_RGB_888, TF_ARGB_8888, TF_XRGB_8888});
    case TF_L_8: return isOneOf(to, {TF_ARGB_8888, TF_RGB_565, TF_P_8, TF_A_8});
    case TF_A_8: return isOneOf(to, {TF_ARGB_8888, TF_ARGB_4444, TF_P_8, TF_L_8});
    case TF_S3TC1: return isOneOf(to, {TF_RGB_888, TF_ARGB_8888, TF_RGB_565});
    case TF_S3TC3:
    case TF_S3TC5: return to == TF_ARGB_8888;
    default: return false;
  }
}

bool TextureConverter::convert(const TextureConversion& c) {
  if (!c.source || !c.destination) return false;
  if (c.sourceFormat == c.destinationFormat && !c.rowByRow && c.sourcePitch == c.destinationPitch) {
    std::memcpy(c.destination, c.source, size_t(c.height) * uint32_t(c.sourcePitch));
    return true;
  }
  if (c.sourceFormat == c.destinationFormat) {
    if (isBlockFormat(c.sourceFormat)) {
      std::memcpy(c.destination, c.source, size_t(c.height) * uint32_t(c.sourcePitch));
      return true;
    }
    // Same layout, different pitches: copy each row. (Formats outside the
    // table's pairs, such as 16-bit alpha formats, copy too.)
    size_t rowBytes = size_t(c.width) * textureFormatBits(c.sourceFormat) / 8;
    for (uint32_t y = 0; y < c.height; ++y) {
      std::memcpy(static_cast<uint8_t*>(c.destination) + size_t(y) * c.destinationPitch,
                  static_cast<const uint8_t*>(c.source) + size_t(y) * c.sourcePitch, rowBytes);
    }
    return true;
  }
  if (!canConvert(c.sourceFormat, c.destinationFormat)) return false;
  if (isBlockFormat(c.sourceFormat)) return decodeBlocks(c);
  const auto* src = static_cast<const uint8_t*>(c.source);
  auto* dst = static_cast<uint8_t*>(c.destination);
  uint32_t inBytes = bytesPerPixel(c.sourceFormat), outBytes = bytesPerPixel(c.destinationFormat);
  bool byteCopy = inBytes == 1 && outBytes == 1;
  for (uint32_t y = 0; y < c.height; ++y) {
    const uint8_t* in = src + size_t(y) * c.sourcePitch;
    uint8_t* out = dst + size_t(y) * c.destinationPitch;
    if (byteCopy) {
      std::memcpy(out, in, c.width);
      continue;
    }
    for (uint32_t x = 0; x < c.width; ++x, in += inBytes, out += outBytes) {
      encodePixel(c.destinationFormat, decodePixel(c.sourceFormat, in), out);
    }
  }
  return true;
}

}  // namespace orka::tes2
