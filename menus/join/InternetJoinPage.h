#pragma once
// The internet server browser: the list "InternetServerList" and its unnamed
// mirror that keeps every server of a full update through sorts and filters,
// the selected server kept fresh on the information panel, the sort headings,
// the add-server form and the join, in place or by restarting into the
// server's mod. The server list cache file is written and read through the
// cache functions (menus/join/ServerListCache.h), whose console commands fill
// the pending record here. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "matchmaking/MatchmakingHosts.h"
#include "menus/PageManagers.h"
#include "menus/join/JoinPageHosts.h"
#include "menus/join/ServerListRows.h"

namespace orka::glyx {
class KsListBoxData;
class StringData;
class WstringData;
}  // namespace orka::glyx

namespace orka::ks {

class ServerInfoPage;

// The server record the cache file's commands fill, field by field.
struct ServerRecord {
  std::string hostname, hostip, hostport, queryport, mapname, numPlayers, maxPlayers, gameType, ping, password,
      dedicated, version, status, gameName, mapId, reservedslots;
};

class InternetJoinPage final : public menus::IServerListPage, public matchmaking::IJoinPage {
 public:
  static constexpr const char* c_path = "Join/Internet";
  static constexpr const char* c_addPath = "Join/AddServer";
  static constexpr const char* c_headingsPath = "Headings";
  static constexpr const char* c_service = "gamespy";
  static constexpr int32_t c_defaultPort = 14567;
  // Columns of an entry (the matchmaking manager writes them).
  static constexpr int32_t c_nameColumn = 3, c_playersColumn = 4, c_pingColumn = 5, c_gameTypeColumn = 6,
                           c_mapColumn = 7, c_addressColumn = 9, c_portColumn = 10, c_passwordColumn = 11,
                           c_dedicatedColumn = 12, c_versionColumn = 13, c_statusColumn = 14,
                           c_gameNameColumn = 15, c_mapIdColumn = 16, c_columnCount = 17;
  static constexpr float c_refreshSeconds = 15.0f;
  static constexpr float c_addTimeOutSeconds = 6.0f;
  // The lexicon keys of the text over an empty list.
  static constexpr const char* c_searchingText = "MENU_INTERNET_SEARCHING";
  static constexpr const char* c_noServersText = "MENU_INTERNET_NO_SERVERS";
  static constexpr const char* c_unreachableText = "MENU_INTERNET_MASTER_UNREACHABLE";

  InternetJoinPage(ServerInfoPage* serverInfo, const JoinPageLinks& links = {});
  ~InternetJoinPage();

  void setLinks(const JoinPageLinks& links) { m_links = links; }
  const JoinPageLinks& getLinks() const { return m_links; }
  ServerInfoPage* getServerInfoPage() const { return m_serverInfo; }

  bool registerData() override;
  bool registerFunctions() override;

  // ---- the menu host's face ----
  void open() override { startInternetJoin(); }
  // The menu's step: update with the menu's frame time.
  void step() override;
  void saveServerList() override;

  // Once a frame: periodic re-selection, add time-out, end of a full update.
  void update(float seconds);

  // ---- GUI functions; each answers true ----
  bool startInternetJoin();
  bool updateInternetServers();
  bool refreshInternetServers();
  bool joinInternetGame();
  bool selectInternetServer();
  bool postHideInternetServers();
  bool loadInternetServers();
  bool scrollUpInternetServerList();
  bool scrollDownInternetServerList();
  bool addServer();
  bool joinAddServer();
  bool sortServerAsc();
  bool sortServerDesc();
  bool sortPlayersAsc();
  bool sortPlayersDesc();
  bool sortPingAsc();
  bool sortPingDesc();
  bool sortGameAsc();
  bool sortGameDesc();
  bool sortMapAsc();
  bool sortMapDesc();

  // ---- called from outside ----
  // Empties the visible list (the filter page's filtered request).
  void clearList();
  // The add-server form's address and port (the "game.setDefaultIp" line).
  void setDefaultIp(const std::string& address, int32_t port);
  const std::string& getDefaultAddress() const { return defaultAddress; }
  int32_t getAddPort() const { return addPort; }
  void connectToServer(const std::string& address);
  void startClient();
  // Rebuilds the visible list from the cache file only.
  void reloadFromCache();
  // What a full update does first: counters and texts cleared, both lists
  // emptied, the service asked, mirroring on and "Updating" set.
  void startFullUpdate();
  // Mirroring of the visible list's cells into the mirror list.
  void setMirroring(bool on);

  // ---- the pending record of the cache file's commands ----
  void beginServerRecord();
  void setRecordHostname(const std::string& text) { m_record.hostname = text; }
  void setRecordHostip(const std::string& text) { m_record.hostip = text; }
  void setRecordHostport(const std::string& text) { m_record.hostport = text; }
  void setRecordQueryport(const std::string& text) { m_record.queryport = text; }
  void setRecordMapname(const std::string& text) { m_record.mapname = text; }
  void setRecordNumPlayers(const std::string& text) { m_record.numPlayers = text; }
  void setRecordMaxPlayers(const std::string& text) { m_record.maxPlayers = text; }
  void setRecordGameType(const std::string& text) { m_record.gameType = text; }
  void setRecordPing(const std::string& text) { m_record.ping = text; }
  void setRecordPassword(const std::string& text) { m_record.password = text; }
  void setRecordDedicated(const std::string& text) { m_record.dedicated = text; }
  void setRecordStatus(const std::string& text) { m_record.status = text; }
  void setRecordVersion(const std::string& text) { m_record.version = text; }
  void setRecordGameName(const std::string& text) { m_record.gameName = text; }
  void setRecordMapId(const std::string& text) { m_record.mapId = text; }
  void setRecordReservedslots(const std::string& text) { m_record.reservedslots = text; }
  // Adds the record's server to the list and, with an open browser, the
  // browser's record of it at its query port.
  void endServerRecord();
  const ServerRecord& getRecord() const { return m_record; }

  // ---- the cache's access ----
  glyx::KsListBoxData* getListModel() const { return serverList; }
  glyx::KsListBoxData* getMirrorModel() const { return mirrorList; }
  bool isRebuildOnly() const { return rebuildOnly; }
  bool isUpdating() const { return updating; }
  // Null until the browser is opened.
  matchmaking::JoinMatchmaking* getJoinMatchmaking() const;

  // ---- the matchmaking manager's face ----
  matchmaking::IServerList* getServerList() override;
  matchmaking::IServerList* getPlayersTable() override { return nullptr; }
  matchmaking::IServerList* getRulesTable() override { return nullptr; }
  // The information page reads the details itself.
  bool showsDetails() override { return false; }
  matchmaking::ServerFilters getFilters() override;
  void refresh() override { selectInternetServer(); }
  bool getServerToSelect(std::string& address, std::string& port) override;
  void forgetServerToSelect() override { addPending = false; }
  // A failed master listing is remembered until the next full update.
  void browsingStateChanged(uint32_t state) override;

  // The lexicon key of the line over the list (its text in "InternetStatus"): searching while
  // a full update runs, then why the list is empty (no servers, or the
  // master server not reached); empty while servers are listed or before
  // any update.
  std::string statusKey() const;

  int32_t joinConfirm = 0;     // "ShowInternetJoinDisconnectConfirm"
  int32_t addJoinConfirm = 0;  // "ShowInternetJoinAddDisconnectConfirm"
  int32_t addPort = c_defaultPort;  // "Port"
  bool updating = false;            // "Updating"
  bool addPending = false;
  float refreshTimer = 0;
  float addTimer = 0;
  std::string addAddress, addPortText;

 private:
  bool sortBy(bool ascending, const char* key, matchmaking::CompareMode mode);
  // The selected entry's cell of a column.
  std::string selectedText(int32_t column) const;
  // The form's address into defaultAddress; the port as text.
  std::string readForm();
  void requestServer(const std::string& address, const std::string& port);
  void restartInto(const std::string& mod, const std::string& line);
  void showStatus();

  ServerInfoPage* m_serverInfo;
  JoinPageLinks m_links;
  glyx::KsListBoxData* serverList = nullptr;
  glyx::KsListBoxData* mirrorList = nullptr;
  std::unique_ptr<ListModelRows> m_rows;
  ServerRecord m_record;
  std::string defaultAddress;
  glyx::StringData* addressData = nullptr;
  bool rebuildOnly = false;
  glyx::WstringData* m_status = nullptr;
  bool m_listed = false;      // a full update was asked for
  bool m_listFailed = false;  // and its master listing failed
};

}  // namespace orka::ks
