#pragma once
// The application object: owns the program's top-level objects and holds the
// command-line state and the switches behind the game, renderer, console, hud
// and admin console commands. One instance lives on the stack of main and is
// reached everywhere through the application pointer.
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/KeyCharacterQueue.h"
#include "app/ModuleTable.h"
#include "app/SavedDisplayMode.h"
#include "app/SetupClientHost.h"
#include "app/SetupCommandHost.h"
#include "app/SetupConsoleOps.h"
#include "app/SetupStartupHost.h"
#include "app/SoundStartup.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Vec.h"
#include "game/log/EventLogSources.h"
#include "game/log/ServerSettings.h"
#include "game/root/GameHosts.h"
#include "game/templates/GameEnumerations.h"
#include "platform/window/Window.h"

namespace orka::tes2 {
class IWindow;
class IClassManager;
namespace sound {
class ScriptPreprocessor;
}
namespace io {
class IStream;
class InputSampler;
class GameInputState;
class PlayerInputState;
}
namespace net {
class RemoteConsoleServer;
class ConsoleRunService;
class ConsoleMessageService;
class ConsoleInfoService;
class LogService;
}
}  // namespace orka::tes2

namespace orka::ks {

// The pid file in the current folder.
inline constexpr const char* c_pidFile = "Kestal.pid";

class EventLog;
class GameDisplay;
class IKsMenu;
class IPatchMenu;
class ILevelList;
class ISettingsPages;
class NameTagDrawer;

const char* gameModeName(int32_t mode);
// GMInvalid for a word that names no mode.
KsGameMode gameModeFromName(const std::string& word);

struct ServerInfoIcon {
  std::string modName;
  std::string picturePath;
};

// One installed mod, as its "init.con" describes it.
struct ModInfo {
  std::string name;  // folder name under "Mods"
  std::string customGameName;
  std::string serverInfoPicture;  // relative to the menu folder; "" for none
  std::string customGameVersion;
  std::string customGameUrl;
  std::string customGameInfo;
  std::vector<std::string> modPaths;  // archive roots, each ending in "/"
  uint32_t scriptChecksum = 0;

  void clear() { *this = ModInfo(); }
};

struct ProcessMemory {
  uint32_t workingSetKb = 0;
  uint32_t peakWorkingSetKb = 0;
  uint32_t pageFaults = 0;
  uint32_t pageFileKb = 0;
  uint32_t peakPageFileKb = 0;
};
// Fills the KB figures from the text of /proc/<pid>/status; those it lacks stay 0.
void parseProcessStatus(const std::string& text, ProcessMemory& memory);

// Latch times start before the input clock's first value (0): a latch that
// was never set must not read as latched after the first step.
constexpr float c_neverLatched = -1.0f;

struct KeyLatch {
  float time = c_neverLatched;
  bool latched = false;
};

class Setup final : public IGameSetup, public IEventLogSetup {
 public:
  Setup();
  ~Setup() override;
  Setup(const Setup&) = delete;
  Setup& operator=(const Setup&) = delete;

  // The whole life of the program after construction; true on every path that returns.
  bool run(const std::string& commandLine);

  // First start-up stage; false ends the start-up (the run then shuts down).
  bool init();
  // Registers the modules of table (the program's table by default) with the
  // class registry, binds the default classes and creates the singletons.
  bool registerModules();
  bool registerModules(const ModuleTable& table, tes2::IClassManager& registry);
  bool openLogFile();
  bool addTools();

  // The second start-up stage, as far as this program goes.
  bool start();
  // The start stage acts on the first pending start-up request and clears it:
  // skirmish, campaign, join, host (not on a dedicated server), else the
  // menu interface. Only with the menus in use and no game running.
  void handleStartupRequests();

  // Log handler of every level (the dispatcher's arguments in its order).
  void logMessage(int level, const std::string& module, const std::string& fileName, int line,
                  const std::string& expression, const std::string& message, const std::string& sourcePath);
  // Prints what other threads logged for the console or the error box; the
  // frame step calls it on the main thread.
  void flushPendingMessages();

  // Determined on the first call, then cached.
  int32_t getLanguageId();
  std::string getLanguageName();
  void addLanguageRunTimeDirectory(const std::string& directory);

  // False when the "Mods" folder cannot be listed.
  bool loadModList();
  void mountArchives(const std::string& modName) override;
  void addModPath(const std::string& path) override;
  // The installed mod of that name (any case), else the current mod's record.
  ModInfo& findModInfo(const std::string& modName);
  // The record a mod name stands for: its installed one, else the current mod's.
  const ModInfo& modRecord(const std::string& modName);
  std::string getServerInfoPicture(const std::string& modName);
  bool isModAvailable(const std::string& modName, const std::string& otherName);
  bool isModInstalled(const std::string& modName);
  const std::vector<std::string>& getActiveModPaths() const { return modPaths; }
  // The archive roots of a mod: its installed record's, else (an unknown name
  // or a record without roots) those the current mod's start-up script named.
  const std::vector<std::string>& modRoots(const std::string& modName);
  // Where a client looks for the archive of the level a server names: the current mod's roots.
  const std::vector<std::string>& getModDirectories() override { return modRoots(activeMod.name); }
  // The current mod's folder ("mods/Kestal/" by default).
  std::string getModPath() override { return modPath; }
  void addModServerInfoIcon(const std::string& modName, const std::string& iconPath);
  // An existing name keeps its first path.
  void setIntroMoviePath(const std::string& name, const std::string& path);
  std::string getIntroMoviePath(const std::string& name) const;
  bool createThreadedInput();
  // Adds frameTime to the ring and answers 1 / (the ring's average); 0 while the ring sums to 0.
  float getAverageFps();
  // Writes frameTime at the ring's write position, which then advances.
  void addFrameTimeToRing();
  // This process's memory in KB and its page faults; zeros for what cannot be read.
  ProcessMemory getProcessMemory() const;

  // Forwarding to the display.
  void setVertexFogEnable(bool on);
  bool getVertexFogEnable() const;
  void setMipMapBias(float bias);
  float getMipMapBias() const;
  void setFogStart(float value);
  float getFogStart() const;
  void setFogEnd(float value);
  float getFogEnd() const;
  bool getFullScreen() const;
  float getViewDistance() override;

  // IGameSetup
  void loadAdminSettings() override;
  void setRemoteAdminPassword(const std::string& password) override {
    remoteAdminPassword = password;
    adminSettingsTouched = true;
  }
  void setRemoteAdminEnabled(bool on) override {
    remoteAdminEnabled = on;
    adminSettingsTouched = true;
  }
  const std::vector<std::string>& getMapList() override { return mapList; }
  IMenuHost* getMenuHost() override { return menuHost; }
  bool isToolMode() override { return false; }
  bool hasWindow() override { return displayActive; }
  ServerSettings* getServerSettingsRecord() override { return &serverSettings; }
  // A process that shows a game window stays a client host whatever the
  // settings script says (the record keeps the flag for a dedicated start):
  // turned dedicated it would stop drawing and taking menu input.
  void setDedicated(bool on) override {
    if (!(on && displayActive && window)) dedicated = on;
  }
  std::string findSettingsFile(const std::string& relative) override { return getReadableSettingsFile(relative); }
  // A game message for the remote console's operators while its info service is active.
  bool sendRemoteConsoleText(const std::string& text) override;
  // The game server's stop ends the menu's host reporting.
  void serverStopped() override;

  // IEventLogSetup
  const ServerSettings& getServerSettings() override { return serverSettings; }
  std::string getModId() override { return activeMod.name; }
  // The mod active in the menu; "" without a menu.
  std::string getActiveModName() override;
  // The mod whose accepted checksums apply: the menu's, else the running one.
  std::string contentCrcModName();
  std::string getCurrentLevelName() override { return currentLevelName; }
  std::string getFollowingLevelName() override { return getNextLevelName(false); }
  std::string findWritableSettingsFile(const std::string& relative) override {
    return getWritableSettingsFile(relative);
  }
  // A client's level from its server: the HUD's map picture and the load counter are read beside it.
  void setLevelPath(const std::string& path) override { gameLevelPath = path; }

  SoundStartup sound;
  bool continueSkirmish = false;
  bool continueCampaignPending = false;
  int32_t campaignId = -1;
  bool newCampaign = false;
  std::string campaignProfile;
  bool joinServerPending = false;
  bool isInternet = false;
  std::string joinServer;
  int32_t goToInterface = -1;
  bool hostServer = false;
  std::vector<std::string> mapList;
  tes2::IWindow* window = nullptr;
  void* instanceHandle = nullptr;
  std::string rentAServerUrl;
  bool restart = false;
  std::string menuMain;
  std::string menuMap;
  std::string menuInGame;
  std::unique_ptr<IKsMenu> menu;
  // The menu when it has pages to choose the player's name and side; else null
  // and the settings' values hold.
  IKsMenu* pagedMenu();
  bool menuShown = false;
  bool useMenu = true;
  bool useHud = true;
  std::string commandLine;
  bool gameRunning = false;
  bool quitRequested = false;
  // The quit came from a stop signal (SIGTERM, SIGINT): an orderly end whenever it lands.
  bool quitSignalled = false;
  // False blocks the task-switching keys by grabbing the keyboard for the game
  // window (only while full screen on a shown display), true lets go.
  bool setSystemKeysEnabled(bool enabled);
  bool systemKeysEnabled = true;
  // Between pieces of long work: pumps messages and ends the process when a
  // quit was asked for, the running game stopped and the event log closed first.
  void closeAfterLoading();
  bool chatActive = false;
  float heldThrottle = 0.0f;
  int32_t inputSkipSteps = 0;
  bool showAIStats = false;
  bool useFrustumClipping = false;
  bool debugOutputOnlyToFile = false;
  // The developer's switch (KESTAL_DEBUG_OUTPUT=1): every message's formatted
  // line with its source on stderr. Without it a program without a window
  // (a dedicated server, a tool mode) writes its log lines there as the log
  // has them, and a client writes none.
  bool debugOutputShown = debugOutputRequested();
  static bool debugOutputRequested();
  int32_t team = 0;
  int32_t lastItemSelection = 0;
  NameTagDrawer* nameTagDrawer = nullptr;
  float engineSpeed = 1.0f;
  float lockFps = 100.0f;
  float frameTime = 0.0f;
  float stepLength = 1.0f / 30.0f;
  std::vector<float> frameTimeRing;
  int32_t frameTimeRingPos = 0;
  int32_t frameTimeRingSize = 200;
  float inputClock = 0.0f;
  KeyLatch keyLatches[12];
  float mouseHoldTime = c_neverLatched;
  int32_t mouseHoldSteps = 0;
  float scoreboardLatchTime = c_neverLatched;
  int32_t scoreboardLatchFlag = 0;
  int32_t statusWhenMenuOpened = -1;
  KsGameMode gameMode = GMSingle;
  std::unique_ptr<tes2::io::InputSampler> inputSampler;
  std::vector<int32_t> localPlayerIds;
  tes2::io::IStream* logFile = nullptr;
  std::string gameLevelPath = "kestal/levels/guadalCanal/";
  bool getContentCRC = false;
  bool generateMapListForCrcContent = false;
  std::unique_ptr<GameDisplay> display;
  bool displayActive = true;
  bool allowAllRefreshRates = false;
  bool showNetworkInfo = true;
  bool showNetGraph = false;
  bool showFPS = false;
  bool showStats = false;
  std::string reconnectAddress;
  std::string reconnectPlayerName;
  int32_t stepCount = 0;
  std::unique_ptr<tes2::net::RemoteConsoleServer> remoteConsole;
  std::unique_ptr<tes2::net::ConsoleRunService> consoleRunListener;
  std::unique_ptr<tes2::net::ConsoleMessageService> consoleMessageListener;
  std::unique_ptr<tes2::net::ConsoleInfoService> consoleInfoListener;
  // The log lines the remote console's operators ask for.
  std::unique_ptr<tes2::net::LogService> logListener;
  bool consoleInfoServer = false;
  int32_t gamePlayMode = 1;
  int32_t commandLineGamePlayMode = 6;  // 6: none given
  std::string commandLineLevel;
  bool aiPathfindingDebuggingActive = false;
  bool aiSensingDebuggingActive = false;
  bool dedicated = false;
  std::string playerName;
  std::string password;
  std::string logFileName;
  std::string computerName;
  float nameTagDistances[2] = {75.0f, 300.0f};
  int32_t campaignScores = 0;
  float campaignDifficulty = 0.0f;
  std::string currentLevelName;
  uint32_t missionNr = 0;
  bool shadowsEnabled = false;
  tes2::Vec3 beforeSpawnCameraPosition[2] = {{150, 10, 150}, {150, 10, 150}};
  std::string serverSettingsFile = "ServerSettings.con";
  ServerSettings serverSettings;
  // game.serverName as the file spelt it, written back while the server keeps
  // the name it gave.
  std::string serverNameAsRead;
  std::string serverNameFromRead;
  bool remoteAdminEnabled = false;
  std::string remoteAdminPassword;
  bool remoteConsoleConfigured = false;
  std::string remoteConsoleUser;
  std::string remoteConsolePassword;
  int32_t remoteConsolePort = 0;
  std::vector<std::string> modPaths;
  bool modInitFinished = true;
  std::string modPath = "mods/Kestal/";
  std::vector<ModInfo> modList;  // installed mods, in folder listing order
  ModInfo activeMod{"Kestal", {}, {}, {}, {}, {}, {}, 0};
  std::vector<ServerInfoIcon> modServerInfoIcons;
  bool scanningMods = false;  // loadModList is running the mods' scripts
  std::string language = "English";
  bool debugCallbackDisabled = false;
  bool doNotDisplayErrorWindow = false;
  bool remoteConsoleEnabled = false;
  bool pauseTogglePending = false;
  bool mouseLook = true;
  bool exitAtRestart = false;
  std::string reconnectPassword;
  int32_t reconnectSlots = 0;
  // The name the server a client joined sent of itself; "" before one did.
  std::string joinedServerName;
  std::string settingsPath = "mods/Kestal/";
  std::string gameName = "Kestal";
  std::string menuMusicFilename;
  std::string loadMusicFilename;
  std::string winMusicFilename;
  std::string loseMusicFilename;
  std::string campaignLoseMusicFilename;
  std::string debriefingMusicFilename;
  std::string remoteConsoleCurrentLine;
  bool remoteConsoleLinePending = false;
  bool quitWithoutEndScript = false;
  int32_t languageId = 9;  // 9: not read yet
  std::unique_ptr<EventLog> eventLog;
  bool dedicatedConsoleVisible = false;
  // Movie names compare without regard to case.
  std::map<std::string, std::string, tes2::NoCaseLess> introMoviePath;

  // --- Renderer, shadow, hud, console and menu commands ---
  // Forwarders to the display.
  void setFogColorVec(const tes2::Vec3& colour);
  tes2::Vec3 getFogColorVec() const;
  // Ignored in a tool mode; 0 without a display device.
  void setFullScreen(bool on);
  void setDiffuseColor(const tes2::Vec3& colour);
  tes2::Vec3 getDiffuseColor() const;
  void setSpecularColor(const tes2::Vec3& colour);
  tes2::Vec3 getSpecularColor() const;
  void setAmbientColor(const tes2::Vec3& colour);
  tes2::Vec3 getAmbientColor() const;
  void setGlobalAmbientColor(const tes2::Vec3& colour);
  tes2::Vec3 getGlobalAmbientColor() const;
  void setUseDynamicEnvmap(bool on);
  bool getUseDynamicEnvmap() const;
  void setCoverPlaneRemovalHeight(int32_t height);
  int32_t getCoverPlaneRemovalHeight() const;
  // The frame limiter divides by it: a value not above 0 (or not a number) is refused.
  void setLockFps(float fps);
  // Stores the world size and re-grids the object manager over (0, 0)-(n, n).
  void setWorldsize(int32_t n);
  int32_t getWorldsize() const;
  // The menu's map switches and the video options page, set by the menus; null until then.
  IHudMaps* hudMaps = nullptr;
  IVideoOptions* videoOptions = nullptr;
  SetupCommandHost commandHost{*this};
  // --- end of renderer, shadow, hud, console and menu commands ---

  // --- Input steps and the start-up, mod and music commands ---
  // Pausing is two calls: the first arms the toggle (keeping the flag), the
  // frame's call at its end performs it (not in the pre-game, which keeps it
  // armed). Nothing without a game server or after the round.
  void toggleGamePause(bool showMenu) override;
  bool pauseShowMenu = false;
  // The running pause shows the pause message.
  bool pauseMessageShown = false;
  int32_t statusBeforePause = 0;
  SetupStartupHost startupHost{*this};
  // --- end of input steps and start-up commands ---

  // --- game starts ---
  // start(), createThreadedInput() and handleStartupRequests() are declared
  // with init() above; stopGame() ends what these begin.
  // The menus' files, sound patches and music for start-up; always true.
  bool setUpMenus();
  // A server start's event log: opened when the record asks for one, else none.
  void openEventLog();
  // The common beginning of every game (the text is not used); always true.
  bool beginGame(const std::string& unused);
  // Start kind 0: from the server settings, 1: start-up without menus, 2: the single-player page.
  bool startSinglePlayer(int32_t team, int32_t startKind, int32_t teamRatioA, int32_t teamRatioB,
                         int32_t spawnTicketCost, float botSkill);
  void startNewCampaign(int32_t campaign, int32_t campaignNumber, const std::string& profile, int32_t teamRatioA,
                        int32_t teamRatioB, int32_t spawnTicketCost, float botSkill);
  void continueCampaign(int32_t campaign, const std::string& profile, int32_t teamRatioA, int32_t teamRatioB,
                        int32_t spawnTicketCost, float botSkill);
  // The ratios are the record's percentages divided by 100; settings itself is not read.
  void startServer(ServerSettings& settings, int32_t maxPlayers, int32_t scoreLimit, int32_t timeLimitMinutes,
                   float gameStartDelay, float roundStartDelay, float soldierFriendlyFire, float vehicleFriendlyFire,
                   float ticketRatio, float objectiveAttackerTicketRatio, int32_t numberOfRounds, int32_t spawnTime,
                   const std::string& password, bool freeCamera);
  // The remote console: refused before the first server start of the process.
  bool startRemoteConsole(const std::string& user, const std::string& password, int32_t port);
  // Stores the settings, then starts it when a server runs.
  bool enableRemoteConsole(const std::string& user, const std::string& password, int32_t port);
  void disableRemoteConsole();
  // Client join, reconnect and local players.
  bool startClient(const std::string& address, const std::string& playerName, int32_t team,
                   const std::string& password);
  // address is "host[:port]"; the game client's connect result (1 connected).
  int32_t connectToServer(const std::string& address, const std::string& playerName, int32_t team,
                          const std::string& password) override;
  bool reconnect(const std::string& password) override;
  bool createLocalPlayer(const std::string& name, int32_t team, const std::string& controlMap) override;
  // The views given to a client game with its local players: the client keeps
  // each only as its player's record, so they are released here, after the game.
  std::vector<tes2::IRenderView*> clientPlayerViews;
  void releaseClientPlayerViews();
  void setPlayerControlMap(const std::string& controlMap, int32_t playerId);
  void resetInputSampler();
  // Set once the first server start handed its settings to a game server; never cleared.
  bool serverEverStarted = false;
  // The position of the newest id in localPlayerIds; -1 before the first.
  int32_t lastLocalPlayerIndex = -1;
  // The program's time origin (performance counter and its frequency), taken by start().
  int64_t timeOriginCounter = 0;
  int64_t timeOriginFrequency = 1;
  // The local time for the event log's name; unset: the system clock.
  std::function<std::tm()> localTimeSource;
  // --- end of game starts ---
  // --- sessions and restart ---
  // False (nothing touched) when no game runs; else the game is stopped, the
  // sky closed, the world cleared and the game object shut down and released.
  bool stopGame();
  // The session's end before the shutdown: the running game stopped, the event log closed.
  void endSession();
  // The last call on the object: a fixed order of steps, each skipped when its
  // part is missing. restoreDisplayMode false leaves the screen's mode alone
  // (a restart hands it to the next process). Always true.
  bool shutdown(bool restoreDisplayMode);
  // A fatal message in a box the user can see: full screen first drops to a
  // small framed window. Abort ends the process; Retry and Ignore return.
  // Without a display the message goes to stderr.
  void showError(const std::string& message);
  // Ends this process and starts the next one with "+game <mod> +restart 1"
  // and the options a restart may carry (restartOptions). An empty mod, or one
  // that names no installed mod folder, is the current mod.
  void restartKestalexe(std::string options, std::string mod);
  // The host page's choice to host as a dedicated server.
  bool hostAsDedicated = false;
  // What the error box, the shutdown and the restart reach outside the
  // process; tests replace them. Unset members use the system.
  struct SessionServices {
    std::function<platform::MessageBoxAnswer(const std::string& caption, const std::string& text)> errorBox;
    // Set: error reports go to stderr as without a display, the window untouched.
    bool errorReportsToStderr = false;
    // Called with each shutdown step's number as the step runs.
    std::function<void(int step)> shutdownStep;
    IDisplayModes* displayModes = nullptr;
    // The restart's black window; unset: the class registry's window.
    std::function<tes2::IWindow*()> createWindow;
    std::function<void(int32_t milliseconds)> sleep;
    // Ends the process; unset: std::exit.
    std::function<void(int code)> exitProcess;
    // Runs the program in this process's place and returns only on failure
    // (false); unset: the platform's. True from a test's stand-in.
    std::function<bool(const std::vector<std::string>& argv, const std::vector<std::string>& environment)>
        replaceProgram;
    // Where Kestal and Umbrit are; "": beside the running program.
    std::string programFolder;
  } session;
  // --- end of sessions and restart ---
  // The team and campaign commands' members.
  int32_t getTeam() override { return team; }
  void setTeam(int32_t side) override { team = side; }
  void setCampaignScores(int32_t score) override { campaignScores = score; }
  void setCampaignDifficulty(float difficulty) override { campaignDifficulty = difficulty; }
  void setMissionNr(uint32_t number) override { missionNr = number; }
  // --- client, debugging and sound settings commands ---
  // Declared after the sound part, whose settings it hands on.
  SetupClientHost clientHost{*this};
  // --- end of client commands ---

  // Server and admin settings files.
  ServerSettings loadServerSettings();
  void saveServerSettings(ServerSettings settings);
  // The game server's save before a restart: the application's own record.
  void saveServerSettings() override { saveServerSettings(serverSettings); }
  void saveAdminSettings();

  // The level rotation and the map and ban list files.
  bool runLevel(const std::string& name) override;
  // A line for the operator on the main console (the game server's refusals).
  void printConsole(const std::string& text) override;
  void restartServer() override;
  void runNextLevel() override;
  bool setNextLevel(std::string name) override;
  void setCurrentLevel(std::string name);
  std::string getNextLevelName(bool wrap) const;
  void saveMapList(std::string name);
  // "Settings/maplist.con"; beside a player's host settings in his profile
  // folder when the menus host from them.
  std::string mapListFile() const;
  void saveBanList() override;

  // Settings files: reads fall back to, and writes go to, the same tree under
  // the documents folder when the game's folder cannot be written.
  std::string getReadableSettingsFile(std::string name);
  std::string getWritableSettingsFile(std::string name);
  std::string findWritableSettingsFolder();
  std::string getDocumentsFolder() const;
  bool setupSettingsFolders();
  void prepareSettingsFiles();
  // The settings step after the file preparation: the start scripts run and
  // the option pages load the player's settings.
  void runSettingsScripts();
  void makeFilesWritable(const std::string& folder);
  // False (path kept) for a path that is not a relative folder inside the game's tree.
  bool setSettingsPath(const std::string& path);

  // Accepted content checksums, the checksum line and the map-list batch.
  void loadContentCrcLists();
  std::vector<uint32_t> getContentCrcs();
  void writeContentCrcLine(uint32_t checksum);
  void writeMapListForCrcContent();
  void setServerGamePlayMode(int32_t mode) override;
  void restoreRegionalContent();

  std::map<std::string, std::vector<uint32_t>> contentCrcs;
  // The front end's level list and the option pages; null until they exist.
  ILevelList* levelList = nullptr;
  ISettingsPages* settingsPages = nullptr;
  // The game's view of the menu while the program's menu lives; null on a dedicated server.
  IMenuHost* menuHost = nullptr;

  // --- main loop: run, frame, message pump, typed characters, input steps ---
  // One pass of the main loop; false once a quit was asked for.
  bool frame();
  // Takes the pending fixed input steps from the sampler through the two handlers.
  bool processInputSteps();
  // The tools of the first local player, unless the console takes the input.
  void updateToolsInput(tes2::io::GameInputState& gameInput, tes2::io::PlayerInputState& playerInput);
  // Delivers pending window messages; a quit message sets quitRequested.
  void pumpMessages();
  // A dedicated server's text console, else the display's console, takes typed input.
  bool isConsoleVisible() const;
  // The game and player input steps (their own file).
  void handleGameInput(tes2::io::GameInputState& input);
  // The menu key over a game in progress: opens the menus over it or closes them.
  void toggleMenuOverGame();
  // Closes the menus shown over a game in progress; nothing otherwise.
  void resumeGameFromMenu();
  void handlePlayerInput(tes2::io::PlayerInputState& input, int32_t playerId);
  // Typed characters from the window's character messages.
  KeyCharacterQueue keyCharacterQueue;
  // Home and End pressed in the window (their virtual keys): they type no
  // character and have no game input, yet the menus' text fields take them.
  KeyCharacterQueue menuEditKeys;
  double lastFrameTime = 0.0;
  double lastMovieFrameTime = 0.0;
  float gameUpdateTime = 0.0f;
  int32_t sleptMilliseconds = 0;
  // The frame's clock and sleep; tests drive them. Unset: the system clock and a real sleep.
  std::function<double()> frameClock;
  std::function<void(int32_t milliseconds)> frameSleep;
  // Hands a local player's camera to the object manager's camera object
  // (handOverCamera unless a test puts its own).
  std::function<void(int32_t playerId)> cameraHandOver;
  // The player of the id, when he has a vehicle: his camera's matrix for time 0
  // goes to the object manager's camera object, and a camera without a live
  // target is given his soldier (a trace view that follows a shot keeps it).
  void handOverCamera(int32_t playerId);
  // Applies the options to the members; false when a one-shot mode ended the run.
  bool readCommandLine(const std::string& text);
  bool applyOptions(const std::string& text);
  // Neither a restart nor a menu interface to open.
  bool wantsStartScript() const { return !restart && goToInterface == -1; }
  // Frames until a quit, with the end script once unless the quit skips it.
  void runMainLoop();
  // Writes a folder, as the mounted archives hold it, out as plain files.
  void runRestoreFolder(const std::string& folder);
  // Mode 0 traces terrain shadows, 1 object shadows, 2 merges terrain shadows,
  // over the level folder the value names; the exit status says whether it did.
  void runToolMode(const std::string& value, int32_t mode);
  // Loads the named level headless, with bots and no network, runs its
  // "AI/CreateMaps.con" (the pathfinding maps) and ends; every script line
  // that answered an error is logged and makes the exit status 1.
  void runAiMapMode(const std::string& levelName);
  // The application's listener on the window's messages.
  void handleWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
  // --- end of main loop ---

  // --- patch check ---
  // Ask the patch service (the key store's endpoint setting; none set: nothing
  // is sent and no handler runs), blocking, with the menu's patch face as the
  // user value. checkForPatch answers with runUpdater, checkForAvailablePatch
  // with recordPatchAvailable.
  void checkForPatch();
  void checkForAvailablePatch();
  // A patch: starts "Quillop" beside the program with the address as its only
  // argument (an address with ".exe" or ".zip"), else opens the address with
  // xdg-open; then ends the program (no menu) or the menu. No patch: tells the
  // menu's patch page. user is an IPatchMenu or null.
  static void runUpdater(bool available, bool mandatory, const std::string& version, int32_t fileId,
                         const std::string& url, void* user);
  // "PatchAvailable" (1 or 0) under "SOFTWARE\Fraymark" in the key store.
  static void recordPatchAvailable(bool available, bool mandatory, const std::string& version, int32_t fileId,
                                   const std::string& url, void* user);
  // Set by the menu once it exists.
  IPatchMenu* patchMenu = nullptr;
  int patchCheckTimeoutMs = 10000;
  // --- end of patch check ---

  // While set, the main loop calls it in place of frame() (tests).
  std::function<bool()> frameStep;

  // The sound scripts' preprocessor; null until the sound start-up sets it.
  tes2::sound::ScriptPreprocessor* scriptPreprocessor = nullptr;

  // The table init registers; tests give their own.
  const ModuleTable* modules = nullptr;
  tes2::IClassManager* registry = nullptr;

  // --- console operations ---
  // What the game, renderer and console commands call; setWorldsize,
  // getWorldsize, getViewDistance and setSystemKeysEnabled are declared above,
  // the game mode's text form is gameModeName / gameModeFromName.
  // Also hands the video options a first value and, on an AI level, the AI half of it.
  void setViewDistance(float distance);
  // Switching the world-border fog off re-applies the view distance.
  void setWorldBorderFog(bool on);
  bool getWorldBorderFog() const;
  // Billboards once per tree template that any listed object uses.
  void createBillboards();
  // Team 1 or less: the first entry, 2 or more: the second.
  void setBeforeSpawnCameraPosition(int32_t team, const tes2::Vec3& position);
  tes2::Vec3 getBeforeSpawnCameraPosition(int32_t team) override;
  // Each lowered to the server's maximum before it reaches the name-tag range.
  void setNameTagDistance(float distance, float scope);
  // The range's current values lowered again to the server's maxima.
  void applyNameTagLimits();
  // A dedicated server's own flag, else the display's.
  void setConsoleShown(bool shown);
  bool isConsoleShown() const;
  // Working set, its peak, page faults, committed memory and its peak, each
  // divided by 1024 (the sizes so in KB); false, outputs untouched, when
  // nothing could be read.
  bool getProcessMemoryInfo(uint32_t& workingSet, uint32_t& peakWorkingSet, uint32_t& pageFaults, uint32_t& pageFile,
                            uint32_t& peakPageFile) const;
  // The consoles' request to end the program.
  void onConsoleQuit();
  // On: the consoles' quit callback, the renderer's face of the application
  // and the display's AI view distance lead here; off (while they still do):
  // the first two are taken back.
  void connectConsoleServices(bool on);
  // The language and local-player view hooks the engine asks the application.
  static void installApplicationHooks(bool on);
  float getDisplayAspect(int32_t unused) const;
  // Stores the switch; the mesh renderer skips environment maps while it is off.
  void setEnvironmentMapping(bool on);
  bool environmentMapping = false;
  // "_" reads as a blank; lines are taken only in order 0, 1, 2 ... up to 9.
  void setServerWelcomeMessage(int32_t index, const std::string& text);
  // An empty line for an index outside 0 to 9.
  std::string getServerWelcomeMessage(int32_t index) const;
  // The stored lines, for the game server to send to a player that joins.
  const std::vector<std::string>& getWelcomeLines() override;
  std::vector<std::string> welcomeLineList;  // what getWelcomeLines last gave
  // CTNumTypes (and anything outside the types) keeps the old value.
  void setServerMaxAllowedConnectionType(int32_t type);
  int32_t getServerMaxAllowedConnectionType() const;
  void setAllowAllRefreshRates(bool on);
  bool getAllowAllRefreshRates() const;
  void setGameMode(KsGameMode mode);
  KsGameMode getGameMode() const;
  // For each local player's soldier: first person off while showFull is set.
  void debugShowFullSoldier(bool showFull);
  // For each local player's soldier: the soldier's give-item with the template name.
  void debugAddWeaponToSoldier(const std::string& templateName);
  // The name-tag drawer's switch, when there is a drawer.
  void debugShowAllVehicleNameTags(bool on);
  // Bit 0: a restore or the focus came since the message pump last looked.
  uint8_t windowRestored = 0;
  // Makes one tree template's billboards; unset, the tree renderer does.
  std::function<void(tes2::geom::TreeMeshTemplate*)> billboardMaker;
  // --- end of console operations ---

  // --- what the game session asks of the program (rounds, names, content checks) ---
  bool isMultiplayer() override { return gameMode != GMSingle; }
  int32_t getContentCheckMode() override { return serverSettings.contentCheck; }
  bool isCollectingContentChecksums() override { return getContentCRC; }
  void addContentChecksum(uint32_t checksum) override { writeContentCrcLine(checksum); }
  bool usesAcceptedChecksums() override;
  const std::vector<uint32_t>& getAcceptedChecksums() override;
  std::string getGameIdText() override { return gameName; }
  std::string getModIdText() override { return activeMod.name; }
  std::string getServerName() override { return serverSettings.serverName; }
  bool getServerCrossHairCenterPoint() override { return serverSettings.crossHairCenterPoint; }
  void serverStarted() override { restoreRegionalContent(); }
  void applyViewRanges() override { applyNameTagLimits(); }
  bool isDedicatedServer() override { return dedicated; }
  // A dedicated server takes its next level in this process (after the frame
  // that asked); every other restart ends the process and starts the next one.
  void restartProgram(const std::string& extraArguments) override;
  void setGamePlayMode(int32_t mode) override { gamePlayMode = mode; }
  std::string mapModName(const std::string& serverModText) override;
  void restoreRegionalSettings() override { restoreRegionalContent(); }
  bool getNetworkStatisticsShown() override { return showNetGraph; }
  void appendMap(const std::string& name) override;
  // The server start from the settings files: the map list's current level.
  void startServerFromSettings();
  // The first of the mod roots' archives of the level that opens; empty when none does.
  std::string levelArchivePath(const std::string& name) const;
  // Why the level cannot be loaded, in an operator's words (its archive is
  // there but damaged, or a dedicated server finds neither it nor its init
  // script); empty otherwise.
  std::string levelLoadFailure(const std::string& name) const;
  // The first of the mod's archives (other than the levels') whose directory
  // was damaged; empty when none was.
  std::string damagedModArchive() const;
  // Makes the map list's first loadable level from the current one on the
  // level to play, logging each one skipped; false when none can be loaded
  // (the server then ends with c_exitLevelNotLoaded).
  bool pickLoadableLevel();
  // Logs why the server does not start and ends the program with the status.
  void serverNotStarted(int status, const std::string& why);
  // Stops the running game and starts the server again on the map list's level.
  void runPendingNextLevel();
  bool nextLevelPending = false;
  std::string nextLevelOptions;
  // The template id the first level of this server began at (-1 before it).
  int32_t levelTemplateIdBase = -1;
  std::vector<uint32_t> acceptedChecksums;  // what getAcceptedChecksums last gave
  std::string joinedServerMod;              // the mod a joined server's text maps to
  // The admin settings file is rewritten only once read or changed in this process.
  bool adminSettingsTouched = false;
  // What main ends with (app/ExitStatus.h): run sets it for a start-up that failed.
  int exitStatus = 0;
  // This process wrote the pid file and marks and removes it.
  bool ownsPidFile = false;
  // Where the pid file is: the working folder's, or its copy under the
  // documents folder when the working folder cannot be written.
  std::string pidFile = c_pidFile;
  // Writes the pid file unless another running copy holds it.
  void takePidFile();
  // The program did what it was started for (a checksum run): its quit is an orderly end wherever it lands.
  bool quitWhenDone = false;
  // --- end of the game session's questions ---

 private:
  // Modules registered by registerModules, for the shutdown.
  std::vector<tes2::IModule*> m_registered;
};

// The application pointer: set by the constructor, never cleared.
Setup* app();

// The text with the local date and time in front of each line that is not empty ("YYYY-MM-DD hh:mm:ss ").
std::string timeStampedLines(const std::string& text, std::time_t when);
// Writes "<pid>\n<tid>" (the main thread's id); false when the file cannot be written.
bool writePidFile(const std::string& path);
// The other live process of this program that the pid file names; 0 when none does.
pid_t pidFileHolder(const std::string& path);
// Removes the pid file when it names this process.
bool removeOwnPidFile(const std::string& path);
// The window listener that start-up adds to the game window (display services).
intptr_t applicationWindowMessage(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The +workingFolder option's value.
const std::string& workingFolderOption();
// Runs every ".con" script below the folder (the file manager's listing,
// archives included) in path order on the main console, AI scripts left out.
void runScriptsInFolder(const std::string& folder);

// Installs the application's log handler for all six levels.
bool setDebugHandlerAll();

// The render view a local player was made with, as the current game keeps
// it; null for other players or without a game. The display draws through it.
tes2::IRenderView* localPlayerRenderView(tes2::world::IPlayer* player);

// The soldier object of a player: the controlled object itself, else its
// parent (a seat's occupant), else the first soldier below the parent and
// then below the parent's parent (the vehicle the seat belongs to).
tes2::world::IObject* findSoldierObject(tes2::world::IPlayer* player);

// --- sessions and restart ---
// The part of a restart's option text that the next process gets: only the
// options callers may pass, values with blanks quoted; a value holding a
// quote, the option separator or a control character is dropped. Passwords
// go to the environment ("NAME=value" entries), never the command line.
struct RestartOptions {
  std::string text;  // " +name value" per option kept
  std::vector<std::string> environment;
};
RestartOptions restartOptions(const std::string& options);
// Names come from servers too: only a plain folder name (no path, blank or
// control character) may become a path or a mod to restart with.
bool isPlainModName(const std::string& name);
// --- end of sessions and restart ---

// The text written after the version in the log header.
inline constexpr const char* c_buildText = "Kestal (Ver:54176/17/07/2003, 3:09p)";

}  // namespace orka::ks
