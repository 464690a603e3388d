#pragma once
// DirectDraw surface files: the 128-byte header, then every mip level from the
// largest down, each volume slice after the other.
#include <cstdint>
#include <string>
#include <vector>

namespace orka::content {

// The layouts the engine's texture loader takes.
enum class DdsFormat { Dxt1, Dxt2, Dxt3, Dxt4, Dxt5, Argb8888, Rgb888, Rgb565, Argb1555, Argb4444 };

// The header's pixel format: a four-character code, or an RGB layout's bits and masks.
struct DdsPixelFormat {
  const char* fourCC = nullptr;  // "DXT1".."DXT5"; null for an RGB layout
  uint32_t rgbBits = 0;
  uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

DdsPixelFormat ddsPixelFormat(DdsFormat format);

// The header alone; a depth above 0 makes it a volume's.
std::string ddsHeader(uint32_t width, uint32_t height, uint32_t mipCount, const DdsPixelFormat& pixels,
                      uint32_t depth = 0);

// The bytes of one level of the format as the file holds it (a block format
// keeps at least one 4 x 4 block a side).
uint64_t ddsLevelBytes(DdsFormat format, uint32_t width, uint32_t height, uint32_t depth = 1);

// A whole file: the header for the levels given, then each level's bytes
// (ddsLevelBytes of its size each; a level of another size is refused with an
// empty result).
std::string ddsFile(DdsFormat format, uint32_t width, uint32_t height, const std::vector<std::string>& levels,
                    uint32_t depth = 0);

}  // namespace orka::content
