#include "engine/io/StreamUtil.h"

#include <cstring>

#include "engine/core/BoundingBox.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/Debug.h"

namespace orka::tes2::io {

bool computeSeekPosition(int32_t origin, int32_t offset, uint32_t size, uint32_t position, uint32_t& result) {
  int64_t target;
  if (origin == SOBegin) {
    target = offset;
  } else if (origin == SOCurrent) {
    target = int64_t(position) + offset;
  } else if (origin == SOEnd) {
    if (offset > 0 || int64_t(offset) < -int64_t(size)) return false;
    target = int64_t(size) + offset;
  } else {
    return false;
  }
  if (target < 0 || target > int64_t(size)) return false;
  result = static_cast<uint32_t>(target);
  return true;
}

namespace StreamUtil {

// Reads up to `length` characters onto `out` in pieces, so a damaged length
// never allocates more than one piece beyond what the stream delivered.
uint32_t readChunked(IBasicStream* stream, std::string& out, uint32_t length) {
  constexpr uint32_t c_piece = 65536;
  uint32_t total = 0;
  while (total < length) {
    uint32_t want = length - total < c_piece ? length - total : c_piece;
    size_t at = out.size();
    out.resize(at + want);
    uint32_t got = stream->read(out.data() + at, want);
    out.resize(at + got);
    total += got;
    if (got < want) break;
  }
  return total;
}

uint32_t writeByte(IBasicStream* stream, uint8_t value) { return stream->write(&value, 1); }

uint32_t writeInt32(IBasicStream* stream, int32_t value) {
  uint8_t bytes[4];
  putLE32(bytes, static_cast<uint32_t>(value));
  uint32_t bytesWritten = stream->write(bytes, 4);
  ORKA_ASSERT(bytesWritten == sizeof(value), "");
  return bytesWritten;
}

uint32_t writeFloat(IBasicStream* stream, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  uint8_t bytes[4];
  putLE32(bytes, bits);
  return stream->write(bytes, 4);
}

uint32_t readByte(IBasicStream* stream, uint8_t& out) { return stream->read(&out, 1); }

uint32_t readInt32(IBasicStream* stream, uint32_t& out) {
  uint8_t bytes[4];
  uint32_t got = stream->read(bytes, 4);
  if (got == 4) out = getLE32(bytes);
  return got;
}

uint32_t readInt32(IBasicStream* stream, int32_t& out) {
  uint32_t value = 0;
  uint32_t got = readInt32(stream, value);
  if (got == 4) out = static_cast<int32_t>(value);
  return got;
}

uint32_t readInt32(IBasicStream* stream, float& out) {
  uint32_t value = 0;
  uint32_t got = readInt32(stream, value);
  if (got == 4) std::memcpy(&out, &value, 4);
  return got;
}

uint32_t readInt64(IBasicStream* stream, int64_t& out) {
  uint8_t bytes[8];
  uint32_t got = stream->read(bytes, 8);
  if (got == 8) out = static_cast<int64_t>(uint64_t(getLE32(bytes)) | uint64_t(getLE32(bytes + 4)) << 32);
  return got;
}

uint32_t write(IBasicStream* stream, const void* buffer, uint32_t n) { return stream->write(buffer, n); }
uint32_t read(IBasicStream* stream, void* buffer, uint32_t n) { return stream->read(buffer, n); }

uint32_t writeString(IBasicStream* stream, const std::string& text) {
  uint32_t length = static_cast<uint32_t>(text.size());
  uint8_t bytes[4];
  putLE32(bytes, length);
  uint32_t bytesWritten = stream->write(bytes, 4);
  ORKA_ASSERT(bytesWritten == sizeof(length), "");
  if (length == 0) return bytesWritten;
  bytesWritten = stream->write(text.data(), length);
  ORKA_ASSERT(bytesWritten == length, "");
  return bytesWritten;
}

uint32_t readString(IBasicStream* stream, std::string& out) {
  int32_t length = 0;
  if (readInt32(stream, length) != 4) length = 0;
  if (length < 1) {
    out.clear();
    return 0;
  }
  out.clear();
  return readChunked(stream, out, static_cast<uint32_t>(length));
}

uint32_t readBoundingBox(IBasicStream* stream, BoundingBox& box) {
  uint8_t bytes[24];
  uint32_t got = stream->read(bytes, 24);
  if (got != 24) return got;
  float values[6];
  for (int i = 0; i < 6; ++i) {
    uint32_t bits = getLE32(bytes + 4 * i);
    std::memcpy(&values[i], &bits, 4);
  }
  box.min = Vec3(values[0], values[1], values[2]);
  box.max = Vec3(values[3], values[4], values[5]);
  box.updateRadii();
  return got;
}

}  // namespace StreamUtil

namespace SafeStreamUtil {

bool readString(IBasicStream* stream, std::string& out) {
  int32_t length = 0;
  if (StreamUtil::readInt32(stream, length) != 4) return false;
  if (length < 0 || length >= 1000000) {
    ORKA_LOG(DTDebug) << "Invalid string length in stream";
    return false;
  }
  out.clear();
  if (length == 0) return true;
  return StreamUtil::readChunked(stream, out, static_cast<uint32_t>(length)) == static_cast<uint32_t>(length);
}

bool readUInt32(IStream& stream, uint32_t& value) {
  return StreamUtil::readInt32(&stream, value) == 4;
}

}  // namespace SafeStreamUtil

}  // namespace orka::tes2::io
