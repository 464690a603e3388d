#pragma once
// The internet list's cache file "ServerList.con" of the current profile: a
// console script of one game.begin ... game.end block a server, which the
// cache commands turn back into list entries, so that the next visit shows
// the servers at once. The values come from servers and the script runs with
// full access: every value is written quoted, with '"' and control characters
// as '_', so that a line can only ever set its one value. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace orka::glyx {
class KsListBoxData;
}

namespace orka::ks {

class InternetJoinPage;

inline constexpr const char* c_serverListFile = "ServerList.con";

// Writes the page's mirror list; nothing (the old file stays) without entries,
// without an open browser or when the file does not open.
void saveServerListFile(InternetJoinPage& page);
// Runs the file through the console and hands the servers to the browser;
// a missing file starts a full update instead.
void loadServerListFile(InternetJoinPage& page);

// Cuts a player count text ("10/32", "10/32(3)") at its first and second "/":
// players before the first (a text without one is all players), max up to
// the second (or the end), reserved after it. A part that is not there, or is
// empty for want of any text, is "0".
void splitPlayerCounts(const std::string& text, std::string& players, std::string& maxPlayers,
                       std::string& reserved);

// ---- the file's pieces ----

// The host name as the file keeps it: the list's two-character prefix dropped,
// then "%" as "%69", then blanks as "%32". unescapeHostName undoes it: "%32"
// first, then "%69", never replacing a replacement again.
std::string escapeHostName(const std::string& shownName);
std::string unescapeHostName(const std::string& text);

// A value in quotes, with '"' and every control character as '_'.
std::string quoteCacheValue(const std::string& value);

// One server as its list entry shows it.
struct CachedServer {
  std::string shownName;  // with its "> " prefix
  std::string address, hostPort;
  int32_t queryPort = 0;
  std::string mapName, playerCount, gameType, ping, password, dedicated, version, status, gameName, mapId;

  // The cells of one entry (missing cells read empty).
  static CachedServer fromList(const glyx::KsListBoxData& list, int32_t entry);
};

// The server's 18 lines and the empty line behind them.
std::string formatServerBlock(const CachedServer& server);

// The key text a known server is handed to the internet service with:
// "\status\..\mapId\..\gameName\..\version\..\dedicated\..\password\..
// \maxplayers\..\numplayers\..\gametype\..\mapname\..\hostport\..\hostname\..
// \ping\..\reservedslots\..", the map name with blanks for "_" and the host
// name without its prefix.
std::string serverKeyText(const CachedServer& server);

// The query port known for an address and a host port; 0 when none.
using QueryPortLookup = std::function<int32_t(const std::string& address, const std::string& hostPort)>;

// The whole file for every entry of the list, first to last.
std::string formatServerList(const glyx::KsListBoxData& list, const QueryPortLookup& queryPort);

// After a run of the file: writes the host name cell of each entry from
// `first` on back unescaped (with its colour), then hands every entry of the
// list to knownServer (may be empty) with its key text.
using KnownServerSink = std::function<void(const CachedServer& server, const std::string& keyText)>;
void restoreLoadedServers(glyx::KsListBoxData& list, int32_t first, const KnownServerSink& knownServer);

// A whole number as ping and port texts are read: leading blanks and a sign,
// digits up to the first other character; 0 when no digit leads.
int32_t readLeadingInt(const std::string& text);

}  // namespace orka::ks
