#include "game/log/ServerSettings.h"

namespace orka::ks {

ServerSettings ServerSettings::resetToDefaults() {
  dedicated = false;
  gamePlayMode = 2;
  gameTime = 0;
  maxPlayers = 32;
  scoreLimit = 0;
  numberOfRounds = 5;
  spawnTime = 20;
  spawnDelay = 3;
  gameStartDelay = 20;
  roundStartDelay = 10;
  soldierFriendlyFire = 100;
  vehicleFriendlyFire = 100;
  ticketRatio = 100;
  internet = true;
  alliedTeamRatio = 1;
  axisTeamRatio = 1;
  coopAiSkill = 75;
  coopCpu = 20;
  reservedPassword.clear();
  reservedSlots = 0;
  autoBalanceTeams = false;
  nameTagDistance = 50;
  nameTagDistanceScope = 300;
  bandwidthChokeLimit = 0;
  maxAllowedConnectionType = 5;
  allowNoseCam = true;
  freeCamera = false;
  externalViews = true;
  kickBack = 0.0f;
  kickBackOnSplash = 0.0f;
  soldierFriendlyFireOnSplash = 100;
  vehicleFriendlyFireOnSplash = 100;
  welcomeLineCount = 0;
  ip.clear();
  serverPort = 14567;
  hitIndication = true;
  tkPunishMode = false;
  crossHairCenterPoint = true;
  deathCameraType = 1;
  contentCheck = 0;
  eventLogging = false;
  eventLogCompression = false;
  return *this;
}

}  // namespace orka::ks
