// The server list cache file's writer and reader.
#include "menus/join/ServerListCache.h"

#include <cctype>
#include <climits>
#include <map>
#include <memory>
#include <utility>

#include "matchmaking/MatchmakingObjects.h"
#include "menus/KsListBoxData.h"
#include "menus/SettingsFiles.h"
#include "menus/join/InternetJoinPage.h"

namespace orka::ks {

namespace {

using Page = InternetJoinPage;

// Replaces every `from` by `to`, going on behind each replacement so that a
// replacement is never replaced again.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string blanksForUnderscores(std::string text) {
  for (char& c : text)
    if (c == '_') c = ' ';
  return text;
}

std::string withoutPrefix(const std::string& shownName) {
  return shownName.size() > 2 ? shownName.substr(2) : std::string();
}

void appendLine(std::string& out, const char* command, const std::string& value) {
  out += command;
  out += ' ';
  out += quoteCacheValue(value);
  out += '\n';
}

void appendKey(std::string& out, const char* key, const std::string& value) {
  out += '\\';
  out += key;
  out += '\\';
  out += value;
}

std::string cell(const glyx::KsListBoxData& list, int32_t column, int32_t entry) {
  return list.getCellText(static_cast<unsigned>(column), static_cast<unsigned>(entry));
}

// findServerIdByHostPort for a whole list at once: the join object's records
// by address and host port, the first record of a pair winning.
QueryPortLookup queryPortsOf(const matchmaking::JoinMatchmaking& join) {
  auto ports = std::make_shared<std::map<std::pair<std::string, std::string>, int32_t>>();
  for (const matchmaking::ServerData* server = join.serversFirst; server; server = server->next)
    ports->emplace(std::make_pair(server->address, server->info.getValue("hostport")), server->serverId);
  return [ports](const std::string& address, const std::string& hostPort) {
    auto found = ports->find(std::make_pair(address, hostPort));
    return found != ports->end() ? found->second : 0;
  };
}

std::string serverListRelativePath() {
  return menus::SettingsFiles::profilePath(menus::FrontEndProfileHost::current().getProfileName(),
                                           c_serverListFile);
}

}  // namespace

// ---- the file's pieces ----

void splitPlayerCounts(const std::string& text, std::string& players, std::string& maxPlayers,
                       std::string& reserved) {
  // Assigned in place: the information page splits every listed count on each recount.
  size_t first = text.find('/');
  size_t second = first == std::string::npos ? first : text.find('/', first + 1);
  if (text.empty()) players.assign("0");
  else players.assign(text, 0, first);
  if (first == std::string::npos) maxPlayers.assign("0");
  else maxPlayers.assign(text, first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (second == std::string::npos) reserved.assign("0");
  else reserved.assign(text, second + 1);
}

std::string escapeHostName(const std::string& shownName) {
  return replaceAll(replaceAll(withoutPrefix(shownName), "%", "%69"), " ", "%32");
}

std::string unescapeHostName(const std::string& text) {
  return replaceAll(replaceAll(text, "%32", " "), "%69", "%");
}

std::string quoteCacheValue(const std::string& value) { return menus::quotedSettingsText(value); }

CachedServer CachedServer::fromList(const glyx::KsListBoxData& list, int32_t entry) {
  CachedServer s;
  s.shownName = cell(list, Page::c_nameColumn, entry);
  s.address = cell(list, Page::c_addressColumn, entry);
  s.hostPort = cell(list, Page::c_portColumn, entry);
  s.mapName = cell(list, Page::c_mapColumn, entry);
  s.playerCount = cell(list, Page::c_playersColumn, entry);
  s.gameType = cell(list, Page::c_gameTypeColumn, entry);
  s.ping = cell(list, Page::c_pingColumn, entry);
  s.password = cell(list, Page::c_passwordColumn, entry);
  s.dedicated = cell(list, Page::c_dedicatedColumn, entry);
  s.version = cell(list, Page::c_versionColumn, entry);
  s.status = cell(list, Page::c_statusColumn, entry);
  s.gameName = cell(list, Page::c_gameNameColumn, entry);
  s.mapId = cell(list, Page::c_mapIdColumn, entry);
  return s;
}

std::string formatServerBlock(const CachedServer& server) {
  std::string players, maxPlayers, reserved;
  splitPlayerCounts(server.playerCount, players, maxPlayers, reserved);
  std::string out = "game.begin\n";
  appendLine(out, "game.hostname", escapeHostName(server.shownName));
  appendLine(out, "game.hostip", server.address);
  appendLine(out, "game.hostport", server.hostPort);
  appendLine(out, "game.queryport", std::to_string(server.queryPort));
  appendLine(out, "game.mapname", blanksForUnderscores(server.mapName));
  appendLine(out, "game.numPlayers", players);
  appendLine(out, "game.maxPlayers", maxPlayers);
  appendLine(out, "game.gameType", server.gameType);
  appendLine(out, "game.ping", server.ping);
  appendLine(out, "game.password", server.password);
  appendLine(out, "game.dedicated", server.dedicated);
  appendLine(out, "game.version", server.version);
  appendLine(out, "game.status", server.status);
  appendLine(out, "game.gameName", server.gameName);
  appendLine(out, "game.mapId", server.mapId);
  appendLine(out, "game.reservedslots", reserved);
  out += "game.end\n\n";
  return out;
}

std::string serverKeyText(const CachedServer& server) {
  std::string players, maxPlayers, reserved;
  splitPlayerCounts(server.playerCount, players, maxPlayers, reserved);
  std::string out;
  appendKey(out, "status", server.status);
  appendKey(out, "mapId", server.mapId);
  appendKey(out, "gameName", server.gameName);
  appendKey(out, "version", server.version);
  appendKey(out, "dedicated", server.dedicated);
  appendKey(out, "password", server.password);
  appendKey(out, "maxplayers", maxPlayers);
  appendKey(out, "numplayers", players);
  appendKey(out, "gametype", server.gameType);
  appendKey(out, "mapname", blanksForUnderscores(server.mapName));
  appendKey(out, "hostport", server.hostPort);
  appendKey(out, "hostname", withoutPrefix(server.shownName));
  appendKey(out, "ping", server.ping);
  appendKey(out, "reservedslots", reserved);
  return out;
}

std::string formatServerList(const glyx::KsListBoxData& list, const QueryPortLookup& queryPort) {
  std::string out;
  int32_t count = list.getColumnCount();
  for (int32_t entry = 0; entry < count; ++entry) {
    CachedServer server = CachedServer::fromList(list, entry);
    server.queryPort = queryPort ? queryPort(server.address, server.hostPort) : 0;
    out += formatServerBlock(server);
  }
  return out;
}

void restoreLoadedServers(glyx::KsListBoxData& list, int32_t first, const KnownServerSink& knownServer) {
  int32_t count = list.getColumnCount();
  for (int32_t entry = first < 0 ? 0 : first; entry < count; ++entry) {
    auto row = static_cast<unsigned>(Page::c_nameColumn);
    auto index = static_cast<unsigned>(entry);
    float red = 1, green = 1, blue = 1, alpha = 1;
    list.getCellColor(row, index, red, green, blue, alpha);
    std::string name = unescapeHostName(list.getCellText(row, index));
    list.setTextCell(row, index, name.c_str(), red, green, blue, alpha);
  }
  if (!knownServer) return;
  for (int32_t entry = 0; entry < count; ++entry) {
    CachedServer server = CachedServer::fromList(list, entry);
    knownServer(server, serverKeyText(server));
  }
}

int32_t readLeadingInt(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long long value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at)
    if (value <= INT_MAX) value = value * 10 + (text[at] - '0');
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int32_t>(value);
}

// ---- the page's file ----

void saveServerListFile(InternetJoinPage& page) {
  glyx::KsListBoxData* mirror = page.getMirrorModel();
  if (mirror == nullptr || mirror->getColumnCount() == 0) return;
  matchmaking::JoinMatchmaking* join = page.getJoinMatchmaking();
  if (join == nullptr) return;
  std::string text = formatServerList(*mirror, queryPortsOf(*join));
  menus::SettingsFiles(page.getLinks().application).writeFile(serverListRelativePath(), text);
}

void loadServerListFile(InternetJoinPage& page) {
  const JoinPageLinks& links = page.getLinks();
  if (!page.isRebuildOnly()) {
    page.setMirroring(true);
    if (links.filterPage != nullptr) links.filterPage->loadFilters();
  }
  glyx::KsListBoxData* list = page.getListModel();
  int32_t before = list != nullptr ? list->getColumnCount() : 0;
  if (!menus::SettingsFiles(links.application).runFile(serverListRelativePath())) {
    page.startFullUpdate();
    return;
  }
  if (list != nullptr) {
    // Only the entries this run added still carry the file's escape; a name
    // already shown may hold "%32" of its own.
    KnownServerSink knownServer;
    matchmaking::JoinMatchmaking* join = page.getJoinMatchmaking();
    if (!page.isRebuildOnly() && join != nullptr && links.browser != nullptr) {
      knownServer = [queryPort = queryPortsOf(*join), browser = links.browser](const CachedServer& server,
                                                                               const std::string& keyText) {
        auto port = static_cast<uint32_t>(queryPort(server.address, server.hostPort));
        int32_t ping = readLeadingInt(server.ping);
        browser->addServer(InternetJoinPage::c_service, server.address, port,
                           ping > 0 ? static_cast<uint32_t>(ping) : 0, keyText);
      };
    }
    restoreLoadedServers(*list, before, knownServer);
  }
  page.setMirroring(false);
}

}  // namespace orka::ks
