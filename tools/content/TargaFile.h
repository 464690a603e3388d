#pragma once
// Uncompressed true-colour Targa files, rows from the top.
#include <cstdint>
#include <string>
#include <vector>

namespace orka::content {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// 24 bits a pixel, or 32 with alpha; pixels row by row from the top left.
std::string targaFile(int width, int height, const std::vector<Rgba>& pixels, bool alpha = false);

// An object lightmap: 8-bit palette indexes (row by row from the top left)
// with the 256-colour palette the level's lightmaps share, as a colour-mapped
// Targa. The renderer takes the indexes into a palettized texture.
std::string objectLightmapFile(int width, int height, const std::vector<uint8_t>& indexes,
                               const std::vector<Rgba>& palette);
// That palette on its own, as the level's "ObjectLightmaps/Palette.act":
// 256 entries of red, green and blue.
std::string lightmapPaletteFile(const std::vector<Rgba>& palette);

// A colour component of 0..1 as a byte (clamped).
uint8_t byteOf(double v);

}  // namespace orka::content
