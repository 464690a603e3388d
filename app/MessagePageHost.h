#pragma once
// The message page's link to the running game and to the menu host, and the
// game's hooks that reach the page: a control point changing hands, an
// objective completed and, on a client, the server's flag events (on the
// server they come through the menu host, AppMenuHost::showFlagMessage). The
// hooks find the page through the in-game manager at each call; while it
// lives the host stands in the game's globals. Main thread only.
#include <cstdint>
#include <string>

#include "game/objects/ObjectiveServices.h"
#include "game/root/GameHosts.h"
#include "game/templates/ControlPointServices.h"
#include "menus/MessagePage.h"

namespace orka::menus {
class InGameManager;
}

namespace orka::ks {

class AppMessagePageHost final : public IMessagePageHost,
                                 public IControlPointHud,
                                 public IHudMessageList,
                                 public IClientHud {
 public:
  // Takes each global that is free.
  AppMessagePageHost();
  // Leaves the globals it holds.
  ~AppMessagePageHost() override;
  AppMessagePageHost(const AppMessagePageHost&) = delete;
  AppMessagePageHost& operator=(const AppMessagePageHost&) = delete;

  // The process's message page; null without an in-game manager or page.
  static menus::IMessagePage* page();
  // The radio page's display of a team radio (team) or local message; nothing without the page.
  static void showOnRadioPage(int32_t playerId, int32_t messageId, bool team);
  // A kill list line in the colour of the team (1 Axis, 2 Allies, any other uncoloured), a
  // buddy's in green; own: also the local player's own kill or death text.
  static void showKillLine(const std::u16string& text, int32_t playerId, int32_t team, bool own);
  // The in-game crosshair page's centre point; nothing without the page.
  static void showCrossHairCentre(menus::InGameManager* inGame, bool on);

  // ---- IMessagePageHost ----
  bool findControlPointName(int32_t id, std::string& nameKey) override;
  bool getLocalPlayerTeam(int32_t& team) override;
  bool getObjectiveTexts(tes2::world::IObject* objective, std::string& nameKey, int32_t& team,
                         std::string& completionKey) override;
  std::string getPlayerName(tes2::world::IPlayer* player) override;
  bool isPlayerAlive(tes2::world::IPlayer* player) override;
  void addChatMessage(const std::u16string& text, int32_t team) override;
  void playGamePlaySound(int32_t number) override;
  void playCtfSound(int32_t number) override;

  // ---- the game's hooks ----
  void controlPointChanged(int32_t oldOwner, int32_t newOwner, int32_t pointIndex) override;
  void addMessage(int32_t team, const std::string& text) override;
  void objectiveCompleted(tes2::world::IObject& objective, int32_t team, const std::string& text) override;
  void showMessagePage(int32_t kind, int32_t playerId) override;
  // The vehicle page's, when there is one.
  void enterVehicle(tes2::world::IObject* vehicle, bool local) override;
  void exitVehicle(tes2::world::IObject* vehicle, bool local) override;
  void forgetPlayer(int32_t playerId) override;
  void loadBuddyList() override;
  void closeChatInput() override;
  // The connection ended: the spawn screen, the radio menu, the weapon row, the
  // tool tip, the scoreboard and the full-screen map close over the play view.
  void closeToPlayView() override;
  // The server's settings and welcome lines go to the briefing; the scoreboard closes.
  void setSettingsLine(float friendlyFire, float tickets, bool noNoseCamera) override;
  void setWelcomeLine(int32_t index, const std::string& text) override;
  void resetScoreboardState() override;
  // The menu host's artillery camera controls.
  void clearArtilleryView() override;
  void callForArtillery() override;
  // The local player died: the spawn screen opens.
  void activateChangeTeamPage() override;
  // The radio page shows a team radio (team) or local message of the player.
  void showRadioMessage(int32_t playerId, int32_t messageId, bool team) override;
  // The local player was hit: the menu host's hit direction.
  void setHitIndicator(int32_t direction, float intensity) override;
  // A chat line, or a line about a player, in the chat list: the menu host drops an ignored
  // player's and colours a buddy's.
  void addMessage(const std::u16string& text, int32_t playerId, int32_t team) override;
  // The client learns the killer's team only.
  void addKill(const std::u16string& text, int32_t team) override;
  void showOwnMessage(const std::u16string& text) override;
  // The server's centre line (its own messages, votes, connection trouble).
  void setCentreMessage(const std::u16string& text) override;
  void clearCentreMessage() override;
  // A view from an object the player does not sit in (a placed camera): the ammunition pages'
  // icons, and the HUD's view flag once the view ends.
  void setSoldierAndVehicleIcons(bool on) override;
  void clearViewFlag() override { clearArtilleryView(); }
  void setCrosshairCentre(bool on) override;
};

}  // namespace orka::ks
