#pragma once
// Stream 1: carries game events reliably and in order. Events go out in
// numbered groups (one a packet) that are kept until their packet is
// reported delivered and sent again, whole, when it is lost; the receiver
// hands groups over strictly in number order.
#include <cstdint>

#include "engine/net/GameEvent.h"
#include "engine/net/GroupWindow.h"
#include "engine/net/StreamManagerBase.h"

namespace orka::tes2::net {

class GameEventManager : public StreamManagerBase {
 public:
  static constexpr uint32_t c_maxGroupEvents = 255;
  static constexpr uint32_t c_headerBits = 14;

  ~GameEventManager() override;

  bool readPacket(BitStream& stream) override;
  void packetDelivered(const PacketRecord& record, const bool& delivered) override;
  int32_t writePacket(BitStream& stream, PacketRecord& record, int32_t budget) override;

  // Queues a copy made by the type's registered creator; the caller keeps its event.
  bool sendEvent(const GameEvent& event);
  // Queues an event already in event-pool memory; the manager takes it.
  void queueEvent(GameEvent* event);
  // The oldest received event, or null; the caller handles and destroys it.
  GameEvent* popReceivedEvent();

  uint32_t queuedCount() const { return m_send.count; }
  uint32_t receivedCount() const { return m_received.count; }
  uint32_t eventsWritten() const { return m_eventsWritten; }
  uint32_t eventsRead() const { return m_eventsRead; }
  uint32_t bitsRead() const { return m_bitsRead; }

 private:
  using EventList = ItemList<GameEvent>;
  static constexpr uint32_t c_maskBits = 6;
  // Whether the event fits a section of its own in the best case: a group
  // that cannot take it even then would never be sent.
  bool fitsAnyPacket(GameEvent& event, int32_t budget, uint32_t packetLimit) const;
  // Puts the stream back as it was before the section.
  int32_t abandon(BitStream& stream, uint32_t headerPosition, uint32_t startBytes, uint32_t savedLimit);

  uint32_t m_bitsRead = 0;
  uint32_t m_nextEventId = 0;
  EventList m_send;
  GroupWindow<GameEvent> m_groups;
  EventList m_received;
  uint32_t m_receiveNumber = 0;
  uint32_t m_eventsWritten = 0;
  uint32_t m_eventsRead = 0;
};

}  // namespace orka::tes2::net
