#pragma once
// The program's menu: the menu host (menus::KsMenu) with the application's
// links and pages, as start-up, the frame and the input steps reach it
// through IKsMenu. A graphical client with the menus on gets it when the mod
// has its front-end menu file; see makeAppMenu.
#include <functional>
#include <memory>
#include <string>

#include "app/AppHosts.h"
#include "app/AppInGameStatus.h"
#include "app/DrawnTexts.h"
#include "app/HudGameWorld.h"
#include "app/MenuApplication.h"
#include "app/MenuPageFactories.h"
#include "app/SettingsHosts.h"
#include "app/SetupMatchmaking.h"
#include "game/module/ChatHudAppearance.h"
#include "game/root/GameHosts.h"
#include "menus/KsMenu.h"
#include "menus/join/MenuMatchmaking.h"

namespace orka::menus {
class GeneralOptionsPage;
class SinglePlayerPage;
}  // namespace orka::menus

namespace orka::ks {

class AppHudMaps;
class Setup;
class ToolTipPage;

// The game's view of the menu: the mod to mount for a level and the record the
// playerStats lines fill. Reaches the process's menu host at each call.
class AppMenuHost final : public IMenuHost {
 public:
  explicit AppMenuHost(Setup& setup) : m_setup(setup) {}
  std::string getActiveModName() override;
  // The menu keeps no level-to-mod catalogue: "" mounts the running mod's archives.
  std::string getModNameOfLevel(const std::string& /*levelPath*/) override { return {}; }
  // The menu host's level start: the team skins and the pickup templates.
  void levelLoaded() override;
  void localPlayerObjectAdded(tes2::world::IObject* /*object*/) override {}
  CampaignStatistics* getCampaignStatistics() override;
  // The campaign page's settings and the general options' campaign shares.
  bool readCampaignSaveValues(CampaignSaveValues& values) override;
  KsHudNode* getHudNode() override;
  // The HUD's blink and sonar settings the console sets; null: none.
  ChatHudAppearance* getAppearance() override { return m_appearance; }
  void setAppearance(ChatHudAppearance* appearance) { m_appearance = appearance; }
  // The message page's flag line.
  void showFlagMessage(int32_t kind, tes2::world::IPlayer* player) override;
  // The in-game manager's debriefing page; the "debriefing" command's winning team goes to it.
  DebriefingPage* getDebriefingPage() override;
  void updateDebriefing(int32_t winningTeam) override;
  // A round begins: the debriefing's round state goes and its result music may play once.
  void startRound();
  // The radio page's display, as on a client.
  void showRadioMessage(int32_t playerId, int32_t message, bool radio) override;
  // The kill list's lines, as on a client, and their narrow copy for the remote console.
  void showKillMessage(tes2::world::IPlayer* killer, int32_t team, tes2::world::IPlayer* victim,
                       const std::string& killTextKey, bool localVictim) override;
  void showDeathMessage(tes2::world::IPlayer* player, const std::string& textKey, bool local) override;
  // The console's chat line and buddy list commands.
  void sayAll(const std::string& text) override;
  std::string getBuddyListText() override;
  bool addBuddy(int32_t playerId) override;
  bool addBuddyByName(const std::string& name) override;
  void removeBuddy(int32_t playerId) override;
  void loadBuddyList() override;
  void forgetPlayer(int32_t playerId) override;
  void addChatMessage(const std::string& text, int32_t team) override;
  // The debug tool's message: a line of the in-game message list, in no team's colour.
  void showMessageText(const std::string& text) override { addChatMessage(text, 0); }
  // The console's game.getIp, getLevelName and getServerName: the current server's texts on the console.
  void showServerAddress() override;
  void showLevelName() override;
  void showServerName() override;
  // debug.debugOutputMessage: kinds 1 to 4 pick the player, game, radio and kill lists.
  void showDebugMessage(const std::string& text, int32_t kind) override;
  // A trigger on the menu's game-play or capture-the-flag sound object.
  void playGamePlaySoundDebug(int32_t trigger) override;
  void playCTFSoundDebug(int32_t trigger) override;
  // The chat settings and message list the chat.* commands and game.chatOutline act on.
  menus::ChatSettings* getChatSettings() override;
  KsListBoxData* getChatList() override;

 private:
  Setup& m_setup;
  ChatHudAppearance* m_appearance = nullptr;
};

// Also the option pages as the settings start loads them (Setup::settingsPages while it lives).
class AppMenu final : public IKsMenu, public ISettingsPages {
 public:
  // createSystem as the menu host's link of that name (tests read their own files).
  explicit AppMenu(Setup& setup, std::function<tes2::menu::Tes2System*()> createSystem = {});
  ~AppMenu() override;
  AppMenu(const AppMenu&) = delete;
  AppMenu& operator=(const AppMenu&) = delete;

  menus::KsMenu& host() { return *m_host; }
  const menus::KsMenuPages& pages() const { return m_host->getPages(); }

  // ---- the menu host's state and operations (IMenuInput) ----
  bool isSayAllOpen() override { return m_host->chatBoxSayAll; }
  bool isSayTeamOpen() override { return m_host->chatBoxSayTeam; }
  void openSayAllChat() override { m_host->openSayAll(); }
  void openSayTeamChat() override { m_host->openSayTeam(); }
  // The step's typed characters go to the menu host's ring and from there into the box.
  bool editChatLine(tes2::io::GameInputState& state, const std::u16string& typed) override;
  bool isMultiplayer() override { return m_host->isMultiplayer(); }
  // The player of this machine (none before a game or a join gives one).
  tes2::world::IPlayer* getLocalPlayer() override;
  bool isInGame() override { return m_host->hasSession(); }
  // The menu key's fade is the menu host's splash timer; while the splash screen shows, the key ends the program.
  float getFadeTime() override { return m_host->splashTime; }
  bool isExitPending() override { return m_host->isSplashscreen; }
  // The menu key in a session: the page opens at its first entry.
  void startFade() override {
    m_host->postShowEvent();
    m_host->focusMainListTop();
  }
  // Closing the menu over the game hides its info and error boxes.
  void clearMenuRequests() override { m_host->hideInfoAndErrorText(); }
  void exit() override { m_host->exit(); }
  bool isInGameOrLoadingMenu() override { return m_host->isInGameOrLoadingMenu(); }
  void stepMenus(float stepLength, float steps) override { m_host->menuStep(stepLength, steps); }
  void handleGameInput(float stepLength, tes2::io::GameInputState& state) override;
  void playMenuMusic(int32_t which) override { m_host->playMenuMusic(which); }
  // The status step shows the pause message while the pause asked for it.
  void setPauseMessageShown(bool shown) override;
  void setScoreboardState(int32_t state) override;
  bool isCapturingKey() override;
  bool captureKey(tes2::io::GameInputState& state) override;
  bool getShowPassword() override;
  // The join page's loading text and the video options' changes waiting to be applied.
  bool getShowLoadingText() override;
  float getPendingVideoChanges() override;
  void updateHostSelection() override;
  bool isRadioMenuShown() override;
  void selectRadioEntry(int32_t number) override;
  // The tool-tip key: the HUD's tool tip and the general options' switch.
  bool isToolTipShown() override;
  void hideToolTip() override;
  void setToolTipText(const std::u16string& title, const std::u16string& text) override;
  void markToolTipClosing() override;
  bool getToolTipsOn() override;
  void setToolTipsOn(bool on) override;
  void saveGeneralOptions() override;
  std::u16string getToolTipKeyName() override;
  bool isArtilleryMode() override { return m_host->isArtilleryMode(); }
  void nextArtilleryCamera() override { m_host->nextArtilleryCamera(); }
  void previousArtilleryCamera() override { m_host->previousArtilleryCamera(); }
  void toggleArtilleryView() override { m_host->toggleArtilleryView(); }
  // The spawn screen is the input steps' in-game menu page, its kit choice their choice.
  bool isHudActive() override { return m_host->hudFlag; }
  bool isInGameMenuActive() override;
  void closeInGameMenu() override;
  bool isInGameMenuSelecting() override;
  bool isChoiceOpen() override;
  void setChosenEntry(int32_t entry) override { m_chosenKit = entry; }
  void chooseEntry() override;
  void nextEntry() override;
  void previousEntry() override;
  void setChangeTeamPageActive(bool active) override;
  // The HUD's weapon row: the item keys browse it, either fire button confirms it.
  bool canSwitchItem() override;
  void selectNextItem() override;
  void selectPreviousItem() override;
  int32_t selectLastItem() override;
  // A new fire press the item choice did not take: the gunner's mark on the direction bar.
  void markFire() override { m_host->markDirectionBar(); }
  // The frame's end-of-round result and the scoreboard key at the round's end.
  void updateDebriefing(int32_t winner) override;
  void toggleDebriefingDetails() override;

  // ---- IKsMenu ----
  void hostServer() override;
  // The restart of "+joinServer": the internet or the LAN list's in-place join of the address.
  void joinServer(const std::string& address, bool internet) override;
  void goToInterface(int32_t interfaceId) override { m_host->goToInterface(interfaceId); }
  // The interface a restart came for, as the menu files read it ("Navigate");
  // the request's own call opens what it needs.
  void setCurrentInterface(int32_t interfaceId) override { m_host->navigate = interfaceId; }
  // The spawn screen covers the view: the frame draws no world behind it.
  bool isChangeTeamPageOpen() override;
  // The spawn screen's kit: a medic's name tags show his team mates' health, an engineer's the vehicles' state.
  int32_t getChosenKit() override;
  // The display's HUD pass: the HUD node follows the local player and the in-game status step runs.
  void drawHud(float frameTime, float steps, tes2::world::IPlayer* localPlayer, const tes2::Vec3& forward) override;
  void applyControlsMouseSettings() override { m_host->applyControlsMouseSettings(); }
  bool isBuddy(const std::string& name) override;
  bool getFullscreenMap() override { return m_host->getFullscreenMap(); }
  void toggleFullscreenMap() override { m_host->toggleFullscreenMap(); }
  void cycleMapZoom() override { m_host->cycleMapZoom(); }
  void toggleDebugMap() override { m_host->toggleDebugMap(); }
  bool getLocalizedDialog() override;
  void paintPages(tes2::fx::IFont* font) override;
  float getVolumePercent() override;
  void update() override;
  bool isCapturingInput() override { return m_host->isMenuCapturingInput(); }
  void loadMenuFiles(int32_t mode) override { m_host->loadMenuFiles(mode); }
  void loadSoundPatches() override { m_host->setUpSounds(); }
  void openMusicStreams() override;
  void completeSetUp() override { m_host->start(); }
  std::string getPlayerName() override;
  float getBotPercent(bool campaign) override;
  float getCpuPercent(bool campaign) override;
  void reloadServerSettings(const ServerSettings& settings) override;
  bool getHostTeamRatios(float& axis, float& allied) override;
  float getCoopAiSkill() override;
  float getCoopCpuPercent() override;
  void startHosting(const std::string& address, int32_t port, bool internet) override;
  void stopHosting() override;
  void setServerAddressText(const std::string& address) override;
  void setLevelName(const std::string& name) override { m_host->setLoadingTextKey(name); }
  void selectLevel(const std::string& /*name*/) override { m_host->selectCurrentLevel(); }
  bool isHosting() override { return m_host->isHosting(); }
  std::string getActiveModName() override { return m_host->getActiveModName(); }
  void continueSkirmish() override;
  void continueCampaign(const std::string& profile, int32_t campaignId, bool newCampaign) override;
  const CampaignStatistics* getCampaignStatistics() override { return &m_host->playerStats; }
  int32_t getSinglePlayerTeam() override;
  bool isCampaignPlayed() override;
  void setCrossHairCenterPoint(bool on) override;
  // The join page keeps the password it prompts for itself.
  void setJoinPassword(const std::string& password) override;
  void setConnectionError(int32_t error) override;
  void setJoinFailure(int32_t failure) override;
  void reportDisconnect(int32_t reason) override;
  void rejoinServer(const std::string& address) override;
  void showWaitingForServer() override;
  void showLoading(const std::string& address) override;
  void setLoadingProgress(float percent, float seconds) override;

  // ---- ISettingsPages ----
  void setMusicNames(const std::vector<std::string>& names) override;
  void loadGeneralOptions() override;
  void applyChatListSizes() override { m_host->applyMessageLineCounts(); }
  void loadSoundOptions() override;
  void loadVideoOptions() override;
  void loadControls() override;
  void setPlayerName(const std::string& name) override;
  void updateMenu() override {}
  // The game's control map the input sampler reads; the sampler looked its default up before the groups made it.
  void selectControlMap(const std::string& name) override;

 private:
  menus::GeneralOptionsPage* generalOptions() const;
  menus::SinglePlayerPage* singlePlayer() const;
  JoinPage* joinPage() const;
  RadioPage* radioPage() const;
  WeaponPage* weaponPage() const;
  ToolTipPage* toolTipPage() const;
  menus::IChangeTeamPage* changeTeamPage() const;

  Setup& m_setup;
  // The links outlive the menu host, which is declared after them.
  SetupMenuApplication m_application;
  SetupHostApplication m_hostApplication;
  SetupMenuGame m_game;
  SetupJoinApplication m_join;
  std::unique_ptr<menus::IMenuSound> m_sound;
  std::unique_ptr<menus::IMenuSoundScripts> m_soundScripts;
  AppFrontEndPages m_frontEndPages;
  AppInGamePages m_inGamePages;
  // The host page reports through the menu host's matchmaking manager.
  SetupMatchmaking m_matchmakingSetup;
  ManagerHostReporting m_reporting;
  // What the HUD node reads; the node lives in the menu host.
  ChatHudAppearance m_hudAppearance;
  std::unique_ptr<HudGameWorld> m_hudWorld;
  std::unique_ptr<menus::KsMenu> m_host;
  // What the in-game status step reads of the game; made with the menu host.
  std::unique_ptr<AppInGameStatus> m_status;
  // The kit a number key picked for the next choice; -1: the one selected.
  int32_t m_chosenKit = -1;
  // The Hud console object's maps (Setup::hudMaps while the menu lives).
  std::unique_ptr<AppHudMaps> m_hudMaps;
  AppMenuHost m_menuHost;
  // The last frame saw a round's end: the next round's first frame starts it.
  bool m_roundEnded = false;
  // A key capture under way: its first step noted the keys held then.
  bool m_keyCaptureRunning = false;
  // Every text the pages draw, to the file KESTAL_DRAWN_TEXTS names; none without it.
  std::unique_ptr<DrawnTextRecorder> m_drawnTexts;
};

// The menu for the application's start-up: the menu host for a graphical
// client with the menus on whose mod has the front-end menu file, the
// stand-in without pages for any other graphical client, the server's menu
// (ServerMenu) for a dedicated server, else null.
std::unique_ptr<IKsMenu> makeAppMenu(Setup& setup, bool graphicalClient);

}  // namespace orka::ks
