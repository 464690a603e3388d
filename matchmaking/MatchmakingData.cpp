// The data classes' code; compiled into the program and into every plug-in.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "matchmaking/MatchmakingLayout.h"

namespace orka::matchmaking {

namespace {
const char* orEmpty(const char* text) { return text ? text : ""; }
char* copyText(const char* text) { return ::strdup(orEmpty(text)); }
bool sameText(const char* a, const char* b) { return std::strcmp(orEmpty(a), orEmpty(b)) == 0; }

std::string indexText(int32_t index) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%i", index);
  return buffer;
}

// A whole decimal number, as the indexes are written; false for anything else.
bool readIndex(const char* text, long& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return *end == '\0';
}
}  // namespace

DataEntry* DataStorage::find(const char* index, bool matchIndex, const char* key) const {
  for (DataEntry* entry = first; entry; entry = entry->next) {
    if (!sameText(entry->key, key)) continue;
    if (!matchIndex || (entry->index && sameText(entry->index, index))) return entry;
  }
  return nullptr;
}

const char* DataStorage::store(const char* index, const char* key, const char* value) {
  DataEntry* entry = find(index, index != nullptr, key);
  if (entry) {
    char* fresh = copyText(value);
    if (!fresh) return nullptr;
    std::free(entry->value);
    entry->value = fresh;
    return entry->value;
  }
  auto* created = static_cast<DataEntry*>(std::calloc(1, sizeof(DataEntry)));
  if (!created) return nullptr;
  created->storage = this;
  created->index = index ? copyText(index) : nullptr;
  created->key = copyText(key);
  created->value = copyText(value);
  if ((index && !created->index) || !created->key || !created->value) {
    std::free(created->index);
    std::free(created->key);
    std::free(created->value);
    std::free(created);
    return nullptr;
  }
  created->next = first;
  if (first) first->previous = created;
  first = created;
  if (!last) last = created;
  ++count;
  return created->value;
}

const char* DataStorage::setValue(const char* key, const char* value) { return store(nullptr, key, value); }

const char* DataStorage::setIndexedValue(const char* index, const char* key, const char* value) {
  return store(orEmpty(index), key, value);
}

const char* DataStorage::setIndexedValue(int32_t index, const char* key, const char* value) {
  return store(indexText(index).c_str(), key, value);
}

std::string DataStorage::getValue(const char* key) const {
  DataEntry* entry = find(nullptr, false, key);
  return entry ? orEmpty(entry->value) : "";
}

std::string DataStorage::getIndexedValue(const char* index, const char* key) const {
  DataEntry* entry = find(orEmpty(index), true, key);
  return entry ? orEmpty(entry->value) : "";
}

std::string DataStorage::getIndexedValue(int32_t index, const char* key) const {
  return getIndexedValue(indexText(index).c_str(), key);
}

void DataStorage::unlink(DataEntry* entry) {
  if (entry->previous) entry->previous->next = entry->next;
  else first = entry->next;
  if (entry->next) entry->next->previous = entry->previous;
  else last = entry->previous;
  --count;
  std::free(entry->index);
  std::free(entry->key);
  std::free(entry->value);
  std::free(entry);
}

void DataStorage::clear() {
  while (first) unlink(first);
  count = 0;
}

void DataStorage::removeIndexesFrom(int32_t limit) {
  for (DataEntry* entry = first; entry;) {
    DataEntry* next = entry->next;
    long index = 0;
    if (readIndex(entry->index, index) && index >= limit) unlink(entry);
    entry = next;
  }
}

ServerData::ServerData(JoinMatchmaking* ownerList, const std::string& serviceName, int32_t first,
                       const std::string& serverAddress, int32_t id, int32_t second)
    : owner(ownerList),
      service(serviceName),
      address(serverAddress),
      serverId(id),
      firstNumber(first),
      secondNumber(second) {
  if (!owner) return;
  next = owner->serversFirst;
  if (next) next->previous = this;
  owner->serversFirst = this;
  if (!owner->serversLast) owner->serversLast = this;
  ++owner->serverCount;
}

ServerData::~ServerData() {
  if (owner) {
    if (previous) previous->next = next;
    else owner->serversFirst = next;
    if (next) next->previous = previous;
    else owner->serversLast = previous;
    --owner->serverCount;
  }
}

DataStorage* ServerData::storageOf(const char* queryType) {
  const char* name = orEmpty(queryType);
  if (!std::strcmp(name, "basic")) return &basic;
  if (!std::strcmp(name, "info")) return &info;
  if (!std::strcmp(name, "players")) return &players;
  if (!std::strcmp(name, "teams")) return &teams;
  if (!std::strcmp(name, "rules")) return &rules;
  return nullptr;
}

const char* ServerData::setValue(const char* queryType, const char* key, const char* value) {
  DataStorage* storage = storageOf(queryType);
  return storage ? storage->setValue(key, value) : nullptr;
}

ServerData* JoinMatchmaking::newServerData(const std::string& service, int32_t first, const std::string& address,
                                           int32_t serverId, int32_t second) {
  return new ServerData(this, service, first, address, serverId, second);
}

ServerData* JoinMatchmaking::findServer(const std::string& address, int32_t serverId) const {
  for (ServerData* server = serversFirst; server; server = server->next)
    if (server->address == address && server->serverId == serverId) return server;
  return nullptr;
}

int32_t JoinMatchmaking::findServerIdByHostPort(const std::string& address, const std::string& hostPort) const {
  for (ServerData* server = serversFirst; server; server = server->next)
    if (server->address == address && server->info.getValue("hostport") == hostPort) return server->serverId;
  return 0;
}

}  // namespace orka::matchmaking
