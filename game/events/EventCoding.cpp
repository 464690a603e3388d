#include "game/events/EventCoding.h"

#include <algorithm>
#include <cstring>

namespace orka::ks::coding {

std::string_view areaText(const char* area, size_t size) {
  const void* zero = std::memchr(area, 0, size);
  return {area, zero ? size_t(static_cast<const char*>(zero) - area) : size};
}

size_t copyText(char* area, size_t areaSize, size_t capacity, std::string_view text) {
  const size_t end = text.find('\0');
  if (end != std::string_view::npos) text = text.substr(0, end);
  const size_t n = std::min(text.size(), capacity);
  std::memset(area, 0, areaSize);
  if (n) std::memcpy(area, text.data(), n);
  return n;
}

void readArea(BitStream& stream, char* area, size_t size) {
  stream.readBits(area, uint32_t(size * 8));
  area[size - 1] = 0;
}

bool writeCountedText(BitStream& stream, const char* area, uint32_t length, uint32_t capacity) {
  if (length > capacity) return false;
  stream.writeUInt(length, 8);
  if (length) stream.writeBits(area, length * 8);
  return true;
}

bool readCountedText(BitStream& stream, char* area, uint8_t& length, uint32_t capacity) {
  const uint32_t n = stream.readUInt(8);
  if (stream.hasError() || n > capacity) return false;
  if (n) stream.readBits(area, n * 8);
  area[n] = 0;
  length = uint8_t(n);
  return true;
}

bool writeTerminatedText(BitStream& stream, const char* area, uint32_t count, uint32_t areaSize) {
  if (count > areaSize) return false;
  stream.writeUInt(count, 8);
  if (count) stream.writeBits(area, count * 8);
  return true;
}

bool readTerminatedText(BitStream& stream, char* area, uint32_t& count, uint32_t areaSize) {
  const uint32_t n = stream.readUInt(8);
  if (stream.hasError() || n > areaSize) return false;
  if (n) stream.readBits(area, n * 8);
  area[n ? n - 1 : 0] = 0;
  count = n;
  return true;
}

bool readRanged(BitStream& stream, uint32_t max, uint32_t& value) {
  const uint32_t v = stream.readRanged(0, max);
  if (stream.hasError() || v > max) return false;
  value = v;
  return true;
}

void writeFloat(BitStream& stream, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  stream.writeUInt(bits, 32);
}

float readFloat(BitStream& stream) {
  const uint32_t bits = stream.readUInt(32);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace orka::ks::coding
