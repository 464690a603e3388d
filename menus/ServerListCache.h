#pragma once
// The internet server list kept between visits: "ServerList.con" in the
// player's profile folder, a console script of one `game.begin` ... `game.end`
// block a server, which the cache commands turn back into list entries. The
// values come from servers, and the script runs with full access: every value
// is written quoted, with '"' and control characters as '_', so that a line
// can only ever set its one value. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace orka::glyx {
class KsListBoxData;
}

namespace orka::menus {

// Cells of one server on the internet list, by the list's row.
namespace server_cells {
constexpr unsigned c_hostName = 3;  // "> " and the host name
constexpr unsigned c_playerCount = 4;
constexpr unsigned c_ping = 5;
constexpr unsigned c_gameType = 6;
constexpr unsigned c_mapName = 7;
constexpr unsigned c_address = 9;
constexpr unsigned c_hostPort = 10;
constexpr unsigned c_password = 11;
constexpr unsigned c_dedicated = 12;
constexpr unsigned c_version = 13;
constexpr unsigned c_status = 14;
constexpr unsigned c_gameName = 15;
constexpr unsigned c_mapId = 16;
}  // namespace server_cells

// Cuts a player count text ("10/32", "10/32(3)") at its first and second "/":
// players before the first, max up to the second (or the end), reserved after
// it. A part that is not there stays "0".
void splitPlayerCounts(const std::string& text, std::string& players, std::string& maxPlayers,
                       std::string& reserved);

// The host name as the file keeps it: the list's two-character prefix dropped,
// then "%" as "%69", then blanks as "%32". unescapeHostName undoes it for the
// text behind the prefix: "%32" first, then "%69", never replacing a
// replacement again.
std::string escapeHostName(const std::string& shownName);
std::string unescapeHostName(const std::string& text);

// A value in quotes, with '"' and every control character as '_'.
std::string quoteCacheValue(const std::string& value);

// "Settings/Profiles/<profile>/ServerList.con".
std::string serverListPath(const std::string& profile);

// One server as its list entry shows it.
struct CachedServer {
  std::string shownName;  // with its "> " prefix
  std::string address, hostPort;
  int32_t queryPort = 0;
  std::string mapName, playerCount, gameType, ping, password, dedicated, version, status, gameName, mapId;

  // The cells of entry `entry` of list (missing cells read empty).
  static CachedServer fromList(const glyx::KsListBoxData& list, unsigned entry);
};

// The server's 18 lines and the empty line behind them.
std::string formatServerBlock(const CachedServer& server);

// The key text a known server is handed to the internet service with:
// "\status\..\mapId\..\gameName\..\version\..\dedicated\..\password\..
// \maxplayers\..\numplayers\..\gametype\..\mapname\..\hostport\..\hostname\..
// \ping\..\reservedslots\..", the map name with blanks for "_" and the host
// name without its prefix.
std::string serverKeyText(const CachedServer& server);

// The query port the matchmaking object knows for an address and a host
// port; 0 when it knows none.
using QueryPortLookup = std::function<int32_t(const std::string& address, const std::string& hostPort)>;

// The whole file for every entry of the list, first to last.
std::string formatServerList(const glyx::KsListBoxData& list, const QueryPortLookup& queryPort);

// Creates or empties the file at path (through the file manager) and writes
// formatServerList into it; false when it cannot be opened or written.
bool writeServerListFile(const std::string& path, const glyx::KsListBoxData& list,
                         const QueryPortLookup& queryPort);

// After a run of the file: writes each entry's host name cell back unescaped
// (with its colour) and hands each entry to knownServer with its key text.
// knownServer may be empty.
using KnownServerSink = std::function<void(const CachedServer& server, const std::string& keyText)>;
void restoreLoadedServers(glyx::KsListBoxData& list, const KnownServerSink& knownServer);

// A whole number as the ping and port texts are read: leading blanks and a
// sign, digits up to the first other character; 0 when no digit leads.
int32_t readLeadingInt(const std::string& text);

}  // namespace orka::menus
