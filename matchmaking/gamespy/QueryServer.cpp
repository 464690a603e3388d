#include "matchmaking/gamespy/QueryServer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "matchmaking/gamespy/ValidationCoder.h"
#include "platform/net/Tick.h"

namespace orka::matchmaking::gamespy {
namespace {

QueryServer g_processRecord;

// A host whose callback never leaves the buffer empty would otherwise hold
// the game's main thread for good; this is far beyond any real answer.
constexpr int c_maxCallsPerPart = 4096;

QueryServer& resolve(QueryServer* record) { return record ? *record : g_processRecord; }

// The value behind "\keyword\": up to the next backslash or the end. False
// when the keyword is not in the text.
bool findValue(std::string_view text, std::string_view keyword, char (&value)[QrMaxQuery + 1], size_t& length) {
  size_t at = text.find(keyword);
  if (at == std::string_view::npos) return false;
  std::string_view rest = text.substr(at + keyword.size());
  length = std::min({rest.find('\\'), rest.size(), static_cast<size_t>(QrMaxQuery)});
  std::memcpy(value, rest.data(), length);
  value[length] = '\0';
  return true;
}

bool contains(std::string_view text, std::string_view keyword) { return text.find(keyword) != std::string_view::npos; }

void sendText(wsa::SocketHandle socket, const char* text, int length, const wsa::SockAddrIn& to) {
  // Failed sends are lost, never retried.
  if (socket != wsa::InvalidSocket) wsa::sendTo(socket, text, length, 0, to);
}

// Refills the whole-output budget for the time since its last refill.
void refillBudget(QueryServer& r, uint32_t now) {
  const uint64_t elapsed = now - r.outputBudgetTime;
  r.outputBudgetTime = now;
  const uint64_t gained = elapsed * static_cast<uint64_t>(QrOutputBytesPerSecond) / 1000;
  r.outputBudget = static_cast<int32_t>(
      std::min<int64_t>(QrOutputBurst, static_cast<int64_t>(r.outputBudget) + static_cast<int64_t>(std::min<uint64_t>(gained, QrOutputBurst))));
}

// Sends and takes the bytes from the whole-output budget.
void sendCharged(QueryServer& r, const char* text, int length, const wsa::SockAddrIn& to) {
  r.outputBudget -= length;
  r.outputBytes += static_cast<uint64_t>(length);
  sendText(r.querySocket, text, length, to);
}

void answerPart(QueryServer& r, const wsa::SockAddrIn& sender, QrReply& reply, QrCallback callback) {
  if (!callback) return;
  char buffer[QrCallbackBuffer];
  for (int call = 0; call < c_maxCallsPerPart; ++call) {
    std::memset(buffer, 0, sizeof buffer);
    callback(buffer, QrCallbackBuffer, r.userData);
    buffer[QrCallbackBuffer - 1] = '\0';
    const int length = static_cast<int>(std::strlen(buffer));
    if (length == 0) return;
    QueryServer::appendReply(&r, sender, reply, buffer, length);
  }
}

bool resolveAddress(const char* text, uint32_t& networkOrder) {
  if (wsa::parseInetAddress(text, networkOrder)) return true;
  std::vector<uint32_t> addresses;
  if (!wsa::lookupHost(text, addresses) || addresses.empty()) return false;
  networkOrder = addresses.front();
  return true;
}

wsa::SockAddrIn makeAddress(uint32_t networkOrder, int port) {
  wsa::SockAddrIn address;
  address.family = wsa::AfInet;
  address.port = wsa::hostToNet16(static_cast<uint16_t>(port));
  std::memcpy(address.address, &networkOrder, 4);
  return address;
}

// A few datagrams each update; the rest wait in the socket for the next
// frame, so a flood of queries cannot hold the game's frame.
void receiveSome(QueryServer& r) {
  if (r.queryPort == 0 || r.querySocket == wsa::InvalidSocket) return;
  for (int read = 0; read < QueryServer::MaxQueriesPerUpdate; ++read) {
    wsa::SocketSet set;
    wsa::setAdd(set, r.querySocket);
    if (wsa::pollReadable(&set) <= 0) return;
    char buffer[QrMaxQuery + 1];
    wsa::SockAddrIn sender;
    const int length = wsa::receiveFrom(r.querySocket, buffer, QrMaxQuery, 0, &sender);
    if (length < 0) {
      // An oversized datagram or a refusal from an earlier send is consumed
      // by the failed read; anything else could repeat for ever.
      const int error = wsa::lastError();
      if (error == wsa::MessageSize || error == wsa::ConnectionReset) continue;
      return;
    }
    QueryServer::parseQuery(&r, buffer, length, sender);
  }
}

}  // namespace

QueryServer& QueryServer::processRecord() { return g_processRecord; }

int qr_init(QueryServer** record, const char* address, int basePort, const char* gameName, const char* secretKey,
            QrCallback basic, QrCallback info, QrCallback rules, QrCallback players, void* userData,
            const QrMaster& master) {
  QueryServer* r = &g_processRecord;
  if (record) {
    *record = nullptr;
    r = new (std::nothrow) QueryServer;
    if (!r) return QrNoSocket;
  } else if (g_processRecord.querySocket != wsa::InvalidSocket || g_processRecord.started) {
    // A second start of the shared record replaces the first one's socket.
    QueryServer::shutdown(nullptr);
  }
  *r = QueryServer{};
  auto fail = [&](int result, wsa::SocketHandle socket) {
    if (socket != wsa::InvalidSocket) wsa::closeSocket(socket);
    wsa::cleanup();
    if (record) delete r;
    return result;
  };

  wsa::StartInfo startInfo;
  if (wsa::startup(wsa::makeVersion(1, 1), startInfo) != 0) {
    if (record) delete r;
    return QrNoSocket;
  }
  const wsa::SocketHandle socket = wsa::openSocket(wsa::AfInet, wsa::SockDgram, wsa::IpProtoUdp);
  if (socket == wsa::InvalidSocket) return fail(QrNoSocket, socket);

  uint32_t localAddress = 0;  // any local address
  if (address && *address && !resolveAddress(address, localAddress)) return fail(QrNoPort, socket);
  if (basePort < 0 || basePort > 0xffff) return fail(QrNoPort, socket);
  int port = -1;
  for (int p = basePort; p < basePort + QrPortsTried && p <= 0xffff; ++p) {
    if (wsa::bindSocket(socket, makeAddress(localAddress, p)) == 0) {
      port = p;
      break;
    }
  }
  if (port < 0) return fail(QrNoPort, socket);
  if (basePort == 0) {
    wsa::SockAddrIn bound;
    if (wsa::getSocketName(socket, bound) != 0) return fail(QrNoPort, socket);
    port = wsa::netToHost16(bound.port);
  }
  uint32_t nonBlocking = 1;
  wsa::controlSocket(socket, wsa::FionBio, &nonBlocking);

  r->querySocket = socket;
  r->heartbeatSocket = socket;
  std::snprintf(r->gameName, sizeof r->gameName, "%s", gameName ? gameName : "");
  std::snprintf(r->secretKey, sizeof r->secretKey, "%s", secretKey ? secretKey : "");
  r->basicCallback = basic;
  r->infoCallback = info;
  r->rulesCallback = rules;
  r->playersCallback = players;
  r->userData = userData;
  r->queryPort = port;
  r->queryCount = 1;
  r->datagramCount = 0;
  r->heartbeatRepeats = 1;
  r->lastHeartbeat = 0;
  r->weight = 0;
  r->senderWeights.clear();
  r->outputBudget = QrOutputBurst;
  r->outputBudgetTime = platform::tickCount();
  r->overBudget = 0;
  r->outputBytes = 0;
  r->started = true;

  // An unknown master is no error: heartbeats then go nowhere.
  uint32_t masterAddress = 0;
  if (master.host && *master.host && master.port > 0 && master.port <= 0xffff &&
      resolveAddress(master.host, masterAddress))
    r->master = makeAddress(masterAddress, master.port);

  if (record) *record = r;
  return QrOk;
}

void QueryServer::processQueries(QueryServer* record) {
  QueryServer& r = resolve(record);
  if (r.queryPort == 0) return;
  checkHeartbeat(&r);
  receiveSome(r);
}

void QueryServer::processLanQueries(QueryServer* record) { receiveSome(resolve(record)); }

void QueryServer::sendStateChanged(QueryServer* record) { sendHeartbeat(record, 1); }

void QueryServer::sendExiting(QueryServer* record) { sendHeartbeat(record, 2); }

void QueryServer::shutdown(QueryServer* record) {
  QueryServer& r = resolve(record);
  if (r.querySocket != wsa::InvalidSocket) wsa::closeSocket(r.querySocket);
  if (r.heartbeatSocket != wsa::InvalidSocket && r.heartbeatSocket != r.querySocket)
    wsa::closeSocket(r.heartbeatSocket);
  r.querySocket = wsa::InvalidSocket;
  r.heartbeatSocket = wsa::InvalidSocket;
  r.lastHeartbeat = 0;
  // Only a start that holds the socket layer releases it, so a second
  // shutdown cannot release another user's start.
  const bool started = r.started;
  r.started = false;
  if (&r != &g_processRecord) delete &r;
  if (started) wsa::cleanup();
}

void QueryServer::parseQuery(QueryServer* record, const char* text, int length, const wsa::SockAddrIn& sender) {
  QueryServer& r = resolve(record);
  if (!text || length < 0) return;
  ++r.queryCount;
  r.datagramCount = 0;
  if (r.heartbeatRepeats > 0) r.heartbeatRepeats = 0;

  // The weight falls by 150 a second; in 64 bits so a long quiet spell
  // cannot wrap the decay back to nothing.
  const uint32_t now = platform::tickCount();
  auto decayed = [now](const SenderWeight& w) {
    const uint64_t decay = (static_cast<uint64_t>(now - w.lastQueryTime) * 150 + 500) / 1000;
    return decay >= w.weight ? 0u : w.weight - static_cast<uint32_t>(decay);
  };
  refillBudget(r, now);
  uint32_t ip = 0;
  std::memcpy(&ip, sender.address, sizeof ip);
  auto it = r.senderWeights.find(ip);
  if (it == r.senderWeights.end()) {
    if (r.senderWeights.size() >= MaxSenders)
      std::erase_if(r.senderWeights, [&](const auto& entry) { return decayed(entry.second) == 0; });
    // Every remembered sender still weighs: a new one waits too.
    if (r.senderWeights.size() >= MaxSenders) {
      if (r.outputBudget > 0) sendCharged(r, "\\f\\", 3, sender);
      return;
    }
    it = r.senderWeights.emplace(ip, SenderWeight{0, now}).first;
  }
  SenderWeight& own = it->second;
  own.weight = decayed(own);
  own.lastQueryTime = now;
  r.weight = own.weight;
  r.lastQueryTime = now;
  if (own.weight > QrWeightLimit) {
    if (r.outputBudget > 0) sendCharged(r, "\\f\\", 3, sender);
    return;
  }
  const bool light = own.weight <= QrLightWeight;
  own.weight += QrWeightPerQuery;
  r.weight = own.weight;
  // The whole output's budget: a sender that asked often lately (answered or
  // not) stops short of the reserve, which stays for those that did not.
  if (r.outputBudget <= (light ? 0 : QrOutputReserve)) {
    ++r.overBudget;
    return;
  }

  const std::string_view query(text, static_cast<size_t>(length));
  if (contains(query, "\\queryid\\")) return;

  QrReply reply;
  char value[QrMaxQuery + 1];
  size_t valueLength = 0;
  int handled = 0;
  if (findValue(query, "\\echo\\", value, valueLength)) {
    ++handled;
    if (valueLength <= QrMaxEchoValue) {
      char piece[64 + QrMaxEchoValue];
      const int n = std::snprintf(piece, sizeof piece, "\\echoresponse\\%s", value);
      appendReply(&r, sender, reply, piece, n);
    }
  }
  if (handled < 4 && contains(query, "\\status\\")) {
    handled += 4;
    answerPart(r, sender, reply, r.basicCallback);
    answerPart(r, sender, reply, r.infoCallback);
    answerPart(r, sender, reply, r.rulesCallback);
    answerPart(r, sender, reply, r.playersCallback);
  }
  const std::pair<std::string_view, QrCallback> parts[] = {{"\\basic\\", r.basicCallback},
                                                           {"\\info\\", r.infoCallback},
                                                           {"\\rules\\", r.rulesCallback},
                                                           {"\\players\\", r.playersCallback}};
  for (const auto& [keyword, callback] : parts) {
    if (handled < 4 && contains(query, keyword)) {
      ++handled;
      answerPart(r, sender, reply, callback);
    }
  }
  char secure[QrMaxQuery + 1];
  size_t secureLength = 0;
  if (handled < 4 && findValue(query, "\\secure\\", secure, secureLength)) ++handled;

  if (secureLength > 0) {
    if (secureLength > QrMaxSecureValue) return;
    auto* bytes = reinterpret_cast<uint8_t*>(secure);
    keyedScramble(reinterpret_cast<const uint8_t*>(r.secretKey), std::strlen(r.secretKey), bytes, secureLength);
    char encoded[encodedLength(QrMaxSecureValue) + 1];
    encodeText(bytes, secureLength, encoded);
    char piece[sizeof encoded + 64];
    const int n = std::snprintf(piece, sizeof piece, "\\validate\\%s\\weight\\%u", encoded, r.weight);
    appendReply(&r, sender, reply, piece, n);
  }
  appendReply(&r, sender, reply, "\\final\\", 7);
  flushReply(&r, sender, reply);
}

void QueryServer::appendReply(QueryServer* record, const wsa::SockAddrIn& sender, QrReply& reply, const char* piece,
                              int pieceLength) {
  QueryServer& r = resolve(record);
  while (pieceLength > 0) {
    if (reply.length + pieceLength < QrDatagramText) {
      std::memcpy(reply.text + reply.length, piece, static_cast<size_t>(pieceLength));
      reply.length += pieceLength;
      return;
    }
    if (pieceLength <= QrDatagramText) {
      flushReply(&r, sender, reply);
      std::memcpy(reply.text, piece, static_cast<size_t>(pieceLength));
      reply.length = pieceLength;
      return;
    }
    // Too long for one datagram: cut before the last key that starts within
    // the first datagram's worth (keys open the 1st, 3rd, 5th... backslash).
    int cut = -1;
    int backslashes = 0;
    for (int i = 0; i < QrDatagramText; ++i) {
      if (piece[i] == '\\' && ++backslashes % 2 == 1) cut = i;
    }
    // One pair longer than a datagram (or no key at all) is dropped.
    if (cut <= 0) return;
    appendReply(&r, sender, reply, piece, cut);
    piece += cut;
    pieceLength -= cut;
  }
}

void QueryServer::flushReply(QueryServer* record, const wsa::SockAddrIn& sender, QrReply& reply) {
  QueryServer& r = resolve(record);
  if (reply.length <= 0) return;
  ++r.datagramCount;
  const int room = static_cast<int>(sizeof reply.text) - reply.length;
  const int n = std::snprintf(reply.text + reply.length, static_cast<size_t>(room), "\\queryid\\%d.%d",
                              r.queryCount, r.datagramCount);
  if (n > 0 && n < room) sendCharged(r, reply.text, reply.length + n, sender);
  reply.length = 0;
  reply.text[0] = '\0';
}

void QueryServer::sendHeartbeat(QueryServer* record, int stateChange) {
  QueryServer& r = resolve(record);
  char text[64 + sizeof r.gameName];
  int n = std::snprintf(text, sizeof text, "\\heartbeat\\%d\\gamename\\%s", r.queryPort, r.gameName);
  if (stateChange != 0 && n > 0 && n < static_cast<int>(sizeof text))
    n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "\\statechanged\\%d", stateChange);
  if (r.master.family == wsa::AfInet && n > 0 && n < static_cast<int>(sizeof text))
    sendText(r.heartbeatSocket, text, n, r.master);
  r.lastHeartbeat = platform::tickCount();
}

void QueryServer::checkHeartbeat(QueryServer* record) {
  QueryServer& r = resolve(record);
  if (r.heartbeatSocket == wsa::InvalidSocket) return;
  const uint32_t now = platform::tickCount();
  const uint32_t elapsed = now - r.lastHeartbeat;
  if (r.lastHeartbeat == 0 || elapsed > QrHeartbeatIntervalMs || now < r.lastHeartbeat) {
    sendHeartbeat(&r, 0);
  } else if (r.heartbeatRepeats > 0 && elapsed > QrHeartbeatRepeatMs) {
    sendHeartbeat(&r, 0);
    if (++r.heartbeatRepeats > QrHeartbeatRepeats) r.heartbeatRepeats = 0;
  }
}

}  // namespace orka::matchmaking::gamespy
