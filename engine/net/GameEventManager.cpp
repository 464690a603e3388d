#include "engine/net/GameEventManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/net/GameEvent.h"
#include "engine/net/NetStatus.h"
#include "engine/net/SectionBudget.h"

namespace orka::tes2::net {
namespace {

constexpr int32_t c_resendFailed = 1;
constexpr int32_t c_readFailed = 2;

}  // namespace

GameEventManager::~GameEventManager() {
  m_send.destroyAll();
  m_received.destroyAll();
}

bool GameEventManager::sendEvent(const GameEvent& event) {
  GameEventCreator* creator = GameEventRegistry::instance().getCreator(event.getType());
  if (!creator) {
    ORKA_LOG(DTError) << "Trying to send unregistred GameEvent " << gameEventTypeName(event.getType());
    return false;
  }
  GameEvent* copy = creator->clone(event);
  if (!copy) return false;
  queueEvent(copy);
  return true;
}

void GameEventManager::queueEvent(GameEvent* event) {
  if (!event) return;
  event->id = m_nextEventId++;
  m_send.append(event);
}

GameEvent* GameEventManager::popReceivedEvent() { return m_received.take(); }

int32_t GameEventManager::abandon(BitStream& stream, uint32_t headerPosition, uint32_t startBytes,
                                  uint32_t savedLimit) {
  stream.setWritePosition(headerPosition);
  stream.setSize(startBytes);
  stream.setLimit(savedLimit);
  return 0;
}

bool GameEventManager::fitsAnyPacket(GameEvent& event, int32_t budget, uint32_t packetLimit) const {
  // The most room a section ever has: right behind the packet's stream mask,
  // in a packet no other stream wrote into.
  const uint32_t packetBytes = packetLimit != 0 ? packetLimit : c_maxPayload;
  BitStream scratch(packetBytes);
  scratch.writeUInt(0, c_maskBits);
  const uint32_t startBytes = scratch.sizeInBytes();
  scratch.setLimit(budget > 0 ? std::min(startBytes + uint32_t(budget), packetBytes) : packetBytes);
  scratch.writeUInt(0, c_headerBits);
  return !scratch.hasError() && event.write(scratch) && !scratch.hasError();
}

int32_t GameEventManager::writePacket(BitStream& stream, PacketRecord& record, int32_t budget) {
  const SectionBudget section(stream, budget);
  const uint32_t startBytes = section.startBytes;
  const uint32_t savedLimit = section.savedLimit;
  const uint32_t headerPosition = stream.writePosition();
  if (!stream.writeUInt(0, c_headerBits)) {
    stream.clearError();
    stream.setWritePosition(headerPosition);
    stream.setLimit(savedLimit);
    return 0;
  }

  GroupWindow<GameEvent>::Group group;
  bool resend = false;
  if (m_groups.hasResend()) {
    GroupWindow<GameEvent>::Group old = m_groups.takeResend();
    group.number = old.number;
    while (GameEvent* event = old.items.take()) {
      stream.armRollback();
      if (!event->write(stream)) {
        stream.rollback();
        // Back at the head of the resend queue, whole; the connection is done.
        EventList whole = group.items;
        whole.append(event);
        while (GameEvent* rest = old.items.take()) whole.append(rest);
        m_groups.putBackResend({group.number, whole});
        m_error = c_resendFailed;
        return abandon(stream, headerPosition, startBytes, savedLimit);
      }
      event->onWritten(true, m_connection);
      group.items.append(event);
    }
    resend = true;
  } else if (m_send.count > 0 && m_groups.windowOpen()) {
    while (m_send.first && group.items.count < c_maxGroupEvents) {
      GameEvent* event = m_send.first;
      stream.armRollback();
      if (!event->write(stream)) {
        stream.rollback();
        if (group.items.count == 0 && !fitsAnyPacket(*event, budget, savedLimit)) {
          // It would hold every later event behind it for good.
          ORKA_LOG(DTError) << "GameEventManager, " << gameEventTypeName(event->getType())
                            << " (type " << event->getType() << ") cannot be written into any packet; dropped";
          m_send.take()->destroy();
          continue;
        }
        // Waits at the head of the queue for a later packet.
        break;
      }
      event->onWritten(true, m_connection);
      group.items.append(m_send.take());
      ++m_eventsWritten;
    }
    if (group.items.count == 0) return abandon(stream, headerPosition, startBytes, savedLimit);
    group.number = m_groups.takeGroupNumber();
  } else {
    return abandon(stream, headerPosition, startBytes, savedLimit);
  }

  const uint32_t count = group.items.count;
  const uint32_t number = group.number;
  m_groups.sent(group);
  const uint32_t end = stream.writePosition();
  stream.setWritePosition(headerPosition);
  stream.writeUInt(count | number << 8 | uint32_t(resend) << 13, c_headerBits);
  stream.setWritePosition(end);
  record.tracking = (record.tracking & ~(0x1fffu << 4)) | count << 4 | number << 12;
  stream.setLimit(savedLimit);
  return int32_t(stream.sizeInBytes() - startBytes);
}

void GameEventManager::packetDelivered(const PacketRecord&, const bool& delivered) {
  m_groups.report(delivered, [this](GameEvent* event) {
    event->onDelivered(m_connection);
    event->destroy();
  });
}

bool GameEventManager::readPacket(BitStream& stream) {
  const uint32_t start = stream.readPosition();
  const uint32_t header = stream.readUInt(c_headerBits);
  if (stream.hasError()) {
    stream.clearError();
    ORKA_LOG(DTError) << "GameEventManager, section header cut short";
    m_error = c_readFailed;
    return false;
  }
  const uint32_t count = header & 0xff;
  const uint32_t number = (header >> 8) & 0x1f;
  if (count > 0) {
    EventList list;
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t type = stream.readUInt(GameEvent::c_typeBits);
      GameEventCreator* creator = stream.hasError() ? nullptr : GameEventRegistry::instance().getCreator(type);
      GameEvent* event = creator ? creator->create() : nullptr;
      if (event && !event->read(stream)) {
        event->destroy();
        event = nullptr;
      }
      if (!event) {
        ORKA_LOG(DTError) << "GameEventManager, unreadable event of type " << type << " in group " << number;
        stream.clearError();
        list.destroyAll();
        m_error = c_readFailed;
        return false;
      }
      list.append(event);
      ++m_eventsRead;
    }
    if (m_groups.isRepeat(number)) {
      list.destroyAll();
    } else if (m_groups.isHeld(number)) {
      ORKA_LOG(DTError) << "GameEventManager, group received twice: " << number;
      list.destroyAll();
      m_error = c_readFailed;
      return false;
    } else {
      m_groups.hold(number, list);
    }
    m_groups.handOver([this](EventList& events) {
      while (GameEvent* event = events.take()) {
        event->id = m_receiveNumber++;
        m_received.append(event);
      }
    });
  }
  m_bitsRead = stream.readPosition() - start;
  return true;
}

}  // namespace orka::tes2::net
