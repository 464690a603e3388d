#include "engine/net/PlayerActionManager.h"

#include "engine/core/Debug.h"
#include "engine/net/BitStream.h"
#include "engine/net/PlayerActionBuffer.h"

namespace orka::tes2::net {
namespace {

constexpr uint32_t c_countBits = 4;
constexpr uint32_t c_axisBits = 12;
// An overflowing write is fatal for the connection with this code.
constexpr int32_t c_writeError = 2;

}  // namespace

void PlayerActionManager::dropOldest(int32_t n) {
  for (int i = n; i < m_count; ++i) {
    m_window[i - n] = m_window[i];
    m_sent[i - n] = m_sent[i];
  }
  m_count -= n;
}

bool PlayerActionManager::queueAction(const PlayerAction& action) {
  // A section's numbers run on from its first: after a jump (a reset buffer)
  // the older actions go.
  if (m_count > 0 && action.sequence != int32_t(uint32_t(m_window[m_count - 1].sequence) + 1u)) m_count = 0;
  if (m_count == c_windowSize) dropOldest(1);
  m_sent[m_count] = 0;
  m_window[m_count++] = action;
  return true;
}

int32_t PlayerActionManager::writePacket(BitStream& stream, PacketRecord&, int32_t budget) {
  if (!m_player) return 0;
  const uint32_t startBytes = stream.sizeInBytes();
  const uint32_t savedLimit = stream.byteLimit();
  if (budget > 0) stream.setLimit(startBytes + uint32_t(budget));
  BitStreamMark start;
  stream.savePosition(start);
  stream.armRollback();
  if (!stream.writeUInt(0, c_countBits)) {
    stream.rollback();
    stream.clearError();
    stream.setLimit(savedLimit);
    return 0;
  }
  auto undo = [&] {
    stream.rollback();
    stream.setLimit(savedLimit);
  };
  if (m_count == 0) {
    undo();
    return 0;
  }
  const int32_t first = m_window[0].sequence;
  // Sign and magnitude; the magnitude of the most negative number is cut to 31 bits.
  const uint32_t magnitude = first < 0 ? 0u - uint32_t(first) : uint32_t(first);
  stream.writeUInt(first < 0 ? 1 : 0, 1);
  stream.writeUInt(magnitude & 0x7fffffff, 31);
  for (int i = 0; i < m_count; ++i) {
    for (uint16_t axis : m_window[i].axes) stream.writeUInt(axis, c_axisBits);
    stream.writeUInt(m_window[i].buttons, 32);
    if (stream.hasError()) {
      stream.clearError();
      ORKA_LOG(DTError) << "PlayerActionManager failed to write stream size " << stream.sizeInBytes()
                        << " numNewActions " << m_count;
      m_error = c_writeError;
      undo();
      return 0;
    }
  }
  BitStreamMark end;
  stream.savePosition(end);
  stream.restorePosition(start);
  stream.writeUInt(uint32_t(m_count), c_countBits);
  stream.restorePosition(end);
  stream.setLimit(savedLimit);
  // The oldest went out most often: those sent three times leave the window.
  int32_t done = 0;
  for (int i = 0; i < m_count; ++i) {
    ++m_sent[i];
    if (m_sent[i] >= c_sends) done = i + 1;
  }
  dropOldest(done);
  return int32_t(stream.sizeInBytes() - startBytes);
}

bool PlayerActionManager::readPacket(BitStream& stream) {
  const uint32_t startBits = stream.readPosition();
  const int32_t n = int32_t(stream.readUInt(c_countBits));
  int32_t first = 0;
  if (n > 0) {
    const bool negative = stream.readUInt(1) != 0;
    const int32_t magnitude = int32_t(stream.readUInt(31));
    first = negative ? -magnitude : magnitude;
  }
  if (n > c_windowSize) {
    ORKA_LOG(DTError) << "PlayerActionManager, too many actions in section: " << n;
    stream.clearError();
    m_error = ReadFailed;
    return false;
  }
  for (int i = 0; i < n; ++i) {
    PlayerAction& action = m_received[i];
    for (uint16_t& axis : action.axes) axis = uint16_t(stream.readUInt(c_axisBits));
    action.buttons = stream.readUInt(32);
    action.extra = 0;
    // Wraps like the sender's counter instead of overflowing.
    action.sequence = int32_t(uint32_t(first) + uint32_t(i));
  }
  if (stream.hasError()) {
    ORKA_LOG(DTError) << "PlayerActionManager, section cut short";
    stream.clearError();
    m_error = ReadFailed;
    return false;
  }
  const int32_t before = m_lastReceived;
  for (int i = 0; i < n; ++i) {
    if (m_received[i].sequence <= before) continue;
    m_lastReceived = m_received[i].sequence;
    if (m_buffer) m_buffer->push(m_received[i]);
  }
  m_bitsRead = stream.readPosition() - startBits;
  return true;
}

}  // namespace orka::tes2::net
