#pragma once
// The panel that shows one server of the internet or the LAN list: address,
// name and ping, its players and rules, and the counters the join menus show.
// It has no server list of its own: it reads the selected entry of the list
// the menu's internet flag names and the server's answers the browser holds.
// Main thread only.
#include <cstdint>
#include <string>

#include "menus/PageManagers.h"
#include "menus/join/JoinPageHosts.h"

namespace orka::glyx {
class KsListBoxData;
class StringData;
class WstringData;
}  // namespace orka::glyx

namespace orka::ks {

class ServerInfoPage final : public menus::IServerInfoPage {
 public:
  static constexpr const char* c_joinPath = "Join";
  static constexpr const char* c_path = "ServerInfo";
  // Columns of the two player lists and of the two rule lists.
  static constexpr int32_t c_markerColumn = 7;
  static constexpr int32_t c_ruleValueColumn = 2;

  explicit ServerInfoPage(const JoinPageLinks& links = {});
  ~ServerInfoPage() = default;

  void setLinks(const JoinPageLinks& links) { m_links = links; }
  const JoinPageLinks& getLinks() const { return m_links; }
  // The two join pages; without them their lists stay unknown.
  void setJoinPages(InternetJoinPage* internet, LanJoinPage* lan);

  void setSystem(glyx::System* system) override;
  bool registerData() override;
  bool registerFunctions() override;
  // Takes the two join pages' list models.
  void linkPages() override { linkLists(); }
  void linkLists();

  // "ShowServerInfo" and "HideServerInfo"; both answer true.
  bool showServerInfoPanel();
  bool hideServerInfoPanel();
  bool scrollUpPlayerInfoList();
  bool scrollDownPlayerInfoList();
  bool scrollUpRulesList();
  bool scrollDownRulesList();
  bool scrollUpLanPlayerInfoList();
  bool scrollDownLanPlayerInfoList();
  bool scrollUpLanRulesList();
  bool scrollDownLanRulesList();

  // Texts of the selected entry and what the browser knows of that server.
  void showServer(const std::string& address, const std::string& port);
  // The counters from the current join list.
  void updateTotals();
  void clearTexts();
  void setIpPortText(const std::string& text);
  void setNameText(const std::string& text);
  void setPingText(const std::u16string& text);
  void clearInternetLists();
  void clearLanLists();
  // The three counters to 0.
  void clearCounters() { numServers = totServers = numPlayers = 0; }

  // The join list and service the menu's internet flag names.
  glyx::KsListBoxData* currentList() const;
  const char* currentService() const;

  const std::string& getIpPortText() const { return ipPortText; }
  const std::string& getNameText() const { return nameText; }
  const std::u16string& getPingText() const { return pingText; }

  // The pair of the server shown; the join pages compare their selection with it.
  std::string serverAddress;
  std::string serverPort;
  int32_t numServers = 0;
  int32_t totServers = 0;
  int32_t numPlayers = 0;
  bool showServerInfo = false;
  glyx::KsListBoxData* internetList = nullptr;
  glyx::KsListBoxData* lanList = nullptr;
  glyx::KsListBoxData* playerList = nullptr;
  glyx::KsListBoxData* rulesList = nullptr;
  glyx::KsListBoxData* lanPlayerList = nullptr;
  glyx::KsListBoxData* lanRulesList = nullptr;

 private:
  JoinPageLinks m_links;
  InternetJoinPage* m_internetPage = nullptr;
  LanJoinPage* m_lanPage = nullptr;
  std::string ipPortText;
  glyx::StringData* ipPortData = nullptr;
  std::string nameText;
  glyx::StringData* nameData = nullptr;
  std::u16string pingText;
  glyx::WstringData* pingData = nullptr;
};

}  // namespace orka::ks
