#pragma once
// What the game root needs of the start-up object, the menu host and the
// display side. Start-up and the menus implement these; until then the
// game runs without them (null), as a dedicated server would.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/core/Vec.h"

namespace orka::tes2 {
class IRenderView;
}
namespace orka::tes2::world {
class IObject;
class IPlayer;
}
namespace orka::menus {
class ChatSettings;
}

namespace orka::ks {

struct ServerSettings;

// The menu's parts that console commands test for; opaque to the game layer.
class KsListBoxData;
class KsHudNode;
class DebriefingPage;
// Parts the menu owns whose rules the game layer keeps (game/module); the chat
// settings are the menu host's own (menus/ChatSettings.h).
struct CampaignStatistics;
struct ChatHudAppearance;

// The campaign page's and the general options' campaign settings, as a
// campaign save writes them.
struct CampaignSaveValues {
  int32_t aiSkill = 0;
  int32_t botRatio = 0;
  int32_t nrOfLives = 0;
  int32_t difficulty = 0;
  int32_t percentageOfBots = 0;
  int32_t percentageOfCpu = 0;
};

class IMenuHost {
 public:
  virtual ~IMenuHost() = default;
  // False without the campaign page.
  virtual bool readCampaignSaveValues(CampaignSaveValues& /*values*/) { return false; }
  virtual std::string getActiveModName() = 0;
  // The mod that holds the level when no mod is active.
  virtual std::string getModNameOfLevel(const std::string& levelPath) = 0;
  virtual void levelLoaded() = 0;
  // A listed object carries the local player's id (his projectile).
  virtual void localPlayerObjectAdded(tes2::world::IObject* object) = 0;
  // The message list "ChatMessages"; null until the menu registers its data.
  virtual KsListBoxData* getChatList() { return nullptr; }
  // The in-game HUD node that holds the buddy list; null before it exists.
  virtual KsHudNode* getHudNode() { return nullptr; }
  // The in-game pages' debriefing page; null before it exists.
  virtual DebriefingPage* getDebriefingPage() { return nullptr; }
  // The server stopped.
  virtual void serverGone() {}
  virtual void refreshPlayerList() {}
  // A chat line of the team (0: everybody).
  virtual void addChatMessage(const std::string& /*text*/, int32_t /*team*/) {}
  // The message page's flag line of that kind (stolen, captured, returned, dropped) about the player.
  virtual void showFlagMessage(int32_t /*kind*/, tes2::world::IPlayer* /*player*/) {}
  // A player's team radio (radio) or local message that the listen server's own player hears.
  virtual void showRadioMessage(int32_t /*playerId*/, int32_t /*message*/, bool /*radio*/) {}
  // "killer [kill text] victim" in the kill list, the kill text looked up by key; also the local
  // death text when the local player was the victim.
  virtual void showKillMessage(tes2::world::IPlayer* /*killer*/, int32_t /*team*/, tes2::world::IPlayer* /*victim*/,
                               const std::string& /*killTextKey*/, bool /*localVictim*/) {}
  // "name text" (text looked up by key: a death or a team kill).
  virtual void showDeathMessage(tes2::world::IPlayer* /*player*/, const std::string& /*textKey*/, bool /*local*/) {}

  // What the client commands reach of the menu; null or nothing until the menu has it.
  virtual menus::ChatSettings* getChatSettings() { return nullptr; }
  virtual CampaignStatistics* getCampaignStatistics() { return nullptr; }
  virtual ChatHudAppearance* getAppearance() { return nullptr; }
  virtual void sayAll(const std::string& /*text*/) {}
  // Kinds 1 to 4 pick one of the message lists; others show nothing.
  virtual void showDebugMessage(const std::string& /*text*/, int32_t /*kind*/) {}
  virtual void showMessageText(const std::string& /*text*/) {}
  virtual void updateDebriefing(int32_t /*value*/) {}
  // The front end's texts of the current server as in-game messages, with a local player.
  virtual void showServerAddress() {}
  virtual void showLevelName() {}
  virtual void showServerName() {}
  // The HUD's buddy list.
  virtual std::string getBuddyListText() { return {}; }
  virtual bool addBuddy(int32_t /*playerId*/) { return false; }
  virtual bool addBuddyByName(const std::string& /*name*/) { return false; }
  virtual void removeBuddy(int32_t /*playerId*/) {}
  // A player was created: the buddy list file runs again, so a buddy gets his id.
  virtual void loadBuddyList() {}
  // A player left the game: his id is no buddy's and no longer ignored.
  virtual void forgetPlayer(int32_t /*playerId*/) {}
  // A trigger on the first patch of the game-play or capture-the-flag sound object.
  virtual void playGamePlaySoundDebug(int32_t /*trigger*/) {}
  virtual void playCTFSoundDebug(int32_t /*trigger*/) {}
  virtual void refreshTeamDisplay() {}
};

class IGameSetup {
 public:
  virtual ~IGameSetup() = default;
  virtual void loadAdminSettings() = 0;
  virtual void setRemoteAdminPassword(const std::string& password) = 0;
  virtual void setRemoteAdminEnabled(bool on) = 0;
  virtual const std::vector<std::string>& getMapList() = 0;
  virtual IMenuHost* getMenuHost() = 0;
  virtual void mountArchives(const std::string& modName) = 0;
  // A mod's "init.con" names one of its archive roots.
  virtual void addModPath(const std::string& /*path*/) {}
  // Runs without a game of its own (the editor).
  virtual bool isToolMode() = 0;
  virtual bool hasWindow() = 0;

  // What a server asks of start-up; the bodies answer as a dedicated server
  // without settings would.
  virtual bool isMultiplayer() { return false; }
  // 0: no content check; 1 and 2 compare the client's content checksum.
  virtual int32_t getContentCheckMode() { return 0; }
  // Collecting content checksums (a checksum request): it is handed each one.
  virtual bool isCollectingContentChecksums() { return false; }
  virtual void addContentChecksum(uint32_t /*checksum*/) {}
  // Working from a list of accepted checksums, and that list.
  virtual bool usesAcceptedChecksums() { return false; }
  virtual const std::vector<uint32_t>& getAcceptedChecksums() {
    static const std::vector<uint32_t> none;
    return none;
  }
  virtual std::string getModPath() { return {}; }
  virtual std::string getGameIdText() { return {}; }
  virtual std::string getModIdText() { return {}; }
  virtual std::string getServerName() { return {}; }
  virtual const std::vector<std::string>& getWelcomeLines() {
    static const std::vector<std::string> none;
    return none;
  }
  virtual tes2::Vec3 getBeforeSpawnCameraPosition(int32_t /*team*/) { return {}; }
  virtual float getViewDistance() { return 0.0f; }
  virtual bool getServerCrossHairCenterPoint() { return true; }
  // The path of a settings file to read, from its relative name.
  virtual std::string findSettingsFile(const std::string& relative) { return relative; }
  virtual void serverStarted() {}
  // The game server closed its network side: its announcement ends.
  virtual void serverStopped() {}
  virtual void applyViewRanges() {}
  // Lines for the remote console's clients; false when it has none.
  virtual bool sendRemoteConsoleText(const std::string& /*text*/) { return false; }
  // The server settings record that the settings commands read and set; null without one.
  virtual ServerSettings* getServerSettingsRecord() { return nullptr; }
  // Stores the mode in the record and as the current mode (a forced mode wins).
  virtual void setServerGamePlayMode(int32_t /*mode*/) {}
  virtual void setDedicated(bool /*on*/) {}
  // The server's session: a dedicated server (else a listen server), the
  // settings and ban-list writers, the run-level operation (false: the level
  // does not support the game mode) and the program restart with extra
  // command-line text.
  virtual bool isDedicatedServer() { return true; }
  virtual void saveServerSettings() {}
  virtual void saveBanList() {}
  virtual bool runLevel(const std::string& /*name*/) { return false; }
  virtual void restartProgram(const std::string& /*extraArguments*/) {}
  virtual void printConsole(const std::string& /*text*/) {}
  // What a client asks of start-up.
  // The mod folders ("mods/Kestal/") in the order levels are looked up.
  virtual const std::vector<std::string>& getModDirectories() {
    static const std::vector<std::string> none;
    return none;
  }
  virtual void setLevelPath(const std::string& /*path*/) {}
  virtual void setGamePlayMode(int32_t /*mode*/) {}
  // The mod name a server's mod text stands for.
  virtual std::string mapModName(const std::string& serverModText) { return serverModText; }
  virtual void restoreRegionalSettings() {}
  virtual bool getNetworkStatisticsShown() { return false; }
  virtual void appendMap(const std::string& /*name*/) {}
  // A local human player on the team with the control map bound; false when
  // the game refuses him or the map cannot be bound.
  virtual bool createLocalPlayer(const std::string& /*name*/, int32_t /*team*/, const std::string& /*controlMap*/) {
    return false;
  }
  // The team, level, connection and campaign commands' share of the application.
  // The local player's side when a single-player game starts without one.
  virtual int32_t getTeam() { return 0; }
  virtual void setTeam(int32_t /*team*/) {}
  // The current level becomes the next one again and a server ends its round.
  virtual void restartServer() {}
  // address is "host[:port]"; the game client's connect result (1 connected),
  // 0 without a client or outside the client mode.
  virtual int32_t connectToServer(const std::string& /*address*/, const std::string& /*playerName*/,
                                  int32_t /*team*/, const std::string& /*password*/) {
    return 0;
  }
  // Joins the server of the earlier join again; false when none or it fails.
  virtual bool reconnect(const std::string& /*password*/) { return false; }
  // The campaign's progress, carried from one campaign level to the next.
  virtual void setCampaignScores(int32_t /*score*/) {}
  virtual void setCampaignDifficulty(float /*difficulty*/) {}
  virtual void setMissionNr(uint32_t /*number*/) {}
  // The level being played and the one after it in the map list ("" after the
  // last: a campaign's end).
  virtual std::string getCurrentLevelName() { return {}; }
  virtual std::string getFollowingLevelName() { return {}; }
  // Where a file of the settings tree is written (the user's documents when
  // the game's folder is not writable).
  virtual std::string findWritableSettingsFile(const std::string& relative) { return relative; }
  // The round rules' pause and level cycle: the first pause call arms a
  // toggle the frame performs; both do nothing without a game server. The
  // next level is taken only when a mod path holds its archive.
  virtual void toggleGamePause(bool /*showMenu*/) {}
  virtual void runNextLevel() {}
  virtual bool setNextLevel(std::string /*name*/) { return false; }
};
// What the game client asks of the front-end menus.
class IClientFrontEnd {
 public:
  virtual ~IClientFrontEnd() = default;
  virtual bool isShowing() { return false; }
  // The menus show why the session ended (1 lost, 4 kicked, 5 banned, 9
  // ended by the server, 10 data differs, 11 level not found, ...).
  virtual void showDisconnectReason(int32_t /*reason*/) {}
  virtual void showWaitingForServer() {}
  virtual void rejoinServer(const std::string& /*address*/) {}
  virtual void showLoading(const std::string& /*address*/) {}
  virtual void setServerInfoText(const std::string& /*text*/) {}
  virtual void setPlayerName(const std::string& /*name*/) {}
};
// What the game client asks of the in-game HUD and pages.
class IClientHud {
 public:
  virtual ~IClientHud() = default;
  virtual void setCentreMessage(const std::u16string& /*text*/) {}
  virtual void clearCentreMessage() {}
  virtual void closeToPlayView() {}
  // A line of the message list, in the colour of the team.
  virtual void addMessage(const std::u16string& /*text*/, int32_t /*playerId*/, int32_t /*team*/) {}
  virtual void addKill(const std::u16string& /*text*/, int32_t /*team*/) {}
  virtual void showOwnMessage(const std::u16string& /*text*/) {}
  virtual void showRadioMessage(int32_t /*playerId*/, int32_t /*messageId*/, bool /*team*/) {}
  virtual void setHitIndicator(int32_t /*direction*/, float /*intensity*/) {}
  virtual void forgetPlayer(int32_t /*playerId*/) {}
  // A player got into or out of a vehicle: the local player himself (local) or
  // another player in the local player's vehicle.
  virtual void enterVehicle(tes2::world::IObject* /*vehicle*/, bool /*local*/) {}
  virtual void exitVehicle(tes2::world::IObject* /*vehicle*/, bool /*local*/) {}
  // The local player left a vehicle: the artillery camera view goes off.
  virtual void clearArtilleryView() {}
  // A camera the local player placed joined the game's artillery camera list.
  virtual void callForArtillery() {}
  virtual void setSoldierAndVehicleIcons(bool /*on*/) {}
  virtual void clearViewFlag() {}
  virtual void resetScoreboardState() {}
  virtual void showMessagePage(int32_t /*kind*/, int32_t /*playerId*/) {}
  virtual void activateChangeTeamPage() {}
  virtual void setCrosshairCentre(bool /*on*/) {}
  virtual void setSettingsLine(float /*friendlyFire*/, float /*tickets*/, bool /*noNoseCamera*/) {}
  virtual void setWelcomeLine(int32_t /*index*/, const std::string& /*text*/) {}
  // A player was created: the buddy list file runs again, so a buddy gets his id.
  virtual void loadBuddyList() {}
  // The in-game chat box emptied and closed.
  virtual void closeChatInput() {}
};
// The 3D sound listener, placed from the local player's camera.
class ISoundListener {
 public:
  virtual ~ISoundListener() = default;
  virtual void setListener(const tes2::Vec3& position, const tes2::Vec3& forward, const tes2::Vec3& up) = 0;
};

// The renderer, sky and file-manager steps of level loading.
class ILevelDisplay {
 public:
  virtual ~ILevelDisplay() = default;
  virtual void resetTextureChecksum() = 0;
  virtual void setTextureChecksumming(bool on) = 0;
  virtual void setTextureLoading(bool on) = 0;
  virtual void releaseTexture(const std::string& name) = 0;
  virtual void addLevelDirectory(const std::string& path) = 0;
  virtual void prepareSky() = 0;
  // After a level's scripts ran on a machine with a display: the level's
  // object lightmap palette, and its object lightmaps when the video settings
  // have them on.
  virtual void loadObjectLightmaps() {}
  // The sum the texture loading accumulated while checksumming.
  virtual uint32_t getTextureChecksum() { return 0; }
  // A view for a player (the display's aspect, the default field of view,
  // the far plane given), or null.
  virtual tes2::IRenderView* createPlayerView(float /*farPlane*/) { return nullptr; }
};

// Null until start-up sets them.
extern tes2::Hook<IGameSetup*> g_gameSetup;
extern tes2::Hook<ILevelDisplay*> g_levelDisplay;
extern tes2::Hook<IClientFrontEnd*> g_clientFrontEnd;
extern tes2::Hook<IClientHud*> g_clientHud;
extern tes2::Hook<ISoundListener*> g_soundListener;

}  // namespace orka::ks
