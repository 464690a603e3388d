#include "engine/net/NetServer.h"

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
#include "engine/net/SocketAddress.h"
#include "engine/net/SocketSystem.h"
#include "engine/net/SocketWake.h"

namespace orka::tes2::net {

namespace wsa = platform::wsa;

namespace {

constexpr uint32_t c_maxInfoSources = 4096;

// The text of a zero-padded field: up to its first zero byte.
std::string fieldText(const uint8_t* field, size_t size) {
  size_t n = 0;
  while (n < size && field[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(field), n);
}

// "a.b.c.d", for log lines about an address rather than one of its ports.
std::string hostText(const SocketAddress& address) {
  std::string text;
  addressToText(address, text);
  return text.substr(0, text.rfind(':'));
}

// Why a join was refused, for the audit line.
const char* refusalText(int32_t reason) {
  switch (reason) {
    case NsBanned: return "banned";
    case NsServerFull: return "server full";
    case NsWrongPassword: return "wrong password";
    case NsReservedOnly: return "reserved slots only";
    case NsClientOlder: return "client older than the server";
    case NsClientNewer: return "client newer than the server";
    default: return "refused";
  }
}

uint32_t storedIp(const SocketAddress& address) {
  uint32_t ip;
  std::memcpy(&ip, address.address, sizeof ip);
  return ip;
}

}  // namespace

NetServer::NetServer() = default;

NetServer::~NetServer() { close(); }

IBase* NetServer::queryInterface(InterfaceId iid) {
  if (iid == IID_IBase || iid == IID_INetServer) return static_cast<INetServer*>(this);
  return nullptr;
}

int32_t NetServer::open(const std::string& address, int32_t port, bool threaded) {
  if (m_isOpen) close();
  m_system = io::g_socketFactory;
  if (!m_system || !m_system->startup()) {
    m_system = nullptr;
    return NsSendFailed;
  }
  m_clock.restart();
  std::string text = address + ":" + std::to_string(port);
  m_socket = m_system->createBound(text, false);
  if (!m_socket) {
    close();
    return NsSendFailed;
  }
  m_boundAddress = text;
  m_port = port;
  m_receiveBuffer.reset(new (std::nothrow) uint8_t[c_maxDatagram + 1]());
  m_secondBuffer.reset(new (std::nothrow) uint8_t[c_maxDatagram + 1]());
  if (!m_receiveBuffer || !m_secondBuffer) {
    close();
    return NsOutOfMemory;
  }
  m_freeIds.clear();
  for (uint32_t id = m_maxConnections; id-- > 0;) m_freeIds.push_back(id);
  m_receiveCursor = 0;
  m_maintained = false;
  m_isOpen = true;
  m_threaded = threaded;
  if (threaded) {
    m_stopRequested = false;
    if (!m_thread.start("NetServerThread", [this] { threadLoop(); })) {
      ORKA_LOG(DTError) << "serverReceiveThread was not created successfully";
      close();
      return NsNotOpen;
    }
    if (g_profiler) g_profiler->registerThread(m_thread.kernelHandle(), m_thread.kernelHandle(), "NetServerThread");
  }
  return NsOk;
}

void NetServer::close() {
  // The thread first: a peer it confirmed after the last pass would go untold.
  stopThread();
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  if (m_socket) {
    for (auto& [id, connection] : m_connections)
      if (connection->state == NetConnection::Connecting || connection->state == NetConnection::Connected)
        disconnectLocked(id, m_closeReason);
    // A peer that has our accept takes itself for connected; once is enough,
    // as it has not yet shown that it receives at its address.
    for (const Unconfirmed& waiting : m_unconfirmed) sendDisconnect(waiting.from, m_closeReason);
  }
  m_closeReason = NsDisconnected;
  m_connections.clear();
  m_unconfirmed.clear();
  std::fill(std::begin(m_offered), std::end(m_offered), uint16_t{0});
  m_pendingRemoval.clear();
  m_receiveBuffer.reset();
  m_secondBuffer.reset();
  m_socket.reset();
  if (m_system) m_system->cleanup();
  m_system = nullptr;
  m_isOpen = false;
}

void NetServer::stopThread() {
  if (!m_thread.running()) return;
  m_stopRequested = true;
  // Closing need not wait out the thread's socket wait.
  if (m_socket) wakeSocket(*m_socket);
  m_runMutex.lock();
  m_thread.join();
  m_runMutex.unlock();
  if (g_profiler) g_profiler->unregisterThread(m_thread.kernelHandle());
}

void NetServer::threadLoop() {
  while (!m_stopRequested) {
    if (!m_runMutex.tryLock()) break;
    DatagramSocket* sockets[] = {m_socket.get()};
    m_system->select(3.0f, sockets);
    {
      std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
      maintain();
      readDatagrams();
    }
    m_runMutex.unlock();
  }
}

NetConnection* NetServer::find(uint32_t id) const {
  auto it = m_connections.find(id);
  return it == m_connections.end() ? nullptr : it->second.get();
}

int32_t NetServer::sendStream(uint32_t id, const BitStream& stream, int32_t unused) {
  return send(id, stream.data(), stream.sizeInBytes(), unused);
}

int32_t NetServer::send(uint32_t id, const void* bytes, uint32_t length, int32_t /*unused*/) {
  // Under the mutex: the receive thread inserts and removes connections.
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  NetConnection* connection = find(id);
  if (!connection) return NsUnknownConnection;
  return connection->send(bytes, length);
}

int32_t NetServer::flush(uint32_t id) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  NetConnection* connection = find(id);
  if (!connection) return NsNotOpen;
  connection->flush(m_socket.get());
  return NsOk;
}

bool NetServer::canSend(uint32_t id) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  NetConnection* connection = find(id);
  return connection && connection->canSend();
}

int32_t NetServer::flushAll() {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  if (!m_isOpen) return NsNotOpen;
  for (auto& entry : m_connections) entry.second->flush(m_socket.get());
  return NsOk;
}

int32_t NetServer::receive(uint32_t& id, void* buffer, uint32_t capacity, uint32_t& length) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  for (auto it = m_connections.lower_bound(m_receiveCursor); it != m_connections.end(); ++it) {
    int32_t status = it->second->receive(buffer, capacity, length);
    if (status != NsNothingToReceive) {
      m_receiveCursor = it->first;
      id = it->first;
      return status;
    }
  }
  m_receiveCursor = 0;
  return NsNothingToReceive;
}

int32_t NetServer::update(uint32_t& /*id*/) {
  if (!m_isOpen) return NsNothingToReceive;
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  maintain();
  readDatagrams();
  return NsNothingToReceive;
}

void NetServer::maintain() {
  uint32_t now = m_clock.nowMs();
  for (auto& [id, connection] : m_connections) {
    if (connection->lastPingTime + c_pingInterval < now) {
      uint8_t ping[c_pingSize] = {DgPing};
      ping[6] = m_controlByte;
      putLE32(ping + 8, now);
      connection->sendPing(m_socket.get(), ping);
      connection->lastPingTime = now;
    }
    if ((connection->state == NetConnection::Connecting || connection->state == NetConnection::Connected) &&
        connection->lastReceiveTime + m_timeoutMs < now) {
      if (connection->state == NetConnection::Connecting)
        disconnectLocked(id, NsTimedOut);
      else
        connection->pushStatus(NsTimedOut);
    }
  }
  // A request nobody confirms (a forged or flooding sender) is forgotten after a few seconds.
  std::erase_if(m_unconfirmed, [&](const Unconfirmed& u) {
    if (now - u.since <= m_unconfirmedMs) return false;
    --m_offered[u.id & 0xff];
    return true;
  });
  if (m_maintained) {
    m_keySlotsTimeLeft -= static_cast<int32_t>(now - m_lastUpdateTime);
    if (m_keySlotsTimeLeft < 0 && m_keySlots > 0) m_keySlots = 0;
  }
  m_maintained = true;
  m_lastUpdateTime = now;
  for (uint32_t id : m_pendingRemoval) {
    if (m_connections.erase(id)) m_freeIds.push_back(id);
  }
  m_pendingRemoval.clear();
  m_receiveCursor = 0;
}

void NetServer::readDatagrams() {
  if (!m_socket || !m_receiveBuffer) return;
  for (;;) {
    int n = m_socket->receiveFrom(m_receiveBuffer.get(), c_maxDatagram);
    if (n == DatagramSocket::c_dropped) continue;
    if (n <= 0) break;
    ++m_datagramsReceived;
    if (n < static_cast<int>(c_headerSize)) continue;
    AddressRecord from = m_socket->getPeerAddress();
    handleDatagram(m_receiveBuffer.get(), static_cast<uint32_t>(n), from, m_clock.nowMs());
  }
}

void NetServer::handleDatagram(const uint8_t* d, uint32_t length, const AddressRecord& from, uint32_t now) {
  uint8_t type = datagramType(d);
  if (type == DgInfoQuery) {
    answerInfoQuery(from, now);
    return;
  }
  if (type == DgConnectRequest) {
    if (length == c_connectRequestSize) handleConnectRequest(d, from, now);
    return;
  }
  uint32_t id = d[6];
  NetConnection* connection = find(id);
  if (!connection || !sameHostAndPort(from.address, connection->getPeerAddress().address)) {
    // Only a peer that received our accept at its address knows the id it offered.
    if (Unconfirmed* waiting = findUnconfirmed(from.address); waiting && waiting->id == id) {
      if (type == DgConfirm) {
        if (length == c_confirmSize) confirm(from.address, id, now);
      } else {
        sendAccept(from, id);
      }
    }
    return;
  }
  connection->lastReceiveTime = now;
  if (connection->state != NetConnection::Connected) return;
  switch (type) {
    case DgPong:
      if (length != c_pongSize) return;
      if (d[16] == 1) connection->catchUp(datagramSequence(d));
      {
        bool ok = connection->onAcknowledge(datagramAck(d), getLE32(d + 2));
        connection->addRoundTripSample(now - getLE32(d + 8));
        if (!ok) connection->pushStatus(NsDisconnected);
      }
      return;
    case DgDisconnect:
      if (length != c_disconnectSize) return;
      connection->pushStatus(static_cast<int32_t>(getLE32(d + 8)));
      connection->pushStatus(NsDisconnected);
      return;
    case DgPing: {
      if (length != c_pingSize) return;
      if (d[12] == 1) connection->catchUp(datagramSequence(d));
      bool ok = connection->onAcknowledge(datagramAck(d), getLE32(d + 2));
      uint8_t pong[c_pongSize] = {DgPong};
      pong[6] = m_controlByte;
      std::memcpy(pong + 8, d + 8, 4);
      putLE32(pong + 12, now);
      if (connection->sendPong(pong, m_socket.get()) != NsOk)
        connection->pushStatus(NsSendFailed);
      else if (!ok)
        connection->pushStatus(NsDisconnected);
      return;
    }
    case DgData: {
      bool ok = true;
      connection->receiveData(d, length, now, ok);
      if (!ok) connection->pushStatus(NsDisconnected);
      return;
    }
    default:
      return;
  }
}

void NetServer::answerInfoQuery(const AddressRecord& from, uint32_t now) {
  // A per-source budget keeps the server from amplifying forged queries.
  uint32_t ip = storedIp(from.address);
  if (m_infoReplies.size() >= c_maxInfoSources && !m_infoReplies.count(ip)) {
    for (auto it = m_infoReplies.begin(); it != m_infoReplies.end();)
      it = now - it->second.start >= 1000 ? m_infoReplies.erase(it) : std::next(it);
    if (m_infoReplies.size() >= c_maxInfoSources) return;
  }
  InfoWindow& window = m_infoReplies.try_emplace(ip, InfoWindow{now, 0}).first->second;
  if (now - window.start >= 1000) window = {now, 0};
  if (window.count >= m_infoReplyLimit) return;
  // The whole has its budget too: a reply is 136 bytes for a query of 7.
  if (now - m_allInfoReplies.start >= 1000) m_allInfoReplies = {now, 0};
  const uint32_t room = window.count == 0 ? m_allInfoReplyLimit : m_allInfoReplyLimit - m_allInfoReplyLimit / 5;
  if (m_allInfoReplies.count >= room) return;
  ++m_allInfoReplies.count;
  ++window.count;
  uint8_t reply[c_infoReplySize] = {DgInfoReply};
  reply[6] = 1;
  std::memcpy(reply + 8, m_name.data(), m_name.size() < 32 ? m_name.size() : 32);
  sendTo(from, reply, sizeof reply);
}

void NetServer::handleConnectRequest(const uint8_t* d, const AddressRecord& from, uint32_t now) {
  if (isBanned(from.address)) {
    refuse(from, NsBanned);
    return;
  }
  uint32_t existing = 0;
  NetConnection* known = nullptr;
  for (auto& [id, connection] : m_connections) {
    if (sameHostAndPort(connection->getPeerAddress().address, from.address)) {
      existing = id;
      known = connection.get();
      break;
    }
  }
  std::string given = fieldText(d + 16, 32);
  bool passwordOk = m_password.empty() || given == m_password;
  bool reservedOk = m_reservedPassword.empty() || given == m_reservedPassword;
  if (m_reservedSlots <= 0) {
    if (!passwordAdmits(from, passwordOk, NsWrongPassword)) return;
  } else if (!passwordAdmits(from, passwordOk || reservedOk, NsReservedOnly)) {
    return;
  }
  uint32_t protocol = getLE32(d + 8);
  uint32_t key = getLE32(d + 12);
  if (protocol != c_protocolNumber || key != m_versionKey) {
    bool older = protocol != c_protocolNumber ? protocol < c_protocolNumber : key < m_versionKey;
    refuse(from, older ? NsClientOlder : NsClientNewer);
    return;
  }
  if (known) {
    // A repeated request of a peer already in (its confirm was lost) gets its id again.
    if (known->state == NetConnection::Connected) sendAccept(from, existing);
    return;
  }
  if (Unconfirmed* waiting = findUnconfirmed(from.address)) {
    // A repeated request does not renew its time.
    sendAccept(from, waiting->id);
    return;
  }
  bool reservedPassword = reservedOk && !m_reservedPassword.empty() && given == m_reservedPassword;
  bool reservedSlot = false;
  if (int32_t reason = slotFor(reservedPassword, d + 80, false, reservedSlot); reason != NsOk) {
    refuse(from, reason);
    return;
  }
  if (m_maxWithoutPlayerPerAddress > 0 && withoutPlayer(from.address) >= m_maxWithoutPlayerPerAddress) {
    refuse(from, NsServerFull);
    return;
  }
  uint32_t id = 0;
  if (!offerId(id)) return;
  limitUnconfirmed(from);
  if (m_unconfirmed.size() >= c_maxUnconfirmed) forgetUnconfirmed(m_unconfirmed.begin());
  Unconfirmed waiting;
  waiting.from = from;
  waiting.id = id;
  waiting.since = now;
  waiting.reservedPassword = reservedPassword;
  std::memcpy(waiting.key, d + 80, sizeof waiting.key);
  m_unconfirmed.push_back(waiting);
  ++m_offered[id & 0xff];
  sendAccept(from, id);
}

NetServer::Unconfirmed* NetServer::findUnconfirmed(const SocketAddress& from) {
  for (Unconfirmed& waiting : m_unconfirmed)
    if (sameHostAndPort(waiting.from.address, from)) return &waiting;
  return nullptr;
}

void NetServer::forgetUnconfirmed(std::vector<Unconfirmed>::iterator it) {
  --m_offered[it->id & 0xff];
  m_unconfirmed.erase(it);
}

bool NetServer::offerId(uint32_t& id) const {
  if (m_freeIds.empty()) return false;
  // The free list hands out its back first; spreading the offers keeps two
  // peers that confirm at once from wanting the same id.
  for (auto it = m_freeIds.rbegin(); it != m_freeIds.rend(); ++it) {
    if (m_offered[*it & 0xff] == 0) {
      id = *it;
      return true;
    }
  }
  id = m_freeIds.back();
  return true;
}

uint32_t NetServer::withoutPlayer(const SocketAddress& from) const {
  if (m_maxWithoutPlayerPerAddress == 0) return 0;
  uint32_t held = 0;
  for (const auto& [id, connection] : m_connections)
    if (!connection->joined && connection->state == NetConnection::Connected &&
        sameHost(connection->getPeerAddress().address, from))
      ++held;
  return held;
}

int32_t NetServer::slotFor(bool reservedPassword, const uint8_t* key, bool take, bool& reservedSlot) {
  int32_t count = static_cast<int32_t>(m_connections.size());
  int32_t maxConnections = static_cast<int32_t>(m_maxConnections);
  reservedSlot = false;
  if (m_reservedSlots > 0) {
    if (reservedPassword && m_reservedSlotsFree > 0) {
      if (take) --m_reservedSlotsFree;
      reservedSlot = true;
    } else if (m_keySlots + count + m_reservedSlotsFree >= maxConnections) {
      return m_reservedSlotsFree > 0 ? NsReservedOnly : NsServerFull;
    }
  }
  if (!reservedSlot && m_keySlots > 0) {
    bool keyMatches = true;
    for (size_t i = 0; i < m_slotKey.size() && i < 4; ++i)
      if (static_cast<uint8_t>(m_slotKey[i]) != key[i]) keyMatches = false;
    if (keyMatches) {
      if (take) --m_keySlots;
    } else if (m_reservedSlotsFree + count + m_keySlots >= maxConnections) {
      return NsServerFull;
    }
  }
  if (!reservedSlot && count >= maxConnections) return NsServerFull;
  return NsOk;
}

void NetServer::confirm(const SocketAddress& from, uint32_t id, uint32_t now) {
  auto waiting = std::find_if(m_unconfirmed.begin(), m_unconfirmed.end(),
                              [&](const Unconfirmed& u) { return sameHostAndPort(u.from.address, from); });
  if (waiting == m_unconfirmed.end()) return;
  const Unconfirmed peer = *waiting;
  forgetUnconfirmed(waiting);
  // A ban may have come while it waited.
  if (isBanned(from)) {
    sendDisconnect(peer.from, NsBanned);
    return;
  }
  auto freeId = std::find(m_freeIds.begin(), m_freeIds.end(), id);
  bool reservedSlot = false;
  // Another peer may have confirmed first: the slot, or the id offered, is gone.
  int32_t reason = freeId == m_freeIds.end() ? NsServerFull : slotFor(peer.reservedPassword, peer.key, false, reservedSlot);
  if (reason == NsOk && m_maxWithoutPlayerPerAddress > 0 && withoutPlayer(from) >= m_maxWithoutPlayerPerAddress) reason = NsServerFull;
  if (reason != NsOk) {
    sendDisconnect(peer.from, reason);
    return;
  }
  slotFor(peer.reservedPassword, peer.key, true, reservedSlot);
  m_freeIds.erase(freeId);
  auto connection = std::make_unique<NetConnection>();
  connection->state = NetConnection::Connected;
  connection->setPeerAddress(peer.from);
  connection->setLogLimit(&m_peerLines);
  connection->setId(static_cast<int32_t>(id));
  connection->lastReceiveTime = now;
  connection->lastPingTime = now;
  connection->connectingSince = now;
  connection->usesReservedSlot = reservedSlot;
  connection->pushStatus(NsNewConnection);
  m_connections[id] = std::move(connection);
}

void NetServer::sendDisconnect(const AddressRecord& to, int32_t reason) {
  uint8_t message[c_disconnectSize] = {DgDisconnect};
  message[6] = m_controlByte;
  putLE32(message + 8, static_cast<uint32_t>(reason));
  sendTo(to, message, sizeof message);
}

bool NetServer::passwordAdmits(const AddressRecord& from, bool correct, int32_t reason) {
  const uint32_t ip = storedIp(from.address);
  // Locked out, even the right password waits: a guesser learns nothing meanwhile.
  if (m_passwordLockout.lockedOut(ip)) {
    refuse(from, reason);
    return false;
  }
  if (correct) return true;
  if (m_passwordLockout.fail(ip)) {
    ORKA_LOG(DTLog) << "Server password: " << hostText(from.address) << " locked out for " << m_passwordLockout.seconds()
                    << " s after " << m_passwordLockout.maxFailures() << " wrong passwords";
  }
  refuse(from, reason);
  return false;
}

void NetServer::limitUnconfirmed(const AddressRecord& from) {
  uint32_t held = 0;
  auto oldest = m_unconfirmed.end();
  for (auto it = m_unconfirmed.begin(); it != m_unconfirmed.end(); ++it) {
    if (!sameHost(it->from.address, from.address)) continue;
    ++held;
    if (oldest == m_unconfirmed.end() || static_cast<int32_t>(it->since - oldest->since) < 0) oldest = it;
  }
  if (held < m_maxUnconfirmedPerAddress || oldest == m_unconfirmed.end()) return;
  // A real client there learns that it is not in.
  sendDisconnect(oldest->from, NsServerFull);
  forgetUnconfirmed(oldest);
  const uint32_t now = m_clock.nowMs();
  const uint32_t ip = storedIp(from.address);
  auto logged = m_unconfirmedLogged.find(ip);
  if (logged != m_unconfirmedLogged.end() && now - logged->second < 60000) return;
  if (m_unconfirmedLogged.size() >= c_maxInfoSources) m_unconfirmedLogged.clear();
  m_unconfirmedLogged[ip] = now;
  ORKA_LOG(DTLog) << "Connect requests: " << hostText(from.address) << " holds " << m_maxUnconfirmedPerAddress
                  << " unconfirmed; its oldest is forgotten (logged once a minute)";
}

void NetServer::sendTo(const AddressRecord& to, const uint8_t* d, uint32_t length) {
  m_socket->setPeerAddress(to);
  m_socket->send(d, static_cast<int>(length));
}

void NetServer::sendAccept(const AddressRecord& to, uint32_t id) {
  uint8_t accept[c_acceptSize] = {DgAccept};
  accept[6] = m_controlByte;
  accept[8] = static_cast<uint8_t>(id);
  putLE32(accept + 9, m_clock.nowMs());
  sendTo(to, accept, sizeof accept);
}

void NetServer::refuse(const AddressRecord& to, int32_t reason) {
  if (std::string more; m_refusedJoinLogs[reason].take(more))
    ORKA_LOG(DTLog) << "Join refused: " << hostText(to.address) << " (" << refusalText(reason) << ", reason " << reason
                    << ")" << more;
  uint8_t refusal[c_refuseSize] = {DgRefuse};
  refusal[6] = m_controlByte;
  putLE32(refusal + 8, static_cast<uint32_t>(reason));
  sendTo(to, refusal, sizeof refusal);
}

int32_t NetServer::disconnect(uint32_t id, int32_t reason) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  return disconnectLocked(id, reason);
}

int32_t NetServer::disconnectLocked(uint32_t id, int32_t reason) {
  NetConnection* connection = find(id);
  if (!connection) return NsNotOpen;
  for (uint32_t pending : m_pendingRemoval)
    if (pending == id) return NsNotOpen;
  if (connection->usesReservedSlot && m_reservedSlotsFree < m_reservedSlots) ++m_reservedSlotsFree;
  if (m_socket) {
    uint8_t message[c_disconnectSize] = {DgDisconnect};
    message[6] = m_controlByte;
    putLE32(message + 8, static_cast<uint32_t>(reason));
    for (int i = 0; i < 3; ++i) sendTo(connection->getPeerAddress(), message, sizeof message);
  }
  connection->state = NetConnection::Idle;
  m_pendingRemoval.push_back(id);
  return NsOk;
}

void NetServer::setTimeout(uint32_t ms) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  m_timeoutMs = ms;
}

void NetServer::setVersionKey(uint32_t key) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  m_versionKey = key;
}

void NetServer::setName(const std::string& name) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  m_name = name;
}

void NetServer::setInfoReplyLimit(uint32_t perSecond) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  m_infoReplyLimit = perSecond;
}

void NetServer::setAllInfoReplyLimit(uint32_t perSecond) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  m_allInfoReplyLimit = perSecond;
}

uint32_t NetServer::datagramsReceived() const {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  return m_datagramsReceived;
}

bool NetServer::setPassword(const std::string& password) {
  if (password.size() > c_maxPasswordLength) return false;
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  m_password = password;
  return true;
}

bool NetServer::setKeySlots(const std::string& key, int32_t count) {
  if (key.size() > 4) return false;
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  m_slotKey = key;
  m_keySlots = count;
  m_keySlotsTimeLeft = 180000;
  return true;
}

bool NetServer::setReservedPassword(const std::string& password, int32_t count) {
  if (password.size() > c_maxPasswordLength) return false;
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  m_reservedPassword = password;
  m_reservedSlots = m_reservedSlotsFree = count;
  return true;
}

void NetServer::setMaxConnections(uint32_t count) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  if (count <= 256) m_maxConnections = count;
}

bool NetServer::isBanned(const SocketAddress& address) const {
  for (const Ban& ban : m_bans)
    if (sameHost(ban.address, address)) return true;
  return false;
}

bool NetServer::addBannedAddress(const std::string& address) {
  SocketAddress resolved{};
  if (resolveAddress(address, resolved, nullptr) != ResolveOk) return false;
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  m_bans.push_back({resolved, m_banTag});
  return true;
}

bool NetServer::removeBannedAddress(const std::string& address) {
  SocketAddress resolved{};
  if (resolveAddress(address, resolved, nullptr) != ResolveOk) return false;
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  for (auto it = m_bans.begin(); it != m_bans.end(); ++it) {
    if (sameHost(it->address, resolved)) {
      m_bans.erase(it);
      return true;
    }
  }
  return false;
}

void NetServer::clearBannedAddresses() {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  m_bans.clear();
}

bool NetServer::getBannedAddresses(std::vector<std::string>& out) const {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  for (const Ban& ban : m_bans) {
    std::string text;
    addressToText(ban.address, text);
    out.push_back(text);
  }
  return true;
}

std::vector<float> NetServer::getBanTags() const {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  std::vector<float> tags;
  for (const Ban& ban : m_bans) tags.push_back(ban.tag);
  return tags;
}

bool NetServer::popDeliveryNotification(uint32_t id, uint8_t& out) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  NetConnection* connection = find(id);
  return connection && connection->popNotification(out);
}

uint32_t NetServer::getConnectionCount() const {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  return static_cast<uint32_t>(m_connections.size());
}

float NetServer::getPacketLoss() const { return m_socket ? m_socket->getPacketLoss() : 0.0f; }

void NetServer::setPacketLoss(float loss) {
  // The receive thread sends through the socket too.
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  if (m_socket) m_socket->setPacketLoss(loss);
}

void NetServer::setStatisticsEnabled(uint32_t id, bool on) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  if (NetConnection* connection = find(id)) connection->statisticsEnabled = on;
}

bool NetServer::getStatisticsEnabled(uint32_t id) const {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  NetConnection* connection = find(id);
  return connection && connection->statisticsEnabled;
}

bool NetServer::getStatistics(uint32_t id, ConnectionStatistics& out) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  NetConnection* connection = find(id);
  return connection && connection->getStatistics(out);
}

bool NetServer::getRoundTripTime(uint32_t id, uint32_t& ms) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  NetConnection* connection = find(id);
  if (!connection) return false;
  ms = connection->lastRoundTrip();
  return true;
}

bool NetServer::getAddressString(uint32_t id, std::string& out) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  NetConnection* connection = find(id);
  if (!connection) return false;
  addressToText(connection->getPeerAddress().address, out);
  return true;
}

uint32_t NetServer::getAddress(int32_t id) {
  if (id == -1) {
    SocketAddress own{};
    return resolveAddress(m_boundAddress, own, nullptr) == ResolveOk ? storedIp(own) : 0;
  }
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  NetConnection* connection = find(static_cast<uint32_t>(id));
  return connection ? storedIp(connection->getPeerAddress().address) : 0;
}

void NetServer::markJoined(uint32_t id) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  if (NetConnection* connection = find(id)) connection->joined = true;
}

void NetServer::setCloseReason(int32_t reason) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  m_closeReason = reason;
}

void NetServer::setWithoutPlayerLimit(uint32_t perAddress) {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  m_maxWithoutPlayerPerAddress = perAddress;
}

size_t NetServer::unconfirmedCount() const {
  std::lock_guard<platform::Mutex> lock(m_connectionsMutex);
  return m_unconfirmed.size();
}

std::string NetServer::getHostAddressString() const {
  SocketAddress own{};
  if (resolveAddress(m_boundAddress, own, nullptr) != ResolveOk) return {};
  std::string text;
  addressToText(own, text);
  return text.substr(0, text.rfind(':'));
}

uint16_t NetServer::boundPort() const {
  SocketAddress self{};
  if (!m_socket || wsa::getSocketName(m_socket->getHandle(), self) != 0) return 0;
  return wsa::netToHost16(self.port);
}

}  // namespace orka::tes2::net
