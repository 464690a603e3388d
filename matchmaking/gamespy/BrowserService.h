#pragma once
// What the two browser plug-ins share: the game's join service over one
// server list client, turning each server reply into a `ServerData` of the
// game's `JoinMatchmaking` through the key map. The internet browser adds the
// master listing and the replay of busy requests; the LAN browser the
// broadcast discovery.
//
// `ServerData` fields as the browsers use them: `firstNumber` is the server id
// the service gave (0: not yet numbered), `serverId` the server's query port
// (the shared `newServerData` and `findServer` take them in these places).
#include <cstdint>
#include <string>

#include "matchmaking/MatchmakingObjects.h"
#include "matchmaking/gamespy/KeyMap.h"
#include "matchmaking/gamespy/MatchmakingSettings.h"
#include "matchmaking/gamespy/PluginApi.h"
#include "matchmaking/gamespy/ServerList.h"

namespace orka::matchmaking::gamespy {

class ORKA_PLUGIN_API BrowserService : public IJoinService {
 public:
  BrowserService(const BrowserService&) = delete;
  BrowserService& operator=(const BrowserService&) = delete;

  std::string getName() override;
  bool isUpdating() override;
  void clearServers() override;
  void addServer(const std::string& address, uint32_t port, uint32_t ping, const std::string& keyText) override;
  void sortServers(bool ascending, const std::string& key, CompareMode mode) override;

  virtual void newServerData(ServerData* server, uint32_t progress, bool isNew);
  virtual void serverStateChanged(uint32_t state);

  JoinMatchmaking* getJoinMatchmaking() const { return m_owner; }
  const KeyMap& getKeyMap() const { return m_keyMap; }
  void setUpdating(bool updating) { m_updating = updating; }
  uint32_t getNextServerId() { return ++m_lastServerId; }
  const char* getServiceId() const { return m_serviceId.c_str(); }
  ServerList* serverList() const { return m_list; }

  static GQueryType getGameSpyQueryType(QueryType type);
  static GCompareMode getGameSpyCompareMode(CompareMode mode);

  // The game identifier this build lists and identifies itself with.
  static constexpr const char* c_gameId = "kestalgame2";
  static constexpr const char* c_settingsFile = "Matchmaking.ini";
  static constexpr const char* c_keyMapFile = "GameSpyKeyMap.ini";

 protected:
  // The key map and the settings are read from `folder` (the plug-in's own).
  BrowserService(const std::string& serviceName, JoinMatchmaking* owner, const std::string& folder,
                 ServerListCallback callback);
  // Destroys the list client, which closes every socket it still holds.
  virtual ~BrowserService();

  // A server reply: its `ServerData` made or found, filled and handed to the
  // game. A found one without an id is numbered only when `numberFound`.
  void reportServer(ServerRecord* record, uint32_t progress, bool numberFound);
  // The list client's state at a change, as the game's browsing state.
  void reportState();
  void fillServerData(ServerData* server, ServerRecord* record) const;
  // The first `ServerData` of the game's list with that address and port.
  ServerData* findServerData(const std::string& address, uint32_t port) const;
  ServerData* createServerData(const std::string& address, uint32_t port);

  const MatchmakingSettings& settings() const { return m_settings; }

  std::string m_serviceId;
  JoinMatchmaking* m_owner;
  KeyMap m_keyMap;
  MatchmakingSettings m_settings;
  bool m_updating = false;
  uint32_t m_lastServerId = 0;
  ServerList* m_list = nullptr;
};

}  // namespace orka::matchmaking::gamespy
