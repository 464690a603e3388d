#pragma once
// The server list client of the browser plug-ins: fills a list of game
// servers from the master server (TCP, enciphered reply) or by LAN broadcast,
// then queries every server over UDP with a bounded number of queries in
// flight and reports each reply to its owner through one callback. Every
// read is a poll without waiting; the owner steps the list with `process`
// from its update. Nothing here takes a lock.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "matchmaking/gamespy/DynArray.h"
#include "matchmaking/gamespy/ListCipher.h"
#include "matchmaking/gamespy/ServerRecord.h"
#include "matchmaking/gamespy/StringPool.h"
#include "platform/net/Socket.h"
#include "platform/net/SocketApi.h"

namespace orka::matchmaking::gamespy {

namespace wsa = platform::wsa;

// How `sort` compares the values of its key.
enum GCompareMode : int {
  GCompareInteger = 0,
  GCompareFloat = 1,
  GCompareText = 2,
  GCompareTextNoCase = 3,
};

enum ServerListState : int {
  ListIdle = 0,
  ListListing = 1,       // master exchange
  ListLanListening = 2,  // LAN broadcast answers
  ListQuerying = 3,
};

// Results of the list operations.
enum ServerListResult : int {
  ListOk = 0,
  ListNoSocket = 1,
  ListHostUnresolved = 2,
  ListConnectionFailed = 3,
  ListBusy = 4,
  ListNoChallenge = 5,  // also `process` given no list
};

// The steps of a master listing (state 1): the connection completes, the
// challenge arrives, then the reply is read. None waits: each is polled.
enum MasterPhase : int {
  MasterConnecting = 0,
  MasterChallenge = 1,
  MasterReading = 2,
};

// Callback messages.
constexpr int ListMessageState = 1;   // record null, progress 0; the state field holds the new state
constexpr int ListMessageServer = 2;  // the record and the progress in percent

struct ServerList;
using ServerListCallback = void (*)(ServerList* list, int message, void* instance, ServerRecord* record,
                                    int progress);

// Where the list goes on the network; from "Matchmaking.ini".
struct ServerListEndpoints {
  std::string masterHost;  // dotted address or host name; empty: no master
  uint16_t masterPort = 28900;
  uint32_t lanAddress = 0xffffffffu;  // LAN discovery destination, network order
};

struct QuerySlot {
  wsa::SocketHandle socket = wsa::InvalidSocket;
  ServerRecord* server = nullptr;  // null: free
  uint32_t sendTime = 0;
  wsa::SockAddrIn destination{};
};

struct ServerList {
  static constexpr int NameSize = 32;
  static constexpr uint32_t QueryTimeoutMs = 3000;
  static constexpr uint32_t LanListenMs = 3000;
  static constexpr uint32_t HandshakeTimeoutMs = 5000;
  static constexpr int DatagramSize = 1499;
  static constexpr int ReplyBufferSize = 2048;
  static constexpr int MaxFields = 20;
  static constexpr int MaxFieldText = 63;
  static constexpr int GameVersion = 2;
  // The most servers a list holds; more from a master or the LAN are ignored.
  static constexpr int MaxServers = 10000;
  // Datagrams read in one step of the LAN listener or the query pump; the
  // rest wait for the next step, so a flood cannot hold a frame.
  static constexpr int MaxDatagramsPerStep = 64;
  // The service's one-byte mask over the reply's key header length.
  static constexpr uint8_t ListHeaderXor = 0xEC;

  int state = ListIdle;
  DynArray<ServerRecord*> servers;
  std::vector<QuerySlot> slots;
  char gameName[NameSize] = {};
  char validationKey[NameSize] = {};  // never logged
  char engineName[NameSize] = {};
  int concurrencyLimit = 0;
  int nextIndex = 0;
  // Listed servers asked for again during an update: queried before the next
  // index, so the list's order stays put under a caller walking it by index.
  std::deque<ServerRecord*> requery;
  int abortFlag = 0;
  ServerListCallback callback = nullptr;
  int callbackKind = 0;  // kept, not used
  void* instance = nullptr;
  std::string sortKey;
  int ascending = 1;
  platform::Socket masterConnection;                  // state 1 only
  // A listing started by hand (tests, fuzzing) begins with the reply.
  int masterPhase = MasterReading;
  uint32_t handshakeStart = 0;
  // The last master listing ended without its reply (set by handshakeFailed).
  bool listingFailed = false;
  std::string masterFilter;
  bool hasMasterFilter = false;
  wsa::SocketHandle lanSocket = wsa::InvalidSocket;  // state 2 only
  // This host's interfaces as they were when the broadcast went out.
  std::vector<wsa::InterfaceAddress> lanInterfaces;
  uint32_t lanStartTime = 0;
  GQueryType listKind = GQueryStatus;
  StringPool* pool = nullptr;
  int heldAtStart = 0;  // servers held when the update began
  ListCipher cipher;
  int rowPhase = 0;  // 0 header, 1 names, 2 rows
  ServerListEndpoints endpoints;
  bool socketsStarted = false;

  // The reply of the master exchange, the unparsed bytes at the front.
  uint8_t reply[ReplyBufferSize] = {};
  int replyCount = 0;
  int fieldCount = 0;
  const char* fieldNames[MaxFields] = {};

  ServerList();
  ~ServerList();
  ServerList(const ServerList&) = delete;
  ServerList& operator=(const ServerList&) = delete;

  // A new idle, empty list; starts the socket layer.
  static ServerList* create(const char* gameName, const char* engineName, const char* validationKey,
                            int concurrencyLimit, ServerListCallback callback, int callbackKind, void* instance,
                            const ServerListEndpoints& endpoints = {});
  // Frees the records and the pool, closes every socket the list holds and
  // releases the socket layer.
  static void destroy(ServerList* list);

  // updateList without a filter, kind status.
  static int update(ServerList* list, int noWait);
  // Starts a master listing (filter null: none; "" still filters). With
  // noWait 0 it returns only when the list is idle again.
  static int updateList(ServerList* list, int noWait, const char* filter, GQueryType kind);
  static int queryServer(ServerList* list, const char* address, uint16_t port, int noWait, GQueryType kind);
  // Appends a record (kind info) with the keys of the reply text; not queried.
  static ServerRecord* addKnownServer(ServerList* list, const char* address, uint16_t port, uint16_t ping,
                                      const char* replyText);
  // One step of the current state; 5 for no list.
  static int process(ServerList* list);
  static int runUntilIdle(ServerList* list);
  // Ends the running update at its next step.
  static int halt(ServerList* list);
  // 4 while not idle; else every record and the pool are made anew.
  static int clear(ServerList* list);
  static int count(const ServerList* list);
  static ServerRecord* serverAt(const ServerList* list, int index);
  static void sort(ServerList* list, int ascending, const char* key, GCompareMode mode);

  // LAN discovery: broadcasts "\status\" to the ports and listens 3000 ms.
  static int lanUpdate(ServerList* list, int noWait, uint16_t firstPort, uint16_t lastPort, uint16_t step);

  // Inner operations, public for the tests and fuzz targets.
  static void setState(ServerList* list, int state);
  static int openQuerySockets(ServerList* list);  // sockets made
  static void closeQuerySockets(ServerList* list);
  static ServerRecord* addServer(ServerList* list, uint32_t address, uint16_t port, GQueryType kind);
  // The index of the server among the first `within` records, or -1.
  static int findServer(const ServerList* list, uint32_t address, uint16_t port, int within);
  static int pumpQueries(ServerList* list);
  static void report(ServerList* list, ServerRecord* record, int progress);

  // The master exchange: the connection is started without waiting, the
  // handshake runs in listStep's phases.
  static int connectMaster(ServerList* list);
  // Answers the challenge held in the text and sends the list request.
  static int answerChallenge(ServerList* list, const char* challenge, size_t length);
  static int listStep(ServerList* list);
  // Ends a listing whose handshake failed: sockets closed, the list idle.
  static int handshakeFailed(ServerList* list, int result);
  // Takes `received` bytes just placed behind the held ones: deciphers and
  // parses them (the key header first).
  static void acceptReply(ServerList* list, size_t received);
  // Parses the held bytes: the key header, then entries or rows, the end.
  static void parseReply(ServerList* list);
  // Bytes consumed (> 0), 0 for more bytes, -1 for malformed text.
  static int parseGroupRows(ServerList* list, const char* text, int length);
  static void closeMaster(ServerList* list);

  // LAN discovery steps.
  static int lanStep(ServerList* list);
  static int openBroadcastSocket(ServerList* list);
  static void broadcastStatus(ServerList* list, uint16_t firstPort, uint16_t lastPort, uint16_t step);
  // Where the status broadcast goes: the configured address, this host's
  // loopback, then every interface's broadcast address; each once, network
  // order. A host with no route to the configured address still hears
  // its own servers.
  static std::vector<uint32_t> lanTargets(uint32_t configured, const std::vector<wsa::InterfaceAddress>& interfaces);
  // The record an answer from that address and port stands for, or -1: a
  // server of this host answers the loopback and every broadcast alike, so
  // any of this host's addresses finds the record of another.
  static int findLanServer(const ServerList* list, uint32_t address, uint16_t port,
                           const std::vector<wsa::InterfaceAddress>& interfaces);
  static void closeLanSocket(ServerList* list);
};

}  // namespace orka::matchmaking::gamespy
