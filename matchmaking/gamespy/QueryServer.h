#pragma once
// The query-and-reporting server of a hosted game: answers status queries on
// a UDP port from four answer callbacks, proves the validation key on a
// "\secure\" challenge, limits the query rate, and announces the server to the
// master server with heartbeats sent from the query port. It polls without
// waiting and runs on the caller's thread; nothing here takes a lock.
//
// Every operation takes a record, or null for the one process-wide record
// (which the host plug-in's services share). Times come from
// platform::tickCount(), which tests replace (platform/net/Tick.h).
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/net/SocketApi.h"

namespace orka::matchmaking::gamespy {

namespace wsa = platform::wsa;

// An answer callback writes key/value text ("\key\value...") into the buffer,
// zero-terminated, at most bufferSize bytes with the zero. It is called again
// until a call leaves the buffer empty, so a long answer comes in pieces.
using QrCallback = void (*)(char* buffer, int bufferSize, void* userData);

// Where heartbeats go. An empty or unresolvable host sends none.
struct QrMaster {
  const char* host = nullptr;
  int port = 27900;
};

// qr_init results.
constexpr int QrOk = 0;
constexpr int QrNoSocket = 1;
constexpr int QrNoPort = 2;

constexpr int QrMaxQuery = 255;        // longer datagrams are dropped unanswered
constexpr int QrCallbackBuffer = 1400;
constexpr int QrDatagramText = 1350;   // a datagram's text before its query id stays below this
constexpr int QrPortsTried = 100;
constexpr int QrMaxSecureValue = 128;
constexpr int QrMaxEchoValue = 50;
constexpr uint32_t QrWeightLimit = 2500;
constexpr uint32_t QrWeightPerQuery = 10;
constexpr uint32_t QrHeartbeatRepeatMs = 30000;
constexpr uint32_t QrHeartbeatIntervalMs = 300000;
constexpr int QrHeartbeatRepeats = 10;
// Bytes a second that all answers together may take, whatever the number of
// senders (forged ones among them), and what the budget holds at most.
constexpr int32_t QrOutputBytesPerSecond = 32000;
constexpr int32_t QrOutputBurst = 16000;
// What a sender that asked often lately leaves in the budget, so a browser
// from a new address is still answered while others flood.
constexpr int32_t QrOutputReserve = 6000;
constexpr uint32_t QrLightWeight = 5 * 10;

// A reply under construction: the text before the query id.
struct QrReply {
  char text[QrCallbackBuffer] = {};
  int length = 0;
};

struct QueryServer {
  // Queries served in one update at most; more wait for the next one.
  static constexpr int MaxQueriesPerUpdate = 64;

  wsa::SocketHandle querySocket = wsa::InvalidSocket;
  wsa::SocketHandle heartbeatSocket = wsa::InvalidSocket;  // the query socket while open
  char gameName[64] = {};
  char secretKey[128] = {};  // never logged
  QrCallback basicCallback = nullptr;
  QrCallback infoCallback = nullptr;
  QrCallback rulesCallback = nullptr;
  QrCallback playersCallback = nullptr;
  uint32_t lastHeartbeat = 0;  // 0: none sent yet
  int queryCount = 0;
  int datagramCount = 0;
  int queryPort = 0;
  int8_t heartbeatRepeats = 0;
  wsa::SockAddrIn master{};  // family 0 while unresolved
  // The last query's sender: when it last asked and its weight since.
  uint32_t lastQueryTime = 0;
  uint32_t weight = 0;
  // Each sender's own weight, so one that floods is refused and nobody else.
  struct SenderWeight {
    uint32_t weight = 0;
    uint32_t lastQueryTime = 0;
  };
  static constexpr size_t MaxSenders = 4096;
  std::unordered_map<uint32_t, SenderWeight> senderWeights;
  // The bytes all answers may still take, refilled with time; a reply may
  // take it below zero, then nothing goes until it is back.
  int32_t outputBudget = QrOutputBurst;
  uint32_t outputBudgetTime = 0;
  // Queries left unanswered for the whole budget, and the bytes all answers took.
  uint64_t overBudget = 0;
  uint64_t outputBytes = 0;
  void* userData = nullptr;
  bool started = false;  // holds one start of the socket layer

  // Heartbeat check, then every pending query.
  static void processQueries(QueryServer* record);
  // Every pending query, no heartbeats (the LAN service).
  static void processLanQueries(QueryServer* record);
  // Heartbeats with state change 1 (the host's state changed) and 2 (going away).
  static void sendStateChanged(QueryServer* record);
  static void sendExiting(QueryServer* record);
  // Closes the socket and ends the record; a record from qr_init is freed.
  static void shutdown(QueryServer* record);

  // Inner steps, public for the tests and the fuzz target.
  static void parseQuery(QueryServer* record, const char* text, int length, const wsa::SockAddrIn& sender);
  static void appendReply(QueryServer* record, const wsa::SockAddrIn& sender, QrReply& reply, const char* piece,
                          int pieceLength);
  static void flushReply(QueryServer* record, const wsa::SockAddrIn& sender, QrReply& reply);
  static void sendHeartbeat(QueryServer* record, int stateChange);
  static void checkHeartbeat(QueryServer* record);

  // The process-wide record.
  static QueryServer& processRecord();
};

// Starts a query server on the first free port from basePort up to basePort + 99
// (0: one the system picks), bound to the address text (null or empty: any
// local address; else a dotted address or a host name, loopback kept).
// With an out place a new record is made there (null on failure); without,
// the process-wide record is started afresh, closing the socket of an earlier
// start. Answers QrOk, QrNoSocket or QrNoPort.
int qr_init(QueryServer** record, const char* address, int basePort, const char* gameName, const char* secretKey,
            QrCallback basic, QrCallback info, QrCallback rules, QrCallback players, void* userData,
            const QrMaster& master = {});

}  // namespace orka::matchmaking::gamespy
