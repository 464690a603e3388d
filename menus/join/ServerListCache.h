#pragma once
// The internet list's cache file "ServerList.con" of the current profile: a
// console script of game.begin ... game.end blocks, one per server.
#include <string>

namespace orka::ks {

class InternetJoinPage;

// Writes the page's mirror list; nothing without entries or an open browser.
void saveServerListFile(InternetJoinPage& page);
// Runs the file through the console and hands the servers to the browser;
// a missing file starts a full update instead.
void loadServerListFile(InternetJoinPage& page);

// Cuts a player count text at its first and second "/"; each part "0" when absent.
void splitPlayerCounts(const std::string& text, std::string& players, std::string& maxPlayers,
                       std::string& reserved);

}  // namespace orka::ks
