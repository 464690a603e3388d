#pragma once
// A tile's shadow bits: per texel row, run-length coded runs of lit and
// shadowed texels. A run word holds the length (1 .. 8191) in bits 0-12 and
// the shadowed flag in bit 13.
//
// File record (little-endian): uint32 width (0: no bits, the record ends);
// uint32 height; uint32 extraRuns[height]; then for each row its
// 1 + extraRuns[row] uint16 run words.
#include <cstdint>
#include <string>
#include <vector>

namespace orka::tes2::io {
class IBasicStream;
}

namespace orka::tes2::geom {

constexpr uint16_t c_shadowRunShadowed = 0x2000;
constexpr uint16_t c_shadowRunLengthMask = 0x1FFF;

class ShadowBits {
 public:
  bool empty() const { return m_width == 0; }
  uint32_t width() const { return m_width; }
  uint32_t height() const { return m_height; }
  void clear();

  // Starts rows of width texels, each with no run yet.
  void begin(uint32_t width, uint32_t height);
  // Appends one texel to a row (rows filled in order, left to right).
  void append(uint32_t row, bool shadowed);
  // The runs of a row and the number after its first.
  const std::vector<uint16_t>& rowRuns(uint32_t row) const { return m_rows[row]; }
  uint32_t extraRuns(uint32_t row) const { return uint32_t(m_rows[row].size()) - 1; }

  // The shadowed flag of a texel; false outside the bits.
  bool isShadowed(uint32_t column, uint32_t row) const;

  // Reads one record; false (bits empty, message logged) when the stream ends
  // early or the runs of a row do not add up to the width.
  bool read(io::IBasicStream* in);
  // Writes the record (width 0 alone when empty).
  bool write(io::IBasicStream* out) const;

 private:
  uint32_t m_width = 0;
  uint32_t m_height = 0;
  std::vector<std::vector<uint16_t>> m_rows;
};

}  // namespace orka::tes2::geom
