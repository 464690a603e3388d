#include "tools/content/TargaFile.h"

#include <algorithm>

#include "tools/content/ByteWriter.h"

namespace orka::content {

std::string targaFile(int width, int height, const std::vector<Rgba>& pixels, bool alpha) {
  LittleEndianWriter w;
  w.u8(0).u8(0).u8(2);  // no id, no colour map, true colour
  w.u16(0).u16(0).u8(0);
  w.u16(0).u16(0).u16(uint16_t(width)).u16(uint16_t(height));
  w.u8(alpha ? 32 : 24).u8(alpha ? 0x28 : 0x20);  // top-left origin (and 8 alpha bits)
  for (const Rgba& p : pixels) {
    w.u8(p.b).u8(p.g).u8(p.r);
    if (alpha) w.u8(p.a);
  }
  return w.str();
}

std::string objectLightmapFile(int width, int height, const std::vector<uint8_t>& indexes,
                               const std::vector<Rgba>& palette) {
  LittleEndianWriter w;
  w.u8(0).u8(1).u8(1);                // no id, a colour map, colour-mapped pixels
  w.u16(0).u16(256).u8(24);           // 256 entries of blue, green and red
  w.u16(0).u16(0).u16(uint16_t(width)).u16(uint16_t(height));
  w.u8(8).u8(0x20);                   // an index a pixel, top-left origin
  for (size_t i = 0; i < 256; ++i) {
    const Rgba p = i < palette.size() ? palette[i] : Rgba{};
    w.u8(p.b).u8(p.g).u8(p.r);
  }
  for (uint8_t index : indexes) w.u8(index);
  return w.str();
}

std::string lightmapPaletteFile(const std::vector<Rgba>& palette) {
  std::string out;
  for (size_t i = 0; i < 256; ++i) {
    const Rgba p = i < palette.size() ? palette[i] : Rgba{};
    out += char(p.r);
    out += char(p.g);
    out += char(p.b);
  }
  return out;
}

uint8_t byteOf(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

}  // namespace orka::content
