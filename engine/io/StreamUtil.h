#pragma once
// The value encodings of the engine's own file formats and wire messages: every
// value little-endian, strings as a 32-bit length followed by the characters
// without terminator. The functions return what the stream's read or write returns.
#include <cstdint>
#include <string>

#include "engine/io/IStream.h"

namespace orka::tes2 {
class BoundingBox;
}

namespace orka::tes2::io {

// The seek rule shared by every stream that keeps its own position: origin 0
// takes offset as the position, 1 adds it to the position, 2 needs -size <=
// offset <= 0 and gives size + offset. The result must lie in 0..size; false
// leaves `result` untouched.
bool computeSeekPosition(int32_t origin, int32_t offset, uint32_t size, uint32_t position, uint32_t& result);

namespace StreamUtil {

uint32_t writeByte(IBasicStream* stream, uint8_t value);
uint32_t writeInt32(IBasicStream* stream, int32_t value);
uint32_t writeFloat(IBasicStream* stream, float value);
uint32_t readByte(IBasicStream* stream, uint8_t& out);
uint32_t readInt32(IBasicStream* stream, int32_t& out);
uint32_t readInt32(IBasicStream* stream, uint32_t& out);
uint32_t readInt32(IBasicStream* stream, float& out);
uint32_t readInt64(IBasicStream* stream, int64_t& out);
uint32_t write(IBasicStream* stream, const void* buffer, uint32_t n);
uint32_t read(IBasicStream* stream, void* buffer, uint32_t n);
uint32_t writeString(IBasicStream* stream, const std::string& text);
// Does not check its reads: a failed length read gives an empty string.
uint32_t readString(IBasicStream* stream, std::string& out);
// Appends up to `length` characters read from the stream onto `out`, growing it
// piece by piece; returns the count appended.
uint32_t readChunked(IBasicStream* stream, std::string& out, uint32_t length);
// Reads min x, y, z, max x, y, z (24 bytes), recomputes the box's radii and
// clears its dirty flag. Returns the bytes read; a short read leaves the box alone.
uint32_t readBoundingBox(IBasicStream* stream, BoundingBox& box);

}  // namespace StreamUtil

namespace SafeStreamUtil {

// Fails when the length is short, negative or 1,000,000 or more, or when not
// every character arrives.
bool readString(IBasicStream* stream, std::string& out);
// Reads a little-endian 32-bit value; true only when all four bytes arrived.
// A short read leaves `value` as it was; the stream keeps its new position.
bool readUInt32(IStream& stream, uint32_t& value);

}  // namespace SafeStreamUtil

}  // namespace orka::tes2::io
