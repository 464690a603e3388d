#pragma once
// A rectangle of bits, bit i + j * width for column i and row j: the vehicle
// footprints that are stamped into the maps and the map builder's layers.
#include <cstdint>

#include "ai/utils/BitSet.h"

namespace orka::ks::ai {

class BitMatrix {
 public:
  BitMatrix() = default;
  BitMatrix(int32_t width, int32_t height)
      : m_width(width > 0 ? width : 0),
        m_height(height > 0 ? height : 0),
        m_bits((size_t(m_width) * size_t(m_height) + 31) / 32) {}

  int32_t width() const { return m_width; }
  int32_t height() const { return m_height; }
  bool inside(int32_t i, int32_t j) const { return i >= 0 && j >= 0 && i < m_width && j < m_height; }
  // Outside the rectangle: clear, and writes are ignored.
  bool test(int32_t i, int32_t j) const { return inside(i, j) && m_bits.test(index(i, j)); }
  void set(int32_t i, int32_t j) {
    if (inside(i, j)) m_bits.set(index(i, j));
  }
  void clear(int32_t i, int32_t j) {
    if (inside(i, j)) m_bits.clear(index(i, j));
  }
  void clearAll() { m_bits.clearAll(); }
  const BitSet& bits() const { return m_bits; }

  // ceil(width / 2) x ceil(height / 2); a bit is set when any of the up to
  // four bits it covers is.
  BitMatrix halved() const;
  // The disk of a vehicle: side 2d + 1 with d the whole part of |radius|,
  // bit (i, j) set when (i - d)^2 + (j - d)^2 <= radius^2; one set bit when d is 0.
  static BitMatrix disk(float radius);

 private:
  uint32_t index(int32_t i, int32_t j) const { return uint32_t(i) + uint32_t(j) * uint32_t(m_width); }

  int32_t m_width = 0;
  int32_t m_height = 0;
  BitSet m_bits;
};

}  // namespace orka::ks::ai
