#pragma once
// What the menu host reaches outside the menus library and through its pages:
// the application, the game session, sound, the HUD node, the matchmaking
// manager and the pages it drives. The application and the page managers
// implement these faces and hand them to the menu host; a face it has not
// been given is skipped. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orka::glyx {
class Node;
class System;
}  // namespace orka::glyx
namespace orka::tes2::menu {
class Tes2System;
}

namespace orka::menus {

class KsMenu;
class IFrontEndPageFactory;
class IHostApplication;
class IHostReporting;
class IInGamePageFactory;

// The application's typed characters: a ring read from readPosition, count
// characters long.
struct MenuCharacterRing {
  std::array<char16_t, 256> characters{};
  int32_t readPosition = 0;
  int32_t count = 0;
};

// The application (start-up, main loop and display) as the menu host uses it.
class IMenuApplication {
 public:
  virtual ~IMenuApplication() = default;
  virtual void setQuitRequest() = 0;
  virtual bool isMenuActive() = 0;
  virtual void setMenuActive(bool active) = 0;
  // Closes the menus shown over a game in progress, as the menu key does.
  virtual void resumeGame() {}
  // Does not return in the program; the current mod for an empty name.
  virtual void restartKestalexe(const std::string& options, const std::string& mod) = 0;
  // This run came from a restart ("+restart 1").
  virtual bool isRestarted() { return false; }
  virtual int32_t getBuildNumber() = 0;
  // Short name, a blank and the version string.
  virtual std::string getVersionTitle() = 0;
  virtual std::string getLanguageName() = 0;
  virtual std::string getModPath() = 0;
  virtual std::string getActiveModId() { return {}; }
  virtual std::string getCurrentLevelName() = 0;
  // False when the connection could not be started (the application reports it).
  // The join page's address and password; the application may keep to the last address.
  virtual bool reconnect(const std::string& address, const std::string& password) = 0;
  virtual void startCampaignLevel(const std::string& level, const std::string& levelAgain, const std::string& profile,
                                  const std::array<int32_t, 4>& values) = 0;
  virtual void startSinglePlayerLevel(const std::string& level, const std::string& profile,
                                      const std::array<int32_t, 4>& values) = 0;
  virtual void togglePause(bool on) = 0;
  // The pending pause asked for the pause message.
  virtual bool pauseMessageRequested() { return false; }
  virtual float getFixedStepLength() = 0;
  virtual bool hasRenderer() = 0;
  virtual bool hasDisplay() = 0;
  virtual bool isMoviePlaying() = 0;
  virtual void playMovie(const std::string& /*path*/) {}
  virtual std::string getIntroMoviePath() { return {}; }
  virtual std::string getRentAServerUrl() { return {}; }
  virtual bool isDedicatedServer() = 0;
  // Where the desktop's pointer is over the game window, in the menus' 800 x
  // 600 space; false without a window or with the pointer outside it.
  virtual bool getWindowPointer(float& /*x*/, float& /*y*/) { return false; }
  // The menus draw a pointer (true) or none: the desktop's pointer is free
  // over the window only while they do.
  virtual void setMenuPointerShown(bool /*shown*/) {}
  // The application's typed characters; null when it keeps none.
  virtual MenuCharacterRing* getCharacterRing() = 0;
  // The next Home (true) or End (false) key pressed in the window for the
  // text fields; false when none is waiting.
  virtual bool takeEditKey(bool& /*home*/) { return false; }
  // The application's console work of a menu step.
  virtual void runMenuConsole() = 0;
  // Settings files: the settings path's, or the same tree under the documents
  // folder when the settings path cannot be written.
  virtual std::string getReadableSettingsFile(const std::string& name) { return name; }
  virtual std::string getWritableSettingsFile(const std::string& name) { return name; }
  // Where new settings files and profile folders go ("" is the working folder).
  virtual std::string findWritableSettingsFolder() { return {}; }
  // Runs a script file through the main console with eight empty arguments.
  virtual bool runScript(const std::string& /*path*/) { return false; }
  // One line on the main console.
  virtual void printToConsole(const std::string& /*text*/) {}
  // Set while the chat box is open: the game-input step hands typed characters to the box.
  virtual void setChatInputActive(bool /*on*/) {}
};

// A team skin's pictures: the soldier template's "minimapIcon",
// "controlPointIcon", "ticketIcon" and "teamFlagIcon".
struct SkinPictures {
  std::string minimapIcon;
  std::string controlPointIcon;
  std::string ticketIcon;
  std::string teamFlagIcon;
};

// The game session, its client and its players.
class IMenuGame {
 public:
  virtual ~IMenuGame() = default;
  virtual bool gameExists() = 0;
  // The local player's connection type (2 CTModem56Kbps ... 5 CTLanT1).
  virtual void setConnectionType(int32_t type) = 0;
  // The game is a network game, and this process hosts it.
  virtual bool isNetworkGame() { return false; }
  virtual bool isGameServer() { return false; }
  // On a server the local player's name changes and the clients learn it.
  virtual void renameLocalPlayer(const std::string& /*name*/) {}
  virtual void disconnectClient(int32_t reason) = 0;
  virtual void clearClientErrorSuppression() = 0;
  virtual void clearCameraTarget() {}
  // The in-game chat box's line to everybody or to the own team.
  virtual void sendChat(const std::string& /*text*/, bool /*team*/) {}
  // The game is a client of a server (the chat goes to the server as a request).
  virtual bool isGameClient() { return false; }
  // The server's chat broadcast from a player (-1: none).
  virtual void broadcastChat(int32_t /*playerId*/, const std::string& /*text*/, bool /*teamOnly*/) {}
  // -1 without a local player.
  virtual int32_t getLocalPlayerId() { return -1; }
  // A computer-controlled player; false for an unknown id.
  virtual bool isComputerPlayer(int32_t /*playerId*/) { return false; }
  // The id of the player of that name, compared without regard to case; -1 when there is none.
  virtual int32_t findPlayerByName(const std::string& /*name*/) { return -1; }
  virtual std::string getCurrentLevelFolder() { return {}; }
  virtual bool hasLocalPlayer() { return false; }
  virtual bool playerExists(int32_t /*playerId*/) { return false; }
  virtual std::string getPlayerName(int32_t /*playerId*/) { return {}; }
  // The object template's own voice language; false when no template has that name.
  virtual bool getTemplateVoiceLanguage(const std::string& /*templateName*/, std::string& /*language*/) {
    return false;
  }
  // The local player's team (2 or another); only asked while hasLocalPlayer.
  virtual int32_t getLocalPlayerTeam() { return 1; }
  // For every player in the game: before(team) runs, then that player's sounds are loaded again.
  virtual void reloadInGamePlayerSounds(const std::function<void(int32_t team)>& /*before*/) {}
  // The game's team skin of team 1 or 2 ("" without one).
  virtual std::string getTeamSkin(int32_t /*team*/) { return {}; }
  // The HUD pictures of the soldier template of that name; false when there is none.
  virtual bool getSkinPictures(const std::string& /*templateName*/, SkinPictures& /*pictures*/) { return false; }
  // The id of the object template of that name; -1 when there is none.
  virtual int32_t findTemplateId(const std::string& /*name*/) { return -1; }
  // The world's x and z extent (the console's "worldsize": 4096 by 4096 unless a level sets it).
  virtual void getWorldExtent(float& x, float& z) { x = z = 4096.0f; }
  // The game's active combat area; false when it has none.
  virtual bool getActiveCombatArea(float& /*x0*/, float& /*z0*/, float& /*width*/, float& /*depth*/) { return false; }
};

// Sound groups, the master volume and the sound streams.
class IMenuSound {
 public:
  virtual ~IMenuSound() = default;
  virtual bool setSoundGroupVolume(const std::string& name, float volume) = 0;
  virtual void setMasterVolume(float volume) = 0;
  virtual void updateStreams(float seconds) = 0;
};

// One sound object of the menu: its first patch fires triggers.
class IMenuSoundObject {
 public:
  virtual ~IMenuSoundObject() = default;
  // Nothing when the object has no patch.
  virtual void fireTrigger(int32_t trigger) = 0;
  // Every patch started or stopped; a patch parameter set on every patch.
  virtual void startAll() {}
  virtual void stopAll() {}
  virtual void setParameter(int32_t /*index*/, float /*value*/) {}
};

// One menu music stream: starts or stops, and takes a volume of 0..1.
class IMenuMusicStream {
 public:
  virtual ~IMenuMusicStream() = default;
  virtual void play(bool /*on*/) {}
  virtual void setVolume(float /*volume*/) {}
};

// The sound scripts the menu's sounds come from, and the music streams.
class IMenuSoundScripts {
 public:
  virtual ~IMenuSoundScripts() = default;
  // Defines "@" + name for the scripts loaded afterwards.
  virtual void setVariable(const std::string& name, const std::string& value) = 0;
  // A sound object with the script loaded and 1 handed to all its patches; null when none can be made.
  virtual std::unique_ptr<IMenuSoundObject> createSoundObject(const std::string& script) = 0;
  // The music stream of a file; null when there is none.
  virtual std::unique_ptr<IMenuMusicStream> createMusicStream(const std::string& /*path*/) { return nullptr; }
};

// The in-game HUD node.
class IKsHudNode {
 public:
  virtual ~IKsHudNode() = default;
  virtual bool getDebugMap() = 0;
  virtual void setDebugMap(bool on) = 0;
  virtual void setMapPicture(glyx::System& system, const std::string& picture) = 0;
  virtual bool isBuddy(int32_t playerId) = 0;
  virtual void removeBuddy(int32_t playerId) = 0;
  // A player who left: off the list without a save.
  virtual void forgetBuddy(int32_t playerId) { removeBuddy(playerId); }
  // The node the map path takes as its partner (its first child or itself).
  virtual glyx::Node* getMapNode() = 0;
  // Handed the "MapPath" node: the two become each other's map partners.
  virtual void setMapPartner(glyx::Node* mapPath) = 0;
  // Run once before the first message line.
  virtual void runLevelSetUp() = 0;
  // The general options' minimap settings; a static minimap stops rotating.
  virtual void setStaticMinimap(bool /*on*/) {}
  virtual void setMinimapOpacity(float /*opacity*/) {}
};

// The server browser's matchmaking manager.
class IMenuMatchmaking {
 public:
  virtual ~IMenuMatchmaking() = default;
  virtual void update() = 0;
};

// ---- the pages the menu host drives ----

class IMenuJoinPage {
 public:
  virtual ~IMenuJoinPage() = default;
  virtual int32_t getLoadState() = 0;  // "LoadState"
  virtual void setLoadState(int32_t state) = 0;
  virtual bool getShowPassword() = 0;
  virtual bool getShowFailedToJoin() = 0;
  virtual int32_t getLoadPhase() = 0;
  virtual void setLoadPhase(int32_t phase) = 0;
  virtual bool isPointerHidden() = 0;
  virtual bool isLoadingActive() = 0;
  virtual bool hasPendingConnection() = 0;
  virtual void clearPendingConnection() = 0;
  virtual std::string getServerAddress() = 0;
  virtual std::string getPassword() = 0;
  virtual void suppressNextConnectionError() = 0;
  virtual void setLoadingText(const std::u16string& text) = 0;
  // "ShowLoadingText": the loading screen's text is up.
  virtual bool isLoadingTextShown() { return false; }
};

class IMenuSinglePlayerPage {
 public:
  virtual ~IMenuSinglePlayerPage() = default;
  virtual std::array<int32_t, 4> getStartValues() = 0;
  virtual int32_t getSideSelection() = 0;
  // False when no level entry is selected.
  virtual bool getSelectedLevel(std::string& levelName, bool& campaign) = 0;
  virtual void step() = 0;
};

class IMenuProfilePage {
 public:
  virtual ~IMenuProfilePage() = default;
  virtual void loadProfile() = 0;
  virtual std::string getProfileName() = 0;
};

class IMenuVideoOptionsPage {
 public:
  virtual ~IMenuVideoOptionsPage() = default;
  virtual void apply() = 0;
  virtual void step() = 0;
  // The front-end manager's per-frame update.
  virtual void update(int32_t /*value*/) {}
  // The front end (true) or a game mode (false) is now shown.
  virtual void modeShown(bool frontEnd) = 0;
};

class IMenuSoundOptionsPage {
 public:
  virtual ~IMenuSoundOptionsPage() = default;
  virtual bool isSoundOff() = 0;
  virtual int32_t getMasterVolumePercent() = 0;
  virtual void playMenuMusic(int32_t music) = 0;
  virtual void stopMenuMusic() = 0;
  virtual void updateMenuMusicVolume(float seconds) = 0;
  virtual bool getLocalizedDialogue() { return true; }
  // The front-end manager's per-frame update.
  virtual void update(int32_t /*value*/) {}
  // Menu music switched on, and its volume in per cent (-1 until the options are read).
  virtual bool isMusicOn() { return true; }
  virtual int32_t getMenuMusicVolumePercent() { return 100; }
  // 0 11 kHz, 1 22 kHz, 2 44 kHz.
  virtual int32_t getQuality() { return 1; }
  virtual void setQuality(int32_t /*value*/) {}
  // The language of the voice sounds loaded now ("" before any).
  virtual std::string getVoiceLanguage() { return {}; }
  virtual void setVoiceLanguage(const std::string& /*language*/) {}
};

class IMenuControlsPage {
 public:
  virtual ~IMenuControlsPage() = default;
  virtual bool isCapturingKey() = 0;
  virtual void resetKeyCapture() = 0;
  virtual void feedKeyCapture() = 0;
  // One input step of a running capture, before the menu sees the step; true
  // when the capture took the step's input.
  virtual bool captureInput() { return false; }
  // Called as a wait begins: keys down now (the Return that started it) are
  // taken only once released and pressed again.
  virtual void holdKeysDownNow() {}
  // The mouse back to plain values on entering the front end.
  virtual void resetMenuMouse() {}
  // The Common group's settings handed to the mouse even when unchanged.
  virtual void forceCommonMouseSettings() {}
  // The Common group's mouse sensitivity, applied while an in-game page is drawn.
  virtual void applyCommonMouseSettings() {}
  // A group's mouse settings handed to the mouse even when unchanged.
  virtual void forceMouseSettings(bool /*invert*/, float /*sensitivity*/) {}
};

// The internet (interface 6) and LAN (7) server lists.
class IMenuServerListPage {
 public:
  virtual ~IMenuServerListPage() = default;
  virtual void open() = 0;
  virtual void step() = 0;
  virtual void saveServerList() {}
};

// The campaign (interface 1) and skirmish (0) pages.
class IMenuLevelPage {
 public:
  virtual ~IMenuLevelPage() = default;
  virtual void show() = 0;
  virtual void setListLineSpacing(int32_t spacing) = 0;
};

class IMenuCustomGamePage {
 public:
  virtual ~IMenuCustomGamePage() = default;
  virtual void open() = 0;
};

class IMenuFilterPage {
 public:
  virtual ~IMenuFilterPage() = default;
  virtual void stopEditing() = 0;
};

class IMenuGeneralOptionsPage {
 public:
  virtual ~IMenuGeneralOptionsPage() = default;
  virtual int32_t getConnectionSetting() = 0;
  virtual void save() = 0;
  // True while it writes its settings file.
  virtual bool isSaving() = 0;
};

class IMenuChangeTeamPage {
 public:
  virtual ~IMenuChangeTeamPage() = default;
  virtual bool isOpen() = 0;
  virtual void update() = 0;
};

class IMenuDebriefingPage {
 public:
  virtual ~IMenuDebriefingPage() = default;
  virtual bool isShown() = 0;
};

class IMenuScoreboardPage {
 public:
  virtual ~IMenuScoreboardPage() = default;
  virtual bool wantsToDraw() = 0;
  virtual void draw() = 0;
};

class IMenuInfoPage {
 public:
  virtual ~IMenuInfoPage() = default;
  virtual void updateBriefing() = 0;
};

class HostPage;

// The pages as the menu host reaches them; the page managers fill it in.
struct KsMenuPages {
  IMenuJoinPage* join = nullptr;
  IMenuSinglePlayerPage* singlePlayer = nullptr;
  IMenuProfilePage* profile = nullptr;
  IMenuVideoOptionsPage* videoOptions = nullptr;
  IMenuSoundOptionsPage* soundOptions = nullptr;
  IMenuControlsPage* controls = nullptr;
  IMenuServerListPage* internetJoin = nullptr;
  IMenuServerListPage* lanJoin = nullptr;
  IMenuLevelPage* campaign = nullptr;
  IMenuLevelPage* skirmish = nullptr;
  IMenuCustomGamePage* customGame = nullptr;
  IMenuFilterPage* filter = nullptr;
  IMenuGeneralOptionsPage* generalOptions = nullptr;
  HostPage* host = nullptr;
  IMenuChangeTeamPage* changeTeam = nullptr;
  IMenuDebriefingPage* debriefing = nullptr;
  IMenuScoreboardPage* scoreboard = nullptr;
  IMenuInfoPage* info = nullptr;
};

// What the menu host is built with. Empty factories leave the part out.
struct KsMenuLinks {
  IMenuApplication* application = nullptr;
  IMenuGame* game = nullptr;
  IMenuSound* sound = nullptr;
  IMenuSoundScripts* soundScripts = nullptr;
  // The pages' makers (menus/PageManagers.h); null: managers without pages.
  IFrontEndPageFactory* frontEndPages = nullptr;
  IInGamePageFactory* inGamePages = nullptr;
  // The create-game page's hosting; null: it starts nothing.
  IHostApplication* hostApplication = nullptr;
  IHostReporting* hostReporting = nullptr;
  // Empty: an 800 x 600 Tes2System; a null answer stands for one that could not be created.
  std::function<tes2::menu::Tes2System*()> createSystem;
  std::function<std::unique_ptr<IKsHudNode>(glyx::System& system, KsMenu& menu)> createHudNode;
  std::function<std::unique_ptr<IMenuMatchmaking>(KsMenu& menu)> createMatchmaking;
};

}  // namespace orka::menus
