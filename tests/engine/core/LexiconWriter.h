#pragma once
// Writes lexicon files for tests, field by field: the counts, the cells row by
// row as little-endian 16-bit units with a 0 unit each, then the column sizes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace orka::tes2::testing {

class LexiconWriter {
 public:
  using Row = std::vector<std::u16string>;

  // sizeAdjust is added to every computed column size (negative: too small).
  static std::vector<uint8_t> build(const std::vector<Row>& rows, int32_t sizeAdjust = 0) {
    std::vector<uint8_t> out;
    int32_t columns = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    putI32(out, static_cast<int32_t>(rows.size()));
    putI32(out, columns);
    std::vector<int32_t> sizes(columns, 0);
    for (size_t r = 0; r < rows.size(); ++r) {
      for (int32_t c = 0; c < columns; ++c) {
        const std::u16string& cell = c < static_cast<int32_t>(rows[r].size()) ? rows[r][c] : u"";
        for (char16_t unit : cell) putU16(out, unit);
        putU16(out, 0);
        if (r > 0) sizes[c] += static_cast<int32_t>(c == 0 ? cell.size() + 1 : 2 * (cell.size() + 1));
      }
    }
    for (int32_t size : sizes) putI32(out, size + sizeAdjust);
    return out;
  }

  static bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
  }

  static void putU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
  }
  static void putI32(std::vector<uint8_t>& out, int32_t value) {
    auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
};

}  // namespace orka::tes2::testing
