// The server settings file and the admin settings file: console scripts that
// are run to read them and generated line by line to write them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/SettingsScript.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "platform/sys/ProcessInfo.h"

namespace orka::ks {

namespace {

using namespace tes2;

const char* const c_playModeNames[] = {"GPM_CTF", "GPM_CQ", "GPM_TDM", "GPM_COOP", "GPM_OBJECTIVEMODE"};
const char* const c_connectionTypeNames[] = {"CTConnecting",   "CTModem28Kbps",  "CTModem56Kbps",
                                             "CTCable128Kbps", "CTCable256Kbps", "CTLanT1"};

// Lines of settings files, gathered and written in one go.
class ScriptWriter {
 public:
  void line(const std::string& command, const std::string& value) {
    m_text += command + " " + value + "\n";
    m_commands.push_back(command);
  }
  void line(const std::string& command, int32_t value) { line(command, std::to_string(value)); }
  void line(const std::string& command, bool value) { line(command, std::string(value ? "1" : "0")); }
  void line(const std::string& command, float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    line(command, std::string(text));
  }
  const std::string& text() const { return m_text; }
  // The commands written, and those the file may hold that this writer leaves out.
  std::vector<std::string> owned(std::vector<std::string> alsoOwned) const {
    alsoOwned.insert(alsoOwned.end(), m_commands.begin(), m_commands.end());
    return alsoOwned;
  }

 private:
  std::string m_text;
  std::vector<std::string> m_commands;
};

// The name a server goes by for the name its settings file gives: "_" is read
// as a blank, and a server without one takes its computer's.
std::string serverNameFromFile(std::string name) {
  for (char& c : name)
    if (c == '_') c = ' ';
  if (name.empty()) {
    if (!platform::computerName(name)) {
      ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "Unable to retrive computername";
      // A server still needs a name to be listed under.
      name = "Kestal Server";
    }
  } else if (name.size() >= 32) {
    name.resize(31);
  }
  return name;
}

}  // namespace

ServerSettings Setup::loadServerSettings() {
  serverSettings.resetToDefaults();
  serverSettings.welcomeLineCount = 0;
  runSettingsScript(getReadableSettingsFile("Settings/" + serverSettingsFile));
  serverNameAsRead = serverSettings.serverName;
  serverSettings.serverName = serverNameFromRead = serverNameFromFile(serverNameAsRead);
  // The passwords stay whole: the server start refuses one the network cannot carry.
  return serverSettings;
}

void Setup::saveServerSettings(ServerSettings settings) {
  ScriptWriter out;
  // A name the operator spelt with "_", or left to the computer, stays as he wrote it.
  const bool sameName = !serverNameFromRead.empty() && serverNameFromRead == settings.serverName;
  out.line("game.serverName", quotedScriptText(sameName ? serverNameAsRead : settings.serverName));
  out.line("game.serverDedicated", settings.dedicated);
  int32_t mode = settings.gamePlayMode;
  if (mode < 1 || mode > 5) {
    ORKA_LOG_AT(DTError, __FILE__, __LINE__, "") << "The game type is not defined and is not defult(=GPM_CQ).";
    mode = 2;
  }
  out.line("game.serverGamePlayMode", std::string(c_playModeNames[mode - 1]));
  out.line("game.serverGameTime", settings.gameTime);
  out.line("game.serverMaxPlayers", settings.maxPlayers);
  out.line("game.serverScoreLimit", settings.scoreLimit);
  out.line("game.serverInternet", settings.internet);
  out.line("game.serverNumberOfRounds", settings.numberOfRounds);
  out.line("game.serverSpawnTime", settings.spawnTime);
  out.line("game.serverSpawnDelay", settings.spawnDelay);
  out.line("game.serverGameStartDelay", settings.gameStartDelay);
  out.line("game.serverGameRoundStartDelay", settings.roundStartDelay);
  out.line("game.serverSoldierFriendlyFire", settings.soldierFriendlyFire);
  out.line("game.serverVehicleFriendlyFire", settings.vehicleFriendlyFire);
  out.line("game.serverTicketRatio", settings.ticketRatio);
  out.line("game.serverAlliedTeamRatio", settings.alliedTeamRatio);
  out.line("game.serverAxisTeamRatio", settings.axisTeamRatio);
  out.line("game.serverCoopAiSkill", settings.coopAiSkill);
  out.line("game.serverCoopCpu", settings.coopCpu);
  out.line("game.serverPassword", quotedScriptText(settings.password));
  out.line("game.serverReservedPassword",
           quotedScriptText(settings.reservedPassword) + " " + std::to_string(settings.reservedSlots));
  int32_t count = std::min<int32_t>(std::max(settings.welcomeLineCount, 0),
                                    static_cast<int32_t>(settings.welcomeLines.size()));
  for (int32_t i = 0; i < count; ++i)
    out.line("game.setServerWelcomeMessage", std::to_string(i) + " " + quotedScriptText(settings.welcomeLines[i]));
  out.line("game.serverBandwidthChokeLimit", settings.bandwidthChokeLimit);
  int32_t type = settings.maxAllowedConnectionType;
  out.line("game.serverMaxAllowedConnectionType",
           std::string(type >= 0 && type <= 5 ? c_connectionTypeNames[type] : "CTNumTypes"));
  out.line("game.serverAllowNoseCam", settings.allowNoseCam);
  out.line("game.serverFreeCamera", settings.freeCamera);
  out.line("game.serverExternalViews", settings.externalViews);
  out.line("game.serverAutoBalanceTeams", settings.autoBalanceTeams);
  out.line("game.serverNameTagDistance", settings.nameTagDistance);
  out.line("game.serverNameTagDistanceScope", settings.nameTagDistanceScope);
  out.line("game.serverKickBack", settings.kickBack);
  out.line("game.serverKickBackOnSplash", settings.kickBackOnSplash);
  out.line("game.serverSoldierFriendlyFireOnSplash", settings.soldierFriendlyFireOnSplash);
  out.line("game.serverVehicleFriendlyFireOnSplash", settings.vehicleFriendlyFireOnSplash);
  out.line("game.serverIP", quotedScriptText(settings.ip));
  out.line("game.serverPort", settings.serverPort);
  out.line("game.serverHitIndication", settings.hitIndication);
  out.line("game.serverTKPunishMode", settings.tkPunishMode);
  out.line("game.serverCrossHairCenterPoint", settings.crossHairCenterPoint);
  out.line("game.serverDeathCameraType", settings.deathCameraType);
  out.line("game.serverContentCheck", settings.contentCheck);
  out.line("game.serverEventLogging", settings.eventLogging);
  out.line("game.serverEventLogCompression", settings.eventLogCompression);
  out.line("game.objectiveAttackerTicketsMod", settings.objectiveAttackerTicketsMod);
  // The operator's comments and own lines stay.
  const std::string name = "Settings/" + serverSettingsFile;
  if (!updateSettingsFile(getWritableSettingsFile(name), getReadableSettingsFile(name), out.text(),
                          out.owned({"game.setServerWelcomeMessage"}), true))
    return;
  loadServerSettings();
}

void Setup::loadAdminSettings() {
  remoteConsoleConfigured = false;
  remoteAdminEnabled = false;
  runSettingsScript(getReadableSettingsFile("Settings/AdminSettings.con"));
  adminSettingsTouched = true;
}

void Setup::saveAdminSettings() {
  // A process that never read them (a client that played no game) would write an empty file over them.
  if (!adminSettingsTouched) return;
  ScriptWriter out;
  if (remoteAdminEnabled) out.line("admin.enableRemoteAdmin", quotedScriptText(remoteAdminPassword));
  if (remoteConsoleConfigured)
    out.line("admin.enableRemoteConsole", quotedScriptText(remoteConsoleUser) + " " +
                                              quotedScriptText(remoteConsolePassword) + " " +
                                              std::to_string(remoteConsolePort));
  // The operator's comments and own lines stay.
  updateSettingsFile(getWritableSettingsFile("Settings/AdminSettings.con"),
                     getReadableSettingsFile("Settings/AdminSettings.con"), out.text(),
                     {"admin.enableRemoteAdmin", "admin.enableRemoteConsole"}, true);
}

}  // namespace orka::ks
