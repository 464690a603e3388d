#pragma once
// The game's side of matchmaking: owns the join and host objects, loads their
// plug-ins, drives them once a frame, turns browser reports into server list
// rows and answers the host plug-in's queries. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Hook.h"
#include "matchmaking/MatchmakingHosts.h"
#include "matchmaking/MatchmakingObjects.h"

namespace orka::matchmaking {

// The info answers of one server as the lists read them.
struct ServerValues {
  std::string hostname, hostport, mapname, numplayers, maxplayers, gametype, ping, password, dedicated, version,
      status, gameId, mapId, reservedslots;
  std::string address, service;

  static ServerValues of(const ServerData& server);
};

class MatchmakingManager {
 public:
  static constexpr const char* c_gameName = "kestalgame2";
  static constexpr uint32_t c_internetQueryPort = 23000;
  static constexpr uint32_t c_lanQueryPort = 22000;
  static constexpr Colour c_white{1, 1, 1, 1};
  // Players of one server the details table lists at most.
  static constexpr int32_t c_maxListedPlayers = 256;

  // The menu host owns the manager; the start-up object answers the settings.
  MatchmakingManager(IMatchmakingMenu* owner, IMatchmakingSetup* setup);
  ~MatchmakingManager();
  MatchmakingManager(const MatchmakingManager&) = delete;
  MatchmakingManager& operator=(const MatchmakingManager&) = delete;

  void update();
  // Makes the join object and loads the browsers, once.
  void openServerBrowser();
  // Makes the host object and loads the host plug-ins, once.
  void startHosting(const std::string& address);

  JoinMatchmaking* getJoinMatchmaking() const { return m_joinMatchmaking.get(); }
  HostMatchmaking* getHostMatchmaking() const { return m_hostMatchmaking.get(); }
  const Colour& getRowColour() const { return m_rowColour; }

  // The join object's server callback.
  void onServerData(ServerData* server, uint32_t progress, bool flag);
  void onBrowsingState(uint32_t state);

  // Server list rows (the list is the LAN list for a LAN server).
  void addServerRow(const ServerValues& values, bool isLan);
  void updateServerRow(int32_t row, const ServerValues& values, bool isLan);
  void onServerInfo(ServerData* server);
  static std::string formatPlayerCount(const std::string& numPlayers, const std::string& maxPlayers,
                                       const std::string& reservedSlots);
  static bool passesPingFilter(const std::string& ping, int32_t value, int32_t mode);
  static std::string serverKindIcon(const std::string& dedicated, const std::string& status);

  // The host plug-in's answer callbacks; the user data is the manager.
  static void answerBasic(void* manager, int32_t unused);
  static void answerInfo(void* manager, int32_t unused);
  static void answerPlayers(void* manager, int32_t unused);
  static void answerTeams(void* manager, int32_t unused);
  static void answerRules(void* manager, int32_t unused);

  // The number of concurrent status queries for a connection type.
  static int32_t concurrentQueriesFor(int32_t connectionType);
  // The frame-rate class of the info answer.
  static std::string frameRateClass(bool hasDisplay, float averageFps);

 private:
  static void onServerDataCallback(ServerData* server, uint32_t progress, bool flag, void* user);
  // The state goes to the page of the active browser.
  static void onStateCallback(uint32_t state, void* user);
  IJoinPage* pageOf(bool isLan) const;
  bool passesFilters(const ServerValues& values, bool isLan) const;
  Colour rowColourOf(const ServerValues& values) const;
  void writeRow(IServerList& list, int32_t row, const ServerValues& values, bool isLan);
  void fillDetails(IJoinPage& page, const ServerData& server, const Colour& colour);

  void fillBasic(DataStorage& storage);
  void fillInfo(DataStorage& storage);
  void fillPlayers(DataStorage& storage);
  void fillRules(DataStorage& storage);

  IMatchmakingMenu* m_owner;
  IMatchmakingSetup* m_setup;
  std::unique_ptr<JoinMatchmaking> m_joinMatchmaking;
  std::unique_ptr<HostMatchmaking> m_hostMatchmaking;
  Colour m_rowColour{0.6796f, 0.7109f, 0.5195f, 1.0f};
};

// The manager of the process; null while none exists.
extern tes2::Hook<MatchmakingManager*> g_matchmakingManager;

// The system's default locale identifier, from LANG (1033 when unknown).
int32_t defaultLocaleId();

}  // namespace orka::matchmaking
