#include "engine/net/MessageManager.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/net/SectionBudget.h"

namespace orka::tes2::net {
namespace {

constexpr uint32_t c_countBits = 5;
constexpr int32_t c_readFailed = 2;

}  // namespace

bool MessageEvent::write(BitStream& stream) {
  stream.writeUInt(toAll ? 1 : 0, 1);
  stream.writeUInt(uint32_t(length), 6);
  stream.writeBits(text, uint32_t(length) * 8);
  stream.writeUInt(value >= 0 ? 1 : 0, 1);
  if (value >= 0) stream.writeUInt(uint32_t(value), 8);
  stream.writeUInt(flagA ? 1 : 0, 1);
  stream.writeUInt(flagB ? 1 : 0, 1);
  if (!stream.hasError()) return true;
  stream.clearError();
  return false;
}

bool MessageEvent::read(BitStream& stream) {
  toAll = int32_t(stream.readUInt(1));
  length = int32_t(stream.readUInt(6));
  if (length == 0 || stream.hasError()) {
    stream.clearError();
    return false;
  }
  std::memset(text, 0, sizeof text);
  stream.readBits(text, uint32_t(length) * 8);
  const bool present = stream.readUInt(1) != 0;
  value = present ? int32_t(stream.readUInt(8)) : -1;
  flagA = uint8_t(stream.readUInt(1));
  flagB = uint8_t(stream.readUInt(1));
  if (!stream.hasError()) return true;
  stream.clearError();
  return false;
}

MessageManager::~MessageManager() {
  while (MessageEvent* event = take(m_send)) event->destroy();
  while (MessageEvent* event = take(m_received)) event->destroy();
}

void MessageManager::append(Queue& queue, MessageEvent* event) {
  event->next = nullptr;
  if (queue.last)
    queue.last->next = event;
  else
    queue.first = event;
  queue.last = event;
}

MessageEvent* MessageManager::take(Queue& queue) {
  MessageEvent* event = queue.first;
  if (!event) return nullptr;
  queue.first = static_cast<MessageEvent*>(event->next);
  if (!queue.first) queue.last = nullptr;
  event->next = nullptr;
  return event;
}

bool MessageManager::queueMessage(std::string_view text, bool toAll, int32_t value, bool flagA, bool flagB) {
  if (text.empty()) return false;
  MessageEvent* event = newGameEventRecord<MessageEvent>();
  if (!event) return false;
  const size_t length = std::min<size_t>(text.size(), MessageEvent::c_maxText);
  std::memcpy(event->text, text.data(), length);
  event->length = int32_t(length);
  event->toAll = toAll ? 1 : 0;
  event->value = value >= 0 && value <= 255 ? value : -1;
  event->flagA = flagA;
  event->flagB = flagB;
  append(m_send, event);
  ++m_sendCount;
  return true;
}

MessageEvent* MessageManager::popReceivedMessage() { return take(m_received); }

int32_t MessageManager::writePacket(BitStream& stream, PacketRecord&, int32_t budget) {
  const SectionBudget section(stream, budget);
  const uint32_t startBytes = section.startBytes;
  const uint32_t savedLimit = section.savedLimit;
  const uint32_t headerPosition = stream.writePosition();
  if (!stream.writeUInt(0, c_countBits)) {
    stream.clearError();
    stream.setWritePosition(headerPosition);
    stream.setLimit(savedLimit);
    return 0;
  }
  uint32_t written = 0;
  while (m_send.first && written < c_maxPerPacket) {
    stream.armRollback();
    if (!m_send.first->write(stream)) {
      // Waits at the head of the queue for the next packet.
      stream.rollback();
      break;
    }
    take(m_send)->destroy();
    --m_sendCount;
    ++written;
  }
  if (written == 0) {
    stream.setWritePosition(headerPosition);
    stream.setSize(startBytes);
    stream.setLimit(savedLimit);
    return 0;
  }
  const uint32_t end = stream.writePosition();
  stream.setWritePosition(headerPosition);
  stream.writeUInt(written, c_countBits);
  stream.setWritePosition(end);
  stream.setLimit(savedLimit);
  return int32_t(stream.sizeInBytes() - startBytes);
}

bool MessageManager::readPacket(BitStream& stream) {
  const uint32_t start = stream.readPosition();
  uint32_t count = stream.readUInt(c_countBits);
  if (stream.hasError()) {
    // An unreadable count counts as no messages.
    stream.clearError();
    count = 0;
  }
  for (uint32_t i = 0; i < count; ++i) {
    MessageEvent* event = newGameEventRecord<MessageEvent>();
    if (!event || !event->read(stream)) {
      if (event) event->destroy();
      ORKA_LOG(DTError) << "MessageManager, unreadable message " << i << " of " << count;
      m_error = c_readFailed;
      return false;
    }
    append(m_received, event);
  }
  m_bitsRead = stream.readPosition() - start;
  return true;
}

}  // namespace orka::tes2::net
