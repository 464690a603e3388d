#include "matchmaking/gamespy/BrowserService.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace orka::matchmaking::gamespy {

namespace {
constexpr const char* c_none = "(NONE)";
constexpr int c_maxPlayers = 256;

void logError(const std::string& text) { std::fprintf(stderr, "Error: %s\n", text.c_str()); }

MatchmakingSettings readSettings(const std::string& fileName) {
  std::vector<std::string> problems;
  MatchmakingSettings settings = MatchmakingSettings::load(fileName, problems);
  for (const std::string& problem : problems) logError(problem);
  return settings;
}
}  // namespace

BrowserService::BrowserService(const std::string& serviceName, JoinMatchmaking* owner, const std::string& folder,
                               ServerListCallback callback)
    : m_serviceId(serviceName),
      m_owner(owner),
      m_keyMap(folder + c_keyMapFile),
      m_settings(readSettings(folder + c_settingsFile)) {
  const std::string gameName = owner ? owner->gameName : c_gameId;
  const std::string engineName = owner ? owner->ownGameName : c_gameId;
  const int limit = owner ? owner->maxConcurrentQueries : 10;
  ServerListEndpoints endpoints;
  endpoints.masterHost = m_settings.masterServer;
  endpoints.masterPort = m_settings.listPort;
  uint32_t lanAddress = 0;
  if (wsa::parseInetAddress(m_settings.lanDiscovery.c_str(), lanAddress)) endpoints.lanAddress = lanAddress;
  m_list = ServerList::create(gameName.c_str(), engineName.c_str(), m_settings.validationKey.c_str(), limit, callback,
                              1, this, endpoints);
}

BrowserService::~BrowserService() { ServerList::destroy(m_list); }

std::string BrowserService::getName() { return m_serviceId; }

bool BrowserService::isUpdating() { return m_updating; }

void BrowserService::clearServers() { ServerList::clear(m_list); }

GQueryType BrowserService::getGameSpyQueryType(QueryType type) {
  switch (static_cast<uint32_t>(type)) {
    case 0: return GQueryBasic;
    case 1: return GQueryInfo;
    case 2: return GQueryRules;
    case 3: return GQueryPlayers;
    case 4: return GQueryInfoRules;
    case 6: return GQueryInfo2;
    default: return GQueryStatus;
  }
}

GCompareMode BrowserService::getGameSpyCompareMode(CompareMode mode) {
  switch (static_cast<uint32_t>(mode)) {
    case 0: return GCompareInteger;
    case 1: return GCompareFloat;
    case 2: return GCompareTextNoCase;
    default: return GCompareText;
  }
}

ServerData* BrowserService::findServerData(const std::string& address, uint32_t port) const {
  return m_owner ? m_owner->findServer(address, static_cast<int32_t>(port)) : nullptr;
}

ServerData* BrowserService::createServerData(const std::string& address, uint32_t port) {
  // The record's handle does not fit the shared 32-bit field, and nothing reads it.
  return m_owner->newServerData(m_serviceId, static_cast<int32_t>(getNextServerId()), address,
                                static_cast<int32_t>(port), 0);
}

void BrowserService::fillServerData(ServerData* server, ServerRecord* record) const {
  for (const KeyMapEntry& entry : m_keyMap.entries()) {
    const std::string serviceKey = m_keyMap.lookup(entry.key);
    DataStorage* storage = server->storageOf(entry.group.c_str());
    if (!storage) continue;
    if (entry.group == "players") {
      // A count no game holds is taken as a broken reply: no player entries.
      int count = ServerRecord::intValue(record, "numplayers", 0);
      if (count < 0 || count > c_maxPlayers) count = 0;
      for (int i = 0; i < count; ++i) {
        storage->setIndexedValue(i, entry.key.c_str(), ServerRecord::playerValue(record, i, serviceKey.c_str(), c_none));
      }
    } else {
      storage->setValue(entry.key.c_str(), ServerRecord::stringValue(record, serviceKey.c_str(), c_none));
    }
  }
}

void BrowserService::reportServer(ServerRecord* record, uint32_t progress, bool numberFound) {
  if (!m_owner || !record) return;
  const std::string address = record->addressText;
  const uint32_t port = record->queryPort;
  ServerData* server = findServerData(address, port);
  const bool isNew = server == nullptr;
  if (isNew) {
    server = createServerData(address, port);
  } else if (numberFound && server->firstNumber == 0) {
    server->firstNumber = static_cast<int32_t>(getNextServerId());
  }
  fillServerData(server, record);
  server->info.setValue("ping", std::to_string(record->ping).c_str());
  newServerData(server, progress, isNew);
}

void BrowserService::reportState() {
  switch (m_list->state) {
    case ListIdle:
      m_updating = false;
      serverStateChanged(BrowseIdle);
      break;
    case ListListing: serverStateChanged(BrowseListing); break;
    case ListQuerying: serverStateChanged(BrowseQuerying); break;
    default: break;  // LAN listening: the game hears of it when querying starts
  }
}

void BrowserService::addServer(const std::string& address, uint32_t port, uint32_t ping,
                               const std::string& keyText) {
  ServerRecord* record = ServerList::addKnownServer(m_list, address.c_str(), static_cast<uint16_t>(port),
                                                    static_cast<uint16_t>(ping), keyText.c_str());
  if (!m_owner) return;
  ServerData* server = findServerData(address, port);
  if (!server) server = createServerData(address, port);
  else if (server->firstNumber == 0) server->firstNumber = static_cast<int32_t>(getNextServerId());
  fillServerData(server, record);
  server->info.setValue("ping", std::to_string(ping).c_str());
}

void BrowserService::sortServers(bool ascending, const std::string& key, CompareMode mode) {
  if (!m_list) return;
  ServerList::sort(m_list, ascending, m_keyMap.lookup(key).c_str(), getGameSpyCompareMode(mode));
  std::vector<std::pair<std::string, uint32_t>> order;
  for (int i = 0; i < ServerList::count(m_list); ++i) {
    ServerRecord* record = ServerList::serverAt(m_list, i);
    order.emplace_back(record->addressText, record->queryPort);
  }
  if (!m_owner) return;
  for (const auto& [address, port] : order) {
    ServerData* server = findServerData(address, port);
    if (server && m_owner->serverCallback) m_owner->serverCallback(server, 100, true, m_owner->userData);
  }
}

void BrowserService::newServerData(ServerData* server, uint32_t progress, bool isNew) {
  if (m_owner && m_owner->serverCallback) m_owner->serverCallback(server, progress, isNew, m_owner->userData);
}

void BrowserService::serverStateChanged(uint32_t state) {
  if (m_owner && m_owner->stateCallback) m_owner->stateCallback(state, m_owner->userData);
}

}  // namespace orka::matchmaking::gamespy
