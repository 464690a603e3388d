#include "engine/geom/GeomUtil.h"

#include "engine/core/ConsoleCommand.h"
#include "engine/rend/IBlocks.h"

namespace orka::tes2::geom {

std::string vectorText(const Vec3& v) {
  ConsoleValue value;
  value.v[0] = v.x;
  value.v[1] = v.y;
  value.v[2] = v.z;
  std::string text;
  formatConsoleValue(ConsoleValue::Vec3, value, text);
  return text;
}

bool fillIndexBlock(IIndexBlock* block, const std::vector<uint16_t>& indexes) {
  if (!block) return false;
  std::vector<uint8_t> bytes(indexes.size() * 2);
  for (size_t i = 0; i < indexes.size(); ++i) {
    bytes[2 * i] = uint8_t(indexes[i]);
    bytes[2 * i + 1] = uint8_t(indexes[i] >> 8);
  }
  return block->write(bytes.data(), 0, uint32_t(bytes.size()));
}

}  // namespace orka::tes2::geom
