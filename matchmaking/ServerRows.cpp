// Server list rows, the player's filters and the details of the selected server.
#include <cctype>
#include <cstdlib>

#include "engine/core/StringUtil.h"
#include "game/root/Game.h"
#include "matchmaking/MatchmakingManager.h"

namespace orka::matchmaking {

namespace {
constexpr Placement c_modPicturePlace{16, 16, -8, 14};
constexpr Placement c_passwordPicturePlace{16, 16, 4, 11};
constexpr Placement c_kindPicturePlace{16, 16, 15, 11};
constexpr int32_t c_addressColumn = 9;
constexpr int32_t c_portColumn = 10;
constexpr int32_t c_keepColumn = 7;

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Leading decimal digits, as the servers' numbers are read; anything else is 0.
long readNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

bool unset(const std::string& text) { return text.empty() || text == "(NONE)"; }

std::string modIdOf(const ServerValues& values) { return unset(values.gameId) ? "Kestal" : values.gameId; }

// One text or picture cell; a row below 0 appends it.
void putText(IServerList& list, int32_t row, int32_t column, const std::string& text, const Colour& colour) {
  if (row < 0) list.appendText(column, text, colour);
  else list.setText(row, column, text, colour);
}

void putPicture(IServerList& list, int32_t row, int32_t column, const std::string& picture,
                const Placement& placement) {
  if (row < 0) list.appendPicture(column, picture, placement);
  else list.setPicture(row, column, picture, placement);
}
}  // namespace

ServerValues ServerValues::of(const ServerData& server) {
  const DataStorage& info = server.info;
  ServerValues v;
  v.hostname = info.getValue("hostname");
  v.hostport = info.getValue("hostport");
  v.mapname = info.getValue("mapname");
  v.numplayers = info.getValue("numplayers");
  v.maxplayers = info.getValue("maxplayers");
  v.gametype = info.getValue("gametype");
  v.ping = info.getValue("ping");
  v.password = info.getValue("password");
  v.dedicated = info.getValue("dedicated");
  v.version = info.getValue("version");
  v.status = info.getValue("status");
  v.gameId = info.getValue("gameId");
  v.mapId = info.getValue("mapId");
  v.reservedslots = info.getValue("reservedslots");
  v.address = server.address;
  v.service = server.service;
  return v;
}

std::string MatchmakingManager::formatPlayerCount(const std::string& numPlayers, const std::string& maxPlayers,
                                                  const std::string& reservedSlots) {
  std::string text = numPlayers + "/" + maxPlayers;
  if (!unset(reservedSlots) && reservedSlots != "0") text += "(" + reservedSlots + ")";
  return text;
}

bool MatchmakingManager::passesPingFilter(const std::string& pingText, int32_t value, int32_t mode) {
  long ping = readNumber(pingText);
  switch (mode) {
    case 0: return true;
    case 1: return ping < value;
    case 2: return ping > value;
    case 3: return ping >= value;
    case 4: return ping <= value;
    case 5: return ping == value;
    default: return false;
  }
}

std::string MatchmakingManager::serverKindIcon(const std::string& dedicated, const std::string& status) {
  bool linux = dedicated == "linux";
  if (!linux && dedicated != "yes" && dedicated != "1") return "Menu/serverinfo/menu_icon_player_16x16.dds";
  std::string base = linux ? "Menu/serverinfo/menu_icon_linux" : "Menu/serverinfo/menu_icon_dedicated";
  if (status == "1") return base + "_red_16x16.tga";
  if (status == "2") return base + "_yellow_16x16.tga";
  if (status == "3" || status == "4") return base + "_green_16x16.tga";
  return base + "_16x16.tga";
}

IJoinPage* MatchmakingManager::pageOf(bool isLan) const {
  if (!m_owner) return nullptr;
  return isLan ? m_owner->getLanPage() : m_owner->getInternetPage();
}

bool MatchmakingManager::passesFilters(const ServerValues& values, bool isLan) const {
  IJoinPage* page = pageOf(isLan);
  if (!page) return false;
  ServerFilters filters = page->getFilters();
  if (!isLan && !passesPingFilter(values.ping, filters.pingValue, filters.pingMode)) return false;
  if (!filters.mod.empty() && filters.mod != "FILTER_ALL" && filters.mod != values.gameId) return false;
  if (filters.password && values.password == "1") return false;
  if (filters.dedicated && (values.dedicated == "no" || values.dedicated == "0" || values.dedicated == "(NONE)"))
    return false;
  return true;
}

Colour MatchmakingManager::rowColourOf(const ServerValues& values) const {
  bool modHere = m_setup ? m_setup->hasMod(values.gameId, values.mapId) : true;
  if (values.version == ks::Game::getVersionString() && modHere) return m_rowColour;
  return {0.5f, 0.5f, 0.5f, m_rowColour.alpha};
}

// Writes every cell of a row in layout order; a row below 0 appends a new one.
void MatchmakingManager::writeRow(IServerList& list, int32_t row, const ServerValues& values, bool isLan) {
  std::string modId = modIdOf(values);
  Colour colour = rowColourOf(values);
  putPicture(list, row, 0, m_setup ? m_setup->getServerInfoPicture(modId) : std::string(), c_modPicturePlace);
  putPicture(list, row, 1,
             values.password == "1" ? "Menu/serverinfo/menu_icon_password_16x16.tga"
                                    : "Debriefing/medals/empty_8x8.tga",
             c_passwordPicturePlace);
  putPicture(list, row, 2, serverKindIcon(values.dedicated, values.status), c_kindPicturePlace);
  putText(list, row, 3, "> " + values.hostname, colour);
  putText(list, row, 4, formatPlayerCount(values.numplayers, values.maxplayers, values.reservedslots), colour);
  putText(list, row, 5, values.ping, colour);
  putText(list, row, 6, upper(values.gametype), colour);
  putText(list, row, 7, upper(values.mapname), colour);
  putText(list, row, c_addressColumn, values.address, c_white);
  putText(list, row, c_portColumn, values.hostport, c_white);
  if (isLan) {
    putText(list, row, 11, "Found", c_white);
    putText(list, row, 12, modId, c_white);
    return;
  }
  const std::string* tail[] = {&values.password, &values.dedicated, &values.version,
                               &values.status,   &modId,            &values.mapId};
  int32_t column = 11;
  for (const std::string* text : tail) putText(list, row, column++, *text, c_white);
}

void MatchmakingManager::addServerRow(const ServerValues& values, bool isLanPage) {
  // The server's own service chooses the list it joins.
  bool isLan = values.service.empty() ? isLanPage : values.service == "lan";
  if (!isLan && unset(values.hostname)) return;
  IJoinPage* page = pageOf(isLan);
  IServerList* list = page ? page->getServerList() : nullptr;
  if (!list || !passesFilters(values, isLan)) return;
  if (list->findRow(c_addressColumn, values.address, c_portColumn, values.hostport) >= 0) return;
  writeRow(*list, -1, values, isLan);
  if (isLan) return;
  std::string address, port;
  if (page->getServerToSelect(address, port) && address == values.address && port == values.hostport) {
    int32_t row = list->findRow(c_addressColumn, values.address, c_portColumn, values.hostport);
    if (row >= 0) list->selectRow(row);
    page->forgetServerToSelect();
  }
}

void MatchmakingManager::updateServerRow(int32_t row, const ServerValues& values, bool isLan) {
  IJoinPage* page = pageOf(isLan);
  IServerList* list = page ? page->getServerList() : nullptr;
  if (!list || row < 0 || row >= list->getRowCount()) return;
  if (!isLan && !passesFilters(values, isLan)) return;
  writeRow(*list, row, values, isLan);
}

void MatchmakingManager::onServerInfo(ServerData* server) {
  if (!server || !m_owner) return;
  bool isLan = !m_owner->isInternetBrowsing();
  IJoinPage* page = pageOf(isLan);
  IServerList* list = page ? page->getServerList() : nullptr;
  if (!list) return;
  int32_t selected = list->getSelectedRow();
  std::string selectedAddress = selected >= 0 ? list->getText(selected, c_addressColumn) : std::string();
  std::string selectedPort = selected >= 0 ? list->getText(selected, c_portColumn) : std::string();

  ServerValues values = ServerValues::of(*server);
  if (values.hostname.empty()) return;
  if (values.ping.empty()) values.ping = "0";
  int32_t row = list->findRow(c_addressColumn, values.address, c_portColumn, values.hostport);
  bool isSelected = selected >= 0 && selectedAddress == values.address && selectedPort == values.hostport;
  if (isSelected && page->showsDetails()) fillDetails(*page, *server, rowColourOf(values));
  if (row >= 0) updateServerRow(row, values, isLan);
  else addServerRow(values, isLan);
}

void MatchmakingManager::fillDetails(IJoinPage& page, const ServerData& server, const Colour& colour) {
  if (IServerList* players = page.getPlayersTable()) {
    int32_t selected = players->getSelectedRow();
    int32_t rows = players->getRowCount();
    for (int32_t r = 0; r < rows; ++r) players->setText(r, c_keepColumn, "1", colour);
    long count = readNumber(server.info.getValue("numplayers"));
    // A server's count is outside input: list no more players than a server can hold.
    if (count > c_maxListedPlayers) count = c_maxListedPlayers;
    for (int32_t n = 0; n < count; ++n) {
      int32_t row = n < players->getRowCount() ? n : -1;
      putText(*players, row, 0,
              tes2::formatString("%d  ", n + 1) + server.players.getIndexedValue(n, "playername"), colour);
      const char* keys[] = {"score", "kills", "deaths", "ping"};
      int32_t column = 1;
      for (const char* key : keys) {
        std::string value = server.players.getIndexedValue(n, key);
        putText(*players, row, column++, value.empty() ? "-" : value, colour);
      }
      putText(*players, row, c_keepColumn, "0", colour);
    }
    for (int32_t r = players->getRowCount() - 1; r >= 0; --r)
      if (players->getText(r, c_keepColumn) == "1") players->removeRow(r);
    players->selectRow(selected);
  }
  if (IServerList* rules = page.getRulesTable()) {
    int32_t written = 0;
    for (const DataEntry* entry = server.rules.first; entry; entry = entry->next) {
      std::string value = entry->value ? entry->value : "";
      if (value == "(NONE)") continue;
      int32_t row = written < rules->getRowCount() ? written : -1;
      putText(*rules, row, 0, std::string(entry->key ? entry->key : "") + ":", c_white);
      putText(*rules, row, 2, value, colour);
      ++written;
    }
    // Rows beyond this server's rules belong to a server shown before.
    for (int32_t r = rules->getRowCount() - 1; r >= written; --r) rules->removeRow(r);
    rules->selectRow(0);
  }
}

}  // namespace orka::matchmaking
