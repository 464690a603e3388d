#pragma once
// One game server of a list: where it answers status queries, its ping, the
// query it is sent, and the key/value pairs of its replies. Keys and values
// are texts of the list's string pool.
#include <cstddef>
#include <cstdint>

#include "matchmaking/gamespy/HashTable.h"

namespace orka::matchmaking::gamespy {

class StringPool;

// The kind of a list request or a server query.
enum GQueryType : int {
  GQueryBasic = 0,
  GQueryInfo = 1,
  GQueryRules = 2,
  GQueryPlayers = 3,
  GQueryInfoRules = 4,
  GQueryStatus = 5,
  GQueryGroups = 6,  // list kinds only, never sent to a server
  GQueryInfo2 = 7,
};

// The text a query of the kind sends; empty for the list-only kinds.
const char* queryText(GQueryType kind);

constexpr uint16_t PingNotMeasured = 9999;

struct ServerKey {
  const char* key = nullptr;  // pooled: compared by identity
  const char* value = nullptr;
};

struct ServerRecord {
  uint32_t address = 0;  // IPv4, network order
  uint16_t queryPort = 0;
  uint16_t ping = PingNotMeasured;
  GQueryType queryKind = GQueryStatus;
  HashTable<ServerKey> keys;
  StringPool* pool = nullptr;  // the list's, not owned
  char addressText[16] = {};

  ServerRecord(uint32_t address, uint16_t port, GQueryType kind, StringPool* pool);

  static ServerRecord* create(uint32_t address, uint16_t port, GQueryType kind, StringPool* pool);
  static void destroy(ServerRecord* record);
  // Sets the address (network order), the query port and the address text.
  static void setAddress(ServerRecord* record, uint32_t address, uint16_t port);

  // Reads reply text ("\key\value..."; the first byte is skipped) into the
  // keys; "queryid" and "final" are left out, a later value replaces an
  // earlier one. Stops at an empty key or the end.
  static void readKeys(ServerRecord* record, const char* text, size_t length);
  // Enters one pair (interned) into the keys.
  static void setKey(ServerRecord* record, const char* key, size_t keyLength, const char* value, size_t valueLength);

  // Accessors; a null record or a missing key gives the default. "hostaddr"
  // reads the address text and "ping" (intValue) the ping.
  static const char* addressString(const ServerRecord* record);
  static const char* stringValue(const ServerRecord* record, const char* key, const char* defaultValue);
  static int intValue(const ServerRecord* record, const char* key, int defaultValue);
  static double floatValue(const ServerRecord* record, const char* key, double defaultValue);
  // stringValue of "<key>_<index>" (at most 31 characters).
  static const char* playerValue(const ServerRecord* record, int index, const char* key, const char* defaultValue);
};

}  // namespace orka::matchmaking::gamespy
