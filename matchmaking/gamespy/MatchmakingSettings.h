#pragma once
// The values the matchmaking service's peers must agree on, kept out of the
// code: "Matchmaking.ini" beside the plug-ins, lines of "name=value", "#"
// starting a comment line. The validation key is a secret and never logged.
#include <cstdint>
#include <string>
#include <vector>

namespace orka::matchmaking::gamespy {

struct MatchmakingSettings {
  std::string validationKey;
  std::string masterServer;  // host name or dotted address; empty: none
  uint16_t listPort = 28900;       // TCP, list requests
  uint16_t heartbeatPort = 27900;  // UDP, heartbeats
  // Where the LAN browser sends its status broadcast (dotted IPv4).
  std::string lanDiscovery = "255.255.255.255";

  // Reads the file; a missing file, an unknown name or a bad value is one
  // line in `problems` and leaves that value as it was.
  static MatchmakingSettings load(const std::string& fileName, std::vector<std::string>& problems);
};

}  // namespace orka::matchmaking::gamespy
