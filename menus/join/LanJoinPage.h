#pragma once
// The LAN server browser: repeated broadcasts, each listed server kept alive
// by a four-step state that drops it after four scans without an answer, the
// selected server on the information panel, and the join in place or by
// restart. No cache, sorting, add form or filter. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "matchmaking/MatchmakingHosts.h"
#include "menus/PageManagers.h"
#include "menus/join/JoinPageHosts.h"
#include "menus/join/ServerListRows.h"

namespace orka::glyx {
class KsListBoxData;
class WstringData;
}  // namespace orka::glyx

namespace orka::ks {

class ServerInfoPage;

class LanJoinPage final : public menus::IServerListPage, public matchmaking::IJoinPage {
 public:
  static constexpr const char* c_path = "Join/Lan";
  static constexpr const char* c_service = "lan";
  static constexpr int32_t c_nameColumn = 3, c_playersColumn = 4, c_pingColumn = 5, c_addressColumn = 9,
                           c_portColumn = 10, c_stateColumn = 11, c_gameNameColumn = 12, c_columnCount = 13;
  static constexpr float c_refreshSeconds = 15.0f;
  static constexpr float c_searchSeconds = 5.0f;
  static constexpr float c_searchTimerLimit = 20.0f;
  // The lexicon keys of the text over an empty list.
  static constexpr const char* c_searchingText = "MENU_LAN_SEARCHING";
  static constexpr const char* c_noServersText = "MENU_LAN_NO_SERVERS";

  LanJoinPage(ServerInfoPage* serverInfo, const JoinPageLinks& links = {});
  ~LanJoinPage();

  void setLinks(const JoinPageLinks& links) { m_links = links; }
  ServerInfoPage* getServerInfoPage() const { return m_serverInfo; }

  bool registerData() override;
  bool registerFunctions() override;

  void open() override { startLanJoin(); }
  void step() override;

  // Once a frame: the search timer and the periodic re-selection.
  void update(float seconds);

  // ---- GUI functions; each answers true ----
  bool startLanJoin();
  bool updateLanServers();
  bool joinLanGame();
  bool selectLanServer();
  bool clearLanServers();
  bool postHideLanServers();
  bool scrollUpLanServerList();
  bool scrollDownLanServerList();

  // Connects in place and starts the client at once.
  void connectToLanServer(const std::string& address);
  void startLanClient();

  glyx::KsListBoxData* getListModel() const { return serverList; }

  // ---- the matchmaking manager's face ----
  matchmaking::IServerList* getServerList() override;
  matchmaking::IServerList* getPlayersTable() override { return nullptr; }
  matchmaking::IServerList* getRulesTable() override { return nullptr; }
  bool showsDetails() override { return false; }
  matchmaking::ServerFilters getFilters() override { return {}; }
  void refresh() override;
  bool getServerToSelect(std::string&, std::string&) override { return false; }
  void forgetServerToSelect() override {}
  void browsingStateChanged(uint32_t state) override;

  // The lexicon key of the line over the list (its text in "LanStatus"):
  // searching until the first scan since the page opened ends, then none
  // found; empty while servers are listed.
  std::string statusKey() const;

  int32_t joinConfirm = 0;  // "ShowLanJoinDisconnectConfirm"
  float refreshTimer = 0;
  float searchTimer = 0;

 private:
  std::string selectedText(int32_t column) const;
  // After an entry left: the selection and the information page agree again.
  void realignSelection();
  void showStatus();

  ServerInfoPage* m_serverInfo;
  JoinPageLinks m_links;
  glyx::KsListBoxData* serverList = nullptr;
  std::unique_ptr<ListModelRows> m_rows;
  glyx::WstringData* m_status = nullptr;
  bool m_scanning = false;  // a scan asked for and not yet ended
  bool m_scanned = false;   // a scan ended since the page opened
};

}  // namespace orka::ks
