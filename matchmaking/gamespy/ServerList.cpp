#include "matchmaking/gamespy/ServerList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/net/Tick.h"

namespace orka::matchmaking::gamespy {

namespace {

void freeRecord(ServerRecord*& record) {
  ServerRecord::destroy(record);
  record = nullptr;
}

void copyName(char (&target)[ServerList::NameSize], const char* text) {
  std::snprintf(target, sizeof target, "%s", text ? text : "");
}

wsa::SockAddrIn queryAddress(const ServerRecord& server) {
  wsa::SockAddrIn address;
  address.family = wsa::AfInet;
  address.port = wsa::hostToNet16(server.queryPort);
  std::memcpy(address.address, &server.address, 4);
  return address;
}

bool sameSender(const wsa::SockAddrIn& a, const wsa::SockAddrIn& b) {
  return a.port == b.port && std::memcmp(a.address, b.address, 4) == 0;
}

// Only the datagram's own bytes are searched.
bool holdsFinal(const char* data, int length) {
  return std::string_view(data, static_cast<size_t>(length)).find("\\final\\") != std::string_view::npos;
}

// A NaN sorts below every number so the order stays strict.
int compareDouble(double a, double b) {
  if (a != a) return b != b ? 0 : -1;
  if (b != b) return 1;
  return a < b ? -1 : (a > b ? 1 : 0);
}

struct SortEntry {
  ServerRecord* record;
  long long number;
  double real;
  const char* text;
};

}  // namespace

ServerList::ServerList() : servers(64, freeRecord) {}

ServerList::~ServerList() {
  servers.freeAll();
  delete pool;
}

ServerList* ServerList::create(const char* gameName, const char* engineName, const char* validationKey,
                               int concurrencyLimit, ServerListCallback callback, int callbackKind, void* instance,
                               const ServerListEndpoints& endpoints) {
  ServerList* list = new ServerList;
  copyName(list->gameName, gameName);
  copyName(list->engineName, engineName);
  copyName(list->validationKey, validationKey);
  // One poll covers at most SetSize sockets; slots beyond it would never be read.
  list->concurrencyLimit = std::clamp(concurrencyLimit, 0, wsa::SetSize);
  list->slots.resize(static_cast<size_t>(list->concurrencyLimit));
  list->callback = callback;
  list->callbackKind = callbackKind;
  list->instance = instance;
  list->endpoints = endpoints;
  list->pool = new StringPool;
  wsa::StartInfo info;
  list->socketsStarted = wsa::startup(wsa::makeVersion(1, 1), info) == 0;
  return list;
}

void ServerList::destroy(ServerList* list) {
  if (!list) return;
  closeMaster(list);
  closeLanSocket(list);
  closeQuerySockets(list);
  const bool started = list->socketsStarted;
  delete list;
  if (started) wsa::cleanup();
}

void ServerList::setState(ServerList* list, int state) {
  list->state = state;
  if (list->callback) list->callback(list, ListMessageState, list->instance, nullptr, 0);
}

void ServerList::report(ServerList* list, ServerRecord* record, int progress) {
  if (list->callback) list->callback(list, ListMessageServer, list->instance, record, progress);
}

int ServerList::openQuerySockets(ServerList* list) {
  closeQuerySockets(list);
  int made = 0;
  for (size_t i = 0; i < list->slots.size(); ++i) {
    const wsa::SocketHandle socket = wsa::openSocket(wsa::AfInet, wsa::SockDgram, wsa::IpProtoUdp);
    if (socket == wsa::InvalidSocket) continue;
    uint32_t nonBlocking = 1;
    wsa::controlSocket(socket, wsa::FionBio, &nonBlocking);
    list->slots[static_cast<size_t>(made++)].socket = socket;
  }
  // Fewer sockets lower the limit for good; none at all keeps it for a later try.
  if (made > 0 && made < list->concurrencyLimit) {
    list->concurrencyLimit = made;
    list->slots.resize(static_cast<size_t>(made));
  }
  return made;
}

void ServerList::closeQuerySockets(ServerList* list) {
  for (QuerySlot& slot : list->slots) {
    if (slot.socket != wsa::InvalidSocket) wsa::closeSocket(slot.socket);
    slot = QuerySlot{};
  }
}

ServerRecord* ServerList::addServer(ServerList* list, uint32_t address, uint16_t port, GQueryType kind) {
  if (count(list) >= MaxServers) return nullptr;
  ServerRecord* record = ServerRecord::create(address, port, kind, list->pool);
  list->servers.append(record);
  return record;
}

int ServerList::findServer(const ServerList* list, uint32_t address, uint16_t port, int within) {
  const int n = std::min(within, count(list));
  for (int i = 0; i < n; ++i) {
    const ServerRecord* record = list->servers[static_cast<size_t>(i)];
    if (record->address == address && record->queryPort == port) return i;
  }
  return -1;
}

int ServerList::count(const ServerList* list) { return list ? static_cast<int>(list->servers.count()) : 0; }

ServerRecord* ServerList::serverAt(const ServerList* list, int index) {
  if (!list || index < 0 || index >= count(list)) return nullptr;
  return const_cast<ServerList*>(list)->servers[static_cast<size_t>(index)];
}

int ServerList::update(ServerList* list, int noWait) { return updateList(list, noWait, nullptr, GQueryStatus); }

int ServerList::updateList(ServerList* list, int noWait, const char* filter, GQueryType kind) {
  if (!list) return ListNoChallenge;
  if (list->state != ListIdle) return ListBusy;
  list->listKind = kind;
  list->listingFailed = false;
  int result = connectMaster(list);
  if (result != ListOk) return result;
  // The query sockets come before the request, so a list that can't query
  // closes the connection and stays idle instead of listing for nothing.
  if (kind != GQueryGroups && kind != GQueryInfo2 && openQuerySockets(list) == 0) {
    closeMaster(list);
    return ListNoSocket;
  }
  list->nextIndex = 0;
  list->abortFlag = 0;
  list->heldAtStart = count(list);
  list->cipher = ListCipher{};
  list->replyCount = 0;
  list->hasMasterFilter = filter != nullptr;
  list->masterFilter = filter ? filter : "";
  // The challenge and the request follow in the listing's steps.
  setState(list, ListListing);
  if (!noWait) runUntilIdle(list);
  return ListOk;
}

int ServerList::queryServer(ServerList* list, const char* address, uint16_t port, int noWait, GQueryType kind) {
  if (!list) return ListNoChallenge;
  uint32_t ip = 0;
  if (!address || !wsa::parseInetAddress(address, ip)) return ListHostUnresolved;
  int at = findServer(list, ip, port, count(list));
  if (list->state != ListIdle) {
    if (at < 0) {
      if (count(list) >= MaxServers) return ListBusy;
      list->servers.insert(static_cast<size_t>(list->nextIndex), ServerRecord::create(ip, port, kind, list->pool));
      if (list->state == ListListing || list->state == ListLanListening) ++list->heldAtStart;
    } else if (at < list->nextIndex) {
      ServerRecord* record = list->servers[static_cast<size_t>(at)];
      record->queryKind = kind;
      record->ping = PingNotMeasured;
      for (QuerySlot& slot : list->slots)
        if (slot.server == record) slot.server = nullptr;
      if (std::find(list->requery.begin(), list->requery.end(), record) == list->requery.end())
        list->requery.push_back(record);
    }
    return ListOk;
  }
  if (openQuerySockets(list) == 0) return ListNoSocket;
  list->requery.clear();
  if (at >= 0) {
    ServerRecord* record = list->servers[static_cast<size_t>(at)];
    record->queryKind = kind;
    record->ping = PingNotMeasured;
    list->requery.push_back(record);
    list->nextIndex = count(list);
  } else {
    if (!addServer(list, ip, port, kind)) {
      closeQuerySockets(list);
      return ListBusy;
    }
    list->nextIndex = count(list) - 1;
  }
  list->abortFlag = 0;
  setState(list, ListQuerying);
  if (!noWait) runUntilIdle(list);
  return ListOk;
}

ServerRecord* ServerList::addKnownServer(ServerList* list, const char* address, uint16_t port, uint16_t ping,
                                         const char* replyText) {
  uint32_t ip = 0;
  if (!list || !address || !wsa::parseInetAddress(address, ip)) return nullptr;
  ServerRecord* record = addServer(list, ip, port, GQueryInfo);
  if (!record) return nullptr;
  record->ping = ping;
  if (replyText) ServerRecord::readKeys(record, replyText, std::strlen(replyText));
  return record;
}

int ServerList::process(ServerList* list) {
  if (!list) return ListNoChallenge;
  switch (list->state) {
    case ListListing: return listStep(list);
    case ListLanListening: return lanStep(list);
    case ListQuerying: return pumpQueries(list);
    default: return 0;
  }
}

int ServerList::runUntilIdle(ServerList* list) {
  while (list && list->state != ListIdle) {
    process(list);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

int ServerList::halt(ServerList* list) {
  if (list && list->state != ListIdle) list->abortFlag = 1;
  return 0;
}

int ServerList::clear(ServerList* list) {
  if (!list) return ListNoChallenge;
  if (list->state != ListIdle) return ListBusy;
  list->servers.freeAll();
  delete list->pool;
  list->pool = new StringPool;
  list->heldAtStart = 0;
  return ListOk;
}

int ServerList::pumpQueries(ServerList* list) {
  wsa::SocketSet set;
  int busy = 0;
  for (const QuerySlot& slot : list->slots)
    if (slot.server && slot.socket != wsa::InvalidSocket) {
      wsa::setAdd(set, slot.socket);
      ++busy;
    }
  if (busy > 0 && wsa::pollReadable(&set) > 0) {
    for (QuerySlot& slot : list->slots) {
      if (!slot.server || !wsa::setContains(set, slot.socket)) continue;
      char datagram[DatagramSize + 1];
      wsa::SockAddrIn from;
      const int length = wsa::receiveFrom(slot.socket, datagram, DatagramSize, 0, &from);
      if (length < 0) {
        slot.server = nullptr;
        continue;
      }
      if (!sameSender(from, slot.destination)) continue;
      ServerRecord* server = slot.server;
      if (server->ping == PingNotMeasured)
        server->ping = static_cast<uint16_t>(platform::tickCount() - slot.sendTime);
      ServerRecord::readKeys(server, datagram, static_cast<size_t>(length));
      if (holdsFinal(datagram, length)) {
        slot.server = nullptr;
        report(list, server, list->nextIndex * 100 / std::max(1, count(list)));
      }
    }
  }
  const uint32_t now = platform::tickCount();
  for (QuerySlot& slot : list->slots)
    if (slot.server && now - slot.sendTime > QueryTimeoutMs) slot.server = nullptr;

  if (list->abortFlag || (list->nextIndex >= count(list) && list->requery.empty() && busy == 0)) {
    list->requery.clear();
    closeQuerySockets(list);
    setState(list, ListIdle);
    return 0;
  }
  for (QuerySlot& slot : list->slots) {
    if (slot.server || slot.socket == wsa::InvalidSocket) continue;
    // A list-only kind has no query text: such a server is passed over.
    ServerRecord* server = nullptr;
    if (!list->requery.empty()) {
      server = list->requery.front();
      list->requery.pop_front();
    }
    while (!server && list->nextIndex < count(list)) {
      ServerRecord* next = list->servers[static_cast<size_t>(list->nextIndex++)];
      if (*queryText(next->queryKind)) server = next;
    }
    if (!server) break;
    slot.server = server;
    slot.destination = queryAddress(*server);
    const char* text = queryText(server->queryKind);
    slot.sendTime = platform::tickCount();
    wsa::sendTo(slot.socket, text, static_cast<int>(std::strlen(text)), 0, slot.destination);
  }
  return 0;
}

void ServerList::sort(ServerList* list, int ascending, const char* key, GCompareMode mode) {
  if (!list) return;
  list->sortKey = key ? key : "";
  list->ascending = ascending;
  // Each record's value is read once; the comparisons then work on the values.
  std::vector<SortEntry> entries;
  entries.reserve(list->servers.count());
  const char* k = list->sortKey.c_str();
  for (ServerRecord* record : list->servers) {
    SortEntry entry{record, 0, 0.0, ""};
    if (mode == GCompareInteger) entry.number = ServerRecord::intValue(record, k, 0);
    else if (mode == GCompareFloat) entry.real = ServerRecord::floatValue(record, k, 0.0);
    else entry.text = ServerRecord::stringValue(record, k, "");
    entries.push_back(entry);
  }
  auto compare = [mode](const SortEntry& a, const SortEntry& b) {
    switch (mode) {
      case GCompareInteger: return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
      case GCompareFloat: return compareDouble(a.real, b.real);
      case GCompareText: {
        const int c = std::strcmp(a.text, b.text);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
      }
      default: return compareTextNoCase(a.text, b.text);
    }
  };
  if (ascending)
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) { return compare(a, b) < 0; });
  else
    std::sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) { return compare(a, b) > 0; });
  for (size_t i = 0; i < entries.size(); ++i) list->servers[i] = entries[i].record;
}

}  // namespace orka::matchmaking::gamespy
