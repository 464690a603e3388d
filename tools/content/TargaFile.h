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

// A colour component of 0..1 as a byte (clamped).
uint8_t byteOf(double v);

}  // namespace orka::content
