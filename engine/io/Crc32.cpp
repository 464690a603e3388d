#include "engine/io/Crc32.h"

#include "engine/io/StreamHolder.h"

namespace orka::tes2::io {

namespace {

const uint32_t* table() {
  static const uint32_t* entries = [] {
    auto* built = new uint32_t[256];
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t value = i << 24;
      for (int bit = 0; bit < 8; ++bit) value = (value & 0x80000000u) ? (value << 1) ^ 0x04C11DB7u : value << 1;
      built[i] = value;
    }
    return built;
  }();
  return entries;
}

inline uint32_t step(const uint32_t* entries, uint32_t reg, uint8_t byte) {
  return (reg << 8) ^ entries[(reg >> 24) ^ byte];
}

}  // namespace

void Crc32::update(uint32_t& crc, const void* data, int32_t length) {
  if (length <= 0 || !data) return;
  const uint32_t* entries = table();
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t reg = crc ^ 0xFFFFFFFFu;
  for (int32_t i = 0; i < length; ++i) reg = step(entries, reg, bytes[i]);
  crc = reg ^ 0xFFFFFFFFu;
}

bool computeFileCrc(const std::string& path, uint32_t& crc, uint16_t offset, uint16_t length) {
  StreamHolder holder;
  if (!holder.open(path, 2, 0, 0)) return false;
  const uint32_t* entries = table();
  uint32_t count = length ? length : holder.getSize();
  holder.seek(0, offset);
  uint32_t reg = 0xFFFFFFFFu;
  uint8_t byte;
  while (count > 0 && holder.readByte(byte)) {
    reg = step(entries, reg, byte);
    --count;
  }
  crc = reg ^ 0xFFFFFFFFu;
  return true;
}

uint32_t crc32OfPair(uint32_t first, uint32_t second) {
  uint8_t bytes[8];
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<uint8_t>(first >> (8 * i));
    bytes[4 + i] = static_cast<uint8_t>(second >> (8 * i));
  }
  uint32_t crc = 0;
  Crc32::update(crc, bytes, 8);
  return crc;
}

}  // namespace orka::tes2::io
