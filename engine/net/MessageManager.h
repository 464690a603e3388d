#pragma once
// Stream 3: short text messages (chat), sent once without delivery tracking,
// up to sixteen in a packet.
#include <cstdint>
#include <string_view>

#include "engine/net/GameEvent.h"
#include "engine/net/StreamManagerBase.h"

namespace orka::tes2::net {

class MessageEvent : public GameEvent {
 public:
  static constexpr uint32_t c_type = 63;
  static constexpr uint32_t c_maxText = 63;

  uint32_t getType() const override { return c_type; }
  // Messages carry no type id on the wire.
  bool read(BitStream& stream) override;
  bool write(BitStream& stream) override;

  int32_t toAll = 0;
  char text[c_maxText + 1] = {};
  int32_t length = 0;
  // -1 when absent, else 0..255.
  int32_t value = -1;
  uint8_t flagA = 0;
  uint8_t flagB = 0;
};

class MessageManager : public StreamManagerBase {
 public:
  static constexpr uint32_t c_maxPerPacket = 16;

  ~MessageManager() override;

  bool readPacket(BitStream& stream) override;
  // Messages are sent once: there is nothing to track.
  void packetDelivered(const PacketRecord&, const bool&) override {}
  int32_t writePacket(BitStream& stream, PacketRecord& record, int32_t budget) override;

  // The text is cut to 63 bytes; an empty text is refused.
  bool queueMessage(std::string_view text, bool toAll, int32_t value, bool flagA, bool flagB);
  bool sendChat(std::string_view text, bool toAll) { return queueMessage(text, toAll, -1, false, false); }
  // The oldest received message or null; the caller destroys it.
  MessageEvent* popReceivedMessage();

  uint32_t queuedCount() const { return m_sendCount; }
  uint32_t bitsRead() const { return m_bitsRead; }

 private:
  struct Queue {
    MessageEvent* first = nullptr;
    MessageEvent* last = nullptr;
  };
  static void append(Queue& queue, MessageEvent* event);
  static MessageEvent* take(Queue& queue);

  uint32_t m_bitsRead = 0;
  Queue m_send;
  uint32_t m_sendCount = 0;
  Queue m_received;
};

}  // namespace orka::tes2::net
