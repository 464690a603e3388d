#pragma once
// The client end of the datagram protocol: one socket aimed at the server,
// one NetConnection, the connect handshake with its retries, pings, a clock
// synchronised to the server's and an optional receive thread. Only
// datagrams from the server's address and port are taken.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/IBase.h"
#include "engine/core/RefCounted.h"
#include "engine/net/NetClock.h"
#include "engine/net/NetConnection.h"
#include "platform/sys/PriorityThread.h"

namespace orka::tes2::net {

class BitStream;
class DatagramSocket;
class SocketSystem;

constexpr InterfaceId IID_INetClient = 0x49bff6fe;
constexpr ClassId CLSID_NetClientStandard = 0x4381bdfe;

class INetClient : public IBase {
 public:
  virtual int32_t init(bool threaded) = 0;
  virtual int32_t connect(const std::string& address, int32_t port, bool blocking, const std::string& password,
                          uint32_t timeoutMs, const std::string& key) = 0;
  virtual void shutdown() = 0;
  virtual int32_t sendDisconnect(int32_t reason) = 0;
  virtual int32_t sendStream(const BitStream& stream, int32_t unused) = 0;
  virtual int32_t send(const void* bytes, uint32_t length, int32_t unused) = 0;
  virtual int32_t flush() = 0;
  // Whether the send buffer takes another packet now.
  virtual bool canSend() = 0;
  virtual bool popDeliveryNotification(uint8_t& out) = 0;
  virtual int32_t receiveStream(BitStream& stream) = 0;
  // Payloads longer than `capacity` give 16.
  virtual int32_t receive(void* buffer, uint32_t capacity, uint32_t& length) = 0;
  virtual int32_t update() = 0;
  virtual void setTimeout(uint32_t ms) = 0;
  virtual uint32_t getTimeout() const = 0;
  virtual void setVersionKey(uint32_t key) = 0;
  virtual uint32_t getVersionKey() const = 0;
  virtual uint32_t getTime() const = 0;
  virtual uint32_t getPacketSizeLimit() const = 0;
  virtual float getPacketLoss() const = 0;
  virtual void setPacketLoss(float loss) = 0;
  virtual void setStatisticsEnabled(bool on) = 0;
  virtual bool getStatisticsEnabled() const = 0;
  virtual bool isConnected() const = 0;
  virtual bool getRoundTripTime(uint32_t& ms) = 0;
  virtual bool getStatistics(ConnectionStatistics& out) = 0;
};

class NetClient : public RefCounted<INetClient> {
 public:
  NetClient();
  ~NetClient() override;
  IBase* queryInterface(InterfaceId iid) override;

  int32_t init(bool threaded) override;
  int32_t connect(const std::string& address, int32_t port, bool blocking, const std::string& password,
                  uint32_t timeoutMs, const std::string& key) override;
  void shutdown() override;
  int32_t sendDisconnect(int32_t reason) override;
  int32_t sendStream(const BitStream& stream, int32_t unused) override;
  int32_t send(const void* bytes, uint32_t length, int32_t unused) override;
  int32_t flush() override;
  bool canSend() override;
  bool popDeliveryNotification(uint8_t& out) override;
  int32_t receiveStream(BitStream& stream) override;
  int32_t receive(void* buffer, uint32_t capacity, uint32_t& length) override;
  int32_t update() override;
  // Under the mutex: the receive thread times the connection out by it.
  void setTimeout(uint32_t ms) override;
  uint32_t getTimeout() const override { return m_timeoutMs; }
  void setVersionKey(uint32_t key) override { m_versionKey = key; }
  uint32_t getVersionKey() const override { return m_versionKey; }
  uint32_t getTime() const override { return localTime() + m_clockOffset; }
  uint32_t getPacketSizeLimit() const override { return 1472; }
  float getPacketLoss() const override;
  void setPacketLoss(float loss) override;
  void setStatisticsEnabled(bool on) override;
  bool getStatisticsEnabled() const override;
  bool isConnected() const override;
  bool getRoundTripTime(uint32_t& ms) override;
  bool getStatistics(ConnectionStatistics& out) override;

  // Clock synchronisation, for display and tests.
  bool synced() const { return m_synced; }
  uint32_t rttSampleCount() const { return m_rttSampleCount; }
  // One clock sample: round trip, server time, synchronised time.
  void clockSample(uint32_t roundTrip, uint32_t serverTime, uint32_t syncTime);
  int32_t clockOffset() const { return m_clockOffset; }
  // The id the server's accept gave.
  uint32_t serverConnectionId() const { return m_serverConnectionId; }

 private:
  uint32_t localTime() const { return m_clock.nowMs(); }
  int32_t connectStep(const std::string& address, int32_t port, bool blocking, const std::string& password,
                      uint32_t timeoutMs, const std::string& key);
  // The next datagram from the server: its length, 0 when none; datagrams
  // from any other sender are dropped and the socket stays aimed at the server.
  int readFromServer();
  int32_t updateLocked();
  int32_t sendDisconnectLocked(int32_t reason);
  void threadLoop();
  void stopThread();
  void dropSocket();

  int32_t m_syncDeadBand = 5;
  uint32_t m_syncPingInterval = 200;
  bool m_syncEnabled = false;
  bool m_synced = false;
  uint32_t m_rttSamples[32] = {};
  uint32_t m_rttSampleCount = 0;
  uint32_t m_rttRanks[3] = {};
  uint32_t m_serverConnectionId = 0;
  uint32_t m_versionKey = 0;
  uint32_t m_timeoutMs = 30000;
  uint32_t m_requestTime = 0;
  bool m_requestPending = false;
  int32_t m_attemptsLeft = 0;
  std::unique_ptr<NetConnection> m_connection;
  std::unique_ptr<uint8_t[]> m_receiveBuffer;
  SocketSystem* m_system = nullptr;
  std::unique_ptr<DatagramSocket> m_socket;
  AddressRecord m_server;
  NetClock m_clock;
  // Corrected by the receive thread while the game thread reads the time.
  std::atomic<int32_t> m_clockOffset{0};
  std::unique_ptr<uint8_t[]> m_streamBuffer;
  bool m_initialised = false;
  bool m_threaded = false;
  platform::Mutex m_mutex;
  platform::PriorityThread m_thread;
  std::atomic<bool> m_stopRequested{false};
  bool m_firstUpdateSeen = false;
  uint32_t m_firstUpdateTime = 0;
};

}  // namespace orka::tes2::net
