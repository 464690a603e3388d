#pragma once
// The record of server options the start-up object holds: what the event log's
// server block and the host's answers read. Defaults are those of a fresh server.
#include <array>
#include <cstdint>
#include <string>

namespace orka::ks {

struct ServerSettings {
  std::string serverName;
  int32_t serverPort = 14567;
  bool dedicated = false;
  int32_t gamePlayMode = 2;
  int32_t gameTime = 0;
  int32_t maxPlayers = 16;
  int32_t scoreLimit = 0;
  int32_t numberOfRounds = 3;
  int32_t spawnTime = 20;
  int32_t spawnDelay = 3;
  int32_t gameStartDelay = 20;
  int32_t roundStartDelay = 10;
  int32_t soldierFriendlyFire = 100;
  int32_t vehicleFriendlyFire = 100;
  int32_t ticketRatio = 100;
  bool internet = false;
  int32_t alliedTeamRatio = 1;
  int32_t axisTeamRatio = 1;
  int32_t coopAiSkill = 75;
  int32_t coopCpu = 20;
  int32_t reservedSlots = 0;
  bool allowNoseCam = true;
  bool freeCamera = false;
  bool externalViews = true;
  bool autoBalanceTeams = false;
  int32_t nameTagDistance = 100;
  int32_t nameTagDistanceScope = 300;
  float kickBack = 0.0f;
  float kickBackOnSplash = 0.0f;
  int32_t soldierFriendlyFireOnSplash = 100;
  int32_t vehicleFriendlyFireOnSplash = 100;
  int32_t bandwidthChokeLimit = 0;
  bool hitIndication = true;
  bool tkPunishMode = false;
  bool crossHairCenterPoint = true;
  int32_t deathCameraType = 0;
  int32_t contentCheck = 0;
  bool eventLogging = false;
  bool eventLogCompression = false;
  std::string password;
  std::string reservedPassword;
  // A ConnectionType; 5 is a LAN or T1 line.
  int32_t maxAllowedConnectionType = 5;
  std::array<std::string, 10> welcomeLines;
  int32_t welcomeLineCount = 0;  // lines set so far
  std::string ip;
  int32_t objectiveAttackerTicketsMod = 100;  // percent; 100 leaves the tickets as they are

  // Writes every default of a fresh settings file; the name, the password, the
  // welcome lines and the ticket modifier stay. Returns a copy after the reset.
  ServerSettings resetToDefaults();
};

}  // namespace orka::ks
