#include "matchmaking/gamespy/ServerRecord.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/core/CNumbers.h"
#include "matchmaking/gamespy/StringPool.h"

namespace orka::matchmaking::gamespy {

namespace {

uint32_t hashKey(const ServerKey& pair) { return stringHash(pair.key); }
int sameKey(const ServerKey& a, const ServerKey& b) { return a.key == b.key ? 0 : 1; }

size_t bucketsFor(GQueryType kind) {
  switch (kind) {
    case GQueryBasic: return 4;
    case GQueryInfo: return 6;
    default: return 8;
  }
}
size_t roomFor(GQueryType kind) { return kind <= GQueryPlayers ? 2 : 4; }

const ServerKey* findKey(const ServerRecord* record, const char* key) {
  if (!record || !key || !record->pool) return nullptr;
  const char* pooled = record->pool->findKey(key);
  if (!pooled) return nullptr;
  ServerKey probe{pooled, nullptr};
  return const_cast<ServerRecord*>(record)->keys.find(probe);
}

}  // namespace

const char* queryText(GQueryType kind) {
  switch (kind) {
    case GQueryBasic: return "\\basic\\";
    case GQueryInfo: return "\\info\\";
    case GQueryRules: return "\\rules\\";
    case GQueryPlayers: return "\\players\\";
    case GQueryInfoRules: return "\\info\\\\rules\\";
    case GQueryStatus: return "\\status\\";
    default: return "";
  }
}

ServerRecord::ServerRecord(uint32_t address_, uint16_t port, GQueryType kind, StringPool* pool_)
    : queryKind(kind), keys(bucketsFor(kind), roomFor(kind), hashKey, sameKey), pool(pool_) {
  setAddress(this, address_, port);
}

void ServerRecord::setAddress(ServerRecord* record, uint32_t address, uint16_t port) {
  record->address = address;
  record->queryPort = port;
  uint8_t bytes[4];
  std::memcpy(bytes, &address, 4);
  std::snprintf(record->addressText, sizeof record->addressText, "%u.%u.%u.%u", bytes[0], bytes[1], bytes[2],
                bytes[3]);
}

ServerRecord* ServerRecord::create(uint32_t address, uint16_t port, GQueryType kind, StringPool* pool) {
  return new ServerRecord(address, port, kind, pool);
}

void ServerRecord::destroy(ServerRecord* record) { delete record; }

void ServerRecord::setKey(ServerRecord* record, const char* key, size_t keyLength, const char* value,
                          size_t valueLength) {
  if (!record || !record->pool) return;
  ServerKey pair{record->pool->internKey(key, keyLength), record->pool->internValue(value, valueLength)};
  // A full pool keeps what it holds; the pair is lost, not the list.
  if (pair.key && pair.value) record->keys.enter(pair);
}

void ServerRecord::readKeys(ServerRecord* record, const char* text, size_t length) {
  if (!record || !text || length == 0) return;
  const char* at = text + 1;
  const char* end = text + length;
  while (at < end) {
    const char* keyEnd = static_cast<const char*>(std::memchr(at, '\\', static_cast<size_t>(end - at)));
    if (!keyEnd) keyEnd = end;
    if (keyEnd == at) return;
    const char* value = keyEnd < end ? keyEnd + 1 : end;
    const char* valueEnd = static_cast<const char*>(std::memchr(value, '\\', static_cast<size_t>(end - value)));
    if (!valueEnd) valueEnd = end;
    const size_t keyLength = static_cast<size_t>(keyEnd - at);
    const bool skipped = (keyLength == 7 && std::memcmp(at, "queryid", 7) == 0) ||
                         (keyLength == 5 && std::memcmp(at, "final", 5) == 0);
    if (!skipped) setKey(record, at, keyLength, value, static_cast<size_t>(valueEnd - value));
    at = valueEnd < end ? valueEnd + 1 : end;
  }
}

const char* ServerRecord::addressString(const ServerRecord* record) { return record ? record->addressText : ""; }

const char* ServerRecord::stringValue(const ServerRecord* record, const char* key, const char* defaultValue) {
  if (record && key && std::strcmp(key, "hostaddr") == 0) return record->addressText;
  const ServerKey* pair = findKey(record, key);
  return pair ? pair->value : defaultValue;
}

int ServerRecord::intValue(const ServerRecord* record, const char* key, int defaultValue) {
  if (record && key && std::strcmp(key, "ping") == 0) return record->ping;
  const ServerKey* pair = findKey(record, key);
  if (!pair) return defaultValue;
  return tes2::cAtoi(pair->value);
}

double ServerRecord::floatValue(const ServerRecord* record, const char* key, double defaultValue) {
  const ServerKey* pair = findKey(record, key);
  if (!pair) return defaultValue;
  const char* p = pair->value;
  while (tes2::isCSpace(*p)) ++p;
  if (*p == '+') ++p;
  double value = 0.0;
  std::from_chars(p, p + std::strlen(p), value);
  return value;
}

const char* ServerRecord::playerValue(const ServerRecord* record, int index, const char* key,
                                      const char* defaultValue) {
  if (!key) return defaultValue;
  char name[32];
  std::snprintf(name, sizeof name, "%s_%d", key, index);
  return stringValue(record, name, defaultValue);
}

}  // namespace orka::matchmaking::gamespy
