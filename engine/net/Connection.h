#pragma once
// The game-level end of one network link: composes each outgoing packet
// from its stream managers behind a 6-bit stream mask, parses incoming ones,
// hands each delivery report to exactly the managers that wrote into that
// packet, and keeps the round-trip average and rate settings.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/net/BitStream.h"
#include "engine/net/ConnectionRate.h"
#include "engine/net/StreamManager.h"

namespace orka::tes2 {
class KsPlayer;
}

namespace orka::tes2::net {

class GhostManager;

// The console setting useAutoPingAdjust: while clear, no connection sets the
// descriptor times from its measured round trips.
extern bool g_useAutoPingAdjust;

// What the latency step needs of the player's action buffer and of the
// descriptor manager; the game session supplies it.
class IConnectionLatency {
 public:
  virtual ~IConnectionLatency() = default;
  virtual int32_t actionBufferLength(KsPlayer* player) = 0;
  virtual bool autoPingAdjust() = 0;
  virtual void setInterpolationTimes(uint32_t interpolationMs, uint32_t extrapolationMs) = 0;
};

class Connection {
 public:
  static constexpr int32_t c_maxStreamManagers = 6;
  static constexpr uint32_t c_streamBytes = 1024;
  static constexpr int32_t c_gameEventBudget = 250;

  // With `defaultManagers` the five standard streams take ids 0 to 4.
  explicit Connection(bool defaultManagers = true);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void addStreamManager(IStreamManager* manager);
  void setConnectionId(int32_t id);
  // Also the ghost stream's player.
  void setPlayer(KsPlayer* player);
  bool setConnectionType(int32_t type);

  bool transmit();
  bool readHeader();
  // The managers' sections of the packet in the read stream, in id order,
  // for the bits of the mask that readHeader read; false when one fails.
  bool readSections();
  bool packetDelivered(const bool& delivered);

  void setLatency(IConnectionLatency* latency) { m_latency = latency; }
  void setTransportRoundTrip(int32_t ms) { m_transportRoundTripMs = ms; }

  BitStream& writeStream() { return m_writeStream; }
  BitStream& readStream() { return m_readStream; }
  KsPlayer* player() const { return m_player; }
  IStreamManager* manager(int32_t id) const;
  // Stream 2, or null when it is another manager.
  GhostManager* ghostManager() const;
  int32_t managerCount() const { return static_cast<int32_t>(m_managers.size()); }
  int32_t connectionId() const { return m_connectionId; }
  uint32_t packetsSent() const { return m_packetsSent; }
  size_t outstandingPackets() const { return m_outstanding.size(); }
  uint32_t receivedMask() const { return (m_receivedHeader >> PacketRecord::c_maskShift) & 0x3f; }
  const StreamStatistics& statistics(int32_t id) const { return m_statistics[id]; }
  double smoothedRoundTrip() const { return m_smoothedRoundTrip; }
  int32_t connectionType() const { return m_connectionType; }
  const ConnectionRate& rate() const { return m_rate; }
  double creationTime() const { return m_creationTime; }

  bool ghosting = false;
  bool ready = false;
  bool level = true;
  bool local = false;
  bool sendBlocked = false;
  int32_t packetsPerSecond = 20;
  int32_t maxPacketSize = 1400;
  float sendTimer = 0;
  float ghostScopeTimer = 0;
  int32_t debugNumber = -1;

 private:
  void latencyStep();

  double m_creationTime = 0;
  KsPlayer* m_player = nullptr;
  std::vector<IStreamManager*> m_managers;
  std::deque<PacketRecord> m_outstanding;
  std::vector<StreamStatistics> m_statistics;
  uint32_t m_packetsSent = 0;
  uint32_t m_receivedHeader = 0;
  BitStream m_writeStream{c_streamBytes};
  BitStream m_readStream{c_streamBytes};
  int32_t m_connectionId = -1;
  float m_roundTrips[32] = {};
  uint32_t m_roundTripIndex = 0;
  uint32_t m_completedAverages = 0;
  double m_smoothedRoundTrip = 0;
  int32_t m_connectionType = CTConnecting;
  ConnectionRate m_rate{};
  int32_t m_transportRoundTripMs = 0;
  double m_lastLatencyUpdate = 0;
  int32_t m_packetsRead = 0;
  float m_bufferLengthSum = 0;
  int32_t m_bufferLengthSamples = 0;
  IConnectionLatency* m_latency = nullptr;
};

// Seconds since the process started, from the performance counter.
double getSystemTime();

}  // namespace orka::tes2::net
