#pragma once
// What the menu host's in-game status step reads of the running game every
// frame (the session, the local player, the options it applies) and the parts
// of the spawn screen, the tool tips and the loading page it drives that no
// page face carries. The program's answer lives in app/; tests give their own.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"

namespace orka::tes2::world {
class IObject;
}

namespace orka::ks {
class IHudSubmarine;
}

namespace orka::menus {

// One tool tip as the step offers it: the key lines are filled with the key
// names of these player inputs first. Small is false, priority 2, once true.
struct StatusTip {
  int32_t index = 0;
  std::string textKey;
  float time = 0.0f;
  std::vector<int32_t> keyInputs;
};

// The soldier's kit pictures: its health bars and its weapons in slot order.
struct KitIcons {
  std::string healthBar;
  std::string healthBarFull;
  std::vector<std::string> weapons;
  // The soldier template's standing picture, for a soldier page without a pose.
  std::string standing;
};

// The control groups whose mouse settings the step applies; Plain is
// sensitivity 0.5, not inverted.
enum class MouseGroup { Infantry, LandSea, Air, Plain };

class IInGameStatus {
 public:
  // The game's status values.
  static constexpr int32_t c_playing = 1, c_endGame = 2, c_preGame = 3, c_paused = 4;
  // The play modes.
  static constexpr int32_t c_ctf = 1, c_conquest = 2, c_teamDeathmatch = 3, c_coop = 4, c_objective = 5;

  virtual ~IInGameStatus() = default;

  // ---- the game ----
  virtual bool hasLocalPlayer() = 0;
  virtual bool gameExists() = 0;
  // One of the status values above; anything else without a game.
  virtual int32_t getGameStatus() = 0;
  virtual int32_t getPlayMode() = 0;
  // Players the game needs to start a round, and the players it has.
  virtual int32_t getPlayersNeeded() { return 0; }
  virtual int32_t getPlayerCount() { return 0; }
  // Whole seconds on the game clock; under 1: the round has no end.
  virtual int32_t getRoundEndTime() { return 0; }
  virtual float getGameClock() { return 0.0f; }

  // ---- the local player ----
  virtual bool isLocalPlayerAlive() = 0;
  virtual int32_t getLocalPlayerTeam() { return 0; }
  virtual float getRespawnDelay() { return 0.0f; }
  virtual bool isFlagCarrier() { return false; }
  virtual float getHitIndicationTime() { return 0.0f; }
  // The player the dead local player's camera follows; -1 none.
  virtual int32_t getChaseTarget() { return -1; }
  // A player's name and his soldier's armor (maximum 0: none); false when no such player.
  virtual bool findPlayer(int32_t /*id*/, std::string& /*name*/, float& /*hitPoints*/, float& /*maximum*/) {
    return false;
  }
  // The own soldier's kit number; -1 without a soldier.
  virtual int32_t getSoldierKit() { return -1; }
  // The object the local player controls (null: none), and whether that is his own soldier.
  virtual tes2::world::IObject* getControlledObject() { return nullptr; }
  virtual bool controlsOwnSoldier() { return true; }
  virtual tes2::Vec3 getControlledPosition() { return {}; }
  // The controlled object's world transform (for the turret icon); false without one.
  virtual bool readControlledTransform(tes2::Mat4& /*transform*/) { return false; }
  // A controlled soldier's pose (0 standing, 1 crouching, 2 lying) and its
  // template's icon for it, and its parachute flag; false: no soldier is controlled.
  virtual bool readSoldierPose(int32_t& /*pose*/, std::string& /*icon*/, bool& /*parachute*/) { return false; }
  // The id of the control map bound to the local player; -1 without one.
  virtual int32_t getControlMapId() { return -1; }
  // The vehicle category of the controlled object's player control object
  // template (0 land, 1 sea, 2 air); -1 without one.
  virtual int32_t getControlledVehicleCategory() { return -1; }
  // Whether the controlled object's player control object template has the turret icon.
  virtual bool controlledHasTurret() { return false; }
  // The controlled player control object when it reports a submarine position; null otherwise.
  virtual ks::IHudSubmarine* getControlledSubmarine() { return nullptr; }
  // The own soldier's kit template's pictures; false without a kit template.
  virtual bool readKitIcons(KitIcons& /*icons*/) { return false; }
  // The own soldier's armor; false without one.
  virtual bool readSoldierArmor(float& /*hitPoints*/, float& /*maximum*/) { return false; }
  // The controlled object's armor, else its root parent's; false without one.
  virtual bool readControlledArmor(float& /*hitPoints*/, float& /*minimum*/, float& /*maximum*/) { return false; }

  // ---- options and input ----
  // The general options' "ToolTip" and "RadioToolTip".
  virtual bool toolTipsOn() { return false; }
  virtual bool radioToolTipsOn() { return false; }
  // The sound options' effects volume, 0..1.
  virtual float getEffectsVolume() { return 1.0f; }
  // The controls page's key name of a player input.
  virtual std::u16string getInputKeyName(int32_t /*input*/) { return {}; }
  // The interface mouse settings (not inverted, the interface sensitivity).
  virtual void applyInterfaceMouse() {}
  // A control group's mouse settings (its invert flag and sensitivity).
  virtual void applyMouse(MouseGroup /*group*/) {}
  // The "Default" sound group's volume.
  virtual void setGameVolume(float /*volume*/) {}
  // The application's input hold-off counter.
  virtual void holdInput(int32_t /*steps*/) {}
  // The level's maximum view distance (-1: none), the video options'
  // "Viewdistance" (percent of it), and the game's view distance.
  virtual float getMaxViewDistance() { return -1.0f; }
  virtual int32_t getViewDistancePercent() { return 100; }
  virtual float getViewDistance() { return 0.0f; }
  virtual void setViewDistance(float /*distance*/) {}
  // The full-screen map closed and the application's full-map request cleared.
  virtual void closeFullscreenMap() {}

  // ---- loading page ----
  // "ShowLoadingText": a level is loading.
  virtual bool isLoadingTextShown() { return false; }
  virtual void clearLoadingStarted() {}

  // ---- debriefing ----
  virtual void hideDebriefing() {}
  // Scoreboard and debriefing times back to a new round's.
  virtual void resetDebriefingRound() {}

  // ---- tool tips ----
  virtual void showTip(const StatusTip& /*tip*/) {}
  virtual void queueTip(const StatusTip& /*tip*/) {}
  // Shows the first queued tip when none shows; false when nothing was shown.
  virtual bool showQueuedTip() { return false; }

  // ---- spawn screen ----
  virtual int32_t getSpawnKit() { return -1; }
  virtual void setSpawnKit(int32_t /*kit*/) {}
  virtual void setSpawnAlive(bool /*alive*/) {}
  // The local player died: the screen opens when its delay ends.
  virtual void armSpawnScreen() {}
  // The local player spawned: the screen's countdown, team change and spawn text reset.
  virtual void spawned() {}
  // The player closed the screen himself (cleared on spawning).
  virtual void setSpawnClosedByPlayer(bool /*closed*/) {}
  virtual void updateSpawnText(float /*frameTime*/) {}
  // Opens the screen when the round's end asked for it once the respawn delay is over.
  virtual void reopenSpawnScreen() {}
  virtual bool isSpawnScreenActive() { return false; }
  // Withdraws a kit-change offer the player can no longer take.
  virtual void checkKitChange() {}
};

}  // namespace orka::menus
