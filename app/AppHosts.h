#pragma once
// What start-up needs of the menus and the editor tools, which are built
// elsewhere: each installs its object here. Without one, start-up goes on
// without a menu and with tools that only keep their names.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/MenuInput.h"
#include "engine/core/Vec.h"
#include "game/log/ServerSettings.h"

namespace orka::tes2 {
class IRenderView;
namespace fx {
class IFont;
}
namespace world {
class IPlayer;
}
namespace io {
class GameInputState;
class PlayerInputState;
}
}  // namespace orka::tes2

namespace orka::ks {

// game/module/CampaignStatistics.h
struct CampaignStatistics;

// The input steps' share of the menu is IMenuInput.
class IKsMenu : public IMenuInput {
 public:
  virtual ~IKsMenu() = default;
  // The start-up stage's requests, from the command line or the start-up scripts.
  virtual void continueSkirmish() {}
  virtual void continueCampaign(const std::string& /*profile*/, int32_t /*campaignId*/, bool /*newCampaign*/) {}
  // Through the internet server list, else the LAN list.
  virtual void joinServer(const std::string& /*address*/, bool /*internet*/) {}
  virtual void hostServer() {}
  virtual void goToInterface(int32_t /*interfaceId*/) {}

  // The HUD over the local player's view.
  virtual void drawHud(float /*frameTime*/, float /*steps*/, tes2::world::IPlayer* /*localPlayer*/,
                       const tes2::Vec3& /*forward*/) {}
  // The in-game team, kit and spawn page covers the screen.
  virtual bool isChangeTeamPageOpen() { return false; }
  // The kit chosen on that page (3 medic, 4 engineer).
  virtual int32_t getChosenKit() { return 0; }
  // The controls options page's mouse settings, applied while that page is open.
  virtual void applyControlsMouseSettings() {}
  // False while the HUD has no buddy list or the name is not on it.
  virtual bool isBuddy(const std::string& /*name*/) { return false; }
  virtual bool getFullscreenMap() = 0;
  virtual void toggleFullscreenMap() = 0;
  virtual void toggleDebugMap() = 0;
  // The mod chosen in the menu; "" when none.
  virtual std::string getActiveModName() { return {}; }
  // The sound options' "LocalizedDialog" switch.
  virtual bool getLocalizedDialog() { return false; }
  // The loading page: progress in percent and the seconds since the previous loading frame.
  virtual void setLoadingProgress(float /*percent*/, float /*seconds*/) {}
  // Paints the current pages (the loading screen uses it too).
  virtual void paintPages(tes2::fx::IFont* /*font*/) {}
  // The sound options page's volume percentage (0..100), for movies.
  virtual float getVolumePercent() { return 100.0f; }
  // The main loop: told once it starts, then one update a frame.
  virtual void setMainLoopStarted(bool /*started*/) {}
  virtual void update() {}
  // The in-game menu page or the debriefing holds the players' input.
  virtual bool isCapturingInput() { return false; }

  // --- What the game starts ask of the menu and its pages ---
  // Start-up: the menu files in that mode (odd: the front end's first state,
  // even: the state after a restart), sound patches, music streams.
  virtual void loadMenuFiles(int32_t /*mode*/) {}
  virtual void loadSoundPatches() {}
  virtual void openMusicStreams() {}
  virtual void setCameBackFromRestart(bool /*on*/) {}
  // Builds the level catalogue and the language-dependent page settings on its first call.
  virtual void completeSetUp() {}
  virtual void setCurrentInterface(int32_t /*interfaceId*/) {}
  // The join page: its password and, after a failed connection, what it shows.
  virtual void setJoinPassword(const std::string& /*password*/) {}
  virtual void setConnectionError(int32_t /*error*/) {}
  virtual void setJoinFailure(int32_t /*failure*/) {}
  // The join page: why the session ended (the menus come back with the reason
  // shown) and a join of the server again through a restart.
  virtual void reportDisconnect(int32_t /*reason*/) {}
  virtual void rejoinServer(const std::string& /*address*/) {}
  // The client waits for its restarting server.
  virtual void showWaitingForServer() {}
  // The server has the client load its level: the join page shows its
  // loading text and keeps the server's address until the level is loaded.
  virtual void showLoading(const std::string& /*address*/) {}
  // The general options page: player name, bot and CPU percentages (campaign or skirmish values).
  virtual std::string getPlayerName() { return {}; }
  virtual float getBotPercent(bool /*campaign*/) { return 100.0f; }
  virtual float getCpuPercent(bool /*campaign*/) { return 100.0f; }
  // The single-player page's side and whether a campaign is played.
  virtual int32_t getSinglePlayerTeam() { return 0; }
  virtual bool isCampaignPlayed() { return false; }
  // The host page: its view of the server settings, hosting and the address text.
  virtual void reloadServerSettings(const ServerSettings& /*settings*/) {}
  // False leaves the values as they are (no view yet).
  virtual bool getHostTeamRatios(float& /*axis*/, float& /*allied*/) { return false; }
  virtual float getCoopAiSkill() { return 100.0f; }
  virtual float getCoopCpuPercent() { return 100.0f; }
  virtual void startHosting(const std::string& /*address*/, int32_t /*port*/, bool /*internet*/) {}
  // The game server stopped: the host page's reporting services stop.
  virtual void stopHosting() {}
  virtual void setServerAddressText(const std::string& /*address*/) {}
  // The level name text and the level catalogue's selection.
  virtual void setLevelName(const std::string& /*name*/) {}
  virtual void selectLevel(const std::string& /*name*/) {}
  // The cross-hair page.
  virtual void setCrossHairCenterPoint(bool /*on*/) {}
  // The playerStats record the campaign save filled; null when the menu keeps none.
  virtual const CampaignStatistics* getCampaignStatistics() { return nullptr; }
  // The menu's session kind is hosting a server.
  virtual bool isHosting() { return false; }
  // False for the stand-in without pages: nothing can be shown, so nothing may
  // claim to be, and the values its pages would give come from the settings.
  virtual bool hasPages() { return true; }
};
// Makes the menu at the end of start-up. Without an installed factory a
// graphical client gets a menu without pages (so the menus-off start still
// runs), anything else null.
using MenuFactory = IKsMenu* (*)();
void setMenuFactory(MenuFactory factory);
IKsMenu* createMenu(bool graphicalClient);

class IToolHandler {
 public:
  virtual ~IToolHandler() = default;
  // Creates the tool by class name and appends it inactive; false when it cannot be made.
  virtual bool addTool(const std::string& className) = 0;
  // When a created tool's class is "orka.tes2.tool." + name, every tool is
  // made inactive and that one takes the flag; an unknown name changes nothing.
  virtual void setToolActive(const std::string& /*name*/, bool /*active*/) {}
  virtual void unactivateAllTools() {}
  // Input steps leave the HUD alone while a tool or the terrain editor works.
  virtual bool isAnyToolActive() { return false; }
  virtual bool isTerrainEditorActive() { return false; }
  // The active tools draw over the views.
  virtual void drawTools(tes2::world::IPlayer* /*firstLocalPlayer*/, int32_t /*localPlayers*/,
                         tes2::fx::IFont* /*font*/) {}
  // The AI debugging tool of that class name is given the player, activated,
  // and draws into the view when one is given.
  virtual void drawDebugTool(const std::string& /*className*/, tes2::world::IPlayer* /*player*/,
                             tes2::fx::IFont* /*font*/, tes2::IRenderView* /*view*/) {}
  // One input step for the active tools of the first local player.
  virtual void updateTools(float /*stepLength*/, tes2::io::GameInputState& /*gameInput*/,
                           tes2::io::PlayerInputState& /*playerInput*/, tes2::world::IPlayer* /*player*/) {}
};
// The installed tool handler; a stand-in that keeps the names when none is installed.
IToolHandler& toolHandler();
// Null restores the stand-in.
void setToolHandler(IToolHandler* handler);
// The names the stand-in was given, in order.
const std::vector<std::string>& standInToolNames();

}  // namespace orka::ks
