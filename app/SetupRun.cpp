// The program's life after the application object exists: the pid file, the
// command line, start-up, the start and end scripts around the main loop, and
// the one-shot maintenance and tool modes.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "app/AppHosts.h"
#include "app/CommandLine.h"
#include "app/CrashGuard.h"
#include "app/ExitStatus.h"
#include "app/GameDisplay.h"
#include "app/GameFolder.h"
#include "app/HookReport.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/core/StringUtil.h"
#include "engine/io/OldConsole.h"
#include "engine/rend/AppServices.h"
#include "platform/window/Window.h"

namespace orka::ks {

namespace {

enum OptionId : int {
  OptRestart = 0,
  OptDedicated = 1,
  OptMakeArchive = 2,
  OptRestoreFolder = 4,
  OptExeInfo = 5,
  OptJoinServer = 6,
  OptIsInternet = 7,
  OptPlayerName = 8,
  OptPassword = 9,
  OptCheckForAvailablePatch = 10,
  OptCheckForPatch = 11,
  OptHostServer = 12,
  OptContinueSkirmish = 13,
  OptGoToInterface = 14,
  OptContinueCampaign = 15,
  OptCampaignProfile = 16,
  OptCampaignId = 17,
  OptNewCampaign = 18,
  OptConfig = 19,
  OptGame = 20,
  OptReconnectPassword = 21,
  OptReconnectSlots = 22,
  OptTraceTerrainShadows = 25,
  OptMergeTerrainShadows = 26,
  OptTraceObjectShadows = 27,
  OptWorkingFolder = 28,
  OptGetContentCrc = 29,
  OptGamePlayMode = 30,
  OptLevel = 31,
  OptGenerateMapList = 32,
  OptStatusMonitor = 33,
  OptMakeAIMaps = 34,
};

const std::pair<int, const char*> c_options[] = {
    {OptRestart, "restart"},
    {OptDedicated, "dedicated"},
    {OptMakeArchive, "makeArchive"},
    {OptRestoreFolder, "restoreFolder"},
    {OptExeInfo, "exeInfo"},
    {OptJoinServer, "joinServer"},
    {OptIsInternet, "isInternet"},
    {OptPlayerName, "playerName"},
    {OptPassword, "password"},
    {OptCheckForAvailablePatch, "checkForAvailablePatch"},
    {OptCheckForPatch, "checkForPatch"},
    {OptHostServer, "hostServer"},
    {OptContinueSkirmish, "continueSkirmish"},
    {OptGoToInterface, "goToInterface"},
    {OptContinueCampaign, "continueCampaign"},
    {OptCampaignProfile, "campaignProfile"},
    {OptCampaignId, "campaignId"},
    {OptNewCampaign, "newCampaign"},
    {OptConfig, "config"},
    {OptGame, "game"},
    {OptReconnectPassword, "reconnectPassword"},
    {OptReconnectSlots, "reconnectSlots"},
    {OptTraceTerrainShadows, "traceTerrainShadows"},
    {OptMergeTerrainShadows, "mergeTerrainShadows"},
    {OptTraceObjectShadows, "traceObjectShadows"},
    {OptWorkingFolder, "workingFolder"},
    {OptGetContentCrc, "getContentCRC"},
    {OptGamePlayMode, "gamePlayMode"},
    {OptLevel, "level"},
    {OptGenerateMapList, "generateMapListForCrcContent"},
    {OptStatusMonitor, "statusMonitor"},
    {OptMakeAIMaps, "makeAIMaps"},
};

// The command line is the one way to the objective mode: the server settings take it as conquest.
const std::pair<const char*, int32_t> c_gamePlayModes[] = {
    {"TDM", 3}, {"Conquest", 2}, {"CQ", 2}, {"CTF", 1}, {"Coop", 4}, {"ObjectiveMode", 5},
};

const char* const c_startScript = "kestal/Game/Startup.con";
const char* const c_endScript = "kestal/Game/End.con";

std::string g_workingFolder;

bool runScript(const char* path) {
  std::string output;
  return tes2::io::getMainConsole()->runPath(path, std::vector<std::string>(8), output);
}

}  // namespace

const std::string& workingFolderOption() { return g_workingFolder; }

bool writePidFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  std::fprintf(file, "%d\n%d", static_cast<int>(::getpid()), static_cast<int>(::syscall(SYS_gettid)));
  return std::fclose(file) == 0;
}

namespace {

std::string processName(pid_t pid) {
  FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/comm").c_str(), "r");
  if (!file) return {};
  char name[64] = {};
  const bool read = std::fgets(name, sizeof name, file) != nullptr;
  std::fclose(file);
  std::string text = read ? name : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// The first line's process id; 0 for a missing file, the restart mark or text.
pid_t pidInFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return 0;
  long pid = 0;
  const bool read = std::fscanf(file, "%ld", &pid) == 1;
  std::fclose(file);
  return read && pid > 1 && pid <= 0x7fffffffL ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

pid_t pidFileHolder(const std::string& path) {
  const pid_t pid = pidInFile(path);
  if (pid <= 0 || pid == ::getpid()) return 0;
  if (::kill(pid, 0) != 0 && errno != EPERM) return 0;
  // A pid the system gave to another program since is no holder.
  const std::string name = processName(pid);
  return !name.empty() && name == processName(::getpid()) ? pid : 0;
}

bool removeOwnPidFile(const std::string& path) {
  if (pidInFile(path) != ::getpid()) return false;
  return std::remove(path.c_str()) == 0;
}

void Setup::takePidFile() {
  // Another running copy in this folder (a server a launcher follows) keeps its
  // file: a client or a second server started beside it must not rewrite it.
  pidFile = writableGamePath(c_pidFile);
  if (const pid_t holder = pidFileHolder(pidFile)) {
    std::fprintf(stderr, "%s names the running process %d: this process leaves it alone\n", pidFile.c_str(),
                 static_cast<int>(holder));
    std::fflush(stderr);
    ownsPidFile = false;
    return;
  }
  ownsPidFile = writePidFile(pidFile);
  std::error_code error;
  if (ownsPidFile) setCrashPidFile(std::filesystem::absolute(pidFile, error).string());
}

bool Setup::readCommandLine(const std::string& text) {
  commandLine = text;
  if (!applyOptions(text)) return false;
  // Start requests act only in a restarted process.
  if (!restart) {
    continueSkirmish = continueCampaignPending = joinServerPending = hostServer = false;
    goToInterface = -1;
  }
  return true;
}

bool Setup::applyOptions(const std::string& text) {
  CommandLine options;
  for (const auto& [id, name] : c_options) options.addOption(id, name);
  CommandLine::Pairs pairs;
  options.parse(text, pairs);
  // The passwords a restart handed over in the environment.
  options.addEnvironmentOptions(pairs);
  if (pairs.empty()) return true;
  reconnectSlots = 0;
  std::string join;
  bool internet = false, host = false, skirmish = false, campaign = false, fresh = false;
  int32_t interfaceId = -1, campaignSave = -1;
  std::string profile;
  for (const auto& [id, value] : pairs) {
    const bool on = value == "1";
    switch (id) {
      case OptRestart: restart = on; break;
      case OptDedicated: dedicated = on; break;
      case OptMakeArchive:
      case OptExeInfo: return false;
      case OptRestoreFolder: runRestoreFolder(value); return false;
      case OptTraceTerrainShadows: runToolMode(value, 0); return false;
      case OptTraceObjectShadows: runToolMode(value, 1); return false;
      case OptMergeTerrainShadows: runToolMode(value, 2); return false;
      case OptMakeAIMaps: runAiMapMode(value); return false;
      case OptJoinServer: join = value; break;
      case OptIsInternet: internet = on; break;
      case OptPlayerName: playerName = value; break;
      case OptPassword: password = value; break;
      case OptCheckForAvailablePatch:
      case OptCheckForPatch:
        if (on) {
          if (id == OptCheckForPatch) {
            checkForPatch();
          } else {
            checkForAvailablePatch();
          }
          std::exit(c_exitOrderly);
        }
        break;
      case OptHostServer: host = on; break;
      case OptContinueSkirmish: skirmish = on; break;
      case OptGoToInterface: interfaceId = std::atoi(value.c_str()); break;
      case OptContinueCampaign: campaign = on; break;
      case OptCampaignProfile: profile = value; break;
      case OptCampaignId: campaignSave = std::atoi(value.c_str()); break;
      case OptNewCampaign: fresh = on; break;
      case OptConfig: serverSettingsFile = value; break;
      case OptGame:
        activeMod.name = value;
        modPath = "mods/" + value + "/";
        break;
      case OptReconnectPassword: reconnectPassword = value; break;
      case OptReconnectSlots: reconnectSlots = std::atoi(value.c_str()); break;
      case OptWorkingFolder: g_workingFolder = value; break;
      case OptGetContentCrc: getContentCRC = getContentCRC || on; break;
      case OptGamePlayMode: {
        bool known = false;
        for (const auto& [name, mode] : c_gamePlayModes) {
          if (tes2::equalsNoCase(value, name)) {
            commandLineGamePlayMode = mode;
            known = true;
            break;
          }
        }
        if (!known)
          ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "")
              << "The game type is not defined and is not defult(=GPM_CQ).";
        break;
      }
      case OptLevel: commandLineLevel = value; break;
      case OptGenerateMapList: generateMapListForCrcContent = generateMapListForCrcContent || on; break;
      default: break;  // statusMonitor: read and left alone
    }
  }
  if (!join.empty()) {
    joinServer = join;
    joinServerPending = true;
    isInternet = internet;
  }
  if (host) hostServer = true;
  if (skirmish) continueSkirmish = true;
  if (interfaceId != -1) goToInterface = interfaceId;
  if (campaign) {
    continueCampaignPending = true;
    campaignProfile = profile;
    campaignId = campaignSave;
    newCampaign = fresh;
  }
  return true;
}

bool Setup::run(const std::string& text) {
  // First, so a stop asked for while the program starts is a quit, not a kill;
  // the pid file then tells a supervisor the program can take it.
  platform::installQuitSignals();
  installHookReportSignal();
  // The mod stays what +game named: restarts and the launcher pass it that way.
  const bool optionsRead = readCommandLine(text);
  // An installed program started elsewhere finds its game in its own folder;
  // the pid file is written there or, read-only, under the documents folder.
  enterGameFolder(modPath);
  takePidFile();
  if (!optionsRead) return true;
  bool started = false;
  if (init()) {
    if (start()) {
      started = true;
      if (wantsStartScript() && !quitRequested) runScript(c_startScript);
      // The operator types into the server's text console on its terminal.
      if (dedicated) platform::setTerminalInput(true);
      runMainLoop();
      platform::setTerminalInput(false);
    }
    endSession();
  }
  // A supervisor must not read a start-up that gave up as an orderly end; a stop asked for meanwhile is one.
  if (!started && !quitRequested && !quitSignalled) {
    ORKA_LOG_AT(tes2::DTError, __FILE__, __LINE__, "") << "The program could not start";
    exitStatus = c_exitStartupFailed;
  }
  shutdown(1);
  return true;
}

void Setup::runMainLoop() {
  if (menu) menu->setMainLoopStarted(true);
  if (window) window->show(true);
  bool endScriptRan = false;
  for (;;) {
    flushPendingMessages();
    writeRequestedHookReport();
    const bool running = frameStep ? frameStep() : frame();
    if (window && display->fullScreen && displayActive && !display->displayLost) window->show(true);
    if (running) continue;
    if (quitWithoutEndScript) break;
    if (!display->movieQueue.empty()) continue;
    if (endScriptRan) break;
    runScript(c_endScript);
    endScriptRan = true;
  }
}

}  // namespace orka::ks
