// The game commands that read and set the server settings record: the lines
// of the server settings file are these commands.
#include <algorithm>
#include <sstream>

#include "game/log/ServerSettings.h"
#include "game/module/GameConsoleObjects.h"
#include "game/root/GameHosts.h"
#include "game/templates/GameEnumerations.h"

namespace orka::ks {

namespace {

using tes2::CKMethod;
using tes2::ConsoleFunction;

ServerSettings* record() { return g_gameSetup ? g_gameSetup->getServerSettingsRecord() : nullptr; }
bool hasRecord() { return record() != nullptr; }

template <int32_t ServerSettings::*Field>
void getInt(ConsoleFunction& call) {
  call.setResultInt(record()->*Field);
}
template <int32_t ServerSettings::*Field>
void setInt(ConsoleFunction& call) {
  record()->*Field = call.argInt(0);
}
template <bool ServerSettings::*Field>
void getBool(ConsoleFunction& call) {
  call.setResultBool(record()->*Field);
}
template <bool ServerSettings::*Field>
void setBool(ConsoleFunction& call) {
  record()->*Field = call.argBool(0);
}
template <float ServerSettings::*Field>
void getFloat(ConsoleFunction& call) {
  call.setResultFloat(record()->*Field);
}
template <float ServerSettings::*Field>
void setFloat(ConsoleFunction& call) {
  record()->*Field = call.argFloat(0);
}
template <std::string ServerSettings::*Field>
void getText(ConsoleFunction& call) {
  call.setResultText(record()->*Field);
}
template <std::string ServerSettings::*Field>
void setText(ConsoleFunction& call) {
  record()->*Field = call.argText(0);
}

void setDedicated(ConsoleFunction& call) {
  record()->dedicated = call.argBool(0);
  g_gameSetup->setDedicated(call.argBool(0));
}

void getGamePlayMode(ConsoleFunction& call) {
  std::ostringstream out;
  out << static_cast<GamePlayMode>(record()->gamePlayMode);
  call.setResultText(out.str());
}
void setGamePlayMode(ConsoleFunction& call) {
  std::istringstream in(call.argText(0));
  GamePlayMode mode = GPM_CQ;
  in >> mode;
  g_gameSetup->setServerGamePlayMode(mode);
}

void setMaxPlayers(ConsoleFunction& call) { record()->maxPlayers = std::min(call.argInt(0), 64); }

// The slot count may follow the password on the same line.
void reservedPassword(ConsoleFunction& call) {
  if (call.argumentCount() == 0) {
    call.setResultText(record()->reservedPassword);
    return;
  }
  record()->reservedPassword = call.argText(0);
  if (call.argumentCount() > 1) record()->reservedSlots = std::max(call.argInt(1), 0);
}
void setReservedSlots(ConsoleFunction& call) { record()->reservedSlots = std::max(call.argInt(0), 0); }

void setWelcomeMessage(ConsoleFunction& call) {
  ServerSettings& settings = *record();
  int32_t index = call.argInt(0);
  if (index < 0 || index >= static_cast<int32_t>(settings.welcomeLines.size()) || index != settings.welcomeLineCount)
    return;
  std::string text = call.argText(1);
  for (char& c : text)
    if (c == '_') c = ' ';
  settings.welcomeLines[index] = text;
  settings.welcomeLineCount = index + 1;
}
void getWelcomeMessage(ConsoleFunction&) {}

void getConnectionType(ConsoleFunction& call) {
  std::ostringstream out;
  out << static_cast<tes2::net::ConnectionType>(record()->maxAllowedConnectionType);
  call.setResultText(out.str());
}
void setConnectionType(ConsoleFunction& call) {
  std::istringstream in(call.argText(0));
  auto type = static_cast<tes2::net::ConnectionType>(6);
  in >> type;
  if (type >= 0 && type <= 5) record()->maxAllowedConnectionType = type;
}

GameConsoleObject s_object(GameConsoleObjectId::GameFull);
GameCommand s_serverName("serverName", "std::string", &getText<&ServerSettings::serverName>,
                         &setText<&ServerSettings::serverName>, &hasRecord);
GameCommand s_serverDedicated("serverDedicated", "bool", &getBool<&ServerSettings::dedicated>, &setDedicated,
                              &hasRecord);
GameCommand s_serverGamePlayMode("serverGamePlayMode", "GamePlayMode", &getGamePlayMode, &setGamePlayMode,
                                 &hasRecord);
GameCommand s_serverGameTime("serverGameTime", "int", &getInt<&ServerSettings::gameTime>,
                             &setInt<&ServerSettings::gameTime>, &hasRecord);
GameCommand s_serverMaxPlayers("serverMaxPlayers", "int", &getInt<&ServerSettings::maxPlayers>, &setMaxPlayers,
                               &hasRecord);
GameCommand s_serverScoreLimit("serverScoreLimit", "int", &getInt<&ServerSettings::scoreLimit>,
                               &setInt<&ServerSettings::scoreLimit>, &hasRecord);
GameCommand s_serverInternet("serverInternet", "bool", &getBool<&ServerSettings::internet>,
                             &setBool<&ServerSettings::internet>, &hasRecord);
GameCommand s_serverNumberOfRounds("serverNumberOfRounds", "int", &getInt<&ServerSettings::numberOfRounds>,
                                   &setInt<&ServerSettings::numberOfRounds>, &hasRecord);
GameCommand s_serverSpawnTime("serverSpawnTime", "int", &getInt<&ServerSettings::spawnTime>,
                              &setInt<&ServerSettings::spawnTime>, &hasRecord);
GameCommand s_serverSpawnDelay("serverSpawnDelay", "int", &getInt<&ServerSettings::spawnDelay>,
                               &setInt<&ServerSettings::spawnDelay>, &hasRecord);
GameCommand s_serverGameStartDelay("serverGameStartDelay", "int", &getInt<&ServerSettings::gameStartDelay>,
                                   &setInt<&ServerSettings::gameStartDelay>, &hasRecord);
GameCommand s_serverGameRoundStartDelay("serverGameRoundStartDelay", "int",
                                        &getInt<&ServerSettings::roundStartDelay>,
                                        &setInt<&ServerSettings::roundStartDelay>, &hasRecord);
GameCommand s_serverSoldierFriendlyFire("serverSoldierFriendlyFire", "int",
                                        &getInt<&ServerSettings::soldierFriendlyFire>,
                                        &setInt<&ServerSettings::soldierFriendlyFire>, &hasRecord);
GameCommand s_serverVehicleFriendlyFire("serverVehicleFriendlyFire", "int",
                                        &getInt<&ServerSettings::vehicleFriendlyFire>,
                                        &setInt<&ServerSettings::vehicleFriendlyFire>, &hasRecord);
GameCommand s_serverTicketRatio("serverTicketRatio", "int", &getInt<&ServerSettings::ticketRatio>,
                                &setInt<&ServerSettings::ticketRatio>, &hasRecord);
GameCommand s_serverAlliedTeamRatio("serverAlliedTeamRatio", "int", &getInt<&ServerSettings::alliedTeamRatio>,
                                    &setInt<&ServerSettings::alliedTeamRatio>, &hasRecord);
GameCommand s_serverAxisTeamRatio("serverAxisTeamRatio", "int", &getInt<&ServerSettings::axisTeamRatio>,
                                  &setInt<&ServerSettings::axisTeamRatio>, &hasRecord);
GameCommand s_serverCoopAiSkill("serverCoopAiSkill", "int", &getInt<&ServerSettings::coopAiSkill>,
                                &setInt<&ServerSettings::coopAiSkill>, &hasRecord);
GameCommand s_serverCoopCpu("serverCoopCpu", "int", &getInt<&ServerSettings::coopCpu>,
                            &setInt<&ServerSettings::coopCpu>, &hasRecord);
GameCommand s_serverPassword("serverPassword", "std::string", &getText<&ServerSettings::password>,
                             &setText<&ServerSettings::password>, &hasRecord);
GameCommand s_serverReservedPassword("serverReservedPassword", CKMethod, "std::string", {"std::string", "int"}, 0,
                                     2, &reservedPassword, &hasRecord);
GameCommand s_serverNumReservedSlots("serverNumReservedSlots", "int", &getInt<&ServerSettings::reservedSlots>,
                                     &setReservedSlots, &hasRecord);
GameCommand s_setServerWelcomeMessage("setServerWelcomeMessage", CKMethod, "void", {"int", "std::string"}, 2, 2,
                                      &setWelcomeMessage, &hasRecord);
GameCommand s_getServerWelcomeMessage("getServerWelcomeMessage", CKMethod, "void", {"int"}, 1, 1,
                                      &getWelcomeMessage, &hasRecord);
GameCommand s_serverAutoBalanceTeams("serverAutoBalanceTeams", "bool", &getBool<&ServerSettings::autoBalanceTeams>,
                                     &setBool<&ServerSettings::autoBalanceTeams>, &hasRecord);
GameCommand s_serverNameTagDistance("serverNameTagDistance", "int", &getInt<&ServerSettings::nameTagDistance>,
                                    &setInt<&ServerSettings::nameTagDistance>, &hasRecord);
GameCommand s_serverNameTagDistanceScope("serverNameTagDistanceScope", "int",
                                         &getInt<&ServerSettings::nameTagDistanceScope>,
                                         &setInt<&ServerSettings::nameTagDistanceScope>, &hasRecord);
GameCommand s_serverBandwidthChokeLimit("serverBandwidthChokeLimit", "int",
                                        &getInt<&ServerSettings::bandwidthChokeLimit>,
                                        &setInt<&ServerSettings::bandwidthChokeLimit>, &hasRecord);
GameCommand s_serverMaxAllowedConnectionType("serverMaxAllowedConnectionType", "ConnectionType",
                                             &getConnectionType, &setConnectionType, &hasRecord);
GameCommand s_serverAllowNoseCam("serverAllowNoseCam", "bool", &getBool<&ServerSettings::allowNoseCam>,
                                 &setBool<&ServerSettings::allowNoseCam>, &hasRecord);
GameCommand s_serverFreeCamera("serverFreeCamera", "bool", &getBool<&ServerSettings::freeCamera>,
                               &setBool<&ServerSettings::freeCamera>, &hasRecord);
GameCommand s_serverExternalViews("serverExternalViews", "bool", &getBool<&ServerSettings::externalViews>,
                                  &setBool<&ServerSettings::externalViews>, &hasRecord);
GameCommand s_serverKickBack("serverKickBack", "float", &getFloat<&ServerSettings::kickBack>,
                             &setFloat<&ServerSettings::kickBack>, &hasRecord);
GameCommand s_serverKickBackOnSplash("serverKickBackOnSplash", "float", &getFloat<&ServerSettings::kickBackOnSplash>,
                                     &setFloat<&ServerSettings::kickBackOnSplash>, &hasRecord);
GameCommand s_serverSoldierFriendlyFireOnSplash("serverSoldierFriendlyFireOnSplash", "int",
                                                &getInt<&ServerSettings::soldierFriendlyFireOnSplash>,
                                                &setInt<&ServerSettings::soldierFriendlyFireOnSplash>, &hasRecord);
GameCommand s_serverVehicleFriendlyFireOnSplash("serverVehicleFriendlyFireOnSplash", "int",
                                                &getInt<&ServerSettings::vehicleFriendlyFireOnSplash>,
                                                &setInt<&ServerSettings::vehicleFriendlyFireOnSplash>, &hasRecord);
GameCommand s_serverIP("serverIP", "std::string", &getText<&ServerSettings::ip>, &setText<&ServerSettings::ip>,
                       &hasRecord);
GameCommand s_serverPort("serverPort", "int", &getInt<&ServerSettings::serverPort>,
                         &setInt<&ServerSettings::serverPort>, &hasRecord);
GameCommand s_serverHitIndication("serverHitIndication", "bool", &getBool<&ServerSettings::hitIndication>,
                                  &setBool<&ServerSettings::hitIndication>, &hasRecord);
GameCommand s_serverTKPunishMode("serverTKPunishMode", "bool", &getBool<&ServerSettings::tkPunishMode>,
                                 &setBool<&ServerSettings::tkPunishMode>, &hasRecord);
GameCommand s_serverCrossHairCenterPoint("serverCrossHairCenterPoint", "bool",
                                         &getBool<&ServerSettings::crossHairCenterPoint>,
                                         &setBool<&ServerSettings::crossHairCenterPoint>, &hasRecord);
GameCommand s_serverDeathCameraType("serverDeathCameraType", "int", &getInt<&ServerSettings::deathCameraType>,
                                    &setInt<&ServerSettings::deathCameraType>, &hasRecord);
GameCommand s_serverContentCheck("serverContentCheck", "int", &getInt<&ServerSettings::contentCheck>,
                                 &setInt<&ServerSettings::contentCheck>, &hasRecord);
GameCommand s_serverEventLogging("serverEventLogging", "bool", &getBool<&ServerSettings::eventLogging>,
                                 &setBool<&ServerSettings::eventLogging>, &hasRecord);
GameCommand s_serverEventLogCompression("serverEventLogCompression", "bool",
                                        &getBool<&ServerSettings::eventLogCompression>,
                                        &setBool<&ServerSettings::eventLogCompression>, &hasRecord);
GameCommand s_objectiveAttackerTicketsMod("objectiveAttackerTicketsMod", "int",
                                          &getInt<&ServerSettings::objectiveAttackerTicketsMod>,
                                          &setInt<&ServerSettings::objectiveAttackerTicketsMod>, &hasRecord);
// The application writes its own record, as it stands now, to the settings file.
GameCommand s_saveServerSettings(
    "saveServerSettings", CKMethod, "void", {}, 0, 0, [](ConsoleFunction&) { g_gameSetup->saveServerSettings(); },
    &hasRecord);

}  // namespace

}  // namespace orka::ks
