#pragma once
// The menu host: roots everything the game shows through the GUI library
// (front end, in-game menus and HUD, loading screen). It owns the GUI system,
// registers its own functions and data, creates the two page managers, loads
// the lexicons and the menu files and drives them every frame; it keeps the
// message lists of chat, game information and kills. One per process, reached
// through menu(). Main thread only; nothing here locks.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vec.h"
#include "engine/io/InputState.h"
#include "game/module/CampaignStatistics.h"
#include "menus/MapGridReference.h"
#include "menus/ChatSettings.h"
#include "menus/HostPageHosts.h"
#include "menus/InGameStatus.h"
#include "menus/KsMenuHosts.h"

namespace orka::glyx {
class Data;
class KsEditData;
class KsListBoxData;
class KsLocaleData;
class Node;
class Object;
class StringData;
class System;
class WstringData;
}  // namespace orka::glyx

namespace orka::tes2::io {
class GameInputState;
}

namespace orka::tes2::menu {
class Tes2System;
}

namespace orka::ks {
struct ArtilleryAim;
class DirectionBarPage;
}  // namespace orka::ks
namespace orka::tes2 {
class Mat4;
}

namespace orka::ks {
struct ChatHudAppearance;
}

namespace orka::menus {

class FrontEndManager;
class InGameManager;
class IRadioPage;
class LevelList;

// One area of the message list "ChatMessages": 0 chat, 1 game information, 2 kill.
struct MessageArea {
  int32_t startLine = 0;
  int32_t capacity = 0;
  int32_t count = 0;
  float timer = 0.0f;  // seconds since the area last changed or dropped a line
};

struct MessageColor {
  float red = 1.0f;
  float green = 1.0f;
  float blue = 1.0f;
};

class KsMenu final : public IHostMenu {
 public:
  // The menu modes.
  static constexpr int32_t c_frontEnd = 0, c_inGame = 1, c_map = 2, c_loading = 3;
  // loadedMenuFiles bits.
  static constexpr int32_t c_frontEndFile = 1, c_inGameFile = 2, c_loadingFile = 4;
  static constexpr float c_width = 800.0f, c_height = 600.0f;

  explicit KsMenu(const KsMenuLinks& links = {});
  ~KsMenu() override;
  KsMenu(const KsMenu&) = delete;
  KsMenu& operator=(const KsMenu&) = delete;

  // ---- start-up and the frame (menu host) ----
  void start();
  void loadMenuFiles(int32_t mask);
  void update();
  void menuStep(float stepLength, float stepCount);
  void movePointer(const tes2::io::GameInputState& input);
  void paint();
  // While an in-game page is drawn over the game: the Common group's mouse
  // sensitivity, which paint's reset took away.
  void applyControlsMouseSettings() {
    if (m_pages.controls) m_pages.controls->applyCommonMouseSettings();
  }
  void goToInterface(int32_t interfaceId);

  bool isSkirmishSession() const { return sessionKind == 0; }
  bool isCampaignSession() const { return sessionKind == 1 || sessionKind == 4; }
  bool isHosting() const { return sessionKind == 3; }
  bool hasSession() const { return sessionKind != -1; }
  bool isMultiplayer() const { return sessionKind == 2 || sessionKind == 3; }
  bool isSinglePlayer() const { return sessionKind == 0 || sessionKind == 1 || sessionKind == 4; }
  bool isInGameOrLoadingMenu() const { return currentMode == c_inGame || currentMode == c_loading; }
  bool isMenuCapturingInput();
  bool toggleDebugMap();
  void resetInitEffect() { initEffect = 0; }
  void selectCurrentLevel();
  std::string getCurrentLevelMapId();
  // The mod this run plays: the custom game page changes mod only by a restart.
  std::string getActiveModName();
  std::string getLevelMapId(const std::string& name);
  void getDataText(glyx::Data& data, std::string& out);
  static std::string toNarrowString(const std::u16string& text);
  static std::u16string toWideString(const std::string& text);

  // ---- functions and data ----
  bool registerFunctionsAndData();
  // Bodies of the registered functions; each answers true.
  bool exit();
  bool exitWhenError();
  bool resumeGame();
  bool disconnect();
  bool startChat();
  bool sendChat();
  bool postShowEvent();
  // The main page's list ("Main/List") starts at its first entry shown: the
  // menu opened over the game offers RESUME first, not the row last used.
  void focusMainListTop();
  bool scrollUpChatList();
  bool scrollDownChatList();
  bool scrollUpUserList();
  bool scrollDownUserList();
  bool playMenuOkSound();
  bool playMenuCancelSound();
  bool playMenuCheckSound();
  bool playMenuHighLightSound();
  bool playMenuInvalidSound();
  bool playMenuUnCheckSound();
  bool playMenuStartGameSound();
  bool playLoadMenuOkSound();
  bool playLoadMenuCancelSound();
  bool playLoadMenuHighLightSound();
  bool playLoadMenuStartGameSound();
  bool playIntro();
  bool sayAll();
  bool sayTeam();
  bool rentAServer();
  bool splashscreenUrl();
  // Fires the trigger on the menu sound object's first patch; front end only
  // unless loadingMenu.
  void playMenuSound(int32_t trigger, bool loadingMenu);
  // Sound objects by index (0 "Menu/MenuSound.ssc", 1 "Menu/MenuRadioSound.ssc",
  // 2 "kestal/Game/GamePlay.ssc", 3 "kestal/Game/CTF.ssc", 4 "kestal/Game/Heartbeats.ssc").
  static constexpr int32_t c_soundObjects = 5, c_musicStreams = 7;
  static constexpr int32_t c_menuSound = 0, c_radioSound = 1, c_gamePlaySound = 2, c_ctfSound = 3,
                           c_heartbeatSound = 4;
  void setSoundObject(int32_t index, std::unique_ptr<IMenuSoundObject> object);
  IMenuSoundObject* getSoundObject(int32_t index) const;
  // Music numbers: 1 menu, 2 load, 3 win, 4 campaign lose, 5 lose, 6 debriefing, 7 the level's.
  static constexpr int32_t c_menuMusic = 1, c_loadMusic = 2, c_winMusic = 3, c_campaignLoseMusic = 4,
                           c_loseMusic = 5, c_debriefingMusic = 6, c_levelMusic = 7;
  // Streams by music number less 1.
  void setMusicStream(int32_t index, std::unique_ptr<IMenuMusicStream> stream);
  IMenuMusicStream* getMusicStream(int32_t index) const;
  // The script variables and the five sound objects, made afresh.
  void setUpSounds();
  // The six named streams from the mod path and musicFileNames.
  void createMenuMusic();
  std::unique_ptr<IMenuMusicStream> createMusicStream(const std::string& path);
  // Plays that music when the sound options allow it, else only remembers it.
  void playMenuMusic(int32_t music);
  void stopMenuMusic();
  void stopOtherMenuMusic(int32_t music);
  // Starts or silences the remembered music as the options and the movie queue say.
  void updateMenuMusicVolume(float seconds);
  // The sound options allow music and no movie is queued (the queue asked anew).
  bool musicAllowed();
  float musicVolume();
  // The radio, game-play and capture-the-flag sounds in the local player's team's language.
  void reloadVoiceSounds();
  void updatePlayersVoiceLanguage();
  // "Japanese" and "German" stay, any other game language speaks "UsEnglish".
  std::string getVoiceLanguageName();
  void playMenuSelect() { playMenuSound(1, true); }
  void playMenuSound2() { playMenuSound(2, true); }
  void playMenuSound3() { playMenuSound(3, true); }
  void playMenuSound4() { playMenuSound(4, true); }
  void playHudSound4();
  void playHudSound5();
  void playRadioSound(int32_t trigger);
  void playGamePlaySound(int32_t trigger);
  void playCtfSound(int32_t trigger);

  // ---- IHostMenu ----
  int32_t getSessionKind() override { return sessionKind; }
  void setSessionKind(int32_t kind) override { sessionKind = kind; }
  void setRequestedMode(int32_t mode) override { requestedMode = mode; }
  void setLoadingTextKey(const std::string& key) override { loadingTextKey = key; }
  void showErrorText(const std::string& key) override;
  void playMenuOk() override { playMenuOkSound(); }
  void playMenuCancel() override { playMenuCancelSound(); }
  void playMenuInvalid() override { playMenuInvalidSound(); }
  void playMenuHighLight() override { playMenuHighLightSound(); }

  // ---- chat and message lists ----
  void addPlayerMessage(const std::u16string& text, int32_t playerId, int32_t team);
  void addGameInfoMessage(const std::u16string& text, int32_t kind);
  // A game-information line in the colour of team 1 or 2 (any other: uncoloured).
  void addChatMessage(const std::u16string& text, int32_t team);
  void addRadioMessage(const std::u16string& text, int32_t playerId, int32_t kind);
  void addKillMessage(const std::u16string& text, int32_t playerId, int32_t kind);
  void addMessageByType(const std::string& text, int32_t type, int32_t playerId);
  void addMessageLine(const std::u16string& text, int32_t kind, int32_t area, int32_t capacity, bool buddy);
  void removeOldestLine(int32_t area);
  void tickMessageLines(float seconds);
  void clearMessages();
  void clearMessageLines();
  void resetMessageLayout();
  // The line counts, list style, remove time, radio switches and ignore list;
  // the game's `chat` commands reach the same instance.
  ChatSettings& getChatSettings() { return m_chat; }
  const ChatSettings& getChatSettings() const { return m_chat; }
  // The stored counts laid out with the setters' rule; the application calls it once at start.
  void applyMessageLineCounts() { m_chat.applyChatHistory(); }
  void showStatusMessage(const std::u16string& text);
  void hideStatusMessage();
  void showPauseMessage();
  void hidePauseMessage();
  void showDisconnectMessage(const std::u16string& text);
  void hideDisconnectMessage();
  void showServerMessage(const std::string& text);
  bool timeOutServerMessage();
  void showKillMessage(const std::u16string& text);
  void hideKillMessage();
  void setTimerText(const std::u16string& text, int32_t value);
  void setCameraTimerText(const std::u16string& text, int32_t value);
  void setCameraTimer(int32_t value);
  void setOutsideText(const std::u16string& text, int32_t value);
  void setOutsideTime(int32_t value);
  void printToConsole(const std::string& text);
  static int32_t parseBlendFunc(const std::string& name);
  static std::string blendFuncName(int32_t value);
  // Tests: the list the message areas write to, in place of "ChatMessages".
  void setChatMessages(glyx::KsListBoxData* list) { m_chatMessages = list; }

 private:
  // Capacities, start lines and row positions of the three areas from the line counts.
  void layOutMessageAreas(int32_t chat, int32_t gameInfo, int32_t kill);
  void setMessageRenderCache(int32_t lines);

  // The chat settings' view of this host: its console, game, message areas and general options page.
  class ChatLinks final : public IChatSettingsHost, public IChatMessageList, public IGeneralOptionsWriter {
   public:
    explicit ChatLinks(KsMenu& menu) : m_menu(menu) {}
    void print(const std::string& text) override;
    bool findPlayer(int32_t playerId, std::string& name) override;
    bool gameExists() override;
    void clearLines() override;
    void setRenderCacheLines(int32_t lines) override;
    void layOut(int32_t chat, int32_t gameInfo, int32_t kill) override;
    void save() override;
    bool isSaving() override;

   private:
    KsMenu& m_menu;
  };

 public:

  // ---- page managers ----
  // Creates the in-game then the front-end manager, lets their pages
  // register and fills pages in; called by the constructor.
  void createPageManagers();
  void deletePageManagers();
  FrontEndManager* getFrontEndManager() const { return m_frontEnd; }
  InGameManager* getInGameManager() const { return m_inGame; }
  const KsMenuPages& getPages() const { return m_pages; }
  // Replaces the page faces (the managers and tests).
  void setPages(const KsMenuPages& pages) { m_pages = pages; }

  // ---- map and icon pictures ----
  void loadServerInfoPictures();
  void preloadHudTextures();
  void setInGameMap();
  // Each team's HUD pictures from the soldier template its skin names.
  void applyTeamSkins();
  // The first in-game set-up: the team skins, the voice sounds, the radio's
  // control points and, once per menu host, the pickup template ids.
  void lookUpPickupTemplates();
  static float headingAngle(const tes2::Vec3& a, const tes2::Vec3& b);
  // Tests: a system or HUD node of their own in place; each answers the one
  // it replaced. A replaced system must be put back before the menu host goes.
  tes2::menu::Tes2System* swapSystem(tes2::menu::Tes2System* system);
  std::unique_ptr<IKsHudNode> swapHudNode(std::unique_ptr<IKsHudNode> node);

  // ---- texts, session exits and services ----
  void showJoinErrorText(const std::string& key);
  void showInfoText(const std::string& key);
  void showConfirmText(const std::string& key);
  void showJoinInfoText(const std::string& key);
  void hideInfoText();
  void hideInfoAndErrorText();
  void stopTextEditing();
  // The campaign save ("save/<profile>/<id>/<saveName>.con") run into fresh
  // campaign progress and a fresh playerStats record.
  bool loadCampaignSave(const std::string& profile, int32_t campaignId, const std::string& saveName);
  // A played level's statistics file ("save/<profile>/<id>/<folder>.con") run
  // into a fresh playerStats record (victory type and winner -1 until set);
  // false when a name is no plain name, the file did not run or it set nothing.
  bool loadLevelStatistics(const std::string& profile, int32_t campaignId, const std::string& levelFolder);
  std::string getVoiceLanguage(const std::string& templateName);
  void printIp();
  void printLevelName();
  void printServerName();
  void forgetPlayer(int32_t playerId);
  // The lexicon text of key; the key itself when no lexicon has it.
  std::u16string lookupText(const std::string& key);
  void resetCampaignProgress();

  // ---- parts reached by pages, the HUD and tests ----
  tes2::menu::Tes2System* getSystem() const { return m_system; }
  IKsHudNode* getHudNode() const { return m_hudNode.get(); }
  IMenuMatchmaking* getMatchmaking() const { return m_matchmaking.get(); }
  glyx::Node* getPointerNode() const { return m_pointerNode; }
  glyx::KsLocaleData* getLocaleData() const { return m_localeData; }
  glyx::KsListBoxData* getChatMessages() const { return m_chatMessages; }
  const KsMenuLinks& getLinks() const { return m_links; }

  // Tests: object creation during the registrations asks this first; a false
  // answer stands for an object that could not be created. Null allows all.
  using CreationCheck = bool (*)(const std::string& name);
  static void setCreationCheck(CreationCheck check);

  // ---- menu modes and session ----
  int32_t currentMode = -1;
  int32_t requestedMode = -1;
  int32_t loadedMenuFiles = 0;
  // The desktop pointer's last place over the window, in menu space.
  float m_windowPointerX = -1.0f, m_windowPointerY = -1.0f;
  // The steps' input since the GUI's last update, presses kept.
  tes2::io::GameInputState m_guiInput;
  bool m_guiInputTaken = true;
  bool mapPathWired = false;
  bool skipNextUpdate = false;
  bool pendingSinglePlayerStart = false;
  int32_t sessionKind = -1;  // "StartingGame"
  bool joinIsInternet = false;
  std::string loadingTextKey;
  bool started = false;
  // The display's movie queue holds a movie.
  bool movieRunning = false;
  // A game's menus are up (cleared when the player goes back to the front end).
  bool inGameMark = false;
  // Seconds the front end waits before it takes input again.
  float frontEndTimer = 0.0f;
  // Back to the front end from a single-player game; session kind, mode and
  // music are the caller's.
  void leaveGame() {
    inGameMark = false;
    frontEndTimer = 2.0f;
  }

  // ---- sounds and music ----
  // The team skins (soldier template names) of team 1 and 2; their voices speak for the team.
  std::string team1VoiceTemplate;
  std::string team2VoiceTemplate;
  // The first in-game set-up has run: the game-play sounds may play.
  bool gameSoundsReady = false;
  // Menu, load, win, lose, campaign lose and debriefing music, as the start-up copies them.
  std::array<std::string, 6> musicFileNames{};
  int32_t currentMusic = 0;
  bool musicReady = false;
  // Set once the sound options have been read or saved; no music before.
  bool musicSettingsLoaded = false;
  // The campaign debriefing plays its music once: the first result shown spends it.
  bool debriefingMusic = false;

  // ---- splash and front-end state ----
  float splashTime = 0.0f;
  bool isMainMenu = true;   // "IsMainMenu"
  int32_t initEffect = -1;  // "InitEffect"
  bool showBackground = false;
  int32_t navigate = -1;

  // ---- language and version ----
  float textOffsetChinese = 0.0f;
  float textOffsetJapanese = 0.0f;
  float textOffsetKorean = 0.0f;
  std::string versionText;
  std::string hudVersionText;

  // ---- the menu host's other registered variables ----
  int32_t inhibitMenuBehavior = 0;
  bool isSplashscreen = false;
  bool localeValid = false;
  int32_t showConfirmTextValue = 0;  // "ShowConfirmText"
  int32_t showErrorTextValue = 0;    // "ShowErrorText"
  int32_t showInfoTextValue = 0;     // "ShowInfoText"
  std::u16string errorText;
  std::u16string infoText;
  int32_t isInMultiplayerMenu = 0;
  int32_t showDisconnect = 0;
  int32_t guiIndex = 0;
  float iconLookRotation = 0.0f;
  bool showTime = false;
  int32_t outsideTime = 0;
  int32_t hitFromDir = 0;
  float hitFromDirAlpha = 0.0f;
  bool axisFlagIcon = false;
  bool alliedFlagIcon = false;
  bool showChaseCamera = false;
  int32_t cameraFade = 0;
  float hitIndicationTime = 0.0f;
  bool showIngameChat = false;
  bool chatBoxSayAll = false;
  bool chatBoxSayTeam = false;
  std::array<int32_t, 3> rowHeights{};  // "TopRowHeight", "MiddleRowHeight", "BottomRowHeight"
  std::array<int32_t, 3> rowYs{};       // "TopRowY", "MiddleRowY", "BottomRowY"
  bool showStatusMessageFlag = false;
  bool showPauseMessageFlag = false;
  bool showDisconnectMessageFlag = false;
  bool showServerMessageFlag = false;
  bool showKillMessageFlag = false;
  bool showTicket = false;
  int32_t timer = 0;
  int32_t cameraTimer = 0;

  // ---- message lists ----
  // Counts, style and remove time are the chat settings' (getChatSettings()).
  std::array<MessageArea, 3> areas{};
  MessageColor axisRadioColor{1.0f, 0.0f, 0.0f};
  MessageColor alliedRadioColor{0.0f, 0.0f, 1.0f};
  MessageColor axisChatColor{0.644531f, 0.101563f, 0.101563f};
  MessageColor alliedChatColor{0.0f, 0.292969f, 0.59375f};
  MessageColor normalChatColor{0.332031f, 0.402344f, 0.0f};
  bool levelSetUpDone = false;
  std::u16string statusMessage;
  std::u16string pauseMessage;
  std::u16string disconnectMessage;
  std::string serverMessage;
  std::u16string killMessage;
  std::u16string timerText;
  std::u16string cameraTimerText;
  std::u16string outsideText;

  // ---- campaign progress ----
  // The playerStats lines of a campaign save or a level's statistics file land here.
  ks::CampaignStatistics playerStats;
  // The menu's picture names of team 1 and 2.
  std::array<std::string, 2> teamPictures{};
  // The team skins' "ticketIcon" of team 1 and 2.
  std::array<std::string, 2> teamTicketIcons{};
  // Template ids of the pickups the HUD's ammunition display treats as tools:
  // -1 not looked up (or missing), -2 the level has no "MedPack".
  enum PickupTemplate : int32_t { c_medPack, c_expPack, c_landmineProjectile, c_repairPack, c_detonator };
  std::array<int32_t, 5> pickupTemplateIds{-1, -1, -1, -1, -1};
  std::array<int32_t, 7> campaignCounters{};
  int32_t campaignIndexA = -1;
  int32_t campaignIndexB = -1;
  std::vector<std::string> campaignLevelsPlayed;
  std::vector<std::string> campaignLevelsWon;
  std::vector<std::string> campaignLevelsLost;

  // ---- registered objects kept by pointer (owned by the GUI system's registry) ----
  glyx::StringData* versionData = nullptr;
  glyx::KsEditData* confirmEditPlayerName = nullptr;
  glyx::KsEditData* confirmEditProfileName = nullptr;
  glyx::KsEditData* confirmEditJoinServerIp = nullptr;
  glyx::KsEditData* confirmEditJoinServerPort = nullptr;
  glyx::KsEditData* playerNameEditData = nullptr;
  glyx::KsEditData* serverNameEditData = nullptr;
  glyx::KsEditData* passwordEditData = nullptr;
  glyx::KsEditData* editDataInt = nullptr;
  glyx::WstringData* errorTextData = nullptr;
  glyx::WstringData* infoTextData = nullptr;
  glyx::KsListBoxData* serverChatList = nullptr;
  glyx::KsListBoxData* userOnlineList = nullptr;
  glyx::StringData* serverChatData = nullptr;
  glyx::KsEditData* serverChatEdit = nullptr;
  glyx::StringData* timeData = nullptr;
  glyx::WstringData* outsideTextData = nullptr;
  glyx::StringData* alliedCtfFlagData = nullptr;
  glyx::StringData* axisCtfFlagData = nullptr;
  glyx::StringData* alliedTeamFlagData = nullptr;
  glyx::StringData* axisTeamFlagData = nullptr;
  glyx::WstringData* chaseCameraPlayerNameData = nullptr;
  glyx::WstringData* chaseCameraToggleData = nullptr;
  glyx::StringData* chatBoxData = nullptr;
  glyx::KsEditData* sayAllData = nullptr;
  glyx::KsEditData* sayTeamData = nullptr;
  glyx::WstringData* statusMessageData = nullptr;
  glyx::WstringData* pauseMessageData = nullptr;
  glyx::WstringData* disconnectMessageData = nullptr;
  glyx::StringData* serverMessageData = nullptr;
  glyx::WstringData* killMessageData = nullptr;
  glyx::StringData* axisTicketFlagData = nullptr;
  glyx::StringData* axisTicketFlagLoadData = nullptr;
  glyx::StringData* axisTicketData = nullptr;
  glyx::StringData* alliedTicketFlagData = nullptr;
  glyx::StringData* alliedTicketFlagLoadData = nullptr;
  glyx::StringData* alliedTicketData = nullptr;
  glyx::WstringData* timerTextData = nullptr;
  glyx::WstringData* cameraTimerTextData = nullptr;

  // ---- the in-game chat box and the lobby chat lists ----
  // Nothing while the loading screen's text is up; else the box opens for
  // everybody or for the own team and typed characters go to it.
  void openSayAll();
  void openSayTeam();
  // The typed characters into the open box (skippedCharacter is dropped); the
  // game input's left and right move the cursor. True when Enter sent a line.
  bool feedChatInput(const tes2::io::GameInputState& gameInput, char16_t skippedCharacter);
  // The box's text to everybody or to the own team; a client echoes it. True.
  bool sendSayAll();
  bool sendSayTeam();
  // The console's Game.sayAll: the text into the box and sent to everybody.
  void sayAll(const std::string& text);
  // The box emptied and closed; true.
  bool closeChatInput();
  bool isChatInputOpen() const { return chatBoxSayAll || chatBoxSayTeam; }
  // The last text read from the box.
  std::string chatText;

  // ---- artillery camera controls and the artillery direction bar ----
  // The local player controls an artillery piece and a player of his team placed a camera.
  bool isArtilleryMode();
  // The next-item and previous-item keys: the next or previous camera of the list.
  void nextArtilleryCamera();
  void previousArtilleryCamera();
  // The alternate-fire key: the chosen camera's view on or off; true when it went on.
  bool toggleArtilleryView();
  // The local player left a vehicle.
  void clearArtilleryView();
  // A camera of the local player joined the game's list: the message and the radio call.
  void callForArtillery();
  // The gun's traverse and elevation on the page's bars, and the angles to the
  // chosen camera; without a weapon the page is hidden.
  void updateArtilleryDirectionBar(const ks::ArtilleryAim& aim, ks::DirectionBarPage& page);
  // ---- spawn screen ----
  // The HUD flag: the chat keys are taken only while it is set; the spawn
  // screen clears it while it covers the HUD.
  bool hudFlag = true;
  // ---- map grid, full-screen map and aiming aids (KsMenuMap.cpp) ----
  // The grid reference of a world position (y is not used); with an active
  // combat area the area is stretched over the map first.
  MapGridReference getMapGridReference(float x, float y, float z);
  // Stays open while the local submarine is below periscope depth; flips otherwise.
  void toggleFullscreenMap();
  // The map-zoom key: the minimap's zoom level 0, 1, 2, then 0 again.
  void cycleMapZoom() { minimapScale = (minimapScale + 1) % 3; }
  bool getFullscreenMap() const { return fullscreenMap; }
  // "HitFromDir" takes the direction's low byte and "HitFromDirAlpha" alpha; answers alpha.
  float setHitFromDirection(int32_t direction, float alpha);
  // The gunner's mark of the last aim: the direction bar's position now.
  void markDirectionBar();
  // The HUD node's blink pairs and sonar speed, through the console's settings
  // when they are linked (the node reads them every frame), else into the node.
  void setCameraBlink(float a, float b);
  void setPlayerBlink(float a, float b);
  void setSonarRotationSpeed(float speed);
  // The local player's place on the minimap (u, v and heading), handed to the HUD node.
  struct MinimapPlacement {
    float u = 0.0f, v = 0.0f, heading = 0.0f;
  };
  MinimapPlacement placeMinimap(const tes2::Vec3& position, const tes2::Vec3& viewDirection);
  // "IconLookRotation" from the controlled object's transform and the viewing direction; answers it.
  float setTurretIconRotation(const tes2::Mat4& transform, const tes2::Vec3& viewDirection);
  bool fullscreenMap = false;
  // The minimap's zoom level, handed to the HUD node every frame; 1 is the node's own start.
  int32_t minimapScale = 1;
  // The console's HUD settings the blink and sonar setters store into; null: none.
  ks::ChatHudAppearance* hudAppearance = nullptr;
  // ---- the round's end: what the debriefing resets for the next round ----
  // The local player was alive at the last in-game step.
  bool wasAlive = false;
  // The next round's restart message has been shown.
  bool restartMessageShown = false;
  // 0 out of a game, 1 the briefing dismissed, 3 a loaded level waiting for
  // its click; the briefing writes it.
  int32_t endOfRoundState = 0;
  // Cleared when the briefing is dismissed.
  bool briefingFlag = false;
  // ---- the in-game status step (KsMenuStatus.cpp) ----
  // Once per frame of a game: which menu file shows, the round's end, and
  // every HUD display refreshed from the local player. Answers iconLookRotation.
  float updateInGameStatus(float frameTime, const tes2::Vec3& viewDirection);
  // What the step reads of the game; null: the step does nothing.
  void setInGameStatus(IInGameStatus* status) { m_status = status; }
  IInGameStatus* getInGameStatus() const { return m_status; }
  bool pickupTemplatesLookedUp = false;
  float statusMessageTimer = 0.0f;
  int32_t minutesLeft = 0, secondsLeft = 0;
  std::string timeText;             // "Time"
  std::u16string chaseCameraName;    // "ChaseCameraPlayerName"
  std::u16string chaseCameraToggle;  // "ChaseCameraToggle"
  // Steps during which "Valid" is held false.
  int32_t suppressCounter = 0;
 private:
  void updateChaseCamera(IInGameStatus& game);
  void applyVehicleMouse(IInGameStatus& game, bool alive, IRadioPage* radio);
  void queueSpawnTips(IInGameStatus& game);

 private:
  // The artillery camera keys: the next (forward) or previous camera.
  void stepArtilleryCamera(bool forward);
  bool loadingTextShown() const;
  // At most 255 characters; empty without a GUI system.
  std::string readChatBox() const;
  void openChatBox(bool team);

  // Registration steps; false when the object could not be created.
  bool createAllowed(const std::string& name) const;
  bool addFunction(const char* name, bool (KsMenu::*operation)(), const char* path);
  bool addInt(int32_t* target, const char* name, const char* path);
  bool addBool(bool* target, const char* name, const char* path);
  bool addFloat(float* target, const char* name, const char* path);
  bool addString(glyx::StringData*& data, const char* name, const char* path);
  bool addWstring(glyx::WstringData*& data, const char* name, const char* path);
  bool addEdit(glyx::KsEditData*& data, const char* name, const char* path);
  bool addList(glyx::KsListBoxData*& data, const char* name, const char* path);

  void createPointer();
  void removePointer();
  bool wantsPointer();
  bool dropsPointer();
  // A single-player round's result on the loading screen, whose rows are clicked.
  bool singlePlayerResultShown();
  void wireMapPath();
  void switchMode();
  void feedCharacters();
  void logError(const char* text);
  void fireTrigger(int32_t index, int32_t trigger);

  KsMenuLinks m_links;
  KsMenuPages m_pages;
  ChatLinks m_chatLinks{*this};
  ChatSettings m_chat{&m_chatLinks, &m_chatLinks, &m_chatLinks};
  tes2::menu::Tes2System* m_system = nullptr;
  glyx::Node* m_pointerNode = nullptr;
  std::unique_ptr<IKsHudNode> m_hudNode;
  glyx::KsLocaleData* m_localeData = nullptr;
  glyx::KsListBoxData* m_chatMessages = nullptr;
  std::unique_ptr<IMenuMatchmaking> m_matchmaking;
  std::array<std::unique_ptr<IMenuSoundObject>, c_soundObjects> m_soundObjects;
  std::array<std::unique_ptr<IMenuMusicStream>, c_musicStreams> m_musicStreams;
  FrontEndManager* m_frontEnd = nullptr;
  InGameManager* m_inGame = nullptr;
  LevelList* m_levelList = nullptr;
  glyx::Data* m_validData = nullptr;
  IInGameStatus* m_status = nullptr;
  // Objects the registry refused; kept until the menu host goes.
  std::vector<glyx::Object*> m_refused;
};

// The program's menu host; null until one is constructed and after it goes.
KsMenu* menu();

}  // namespace orka::menus
