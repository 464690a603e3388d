#pragma once
// The transport state each end keeps for one peer: numbered data datagrams,
// the acknowledgement window, delivered-or-lost notifications, the receive
// queue handed to the game and traffic statistics. No lock of its own: the
// owning server or client holds its mutex around every call.
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/net/NetClock.h"
#include "engine/net/PacketRing.h"
#include "engine/net/AddressLogLimit.h"
#include "engine/net/RepeatedLog.h"
#include "engine/net/SocketAddress.h"

namespace orka::tes2::net {

class DatagramSocket;

struct ConnectionStatistics {
  float bytesSentPerSecond = 0;
  float bytesReceivedPerSecond = 0;
  float datagramsSentPerSecond = 0;
  float datagramsReceivedPerSecond = 0;
  float undeliveredPerSecond = 0;
  float receivedLostPerSecond = 0;
  uint32_t averageRoundTrip = 0;
};

class NetConnection {
 public:
  enum State : int32_t { Idle = 0, Connecting = 1, Connected = 2 };
  static constexpr uint32_t c_sampleCount = 10;

  NetConnection();
  NetConnection(const NetConnection&) = delete;
  NetConnection& operator=(const NetConnection&) = delete;

  void reset();
  void setId(int32_t id) { m_connectionId = id; }
  int32_t getId() const { return m_connectionId; }
  void setPeerAddress(const AddressRecord& address);
  // Where the lines about this peer's malformed datagrams are counted (per
  // address, shared with its other connections); null: this connection alone.
  void setLogLimit(AddressLogLimit* limit) { m_logLimit = limit; }
  const AddressRecord& getPeerAddress() const { return m_peerAddress; }

  int32_t send(const void* payload, uint32_t length);
  // Whether a send now is taken into the send buffer: a datagram still
  // staged would be replaced, and lost without a notification, by the next.
  bool canSend() const { return m_stagedLength == 0 && !m_sendBuffer.full(); }
  int32_t flush(DatagramSocket* socket);
  bool onAcknowledge(uint32_t ack, uint32_t mask);
  bool popNotification(uint8_t& out);
  bool pushReceived(const PacketEntry& record);
  bool pushStatus(int32_t status);
  // Copies the next payload (at most `capacity` bytes) and returns its status.
  int32_t receive(void* destination, uint32_t capacity, uint32_t& length);

  // A received data datagram: 0 queued, 11 malformed, duplicate or stale,
  // 14 queue full (then reported to the sender as lost). `acknowledged`
  // receives what onAcknowledge answered (true when not reached).
  int32_t receiveData(const uint8_t* datagram, uint32_t length, uint32_t time, bool& acknowledged);
  // Records the sequences up to the peer's last sent one as lost: 0, or 11 when nothing changed.
  int32_t catchUp(uint32_t peerLastSent);
  void addRoundTripSample(uint32_t sample);

  int32_t sendPing(DatagramSocket* socket, uint8_t* ping13);
  int32_t sendPong(uint8_t* pong17, DatagramSocket* socket);
  void sampleStatistics();
  bool getStatistics(ConnectionStatistics& out) const;

  int32_t state = Idle;
  bool usesReservedSlot = false;
  // The server's game made a player on it.
  bool joined = false;
  bool statisticsEnabled = true;
  uint32_t lastReceiveTime = 0;
  uint32_t lastPingTime = 0;
  // When the server accepted the connect request (or saw it confirmed).
  uint32_t connectingSince = 0;

  uint32_t lastRoundTrip() const { return m_lastRoundTrip; }
  uint32_t minRoundTrip() const { return m_minRoundTrip; }
  uint32_t maxRoundTrip() const { return m_maxRoundTrip; }
  uint32_t receiveMask() const { return m_receiveMask; }
  uint32_t lastReceivedSequence() const { return m_lastReceivedSequence; }
  uint32_t nextSendSequence() const { return m_nextSendSequence; }
  uint32_t receivedLost() const { return m_receivedLost; }
  uint32_t undelivered() const { return m_undelivered; }
  uint32_t windowStalls() const { return m_windowStalls; }
  uint32_t datagramsSent() const { return m_datagramsSent; }
  uint32_t stagedLength() const { return m_stagedLength; }
  uint32_t stagedSequence() const { return m_stagedSequence; }
  uint32_t sendBufferCount() const { return m_sendBuffer.count(); }
  uint32_t receiveQueueCount() const { return m_receiveQueue.count(); }
  size_t notificationCount() const { return m_notifications.size(); }

 private:
  bool pushStaged();
  void recordLoss(uint32_t gap, uint32_t extraLost);

  struct Sample {
    float rates[6] = {};
    uint32_t roundTrip = 0;
  };
  std::unique_ptr<Sample[]> m_samples;
  float m_previousTotals[6] = {};
  uint32_t m_lastSampleTime = 0;
  uint32_t m_sampleIndex = 0;
  bool m_sampled = false;

  PacketRing m_receiveQueue;
  PacketRing m_sendBuffer;
  std::unique_ptr<uint8_t[]> m_staging;
  uint32_t m_stagedLength = 0;
  uint32_t m_stagedSequence = 0;
  uint32_t m_nextSendSequence = 1;
  uint32_t m_lastReceivedSequence = 0;
  uint32_t m_lastAcknowledgedSequence = 0;
  int32_t m_lastSentSequence = -1;
  uint32_t m_datagramsSent = 0, m_notificationsIssued = 0, m_dataDatagramsReceived = 0;
  // A peer can send malformed datagrams without end.
  RepeatedLog m_malformedLog;
  AddressLogLimit* m_logLimit = nullptr;
  uint32_t m_dataDatagramsAccepted = 0, m_bytesSent = 0, m_bytesReceived = 0;
  uint32_t m_receivedLost = 0, m_undelivered = 0, m_windowStalls = 0;
  uint32_t m_lastRoundTrip = 0, m_minRoundTrip = 0xffffffffu, m_roundTripTotal = 0;
  uint32_t m_roundTripCount = 0, m_maxRoundTrip = 0;
  int32_t m_connectionId = -1;
  AddressRecord m_peerAddress;
  NetClock m_clock;
  uint32_t m_receiveMask = 0;
  std::deque<uint8_t> m_notifications;
};

}  // namespace orka::tes2::net
