#include "engine/terrain/ShadowBits.h"

#include "engine/geom/GeomLog.h"
#include "engine/io/IStream.h"

namespace orka::tes2::geom {

namespace {

bool readU32(io::IBasicStream* in, uint32_t& value) {
  uint8_t b[4];
  if (in->read(b, 4) != 4) return false;
  value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

}  // namespace

void ShadowBits::clear() {
  m_width = m_height = 0;
  m_rows.clear();
}

void ShadowBits::begin(uint32_t width, uint32_t height) {
  m_width = width;
  m_height = height;
  m_rows.assign(height, {});
}

void ShadowBits::append(uint32_t row, bool shadowed) {
  std::vector<uint16_t>& runs = m_rows[row];
  const uint16_t flag = shadowed ? c_shadowRunShadowed : 0;
  // A full run ends and a same-flag run begins: the length field stops at 8191.
  if (runs.empty() || (runs.back() & c_shadowRunShadowed) != flag ||
      (runs.back() & c_shadowRunLengthMask) == c_shadowRunLengthMask) {
    runs.push_back(uint16_t(flag | 1));
  } else {
    ++runs.back();
  }
}

bool ShadowBits::isShadowed(uint32_t column, uint32_t row) const {
  if (row >= m_height || column >= m_width) return false;
  uint32_t start = 0;
  for (uint16_t run : m_rows[row]) {
    uint32_t length = run & c_shadowRunLengthMask;
    if (column < start + length) return (run & c_shadowRunShadowed) != 0;
    start += length;
  }
  return false;
}

bool ShadowBits::read(io::IBasicStream* in) {
  clear();
  uint32_t width = 0, height = 0;
  if (!readU32(in, width)) {
    ORKA_GEOM_ERROR << "Shadow bits: the file ends before a tile's record";
    return false;
  }
  if (width == 0) return true;
  // Each row needs at least a 4-byte count and a 2-byte run.
  if (!readU32(in, height) || uint64_t(height) * 6 > in->bytesLeft()) {
    ORKA_GEOM_ERROR << "Shadow bits: a tile record of " << width << " x " << height
                    << " texels is longer than the file";
    return false;
  }
  std::vector<uint32_t> extra(height);
  uint64_t words = height;
  for (uint32_t& e : extra) {
    if (!readU32(in, e)) return false;
    words += e;
  }
  if (words * 2 > in->bytesLeft()) {
    ORKA_GEOM_ERROR << "Shadow bits: the runs of a tile record are longer than the file";
    return false;
  }
  std::vector<std::vector<uint16_t>> rows(height);
  bool sumsMatch = true;
  for (uint32_t r = 0; r < height; ++r) {
    rows[r].resize(size_t(extra[r]) + 1);
    std::vector<uint8_t> bytes(rows[r].size() * 2);
    if (in->read(bytes.data(), uint32_t(bytes.size())) != bytes.size()) return false;
    uint64_t sum = 0;
    for (size_t i = 0; i < rows[r].size(); ++i) {
      rows[r][i] = uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
      sum += rows[r][i] & c_shadowRunLengthMask;
    }
    sumsMatch = sumsMatch && sum == width;
  }
  if (!sumsMatch) {
    // The record was consumed whole, so the next tile's record still lines up.
    ORKA_GEOM_ERROR << "Shadow bits: the runs of a tile do not add up to its width " << width
                    << "; the tile has no shadow bits";
    return true;
  }
  m_width = width;
  m_height = height;
  m_rows = std::move(rows);
  return true;
}

bool ShadowBits::write(io::IBasicStream* out) const {
  std::vector<uint8_t> bytes;
  putU32(bytes, m_width);
  if (m_width != 0) {
    putU32(bytes, m_height);
    for (const auto& row : m_rows) putU32(bytes, uint32_t(row.size()) - 1);
    for (const auto& row : m_rows)
      for (uint16_t run : row) bytes.push_back(uint8_t(run)), bytes.push_back(uint8_t(run >> 8));
  }
  return out->write(bytes.data(), uint32_t(bytes.size())) == bytes.size();
}

}  // namespace orka::tes2::geom
