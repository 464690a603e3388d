#include "menus/ServerListCache.h"

#include <cctype>
#include <climits>

#include "engine/io/FileInfo.h"
#include "engine/io/StreamHolder.h"
#include "menus/KsListBoxData.h"

namespace orka::menus {

namespace {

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

}  // namespace

void splitPlayerCounts(const std::string& text, std::string& players, std::string& maxPlayers,
                       std::string& reserved) {
  players = maxPlayers = reserved = "0";
  size_t first = text.find('/');
  if (first == std::string::npos) return;
  players = text.substr(0, first);
  size_t second = text.find('/', first + 1);
  if (second == std::string::npos) {
    maxPlayers = text.substr(first + 1);
    return;
  }
  maxPlayers = text.substr(first + 1, second - first - 1);
  reserved = text.substr(second + 1);
}

std::string escapeHostName(const std::string& shownName) {
  std::string name = shownName.size() > 2 ? shownName.substr(2) : std::string();
  return replaceAll(replaceAll(name, "%", "%69"), " ", "%32");
}

std::string unescapeHostName(const std::string& text) {
  return replaceAll(replaceAll(text, "%32", " "), "%69", "%");
}

std::string quoteCacheValue(const std::string& value) {
  std::string out;
  out.reserve(value.size() + 2);
  out += '"';
  for (char c : value) {
    auto byte = static_cast<unsigned char>(c);
    out += (c == '"' || byte < 0x20 || byte == 0x7f) ? '_' : c;
  }
  out += '"';
  return out;
}

std::string serverListPath(const std::string& profile) {
  return "Settings/Profiles/" + profile + "/ServerList.con";
}

CachedServer CachedServer::fromList(const glyx::KsListBoxData& list, unsigned entry) {
  namespace c = server_cells;
  CachedServer s;
  s.shownName = list.getCellText(c::c_hostName, entry);
  s.address = list.getCellText(c::c_address, entry);
  s.hostPort = list.getCellText(c::c_hostPort, entry);
  s.mapName = list.getCellText(c::c_mapName, entry);
  s.playerCount = list.getCellText(c::c_playerCount, entry);
  s.gameType = list.getCellText(c::c_gameType, entry);
  s.ping = list.getCellText(c::c_ping, entry);
  s.password = list.getCellText(c::c_password, entry);
  s.dedicated = list.getCellText(c::c_dedicated, entry);
  s.version = list.getCellText(c::c_version, entry);
  s.status = list.getCellText(c::c_status, entry);
  s.gameName = list.getCellText(c::c_gameName, entry);
  s.mapId = list.getCellText(c::c_mapId, entry);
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
  appendKey(out, "hostname", server.shownName.size() > 2 ? server.shownName.substr(2) : std::string());
  appendKey(out, "ping", server.ping);
  appendKey(out, "reservedslots", reserved);
  return out;
}

std::string formatServerList(const glyx::KsListBoxData& list, const QueryPortLookup& queryPort) {
  std::string out;
  int count = list.getColumnCount();
  for (int entry = 0; entry < count; ++entry) {
    CachedServer server = CachedServer::fromList(list, static_cast<unsigned>(entry));
    server.queryPort = queryPort ? queryPort(server.address, server.hostPort) : 0;
    out += formatServerBlock(server);
  }
  return out;
}

bool writeServerListFile(const std::string& path, const glyx::KsListBoxData& list,
                         const QueryPortLookup& queryPort) {
  tes2::io::StreamHolder file;
  if (!file.open(path, tes2::io::FCCreateAlways, tes2::io::FAWrite, 0)) return false;
  return file.writeString(formatServerList(list, queryPort));
}

void restoreLoadedServers(glyx::KsListBoxData& list, const KnownServerSink& knownServer) {
  int count = list.getColumnCount();
  for (int i = 0; i < count; ++i) {
    auto entry = static_cast<unsigned>(i);
    float red = 1, green = 1, blue = 1, alpha = 1;
    list.getCellColor(server_cells::c_hostName, entry, red, green, blue, alpha);
    std::string name = unescapeHostName(list.getCellText(server_cells::c_hostName, entry));
    list.setTextCell(server_cells::c_hostName, entry, name.c_str(), red, green, blue, alpha);
    if (!knownServer) continue;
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
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;  // saturate; digits may go on
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace orka::menus
