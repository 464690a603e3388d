#include "GameEventTestTypes.h"

#include "engine/core/StandardMemoryPool.h"
#include "engine/net/BitStream.h"

namespace orka::tes2::net::test {

std::vector<uint16_t> NumberedEvent::delivered;

bool NumberedEvent::write(BitStream& stream) {
  if (number == c_unwritable) return false;
  const uint8_t type = c_numberedType;
  const uint8_t bytes[2] = {uint8_t(number), uint8_t(number >> 8)};
  if (stream.writeBits(&type, c_typeBits) && stream.writeBits(bytes, 16)) return true;
  stream.clearError();
  return false;
}

bool NumberedEvent::read(BitStream& stream) {
  uint8_t bytes[2] = {};
  if (!stream.readBits(bytes, 16)) {
    stream.clearError();
    return false;
  }
  number = uint16_t(bytes[0] | bytes[1] << 8);
  return true;
}

void NumberedEvent::onDelivered(const int32_t&) { delivered.push_back(number); }

bool PlainEvent::write(BitStream& stream) {
  const uint8_t type = c_plainType;
  if (stream.writeBits(&type, c_typeBits)) return true;
  stream.clearError();
  return false;
}

void registerTestEvents() {
  static GameEventCreatorOf<NumberedEvent> numbered;
  static GameEventCreatorOf<PlainEvent> plain;
  static bool done = [] {
    GameEventRegistry::instance().registerType(c_numberedType, &numbered);
    GameEventRegistry::instance().registerType(c_plainType, &plain);
    return true;
  }();
  (void)done;
  // The tests run without the class registry: the pool is made directly.
  if (!gameEventPool()) {
    static StandardMemoryPool* pool = new StandardMemoryPool();
    pool->init(c_gameEventBlockSize, c_gameEventPoolBytes, false);
    setGameEventPool(pool);
  }
}

}  // namespace orka::tes2::net::test
