#include "engine/net/GameEventManager.h"

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/net/GameEvent.h"

namespace orka::tes2::net {
namespace {

constexpr int32_t c_resendFailed = 1;
constexpr int32_t c_readFailed = 2;

}  // namespace

void GameEventManager::EventList::append(GameEvent* event) {
  event->next = nullptr;
  if (last)
    last->next = event;
  else
    first = event;
  last = event;
  ++count;
}

GameEvent* GameEventManager::EventList::take() {
  GameEvent* event = first;
  if (!event) return nullptr;
  first = event->nextEvent();
  if (!first) last = nullptr;
  event->next = nullptr;
  --count;
  return event;
}

void GameEventManager::EventList::destroyAll() {
  while (GameEvent* event = take()) event->destroy();
}

GameEventManager::~GameEventManager() {
  m_send.destroyAll();
  for (Group& group : m_inFlight) group.events.destroyAll();
  for (Group& group : m_resend) group.events.destroyAll();
  for (EventList& list : m_delivered) list.destroyAll();
  for (auto& [number, list] : m_reorder) list.destroyAll();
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

int32_t GameEventManager::writePacket(BitStream& stream, PacketRecord& record, int32_t budget) {
  const uint32_t startBytes = stream.sizeInBytes();
  const uint32_t savedLimit = stream.byteLimit();
  if (budget > 0) {
    uint32_t limit = startBytes + uint32_t(budget);
    if (savedLimit != 0 && savedLimit < limit) limit = savedLimit;
    stream.setLimit(limit);
  }
  const uint32_t headerPosition = stream.writePosition();
  if (!stream.writeUInt(0, c_headerBits)) {
    stream.clearError();
    stream.setWritePosition(headerPosition);
    stream.setLimit(savedLimit);
    return 0;
  }

  Group group;
  bool resend = false;
  if (!m_resend.empty()) {
    Group old = std::move(m_resend.front());
    m_resend.pop_front();
    group.number = old.number;
    while (GameEvent* event = old.events.take()) {
      stream.armRollback();
      if (!event->write(stream)) {
        stream.rollback();
        // Back at the head of the resend queue, whole; the connection is done.
        EventList whole = group.events;
        whole.append(event);
        while (GameEvent* rest = old.events.take()) whole.append(rest);
        m_resend.push_front({group.number, whole});
        m_error = c_resendFailed;
        return abandon(stream, headerPosition, startBytes, savedLimit);
      }
      event->onWritten(true, m_connection);
      group.events.append(event);
    }
    resend = true;
  } else if (m_send.count > 0 && (m_nextGroup - m_lastReleased) % c_groupCount < c_windowLimit) {
    while (m_send.first && group.events.count < c_maxGroupEvents) {
      GameEvent* event = m_send.first;
      stream.armRollback();
      if (!event->write(stream)) {
        // Waits at the head of the queue for a later packet.
        stream.rollback();
        break;
      }
      event->onWritten(true, m_connection);
      group.events.append(m_send.take());
      ++m_eventsWritten;
    }
    if (group.events.count == 0) return abandon(stream, headerPosition, startBytes, savedLimit);
    group.number = m_nextGroup % c_groupCount;
    ++m_nextGroup;
  } else {
    return abandon(stream, headerPosition, startBytes, savedLimit);
  }

  const uint32_t count = group.events.count;
  const uint32_t number = group.number;
  m_inFlight.push_back(group);
  const uint32_t end = stream.writePosition();
  stream.setWritePosition(headerPosition);
  stream.writeUInt(count | number << 8 | uint32_t(resend) << 13, c_headerBits);
  stream.setWritePosition(end);
  record.tracking = (record.tracking & ~(0x1fffu << 4)) | count << 4 | number << 12;
  if (m_deliveredSet[number]) {
    m_delivered[number].destroyAll();
    m_deliveredSet[number] = false;
  }
  stream.setLimit(savedLimit);
  return int32_t(stream.sizeInBytes() - startBytes);
}

void GameEventManager::packetDelivered(const PacketRecord&, const bool& delivered) {
  if (m_inFlight.empty()) return;
  Group group = std::move(m_inFlight.front());
  m_inFlight.pop_front();
  if (!delivered) {
    if (group.events.count > 0) m_resend.push_back(group);
    return;
  }
  m_delivered[group.number] = group.events;
  m_deliveredSet[group.number] = true;
  for (;;) {
    const uint32_t i = (m_lastReleased + 1) % c_groupCount;
    if (i == m_nextGroup % c_groupCount || !m_deliveredSet[i]) break;
    releaseGroup(m_delivered[i]);
    m_deliveredSet[i] = false;
    m_lastReleased = i;
  }
}

void GameEventManager::releaseGroup(EventList& list) {
  while (GameEvent* event = list.take()) {
    event->onDelivered(m_connection);
    event->destroy();
  }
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
    // Groups in flight lie less than a window ahead of the expected one; any
    // other number is a repeat of a group already handed over.
    if ((number - m_expectedGroup) % c_groupCount >= c_windowLimit) {
      list.destroyAll();
    } else if (m_reorder.count(number)) {
      ORKA_LOG(DTError) << "GameEventManager, group received twice: " << number;
      list.destroyAll();
      m_error = c_readFailed;
      return false;
    } else {
      m_reorder.emplace(number, list);
    }
    for (auto it = m_reorder.find(m_expectedGroup % c_groupCount); it != m_reorder.end();
         it = m_reorder.find(m_expectedGroup % c_groupCount)) {
      while (GameEvent* event = it->second.take()) {
        event->id = m_receiveNumber++;
        m_received.append(event);
      }
      m_reorder.erase(it);
      ++m_expectedGroup;
    }
  }
  m_bitsRead = stream.readPosition() - start;
  return true;
}

}  // namespace orka::tes2::net
