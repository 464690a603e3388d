// The master server exchange of the server list: connection, challenge and
// list request, then the enciphered reply read and parsed as it arrives.
//
// Reply layout: one byte, the key header length L XORed with ListHeaderXor
// (a signed byte, at least 6); L header bytes, the first six XORed with the
// validation key, which key the cipher; then everything enciphered:
//   "cmp":            { 4 bytes IPv4 (network order), 2 bytes port (high first) } "\final\"
//   "groups"/"info2": "\" word(10) "\" N { "\" name }*N { { "\" value }*N }* "\final\"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "matchmaking/gamespy/ServerList.h"
#include "matchmaking/gamespy/ValidationCoder.h"
#include "platform/net/DebugOutput.h"
#include "platform/net/Tick.h"

namespace orka::matchmaking::gamespy {

namespace {

constexpr int c_keyLength = 6;
constexpr int c_challengeRead = 255;
constexpr char c_secure[] = "\\secure\\";
constexpr char c_final[] = "\\final\\";
constexpr int c_finalLength = 7;

bool isRowKind(GQueryType kind) { return kind == GQueryGroups || kind == GQueryInfo2; }

platform::NetAddress hostAddress(uint32_t networkOrder, uint16_t port) {
  uint8_t b[4];
  std::memcpy(b, &networkOrder, 4);
  return {static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3],
          port};
}

bool sendText(platform::Socket& socket, const std::string& text) {
  return !text.empty() &&
         socket.sendAll(text.data(), text.size(), static_cast<int>(ServerList::HandshakeTimeoutMs)) ==
             platform::NetStatus::Ok;
}

// Positions of the first `wanted` backslashes; false when there are fewer.
bool findBackslashes(const char* text, int length, int wanted, int* positions) {
  int found = 0;
  for (int i = 0; i < length && found < wanted; ++i)
    if (text[i] == '\\') positions[found++] = i;
  return found == wanted;
}

// Leading decimal digits after an optional sign, like the C library reads
// them; false when the value leaves the range.
bool readNumber(const char* text, int length, long long limit, long long& value) {
  int i = 0;
  bool negative = false;
  if (i < length && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  value = 0;
  for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > limit) return false;
  }
  if (negative) value = -value;
  return true;
}

}  // namespace

int ServerList::connectMaster(ServerList* list) {
  closeMaster(list);
  uint32_t ip = 0;
  const std::string& host = list->endpoints.masterHost;
  if (!wsa::parseInetAddress(host.c_str(), ip)) {
    std::vector<uint32_t> addresses;
    if (host.empty() || !wsa::lookupHost(host, addresses) || addresses.empty()) return ListHostUnresolved;
    ip = addresses.front();
  }
  platform::Socket& socket = list->masterConnection;
  if (!socket.create(platform::Socket::Kind::Tcp)) return ListNoSocket;
  // The connection completes while the game runs: listStep polls it.
  socket.setNonBlocking(true);
  if (!socket.connect(hostAddress(ip, list->endpoints.masterPort))) {
    socket.close();
    return ListConnectionFailed;
  }
  list->masterPhase = MasterConnecting;
  list->handshakeStart = platform::tickCount();
  return ListOk;
}

int ServerList::handshakeFailed(ServerList* list, int result) {
  char text[80];
  std::snprintf(text, sizeof text, "ServerList: master handshake failed (%d), listing ended\n", result);
  platform::outputDebugString(text);
  closeMaster(list);
  closeQuerySockets(list);
  list->listingFailed = true;
  setState(list, ListIdle);
  return result;
}

void ServerList::closeMaster(ServerList* list) { list->masterConnection.close(); }

int ServerList::answerChallenge(ServerList* list, const char* challenge, size_t received) {
  platform::Socket& socket = list->masterConnection;
  const std::string_view text(challenge, received);
  const size_t marker = text.find(c_secure);
  const size_t secureLength = sizeof c_secure - 1;
  // The six bytes behind the marker must all have arrived.
  if (marker == std::string_view::npos || received - (marker + secureLength) < c_keyLength) return ListNoChallenge;
  const char* secure = challenge + marker;

  const uint8_t* key = reinterpret_cast<const uint8_t*>(list->validationKey);
  uint8_t proof[c_keyLength];
  std::memcpy(proof, secure + secureLength, c_keyLength);
  keyedScramble(key, c_keyLength, proof, c_keyLength);
  for (int i = 0; i < c_keyLength; ++i) proof[i] ^= key[i];
  char validate[encodedLength(c_keyLength) + 1];
  encodeText(proof, c_keyLength, validate);

  const std::string hello = std::string("\\gamename\\") + list->engineName + "\\gamever\\" +
                            std::to_string(GameVersion) + "\\location\\0\\validate\\" + validate +
                            "\\enctype\\2\\final\\\\queryid\\1.1\\";
  if (!sendText(socket, hello)) return ListConnectionFailed;

  const char* word = "cmp";
  if (isRowKind(list->listKind)) {
    word = list->listKind == GQueryGroups ? "groups" : "info2";
    list->rowPhase = 0;
  }
  std::string request = std::string("\\list\\") + word + "\\gamename\\" + list->gameName;
  if (list->hasMasterFilter) request += "\\where\\" + list->masterFilter;
  request += "\\final\\";
  if (!sendText(socket, request)) return ListConnectionFailed;
  list->masterPhase = MasterReading;
  return ListOk;
}

int ServerList::listStep(ServerList* list) {
  // A halted listing ends here, without waiting for the master's next bytes.
  if (list->abortFlag) {
    parseReply(list);
    return 0;
  }
  platform::Socket& socket = list->masterConnection;
  if (list->masterPhase != MasterReading) {
    const bool late = platform::tickCount() - list->handshakeStart > HandshakeTimeoutMs;
    if (list->masterPhase == MasterConnecting) {
      if (socket.waitWritable(0) != platform::NetStatus::Ok)
        return late ? handshakeFailed(list, ListConnectionFailed) : 0;
      if (socket.pendingError() != 0) return handshakeFailed(list, ListConnectionFailed);
      list->masterPhase = MasterChallenge;
    }
    if (socket.waitReadable(0) != platform::NetStatus::Ok)
      return late ? handshakeFailed(list, ListConnectionFailed) : 0;
    char challenge[c_challengeRead];
    size_t received = 0;
    const platform::NetStatus status = socket.receive(challenge, sizeof challenge, received);
    if (status == platform::NetStatus::WouldBlock) return 0;
    if (status != platform::NetStatus::Ok && status != platform::NetStatus::Closed)
      return handshakeFailed(list, ListConnectionFailed);
    const int result = answerChallenge(list, challenge, received);
    return result == ListOk ? 0 : handshakeFailed(list, result);
  }
  if (socket.waitReadable(0) != platform::NetStatus::Ok) return 0;
  size_t received = 0;
  const platform::NetStatus status =
      socket.receive(list->reply + list->replyCount, static_cast<size_t>(ReplyBufferSize - 1 - list->replyCount), received);
  if (status == platform::NetStatus::WouldBlock) return 0;
  if (status != platform::NetStatus::Ok || received == 0) {
    closeMaster(list);
    list->replyCount = 0;
    list->abortFlag = 1;
    setState(list, ListQuerying);
    return ListConnectionFailed;
  }
  acceptReply(list, received);
  return 0;
}

void ServerList::acceptReply(ServerList* list, size_t received) {
  received = std::min(received, static_cast<size_t>(ReplyBufferSize - 1 - list->replyCount));
  if (list->cipher.isKeyed()) list->cipher.apply(list->reply + list->replyCount, received);
  list->replyCount += static_cast<int>(received);
  parseReply(list);
}

void ServerList::parseReply(ServerList* list) {
  int at = 0;
  if (!list->abortFlag && !list->cipher.isKeyed()) {
    if (list->replyCount < 1) return;
    const int headerLength = static_cast<int8_t>(list->reply[0] ^ ListHeaderXor);
    // The key header holds at least the six key bytes.
    if (headerLength < c_keyLength) {
      char text[96];
      std::snprintf(text, sizeof text, "ServerList: master reply key header length %d, listing ended\n", headerLength);
      platform::outputDebugString(text);
      list->abortFlag = 1;
    } else {
      if (list->replyCount <= headerLength) return;
      list->reply[0] = static_cast<uint8_t>(headerLength);
      for (int i = 0; i < c_keyLength; ++i) list->reply[1 + i] ^= static_cast<uint8_t>(list->validationKey[i]);
      list->cipher.init(list->reply + 1, static_cast<size_t>(headerLength));
      at = 1 + headerLength;
      list->cipher.apply(list->reply + at, static_cast<size_t>(list->replyCount - at));
    }
  }
  const char* text = reinterpret_cast<const char*>(list->reply);
  while (list->abortFlag || list->replyCount - at >= 6) {
    const int left = list->replyCount - at;
    // Six held bytes that open the end marker wait for its last byte.
    if (!list->abortFlag && left < c_finalLength && std::memcmp(text + at, c_final, 6) == 0) break;
    if (list->abortFlag || std::memcmp(text + at, c_final, c_finalLength) == 0) {
      closeMaster(list);
      list->replyCount = 0;
      setState(list, isRowKind(list->listKind) ? ListIdle : ListQuerying);
      return;
    }
    if (isRowKind(list->listKind)) {
      const int used = parseGroupRows(list, text + at, left);
      if (used < 0) {
        platform::outputDebugString("ServerList: malformed rows in the master reply, listing ended\n");
        list->abortFlag = 1;
      }
      else if (used == 0) break;
      else at += used;
    } else {
      uint32_t address = 0;
      std::memcpy(&address, list->reply + at, 4);
      const uint16_t port = static_cast<uint16_t>(list->reply[at + 4] << 8 | list->reply[at + 5]);
      if (findServer(list, address, port, list->heldAtStart) < 0) addServer(list, address, port, list->listKind);
      at += 6;
    }
  }
  std::memmove(list->reply, list->reply + at, static_cast<size_t>(list->replyCount - at));
  list->replyCount -= at;
}

int ServerList::parseGroupRows(ServerList* list, const char* text, int length) {
  if (!list || !text || length <= 0) return 0;
  int marks[MaxFields + 2];
  if (list->rowPhase == 0) {
    if (!findBackslashes(text, length, 3, marks)) return 0;
    if (marks[2] < 12 || marks[2] - 12 > MaxFieldText) return -1;
    long long fields = 0;
    if (!readNumber(text + 12, marks[2] - 12, MaxFields, fields)) return -1;
    list->fieldCount = static_cast<int>(fields);
    for (int i = 0; i < list->fieldCount; ++i) list->fieldNames[i] = nullptr;
    list->rowPhase = 1;
    return marks[2];
  }
  if (list->rowPhase == 1) {
    if (!findBackslashes(text, length, 2, marks)) return 0;
    const int nameLength = marks[1] - marks[0] - 1;
    if (nameLength > MaxFieldText) return -1;
    int slot = 0;
    while (slot < list->fieldCount && list->fieldNames[slot]) ++slot;
    if (slot >= list->fieldCount) return -1;
    list->fieldNames[slot] = list->pool->internKey(text + marks[0] + 1, static_cast<size_t>(nameLength));
    if (!list->fieldNames[slot]) return -1;
    if (slot == list->fieldCount - 1) list->rowPhase = 2;
    return marks[1];
  }
  const int n = list->fieldCount;
  if (n <= 0 || n > MaxFields) return -1;
  if (!findBackslashes(text, length, n + 1, marks)) return 0;
  // A full list reads the rows on to the end and keeps none.
  if (count(list) >= MaxServers) return marks[n];
  ServerRecord* record = ServerRecord::create(0, 0, list->listKind, list->pool);
  for (int i = 0; i < n; ++i) {
    const char* value = text + marks[i] + 1;
    const int valueLength = marks[i + 1] - marks[i] - 1;
    const char* name = list->fieldNames[i];
    if (std::strcmp(name, "ip") == 0) {
      const char* colon = static_cast<const char*>(std::memchr(value, ':', static_cast<size_t>(valueLength)));
      if (!colon) continue;
      long long port = 0;
      if (!readNumber(colon + 1, static_cast<int>(value + valueLength - colon - 1), 65535, port) || port < 0) {
        ServerRecord::destroy(record);
        return -1;
      }
      char dotted[16] = {};
      const int addressLength = static_cast<int>(colon - value);
      uint32_t ip = 0;
      if (addressLength < static_cast<int>(sizeof dotted)) {
        std::memcpy(dotted, value, static_cast<size_t>(addressLength));
        if (!wsa::parseInetAddress(dotted, ip)) ip = 0;
      }
      ServerRecord::setAddress(record, ip, static_cast<uint16_t>(port));
    } else if (std::strcmp(name, "other") == 0 && list->listKind == GQueryGroups) {
      std::string pairs(value, static_cast<size_t>(valueLength));
      for (char& c : pairs)
        if (c == '\x01') c = '\\';
      ServerRecord::readKeys(record, pairs.data(), pairs.size());
    } else {
      ServerRecord::setKey(record, name, std::strlen(name), value, static_cast<size_t>(valueLength));
    }
  }
  list->servers.append(record);
  report(list, record, 0);
  return marks[n];
}

}  // namespace orka::matchmaking::gamespy
