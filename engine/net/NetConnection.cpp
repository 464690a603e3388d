#include "engine/net/NetConnection.h"

#include <cstring>
#include <new>
#include <string>

#include "engine/core/ByteOrder.h"
#include "engine/core/Debug.h"
#include "engine/net/DatagramSocket.h"
#include "engine/net/NetStatus.h"

namespace orka::tes2::net {

namespace {

uint32_t peerIp(const AddressRecord& peer) {
  uint32_t ip;
  std::memcpy(&ip, peer.address.address, sizeof ip);
  return ip;
}

void putLE16(uint8_t* bytes, uint32_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
}

// Writes the acknowledgement fields (bits 10..15 and bytes 2..5) of a datagram.
void stampAck(uint8_t* d, uint32_t lastReceived, uint32_t mask) {
  uint32_t control = (getLE16(d) & 0x3ff) | (lastReceived & 63) << 10;
  putLE16(d, control);
  putLE32(d + 2, mask);
}

}  // namespace

NetConnection::NetConnection() : m_receiveQueue(256, "PacketQueue"), m_sendBuffer(32, "PacketBuffer") {
  if (!m_receiveQueue.valid()) ORKA_LOG(DTError) << "Failed to create recv queue";
  if (!m_sendBuffer.valid()) ORKA_LOG(DTError) << "Failed to create send buffer";
  m_staging.reset(new (std::nothrow) uint8_t[c_maxDatagram + 1]());
  if (!m_staging) ORKA_LOG(DTError) << "Failed to allocate memory";
  reset();
}

void NetConnection::reset() {
  m_receiveQueue.clear();
  m_sendBuffer.clear();
  m_stagedLength = 0;
  m_datagramsSent = m_notificationsIssued = m_dataDatagramsReceived = 0;
  m_dataDatagramsAccepted = m_bytesSent = m_bytesReceived = 0;
  m_receivedLost = m_undelivered = m_windowStalls = 0;
  m_lastRoundTrip = m_roundTripTotal = m_roundTripCount = m_maxRoundTrip = 0;
  m_minRoundTrip = 0xffffffffu;
  m_receiveMask = 0;
  m_notifications.clear();
  std::memset(m_previousTotals, 0, sizeof m_previousTotals);
  m_lastSampleTime = 0;
  m_nextSendSequence = 1;
  m_lastReceivedSequence = 0;
  m_lastAcknowledgedSequence = 0;
  m_clock.restart();
}

void NetConnection::setPeerAddress(const AddressRecord& address) {
  m_peerAddress = address;
  if (m_peerAddress.length > sizeof(SocketAddress)) m_peerAddress.length = sizeof(SocketAddress);
}

bool NetConnection::pushStaged() {
  PacketEntry record;
  record.data = m_staging.get();
  record.length = m_stagedLength;
  record.sequence = m_stagedSequence;
  record.time = m_clock.nowMs();
  if (!m_sendBuffer.push(record)) return false;
  m_stagedLength = 0;
  ++m_nextSendSequence;
  return true;
}

int32_t NetConnection::send(const void* payload, uint32_t length) {
  if (m_connectionId == -1) {
    ORKA_LOG(DTError) << "connection ID must be set";
    return NsNotOpen;
  }
  if (length + c_dataHeaderSize > c_maxDatagram) {
    ORKA_LOG(DTError) << "Packet to big " << length << ", packet splitting is not supported.";
    return NsTooLarge;
  }
  if (!m_staging) return NsOutOfMemory;
  uint8_t* d = m_staging.get();
  uint32_t sequence = m_nextSendSequence % 64;
  std::memset(d, 0, c_dataHeaderSize);
  putLE16(d, sequence * 16 + DgData);
  d[6] = static_cast<uint8_t>(m_connectionId);
  putLE16(d + 7, length);
  if (length) std::memcpy(d + c_dataHeaderSize, payload, length);
  m_stagedLength = length + c_dataHeaderSize;
  m_stagedSequence = sequence;
  return pushStaged() ? NsOk : NsWindowFull;
}

int32_t NetConnection::flush(DatagramSocket* socket) {
  if (!socket) return NsUnknownConnection;
  if (m_stagedLength) pushStaged();
  socket->setPeerAddress(m_peerAddress);
  while (PacketEntry* entry = m_sendBuffer.front()) {
    if (((entry->sequence - m_lastAcknowledgedSequence) & 63) >= 31) {
      ++m_windowStalls;
      return NsWindowFull;
    }
    stampAck(entry->data, m_lastReceivedSequence, m_receiveMask);
    if (!socket->send(entry->data, static_cast<int>(entry->length))) return NsSendFailed;
    m_lastSentSequence = static_cast<int32_t>(entry->sequence);
    ++m_datagramsSent;
    m_bytesSent += entry->length;
    m_sendBuffer.pop();
  }
  sampleStatistics();
  return NsOk;
}

bool NetConnection::onAcknowledge(uint32_t ack, uint32_t mask) {
  uint32_t n = (ack - m_lastAcknowledgedSequence) & 63;
  if (n > 31) return true;
  m_lastAcknowledgedSequence = ack & 63;
  if (n == 0) return true;
  for (uint32_t k = n; k-- > 0;) {
    bool delivered = (mask >> k) & 1;
    m_notifications.push_back(delivered ? 1 : 0);
    if (!delivered) ++m_undelivered;
    ++m_notificationsIssued;
  }
  return m_notificationsIssued <= m_datagramsSent;
}

bool NetConnection::popNotification(uint8_t& out) {
  if (m_notifications.empty()) return false;
  out = m_notifications.front();
  m_notifications.pop_front();
  return true;
}

bool NetConnection::pushReceived(const PacketEntry& record) { return m_receiveQueue.push(record); }

bool NetConnection::pushStatus(int32_t status) {
  PacketEntry record;
  record.status = status;
  return m_receiveQueue.push(record);
}

int32_t NetConnection::receive(void* destination, uint32_t capacity, uint32_t& length) {
  PacketEntry* entry = m_receiveQueue.front();
  if (!entry) return NsNothingToReceive;
  int32_t status = entry->status;
  if (status == NsOk && entry->length != 0) {
    // Lengths were checked against the datagram when it arrived.
    uint32_t payload = getLE16(entry->data + entry->readOffset);
    if (payload == 0) {
      status = NsNotOpen;
    } else if (payload > capacity) {
      status = NsTooLarge;
    } else {
      std::memcpy(destination, entry->data + entry->readOffset + 2, payload);
      length = payload;
      entry->readOffset += payload + 2;
    }
  }
  m_receiveQueue.pop();
  return status;
}

void NetConnection::recordLoss(uint32_t gap, uint32_t extraLost) {
  if (gap > 0) {
    m_receivedLost += gap;
    m_receiveMask = gap >= 32 ? 0 : m_receiveMask << gap;
  }
  if (extraLost) {
    m_receiveMask <<= 1;
    ++m_receivedLost;
  }
}

int32_t NetConnection::receiveData(const uint8_t* d, uint32_t length, uint32_t time, bool& acknowledged) {
  acknowledged = true;
  // A length field that runs past the datagram is refused before the
  // sequence is taken, so the sender hears of it as lost.
  if (length < c_dataHeaderSize) return NsIgnored;
  uint32_t payload = getLE16(d + 7);
  if (payload > c_maxPayload || payload + c_dataHeaderSize > length) {
    if (std::string more; m_logLimit ? m_logLimit->due(peerIp(m_peerAddress), more) : m_malformedLog.take(more))
      ORKA_LOG(DTError) << "Malformed data datagram dropped: payload length " << payload << " in " << length
                        << " bytes" << more;
    return NsIgnored;
  }
  ++m_dataDatagramsReceived;
  uint32_t sequence = datagramSequence(d);
  uint32_t ahead = (sequence - m_lastReceivedSequence) & 63;
  if (ahead == 0 || ahead >= 32) return NsIgnored;
  acknowledged = onAcknowledge(datagramAck(d), getLE32(d + 2));
  uint32_t gap = ahead - 1;
  if (m_receiveQueue.full()) {
    recordLoss(gap, 1);
    m_lastReceivedSequence = sequence;
    return NsQueueFull;
  }
  recordLoss(gap, 0);
  m_receiveMask = m_receiveMask * 2 + 1;
  m_lastReceivedSequence = sequence;
  ++m_dataDatagramsAccepted;
  m_bytesReceived += length;
  PacketEntry record;
  record.data = const_cast<uint8_t*>(d);  // push only reads it
  record.length = payload + c_dataHeaderSize;
  record.readOffset = c_headerSize;
  record.time = time;
  record.sequence = sequence;
  m_receiveQueue.push(record);
  return NsOk;
}

int32_t NetConnection::catchUp(uint32_t peerLastSent) {
  uint32_t c = peerLastSent & 63;
  uint32_t ahead = (c - m_lastReceivedSequence) & 63;
  if (ahead == 0 || ahead >= 32) return NsIgnored;
  recordLoss(ahead - 1, 1);
  m_lastReceivedSequence = c;
  return NsOk;
}

void NetConnection::addRoundTripSample(uint32_t sample) {
  m_lastRoundTrip = sample;
  ++m_roundTripCount;
  if (sample > m_maxRoundTrip)
    m_maxRoundTrip = sample;
  else if (sample < m_minRoundTrip)
    m_minRoundTrip = sample;
  m_roundTripTotal += sample;
}

int32_t NetConnection::sendPing(DatagramSocket* socket, uint8_t* d) {
  uint32_t control = (getLE16(d) & 0x0f) | (uint32_t(m_lastSentSequence) & 63) << 4;
  putLE16(d, control);
  stampAck(d, m_lastReceivedSequence, m_receiveMask);
  d[12] = m_lastSentSequence != -1;
  socket->setPeerAddress(m_peerAddress);
  return socket->send(d, c_pingSize) ? NsOk : NsSendFailed;
}

int32_t NetConnection::sendPong(uint8_t* d, DatagramSocket* socket) {
  uint32_t control = (getLE16(d) & 0x0f) | (uint32_t(m_lastSentSequence) & 63) << 4;
  putLE16(d, control);
  stampAck(d, m_lastReceivedSequence, m_receiveMask);
  d[16] = m_lastSentSequence != -1;
  socket->setPeerAddress(m_peerAddress);
  return socket->send(d, c_pongSize) ? NsOk : NsSendFailed;
}

void NetConnection::sampleStatistics() {
  if (!statisticsEnabled) return;
  uint32_t now = m_clock.nowMs();
  uint32_t elapsed = now - m_lastSampleTime;
  if (elapsed < 500) return;
  if (!m_samples) {
    m_samples.reset(new (std::nothrow) Sample[c_sampleCount]);
    if (!m_samples) return;
  }
  const float totals[6] = {float(m_bytesSent),     float(m_bytesReceived), float(m_datagramsSent),
                           float(m_dataDatagramsReceived), float(m_receivedLost), float(m_undelivered)};
  Sample& sample = m_samples[m_sampleIndex];
  for (int i = 0; i < 6; ++i) {
    sample.rates[i] = (totals[i] - m_previousTotals[i]) * 1000.0f / float(elapsed);
    m_previousTotals[i] = totals[i];
  }
  sample.roundTrip = m_lastRoundTrip;
  m_lastSampleTime = now;
  m_sampleIndex = (m_sampleIndex + 1) % c_sampleCount;
  m_sampled = true;
}

bool NetConnection::getStatistics(ConnectionStatistics& out) const {
  if (!statisticsEnabled || !m_sampled || !m_samples) return false;
  float sums[6] = {};
  uint64_t roundTrips = 0;
  for (uint32_t i = 0; i < c_sampleCount; ++i) {
    for (int k = 0; k < 6; ++k) sums[k] += m_samples[i].rates[k];
    roundTrips += m_samples[i].roundTrip;
  }
  const float n = float(c_sampleCount);
  out.bytesSentPerSecond = sums[0] / n;
  out.bytesReceivedPerSecond = sums[1] / n;
  out.datagramsSentPerSecond = sums[2] / n;
  out.datagramsReceivedPerSecond = sums[3] / n;
  out.receivedLostPerSecond = sums[4] / n;
  out.undeliveredPerSecond = sums[5] / n;
  out.averageRoundTrip = static_cast<uint32_t>(roundTrips / c_sampleCount);
  return true;
}

}  // namespace orka::tes2::net
