#include "engine/net/NetClient.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/ByteOrder.h"
#include "engine/core/Debug.h"
#include "engine/core/Profiler.h"
#include "engine/input/SocketFactory.h"
#include "engine/net/BitStream.h"
#include "engine/net/DatagramSocket.h"
#include "engine/net/NetStatus.h"
#include "engine/net/SocketSystem.h"
#include "engine/net/SocketWake.h"
#include "platform/sys/Thread.h"

namespace orka::tes2::net {

NetClient::NetClient() = default;

NetClient::~NetClient() { shutdown(); }

IBase* NetClient::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_INetClient) return static_cast<INetClient*>(this);
  return nullptr;
}

int32_t NetClient::init(bool threaded) {
  m_system = io::g_socketFactory;
  if (!m_system || !m_system->startup()) {
    m_system = nullptr;
    return NsSendFailed;
  }
  m_connection.reset(new (std::nothrow) NetConnection());
  m_receiveBuffer.reset(new (std::nothrow) uint8_t[c_maxDatagram + 1]());
  m_streamBuffer.reset(new (std::nothrow) uint8_t[c_maxDatagram + 1]());
  if (!m_connection || !m_receiveBuffer || !m_streamBuffer) return NsOutOfMemory;
  m_initialised = true;
  m_threaded = threaded;
  return NsOk;
}

void NetClient::dropSocket() {
  m_socket.reset();
}

int NetClient::readFromServer() {
  for (;;) {
    int n = m_socket->receiveFrom(m_receiveBuffer.get(), c_maxDatagram);
    if (n == DatagramSocket::c_dropped) continue;
    if (n <= 0) return 0;
    if (sameHostAndPort(m_socket->getPeerAddress().address, m_server.address)) return n;
    // A stranger's datagram: dropped, and the socket stays aimed at the server.
    m_socket->setPeerAddress(m_server);
  }
}

int32_t NetClient::connect(const std::string& address, int32_t port, bool blocking, const std::string& password,
                           uint32_t timeoutMs, const std::string& key) {
  if (!m_initialised) return NsSendFailed;
  // A new attempt may drop the socket the receive thread waits on.
  if (m_connection->state != NetConnection::Connecting) stopThread();
  int32_t result;
  do {
    result = connectStep(address, port, blocking, password, timeoutMs, key);
  } while (blocking && result == NsConnectPending);
  if (result != NsOk) return result;
  if (m_threaded && !m_thread.running()) {
    m_stopRequested = false;
    if (!m_thread.start("NetClientThread", [this] { threadLoop(); })) {
      ORKA_LOG(DTError) << "clientReceiveThread was not created successfully";
      shutdown();
      return NsNotOpen;
    }
    if (g_profiler) g_profiler->registerThread(m_thread.kernelHandle(), m_thread.kernelHandle(), "NetClientThread");
  }
  platform::sleepMs(50);
  return NsOk;
}

int32_t NetClient::connectStep(const std::string& address, int32_t port, bool blocking, const std::string& password,
                               uint32_t timeoutMs, const std::string& key) {
  std::lock_guard<platform::Mutex> lock(m_mutex);
  NetConnection& connection = *m_connection;
  if (connection.state != NetConnection::Connecting) {
    connection.reset();
    connection.state = NetConnection::Connecting;
    m_stopRequested = false;
    if (!m_system) return NsSendFailed;
    if (password.size() > c_maxPasswordLength) return NsWrongPassword;
    if (!m_socket) {
      m_socket = m_system->createConnected(address + ":" + std::to_string(port), false);
      if (!m_socket) return NsAttemptsExhausted;
      m_server = m_socket->getPeerAddress();
    }
    m_clockOffset = 0;
    m_clock.restart();
    m_attemptsLeft = 3;
    m_requestPending = true;
  }
  if (m_attemptsLeft < 1) {
    connection.state = NetConnection::Idle;
    dropSocket();
    return NsAttemptsExhausted;
  }
  uint32_t third = timeoutMs / 3;
  if (m_requestPending) {
    m_requestTime = localTime();
    uint8_t request[c_connectRequestSize] = {DgConnectRequest};
    request[6] = 1;
    putLE32(request + 8, c_protocolNumber);
    putLE32(request + 12, m_versionKey);
    std::memcpy(request + 16, password.data(), password.size());
    std::memcpy(request + 80, key.data(), std::min<size_t>(key.size(), 4));
    if (!m_socket->send(request, sizeof request)) {
      dropSocket();
      return NsSendFailed;
    }
    m_requestPending = false;
  }
  for (;;) {
    uint32_t waited = localTime() - m_requestTime;
    if (blocking && waited < third) {
      DatagramSocket* sockets[] = {m_socket.get()};
      m_system->select(float(third - waited) * 0.001f, sockets);
    }
    int n = readFromServer();
    if (n >= static_cast<int>(c_headerSize)) {
      const uint8_t* d = m_receiveBuffer.get();
      uint8_t type = datagramType(d);
      if ((type == DgAccept && n != static_cast<int>(c_acceptSize)) ||
          (type == DgRefuse && n != static_cast<int>(c_refuseSize)))
        return NsClientNewer;
      if (type == DgAccept) {
        m_serverConnectionId = d[8];
        // Wrapping arithmetic: the server's clock value is whatever it sent.
        m_clockOffset = static_cast<int32_t>(uint32_t(m_clockOffset) + getLE32(d + 9) - (localTime() + m_clockOffset));
        connection.setPeerAddress(m_server);
        uint8_t confirm[c_confirmSize] = {DgConfirm};
        confirm[6] = static_cast<uint8_t>(m_serverConnectionId);
        if (!m_socket->send(confirm, sizeof confirm)) return NsSendFailed;
        connection.state = NetConnection::Connected;
        connection.setId(static_cast<int32_t>(m_serverConnectionId));
        connection.lastReceiveTime = localTime();
        connection.lastPingTime = localTime();
        m_syncDeadBand = 5;
        m_syncPingInterval = 200;
        m_syncEnabled = true;
        m_synced = false;
        m_rttSampleCount = 0;
        return NsOk;
      }
      if (type == DgRefuse) {
        connection.state = NetConnection::Idle;
        dropSocket();
        return static_cast<int32_t>(getLE32(d + 8));
      }
    }
    if (!blocking || localTime() - m_requestTime >= third) break;
  }
  if (localTime() - m_requestTime > third) {
    m_requestPending = true;
    --m_attemptsLeft;
  }
  return NsConnectPending;
}

void NetClient::threadLoop() {
  while (!m_stopRequested) {
    DatagramSocket* sockets[] = {m_socket.get()};
    m_system->select(3.0f, sockets);
    std::lock_guard<platform::Mutex> lock(m_mutex);
    for (;;) {
      int32_t result = updateLocked();
      if (result == NsNothingToReceive || result == NsQueueFull) break;
    }
  }
}

void NetClient::stopThread() {
  if (!m_thread.running()) return;
  m_stopRequested = true;
  if (m_socket) wakeSocket(*m_socket);
  m_thread.join();
  if (g_profiler) g_profiler->unregisterThread(m_thread.kernelHandle());
}

void NetClient::shutdown() {
  stopThread();
  std::lock_guard<platform::Mutex> lock(m_mutex);
  if (m_socket) sendDisconnectLocked(NsDisconnected);
  m_receiveBuffer.reset();
  m_streamBuffer.reset();
  m_socket.reset();
  m_connection.reset();
  if (m_system) m_system->cleanup();
  m_system = nullptr;
  m_initialised = false;
}

int32_t NetClient::sendDisconnect(int32_t reason) {
  std::lock_guard<platform::Mutex> lock(m_mutex);
  return sendDisconnectLocked(reason);
}

int32_t NetClient::sendDisconnectLocked(int32_t reason) {
  if (!m_socket) return NsOk;
  uint8_t message[c_disconnectSize] = {DgDisconnect};
  message[6] = static_cast<uint8_t>(m_serverConnectionId);
  putLE32(message + 8, static_cast<uint32_t>(reason));
  m_socket->setPeerAddress(m_server);
  for (int i = 0; i < 3; ++i) m_socket->send(message, sizeof message);
  return NsOk;
}

int32_t NetClient::sendStream(const BitStream& stream, int32_t unused) {
  return send(stream.data(), stream.sizeInBytes(), unused);
}

int32_t NetClient::send(const void* bytes, uint32_t length, int32_t /*unused*/) {
  std::lock_guard<platform::Mutex> lock(m_mutex);
  if (!m_connection) return NsNotOpen;
  return m_connection->send(bytes, length);
}

int32_t NetClient::flush() {
  if (!m_initialised || !m_socket) return NsNotOpen;
  std::lock_guard<platform::Mutex> lock(m_mutex);
  return m_connection->flush(m_socket.get());
}

bool NetClient::canSend() {
  std::lock_guard<platform::Mutex> lock(m_mutex);
  return m_connection && m_connection->canSend();
}

bool NetClient::popDeliveryNotification(uint8_t& out) {
  std::lock_guard<platform::Mutex> lock(m_mutex);
  return m_connection && m_connection->popNotification(out);
}

int32_t NetClient::receive(void* buffer, uint32_t capacity, uint32_t& length) {
  std::lock_guard<platform::Mutex> lock(m_mutex);
  if (!m_connection) return NsNothingToReceive;
  return m_connection->receive(buffer, capacity, length);
}

int32_t NetClient::receiveStream(BitStream& stream) {
  if (!m_streamBuffer) return NsNothingToReceive;
  uint32_t length = 0;
  int32_t status = receive(m_streamBuffer.get(), c_maxDatagram, length);
  if (status != NsOk) return status;
  return stream.loadForReading(m_streamBuffer.get(), length) ? NsOk : NsTooLarge;
}

int32_t NetClient::update() {
  std::lock_guard<platform::Mutex> lock(m_mutex);
  return updateLocked();
}

int32_t NetClient::updateLocked() {
  uint32_t now = localTime();
  if (!m_firstUpdateSeen) {
    m_firstUpdateSeen = true;
    m_firstUpdateTime = now;
  }
  if (!m_initialised || !m_socket || !m_connection) return NsNothingToReceive;
  NetConnection& connection = *m_connection;
  if ((connection.state == NetConnection::Connecting || connection.state == NetConnection::Connected) &&
      connection.lastReceiveTime + m_timeoutMs < now)
    connection.pushStatus(NsTimedOut);
  if (connection.state == NetConnection::Connected) {
    uint32_t interval = c_pingInterval;
    if (m_syncEnabled && !m_synced) interval = std::min(m_syncPingInterval, c_pingInterval);
    if (connection.lastPingTime + interval < now) {
      uint8_t ping[c_pingSize] = {DgPing};
      ping[6] = static_cast<uint8_t>(m_serverConnectionId);
      putLE32(ping + 8, now);
      connection.sendPing(m_socket.get(), ping);
      connection.lastPingTime = now;
    }
  }
  for (;;) {
    int n = readFromServer();
    if (n <= 0) return NsNothingToReceive;
    if (n < static_cast<int>(c_headerSize)) return NsIgnored;
    uint32_t length = static_cast<uint32_t>(n);
    const uint8_t* d = m_receiveBuffer.get();
    now = localTime();
    connection.lastReceiveTime = now;
    switch (datagramType(d)) {
      case DgAccept:
        if (length == c_acceptSize) {
          uint8_t confirm[c_confirmSize] = {DgConfirm};
          confirm[6] = static_cast<uint8_t>(m_serverConnectionId);
          if (!m_socket->send(confirm, sizeof confirm)) return NsSendFailed;
        }
        break;
      case DgPong: {
        if (length != c_pongSize) break;
        if (d[16] == 1) connection.catchUp(datagramSequence(d));
        bool ok = connection.onAcknowledge(datagramAck(d), getLE32(d + 2));
        uint32_t roundTrip = now - getLE32(d + 8);
        connection.addRoundTripSample(roundTrip);
        if (m_syncEnabled) clockSample(roundTrip, getLE32(d + 12), now + m_clockOffset);
        if (!ok) sendDisconnectLocked(NsDisconnected);
        break;
      }
      case DgDisconnect:
        if (length != c_disconnectSize) break;
        connection.pushStatus(static_cast<int32_t>(getLE32(d + 8)));
        connection.pushStatus(NsDisconnected);
        return NsDisconnected;
      case DgPing: {
        if (length != c_pingSize) break;
        if (d[12] == 1) connection.catchUp(datagramSequence(d));
        bool ok = connection.onAcknowledge(datagramAck(d), getLE32(d + 2));
        uint8_t pong[c_pongSize] = {DgPong};
        pong[6] = static_cast<uint8_t>(m_serverConnectionId);
        std::memcpy(pong + 8, d + 8, 4);
        putLE32(pong + 12, now + m_clockOffset);
        if (connection.sendPong(pong, m_socket.get()) != NsOk) {
          connection.pushStatus(NsSendFailed);
          return NsSendFailed;
        }
        if (!ok) sendDisconnectLocked(NsDisconnected);
        break;
      }
      case DgData: {
        bool ok = true;
        int32_t result = connection.receiveData(d, length, now, ok);
        if (!ok) sendDisconnectLocked(NsDisconnected);
        return result;
      }
      default:
        return NsIgnored;
    }
  }
}

void NetClient::clockSample(uint32_t roundTrip, uint32_t serverTime, uint32_t syncTime) {
  if (roundTrip > 0 && roundTrip < 1000) {
    m_rttSamples[m_rttSampleCount++] = roundTrip;
    if (m_rttSampleCount >= 32) {
      m_rttSampleCount = 0;
      m_synced = true;
    }
  }
  if (!m_synced) return;
  uint32_t sorted[32];
  std::copy(std::begin(m_rttSamples), std::end(m_rttSamples), sorted);
  std::sort(std::begin(sorted), std::end(sorted));
  m_rttRanks[0] = sorted[10];
  m_rttRanks[1] = sorted[15];
  m_rttRanks[2] = sorted[26];
  if (roundTrip > m_rttRanks[0]) return;
  uint32_t d = roundTrip / 2 + serverTime - syncTime;
  int32_t correction = static_cast<int32_t>(d);
  if (correction < 0 || correction > m_syncDeadBand) m_clockOffset = static_cast<int32_t>(uint32_t(m_clockOffset) + d);
}

float NetClient::getPacketLoss() const { return m_socket ? m_socket->getPacketLoss() : 0.0f; }

void NetClient::setPacketLoss(float loss) {
  // The receive thread answers pings through the socket.
  std::lock_guard<platform::Mutex> lock(m_mutex);
  if (m_socket) m_socket->setPacketLoss(loss);
}

void NetClient::setTimeout(uint32_t ms) {
  std::lock_guard<platform::Mutex> lock(m_mutex);
  m_timeoutMs = ms;
}

void NetClient::setStatisticsEnabled(bool on) {
  std::lock_guard<platform::Mutex> lock(m_mutex);
  if (m_connection) m_connection->statisticsEnabled = on;
}

bool NetClient::getStatisticsEnabled() const {
  return m_connection && m_connection->statisticsEnabled;
}

bool NetClient::isConnected() const { return m_connection && m_connection->state == NetConnection::Connected; }

bool NetClient::getRoundTripTime(uint32_t& ms) {
  std::lock_guard<platform::Mutex> lock(m_mutex);
  if (!m_connection) return false;
  ms = m_connection->lastRoundTrip();
  return true;
}

bool NetClient::getStatistics(ConnectionStatistics& out) {
  std::lock_guard<platform::Mutex> lock(m_mutex);
  return m_connection && m_connection->getStatistics(out);
}

}  // namespace orka::tes2::net
