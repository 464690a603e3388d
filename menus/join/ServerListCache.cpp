// The server list cache file's writer and reader.
#include "menus/join/ServerListCache.h"

#include "menus/join/InternetJoinPage.h"

namespace orka::ks {

void saveServerListFile(InternetJoinPage&) {}

void loadServerListFile(InternetJoinPage& page) { page.startFullUpdate(); }

void splitPlayerCounts(const std::string& text, std::string& players, std::string& maxPlayers,
                       std::string& reserved) {
  players = maxPlayers = reserved = "0";
  size_t first = text.find('/');
  if (first == std::string::npos) {
    players = text;
    return;
  }
  players = text.substr(0, first);
  size_t second = text.find('/', first + 1);
  if (second == std::string::npos) {
    maxPlayers = text.substr(first + 1);
    return;
  }
  maxPlayers = text.substr(first + 1, second - first - 1);
  reserved = text.substr(second + 1);
}

}  // namespace orka::ks
