#include "tools/content/DdsFile.h"

#include <cstring>

#include "tools/content/ByteWriter.h"

namespace orka::content {

namespace {

constexpr uint32_t c_caps = 0x1, c_height = 0x2, c_width = 0x4, c_pixelFormat = 0x1000, c_mipCount = 0x20000,
                   c_depth = 0x800000;
constexpr uint32_t c_hasFourCC = 0x4, c_rgb = 0x40, c_hasAlpha = 0x1;
constexpr uint32_t c_capsTexture = 0x1000, c_capsComplex = 0x8, c_capsMipmap = 0x400000, c_caps2Volume = 0x200000;

bool isBlock(DdsFormat format) { return format <= DdsFormat::Dxt5; }

uint32_t half(uint32_t v) { return v > 1 ? v / 2 : 1; }

}  // namespace

DdsPixelFormat ddsPixelFormat(DdsFormat format) {
  static const char* const c_codes[] = {"DXT1", "DXT2", "DXT3", "DXT4", "DXT5"};
  switch (format) {
    case DdsFormat::Argb8888: return {nullptr, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
    case DdsFormat::Rgb888: return {nullptr, 24, 0xff0000, 0x00ff00, 0x0000ff, 0};
    case DdsFormat::Rgb565: return {nullptr, 16, 0xf800, 0x07e0, 0x001f, 0};
    case DdsFormat::Argb1555: return {nullptr, 16, 0x7c00, 0x03e0, 0x001f, 0x8000};
    case DdsFormat::Argb4444: return {nullptr, 16, 0x0f00, 0x00f0, 0x000f, 0xf000};
    case DdsFormat::Dxt1:
    case DdsFormat::Dxt2:
    case DdsFormat::Dxt3:
    case DdsFormat::Dxt4:
    case DdsFormat::Dxt5: return {c_codes[static_cast<int>(format)]};
  }
  return {nullptr, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000};
}

std::string ddsHeader(uint32_t width, uint32_t height, uint32_t mipCount, const DdsPixelFormat& pixels,
                      uint32_t depth) {
  LittleEndianWriter w;
  w.bytes("DDS ");
  uint32_t flags = c_caps | c_height | c_width | c_pixelFormat;
  if (mipCount > 1) flags |= c_mipCount;
  if (depth > 0) flags |= c_depth;
  w.u32(124).u32(flags).u32(height).u32(width);
  w.u32(0).u32(depth).u32(mipCount);  // no pitch
  for (int i = 0; i < 11; ++i) w.u32(0);
  // The pixel format: 32 bytes.
  uint32_t pixelFlags = pixels.fourCC ? c_hasFourCC : c_rgb;
  if (!pixels.fourCC && pixels.alpha != 0) pixelFlags |= c_hasAlpha;
  w.u32(32).u32(pixelFlags);
  if (pixels.fourCC) {
    w.bytes(std::string(pixels.fourCC, 4));
  } else {
    w.u32(0);
  }
  w.u32(pixels.rgbBits).u32(pixels.red).u32(pixels.green).u32(pixels.blue).u32(pixels.alpha);
  uint32_t caps = c_capsTexture;
  if (mipCount > 1) caps |= c_capsComplex | c_capsMipmap;
  if (depth > 0) caps |= c_capsComplex;
  w.u32(caps).u32(depth > 0 ? c_caps2Volume : 0).u32(0).u32(0).u32(0);
  return w.str();
}

uint64_t ddsLevelBytes(DdsFormat format, uint32_t width, uint32_t height, uint32_t depth) {
  if (!isBlock(format)) return uint64_t(width) * height * depth * (ddsPixelFormat(format).rgbBits / 8);
  // Four bits a texel in DXT1, eight in the others; a level under 4 texels a
  // side keeps one block across that side.
  const uint64_t bits = format == DdsFormat::Dxt1 ? 4 : 8;
  if (width >= 4 && height >= 4) return uint64_t(width) * height * bits / 8 * depth;
  return bits * 16 / 8 * (width > 4 ? width / 4 : 1) * (height > 4 ? height / 4 : 1) * depth;
}

std::string ddsFile(DdsFormat format, uint32_t width, uint32_t height, const std::vector<std::string>& levels,
                    uint32_t depth) {
  std::string file = ddsHeader(width, height, uint32_t(levels.size()), ddsPixelFormat(format), depth);
  uint32_t w = width, h = height, d = depth > 0 ? depth : 1;
  for (const std::string& level : levels) {
    if (level.size() != ddsLevelBytes(format, w, h, d)) return {};
    file += level;
    w = half(w), h = half(h), d = half(d);
  }
  return file;
}

}  // namespace orka::content
