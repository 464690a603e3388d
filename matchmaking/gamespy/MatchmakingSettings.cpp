#include "matchmaking/gamespy/MatchmakingSettings.h"

#include <arpa/inet.h>

#include <charconv>
#include <fstream>

namespace orka::matchmaking::gamespy {

namespace {
bool readPort(const std::string& text, uint16_t& port) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end || text.empty() || value == 0 || value > 65535) return false;
  port = static_cast<uint16_t>(value);
  return true;
}

std::string trimmed(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "";
  return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}
}  // namespace

MatchmakingSettings MatchmakingSettings::load(const std::string& fileName, std::vector<std::string>& problems) {
  MatchmakingSettings settings;
  std::ifstream file(fileName);
  if (!file) {
    problems.push_back("Cannot read " + fileName);
    return settings;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    line = trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    size_t equals = line.find('=');
    std::string where = fileName + "(" + std::to_string(number) + "): ";
    if (equals == std::string::npos) {
      problems.push_back(where + "no \"=\" in the line");
      continue;
    }
    std::string name = trimmed(line.substr(0, equals));
    std::string value = trimmed(line.substr(equals + 1));
    if (name == "validationKey") {
      settings.validationKey = value;
    } else if (name == "masterServer") {
      settings.masterServer = value;
    } else if (name == "lanDiscovery") {
      in_addr parsed{};
      if (::inet_pton(AF_INET, value.c_str(), &parsed) == 1) settings.lanDiscovery = value;
      else problems.push_back(where + "not an IPv4 address: " + value);
    } else if (name == "listPort" || name == "heartbeatPort") {
      if (!readPort(value, name == "listPort" ? settings.listPort : settings.heartbeatPort))
        problems.push_back(where + "not a port: " + value);
    } else {
      problems.push_back(where + "unknown setting " + name);
    }
  }
  return settings;
}

}  // namespace orka::matchmaking::gamespy
