#pragma once
// What the input steps read and call of the menu host, its pages and the
// in-game HUD pages. The menus are built elsewhere; every body here answers
// as a menu with no page open would, so a menu that does not care about a
// call need not override it.
#include <cstdint>
#include <string>

namespace orka::tes2::io {
class GameInputState;
}
namespace orka::tes2::world {
class IPlayer;
}

namespace orka::ks {

class IMenuInput {
 public:
  virtual ~IMenuInput() = default;

  // The menu host's state.
  virtual bool isSayAllOpen() { return false; }
  virtual bool isSayTeamOpen() { return false; }
  // Seconds of the running menu fade.
  virtual float getFadeTime() { return 0.0f; }
  // Cleared while the in-game menu page opens, set when it closes.
  virtual bool isHudActive() { return true; }
  virtual bool isExitPending() { return false; }
  virtual bool isMultiplayer() { return false; }
  virtual tes2::world::IPlayer* getLocalPlayer() { return nullptr; }

  // The menu host's operations.
  virtual bool isInGame() { return false; }
  virtual void startFade() {}
  // Asks for the end of the program.
  virtual void exit() {}
  virtual void clearMenuRequests() {}
  virtual bool isInGameOrLoadingMenu() { return false; }
  virtual void stepMenus(float /*stepLength*/, float /*steps*/) {}
  virtual void handleGameInput(float /*stepLength*/, tes2::io::GameInputState& /*state*/) {}
  virtual void playMenuMusic(int32_t /*which*/) {}
  virtual void setPauseMessageShown(bool /*shown*/) {}
  virtual void cycleMapZoom() {}
  virtual void setScoreboardState(int32_t /*state*/) {}
  // The host page takes the selected entry of whichever list has a valid selection.
  virtual void updateHostSelection() {}

  // The open chat line takes the step and the typed characters; true when the line closed.
  virtual bool editChatLine(tes2::io::GameInputState& /*state*/, const std::u16string& /*typed*/) { return false; }
  virtual void openSayAllChat() {}
  virtual void openSayTeamChat() {}

  // The soldier's items: the HUD's weapon row can be browsed (it shows and the
  // local player is on foot); the item keys move its highlight.
  virtual bool canSwitchItem() { return false; }
  virtual void selectNextItem() {}
  virtual void selectPreviousItem() {}
  // A new fire or alternative-fire press while the row is browsed: the slot
  // whose item key the step presses, 0 when the row closed without a switch,
  // -1 when the row does not take the press.
  virtual int32_t selectLastItem() { return -1; }
  virtual void markFire() {}

  // The option pages.
  virtual bool isCapturingKey() { return false; }
  // True when the key capture took the step.
  virtual bool captureKey(tes2::io::GameInputState& /*state*/) { return false; }
  // Bits of video changes not yet applied.
  virtual float getPendingVideoChanges() { return 0.0f; }
  virtual bool getToolTipsOn() { return true; }
  virtual void setToolTipsOn(bool /*on*/) {}
  // Writes the general options file.
  virtual void saveGeneralOptions() {}
  // The name of the key bound to the tool-tip input.
  virtual std::u16string getToolTipKeyName() { return {}; }

  // The join page.
  virtual bool getShowLoadingText() { return false; }
  virtual bool getShowPassword() { return false; }

  // The in-game menu page.
  virtual bool isInGameMenuActive() { return false; }
  virtual void closeInGameMenu() {}
  virtual bool isInGameMenuSelecting() { return false; }
  virtual bool isChoiceOpen() { return false; }
  // The entry counted from 0.
  virtual void setChosenEntry(int32_t /*entry*/) {}
  virtual void chooseEntry() {}
  virtual void nextEntry() {}
  virtual void previousEntry() {}

  // The item selection page.
  virtual bool isItemSelectionOpen() { return false; }
  virtual bool isItemSelectionClosing() { return false; }
  // 1 to 6.
  virtual int32_t getItemSelectionEntry() { return 1; }
  virtual void itemSelectionNext() {}
  virtual void itemSelectionPrevious() {}
  virtual void confirmItemSelection() {}

  // The other HUD pages.
  virtual bool isRadioMenuShown() { return false; }
  virtual void selectRadioEntry(int32_t /*number*/) {}
  virtual bool isToolTipShown() { return false; }
  virtual void hideToolTip() {}
  virtual void setToolTipText(const std::u16string& /*title*/, const std::u16string& /*text*/) {}
  virtual void markToolTipClosing() {}
  virtual void toggleDebriefingDetails() {}
  virtual void updateDebriefing(int32_t /*winner*/) {}
  virtual bool isHudMessageWaitingForEnter() { return false; }
  virtual void acknowledgeHudMessage() {}
  virtual void refreshSpawnMap() {}

  // The artillery camera controls.
  virtual bool isArtilleryMode() { return false; }
  virtual void nextArtilleryCamera() {}
  virtual void previousArtilleryCamera() {}
  virtual void toggleArtilleryView() {}
  virtual void setChangeTeamPageActive(bool /*active*/) {}
};

}  // namespace orka::ks
