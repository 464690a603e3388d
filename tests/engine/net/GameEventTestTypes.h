#pragma once
// Event types of the stream tests: a numbered event that remembers its
// delivery, and an event without fields.
#include <cstdint>
#include <vector>

#include "engine/net/GameEvent.h"

namespace orka::tes2::net::test {

constexpr uint32_t c_numberedType = 40;
constexpr uint32_t c_plainType = 41;

class NumberedEvent : public GameEvent {
 public:
  explicit NumberedEvent(uint16_t n = 0) : number(n) {}
  uint32_t getType() const override { return c_numberedType; }
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;
  void onWritten(bool written, int32_t) override { writtenCount += written; }
  void onDelivered(const int32_t&) override;

  // A number this event refuses to write, as an event with a field too
  // large for its wire width does.
  static constexpr uint16_t c_unwritable = 0xffff;

  uint16_t number = 0;
  int writtenCount = 0;
  // Numbers of the events whose delivery was reported, in order.
  static std::vector<uint16_t> delivered;
};

class PlainEvent : public GameEvent {
 public:
  uint32_t getType() const override { return c_plainType; }
  bool read(BitStream&) override { return true; }
  bool write(BitStream& stream) override;
};

// Registers both types once and makes sure an event pool exists.
void registerTestEvents();

}  // namespace orka::tes2::net::test
