#pragma once
// What every game event's read and write share: the type id in front, the
// three text forms, and the closing error check that hands the stream
// manager a clean stream.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/net/BitStream.h"
#include "engine/net/GameEvent.h"

namespace orka::ks {

using tes2::net::BitStream;

// A game event type with its constant id.
template <uint32_t Type>
class GameEventOf : public tes2::net::GameEvent {
 public:
  static constexpr uint32_t c_type = Type;
  uint32_t getType() const override { return Type; }
};

namespace coding {

inline void writeType(BitStream& stream, uint32_t type) { stream.writeUInt(type, tes2::net::GameEvent::c_typeBits); }

// A failed field fails the event; the error is cleared so that the stream
// manager, which rewinds, sees a clean stream.
inline bool finish(BitStream& stream) {
  if (!stream.hasError()) return true;
  stream.clearError();
  return false;
}

// A refused value: whatever went wrong before is cleared too.
inline bool refuse(BitStream& stream) {
  stream.clearError();
  return false;
}

// The text up to its first zero, at most the area's size.
std::string_view areaText(const char* area, size_t size);

// Copies at most `capacity` characters of the text (up to its first zero)
// into the area, zero-fills the rest of the area and answers the count copied.
size_t copyText(char* area, size_t areaSize, size_t capacity, std::string_view text);

inline void writeArea(BitStream& stream, const char* area, size_t size) { stream.writeBits(area, uint32_t(size * 8)); }
// A fixed area read whole; its last byte is zeroed so the text always ends in it.
void readArea(BitStream& stream, char* area, size_t size);

// An 8-bit length n and n bytes; the reader terminates the text and fails a
// length above the capacity (nothing is written past the area).
bool writeCountedText(BitStream& stream, const char* area, uint32_t length, uint32_t capacity);
bool readCountedText(BitStream& stream, char* area, uint8_t& length, uint32_t capacity);

// An 8-bit count n and n bytes, the last the terminating zero; the reader
// fails a count above the area's size and makes sure the zero is there.
bool writeTerminatedText(BitStream& stream, const char* area, uint32_t count, uint32_t areaSize);
bool readTerminatedText(BitStream& stream, char* area, uint32_t& count, uint32_t areaSize);

// A ranged field read back; above max the read fails.
bool readRanged(BitStream& stream, uint32_t max, uint32_t& value);

void writeFloat(BitStream& stream, float value);
float readFloat(BitStream& stream);

}  // namespace coding
}  // namespace orka::ks
