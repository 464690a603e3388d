// The server information panel: its counters, texts and the player and rule
// lists of the server shown.
#include "menus/join/ServerInfoPage.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/StringUtil.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "matchmaking/MatchmakingManager.h"
#include "matchmaking/MatchmakingObjects.h"
#include "menus/KsListBoxData.h"
#include "menus/join/InternetJoinPage.h"
#include "menus/join/LanJoinPage.h"
#include "menus/join/ServerListCache.h"

namespace orka::ks {

namespace {

using glyx::KsListBoxData;

constexpr float c_player[4] = {0.6796f, 0.7109f, 0.5195f, 1.0f};
constexpr float c_white[4] = {1, 1, 1, 1};
constexpr int32_t c_playerColumns[] = {132, 172, 215, 257, 290, 350};
constexpr int32_t c_ruleColumns[] = {150, 160, 220};
constexpr float c_listSetting = 0.5f;

// Scroll functions answer true whatever the list does.
bool scroll(KsListBoxData* list, bool down) {
  if (list) down ? list->scrollDown() : list->scrollUp();
  return true;
}

unsigned at(int32_t value) { return static_cast<unsigned>(value); }

long readNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

void setText(KsListBoxData& list, int32_t column, int32_t entry, const std::string& text, const float* colour) {
  list.setTextCell(at(column), at(entry), text.c_str(), colour[0], colour[1], colour[2], colour[3]);
}

// One past the highest player index the storage holds; a count from the
// server never reads beyond it.
int32_t heldPlayerIndexes(const matchmaking::DataStorage& players) {
  int32_t held = 0;
  for (const matchmaking::DataEntry* entry = players.first; entry; entry = entry->next) {
    if (!entry->index || !*entry->index) continue;
    char* end = nullptr;
    long index = std::strtol(entry->index, &end, 10);
    if (*end != '\0' || index < 0 || index >= matchmaking::MatchmakingManager::c_maxListedPlayers) continue;
    held = std::max(held, static_cast<int32_t>(index) + 1);
  }
  return held;
}

}  // namespace

ServerInfoPage::ServerInfoPage(const JoinPageLinks& links) : m_links(links) {}

void ServerInfoPage::setJoinPages(InternetJoinPage* internet, LanJoinPage* lan) {
  m_internetPage = internet;
  m_lanPage = lan;
}

void ServerInfoPage::setSystem(glyx::System* system) { m_system = system; }

bool ServerInfoPage::registerData() {
  if (!m_system) return false;
  glyx::System& system = *m_system;
  if (!menus::registerIntData(system, &numServers, "NumServers", c_joinPath)) return false;
  if (!menus::registerIntData(system, &totServers, "TotServers", c_joinPath)) return false;
  if (!menus::registerIntData(system, &numPlayers, "NumPlayers", c_joinPath)) return false;
  if (!menus::registerBoolData(system, &showServerInfo, "ShowServerInfo", c_joinPath)) return false;
  const std::pair<KsListBoxData**, const char*> lists[] = {{&playerList, "PlayerInfoList"},
                                                             {&rulesList, "RulesList"},
                                                             {&lanPlayerList, "LanPlayerInfoList"},
                                                             {&lanRulesList, "LanRulesList"}};
  for (const auto& [list, name] : lists)
    if (!(*list = menus::registerListModel(system, name, c_path))) return false;
  for (KsListBoxData* list : {playerList, lanPlayerList}) {
    for (int32_t position : c_playerColumns) list->addRow(position);
    list->addEmptyRow();  // the marker
  }
  for (KsListBoxData* list : {rulesList, lanRulesList})
    for (int32_t position : c_ruleColumns) list->addRow(position);
  for (KsListBoxData* list : {playerList, rulesList, lanPlayerList, lanRulesList}) list->dragScale = c_listSetting;
  if (!(ipPortData = menus::registerStringData(system, ipPortText, "ServerIpPort", c_path))) return false;
  if (!(nameData = menus::registerStringData(system, nameText, "ServerInfoName", c_path))) return false;
  if (!(pingData = menus::registerWstringData(system, pingText, "ServerPing", c_path))) return false;
  return true;
}

bool ServerInfoPage::registerFunctions() {
  if (!m_system) return false;
  glyx::System& system = *m_system;
  using P = ServerInfoPage;
  const std::pair<const char*, bool (P::*)()> functions[] = {
      {"ShowServerInfo", &P::showServerInfoPanel},
      {"HideServerInfo", &P::hideServerInfoPanel},
      {"ScrollUpPlayerInfoList", &P::scrollUpPlayerInfoList},
      {"ScrollDownPlayerInfoList", &P::scrollDownPlayerInfoList},
      {"ScrollUpRulesList", &P::scrollUpRulesList},
      {"ScrollDownRulesList", &P::scrollDownRulesList},
      {"ScrollUpLanPlayerInfoList", &P::scrollUpLanPlayerInfoList},
      {"ScrollDownLanPlayerInfoList", &P::scrollDownLanPlayerInfoList},
      {"ScrollUpLanRulesList", &P::scrollUpLanRulesList},
      {"ScrollDownLanRulesList", &P::scrollDownLanRulesList},
  };
  for (const auto& [name, operation] : functions) menus::registerPageFunction(system, name, this, operation, c_path);
  return true;
}

void ServerInfoPage::linkLists() {
  internetList = m_internetPage ? m_internetPage->getListModel() : nullptr;
  lanList = m_lanPage ? m_lanPage->getListModel() : nullptr;
}

KsListBoxData* ServerInfoPage::currentList() const {
  return m_links.menu && m_links.menu->isInternet() ? internetList : lanList;
}

const char* ServerInfoPage::currentService() const {
  return m_links.menu && m_links.menu->isInternet() ? InternetJoinPage::c_service : LanJoinPage::c_service;
}

bool ServerInfoPage::showServerInfoPanel() {
  KsListBoxData* list = currentList();
  if (!list) return true;
  // The selected entry comes within the first five rows shown.
  for (int32_t steps = list->selected - list->getTopLine() - 4; steps > 0; --steps) list->scrollDown();
  const std::string address = list->getKeyText(InternetJoinPage::c_addressColumn);
  const std::string port = list->getKeyText(InternetJoinPage::c_portColumn);
  IServerBrowser* browser = m_links.browser;
  matchmaking::JoinMatchmaking* join = browser ? browser->getJoinMatchmaking() : nullptr;
  if (join && (address != serverAddress || port != serverPort) && !(address.empty() && port.empty())) {
    serverAddress = address;
    serverPort = port;
    browser->serverListAuxUpdate(currentService(), address,
                                 static_cast<uint32_t>(join->findServerIdByHostPort(address, port)),
                                 matchmaking::QTAux);
  }
  if (m_links.menu) m_links.menu->playMenuHighLight();
  showServer(address, port);
  return true;
}

bool ServerInfoPage::hideServerInfoPanel() {
  for (KsListBoxData* list : {internetList, lanList}) {
    if (!list) continue;
    const int32_t first = list->getTopLine();
    const int32_t rest = entryCount(*list) - first;
    if (rest <= list->getVisibleLineCount()) list->setSelectedRow(rest);
  }
  return true;
}

bool ServerInfoPage::scrollUpPlayerInfoList() { return scroll(playerList, false); }
bool ServerInfoPage::scrollDownPlayerInfoList() { return scroll(playerList, true); }
bool ServerInfoPage::scrollUpRulesList() { return scroll(rulesList, false); }
bool ServerInfoPage::scrollDownRulesList() { return scroll(rulesList, true); }
bool ServerInfoPage::scrollUpLanPlayerInfoList() { return scroll(lanPlayerList, false); }
bool ServerInfoPage::scrollDownLanPlayerInfoList() { return scroll(lanPlayerList, true); }
bool ServerInfoPage::scrollUpLanRulesList() { return scroll(lanRulesList, false); }
bool ServerInfoPage::scrollDownLanRulesList() { return scroll(lanRulesList, true); }

void ServerInfoPage::showServer(const std::string& address, const std::string& port) {
  KsListBoxData* list = currentList();
  if (!address.empty()) {
    setIpPortText(address + ":" + port);
    setNameText(list ? list->getKeyText(InternetJoinPage::c_nameColumn) : std::string());
    const std::string ping = list ? list->getKeyText(InternetJoinPage::c_pingColumn) : std::string();
    const std::u16string ms = m_links.menu ? m_links.menu->lookupText("MULTIPLAYER_MS") : u"MULTIPLAYER_MS";
    setPingText(tes2::widenCodePage1252(ping) + u" " + ms);
  } else {
    clearTexts();
  }
  IServerBrowser* browser = m_links.browser;
  matchmaking::JoinMatchmaking* join = browser ? browser->getJoinMatchmaking() : nullptr;
  const matchmaking::ServerData* server =
      join ? join->findServer(address, static_cast<int32_t>(readNumber(port))) : nullptr;
  if (showServerInfo && server) {
    const bool internet = m_links.menu && m_links.menu->isInternet();
    if (KsListBoxData* players = internet ? playerList : lanPlayerList) {
      const int selected = players->selected;
      for (int32_t n = 0; n < entryCount(*players); ++n) setText(*players, c_markerColumn, n, "1", c_white);
      // The count is the server's word; only indexes its storage holds are read.
      const long count = std::min<long>(readNumber(server->info.getValue("numplayers")),
                                        heldPlayerIndexes(server->players));
      for (int32_t n = 0; n < count; ++n) {
        std::u16string name = tes2::widenCodePage1252(tes2::formatString("%d ", n + 1)) +
                              tes2::widenCodePage1252(server->players.getIndexedValue(n, "playername"));
        players->setWideTextCell(0, at(n), name.c_str(), c_player[0], c_player[1], c_player[2], c_player[3]);
        const char* keys[] = {"kills", "deaths", "score", "ping"};
        int32_t column = 1;
        for (const char* key : keys) setText(*players, column++, n, server->players.getIndexedValue(n, key), c_player);
        setText(*players, c_markerColumn, n, "0", c_white);
      }
      for (int32_t n = entryCount(*players) - 1; n >= 0; --n)
        if (players->getCellText(at(c_markerColumn), at(n)) != "0") players->removeColumn(at(n));
      players->setSelected(selected);
    }
    if (KsListBoxData* rules = internet ? rulesList : lanRulesList) {
      int32_t entry = 0;
      for (const matchmaking::DataEntry* rule = server->rules.first; rule; rule = rule->next) {
        const std::string key = rule->key ? rule->key : "";
        if (key == "(NONE)") continue;
        setText(*rules, 0, entry, key + ":", c_white);
        setText(*rules, c_ruleValueColumn, entry, rule->value ? rule->value : "", c_white);
        ++entry;
      }
      rules->setSelected(0);
    }
  }
  updateTotals();
}

void ServerInfoPage::updateTotals() {
  KsListBoxData* list = currentList();
  if (!list) return;
  const int32_t entries = entryCount(*list);
  long long players = 0;
  for (int32_t n = 0; n < entries; ++n) {
    std::string count, max, reserved;
    splitPlayerCounts(list->getCellText(at(InternetJoinPage::c_playersColumn), at(n)), count, max, reserved);
    // Servers' counts are outside input: the total stays within the counter.
    players += std::clamp<long long>(std::strtoll(count.c_str(), nullptr, 10), 0, INT32_MAX);
  }
  numPlayers = static_cast<int32_t>(std::min<long long>(players, INT32_MAX));
  numServers = totServers = entries;
}

void ServerInfoPage::clearTexts() {
  setIpPortText("");
  setNameText("");
  setPingText(u"");
}

void ServerInfoPage::setIpPortText(const std::string& text) {
  ipPortText = m_system ? menus::setDataString(*m_system, ipPortData, text) : text;
}

void ServerInfoPage::setNameText(const std::string& text) {
  nameText = m_system ? menus::setDataString(*m_system, nameData, text) : text;
}

void ServerInfoPage::setPingText(const std::u16string& text) {
  pingText = m_system ? menus::setDataWstring(*m_system, pingData, text) : text;
}

void ServerInfoPage::clearInternetLists() {
  if (rulesList) rulesList->clear();
  if (playerList) playerList->clear();
}

void ServerInfoPage::clearLanLists() {
  if (lanRulesList) lanRulesList->clear();
  if (lanPlayerList) lanPlayerList->clear();
}

}  // namespace orka::ks
