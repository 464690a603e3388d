// The game and player input steps of the main loop. A held input acts once:
// its latch stays latched for the step after one in which it was pressed.
#include <algorithm>
#include <iterator>

#include "app/AppHosts.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Localization.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/InputState.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"
#include "engine/world/Camera.h"
#include "engine/world/IGame.h"
#include "engine/world/IPlayer.h"
#include "game/score/ScoreManager.h"
#include "menus/PageManagers.h"

namespace orka::ks {

namespace {

using namespace tes2::io;
using tes2::world::g_game;

constexpr int c_latchItem = 0;
constexpr int c_latchAltFire = 1;
constexpr int c_latchSayAll = 2;
constexpr int c_latchSayTeam = 3;
constexpr int c_latchRadio = 3;  // + the radio entry 1..8
constexpr int32_t c_chatCloseSkipSteps = 5;
constexpr int32_t c_maxMouseHoldSteps = 5;
constexpr uint8_t c_sectionSign = 0xA7;

template <int N>
void clearValues(InputStateRecord<N>& state) {
  std::fill(std::begin(state.values), std::end(state.values), 0.0f);
}

// Sets a mapped input to 0.
template <int N>
void consume(InputStateRecord<N>& state, int input) {
  state.setInput(input, 0.0f);
}

int32_t gameStatus() { return g_game ? g_game->getGameStatus() : 0; }

IInputDevice* device(int bit) { return g_inputDeviceManager ? g_inputDeviceManager->getDevice(bit) : nullptr; }

bool mouseFirstButtonDown() {
  auto* mouse = tes2::queryAs<IAxisDevice>(device(IDFMouse), IID_IAxisDevice);
  return mouse && mouse->isButtonDown(IDButton_0);
}

bool enterKeyDown() {
  auto* keyboard = tes2::queryAs<IKeyboardDevice>(device(IDFKeyboard), IID_IKeyboardDevice);
  return keyboard && keyboard->isKeyDown(IDKey_Enter);
}

// The tool-tip page's title and "key: text" line.
void showToolTipNotice(IMenuInput& menu, const char* titleKey, const char* textKey) {
  tes2::Localization& lexicon = tes2::localization();
  menu.setToolTipText(lexicon.lookupWide(titleKey), menu.getToolTipKeyName() + u": " + lexicon.lookupWide(textKey));
}

}  // namespace

void Setup::handleGameInput(GameInputState& state) {
  if (inputSkipSteps > 0) {
    clearValues(state);
    --inputSkipSteps;
    return;
  }
  auto setLatch = [this](int n) { keyLatches[n].time = inputClock; };
  auto updateLatch = [this](int n) { keyLatches[n].latched = keyLatches[n].time == inputClock; };
  OldConsole* console = getMainConsole();

  if (isConsoleVisible()) {
    if (console) console->handleGameInput(state);
  } else if (chatActive) {
    if (keyLatches[c_latchSayAll].latched || keyLatches[c_latchSayTeam].latched) {
      // The key that opened the line is still down: it must not type into it.
      clearValues(state);
      uint8_t c = 0;
      while (keyCharacterQueue.take(c) && c != 0) {
      }
    } else if (menu) {
      std::u16string typed;
      uint8_t c = 0;
      while (keyCharacterQueue.take(c))
        if (c != c_sectionSign && c != 0) typed += static_cast<char16_t>(c);
      if (menu->editChatLine(state, typed)) {
        clearValues(state);
        inputSkipSteps = c_chatCloseSkipSteps;
        return;
      }
    }
    updateLatch(c_latchSayAll);
    updateLatch(c_latchSayTeam);
    inputClock += stepLength;
  } else {
    tes2::world::IPlayer* localPlayer = menu ? menu->getLocalPlayer() : nullptr;
    if (!menuShown && localPlayer && !toolHandler().isTerrainEditorActive() && !toolHandler().isAnyToolActive()) {
      auto* values = tes2::world::gameValuesOf(localPlayer);
      const bool alive = !values || values->isAlive();
      if (!alive && menu->isHudActive() && menu->isMultiplayer()) {
        if (state.isPressed(c_GISayAll)) {
          setLatch(c_latchSayAll);
          keyLatches[c_latchSayAll].latched = true;
          menu->openSayAllChat();
        }
        if (state.isPressed(c_GISayTeam)) {
          setLatch(c_latchSayTeam);
          keyLatches[c_latchSayTeam].latched = true;
          menu->openSayTeamChat();
        }
      }
      if (menu->isInGameMenuActive() && state.isPressed(c_GIInGameMenu) && !alive) {
        menu->closeInGameMenu();
        consume(state, c_GIInGameMenu);
      }
      const bool loading = menu->getShowLoadingText();
      if (!loading) menu->setScoreboardState(state.isPressed(c_GIShowScoreBoard) ? 1 : 0);
      if (state.isPressed(c_GIShowScoreBoard) && gameStatus() == tes2::world::GSEndGame && !loading) {
        scoreboardLatchTime = inputClock;
        if (!scoreboardLatchFlag) menu->toggleDebriefingDetails();
      }
      scoreboardLatchFlag = scoreboardLatchTime == inputClock ? 1 : 0;
      if (state.isPressed(c_GIScreenShot) && display) display->createBackBufferImage();
      if (state.isPressed(c_GIToolTip) && menu->isInGameMenuActive() && menu->isToolTipShown()) {
        menu->hideToolTip();
        showToolTipNotice(*menu, "TOOLTIP_ON", "TOOLTIP_TURN_OFF");
      }
    }

    if (gameRunning && menu) {
      if (state.isPressed(c_GIMenu) && !menu->isCapturingKey() && !(menu->getPendingVideoChanges() > 0.0f) &&
          !(menu->getFadeTime() > 0.0f)) {
        if (menu->isInGame() && !menu->isExitPending()) {
          toggleMenuOverGame();
        } else if (menu->isExitPending()) {
          menu->exit();
        }
      }
      if (gameStatus() == tes2::world::GSEndGame) {
        if (ScoreManager* scores = scoreManager()) {
          if (dedicated)
            dedicatedConsoleVisible = false;
          else if (display)
            display->setConsoleVisible(false);
          menu->updateDebriefing(scores->getWinner());
        }
      }
      if (state.isPressed(c_GIInGameMenu)) menu->setChangeTeamPageActive(!menu->isInGameMenuActive());
    }

    if (state.isPressed(c_GITogglePause) && !menuShown) toggleGamePause(true);
  }

  if (console) console->runScriptKeys(state);

  if (state.isPressed(c_GIToggleConsole) &&
      ((menu && menu->isInGameOrLoadingMenu()) || (g_game && dedicated)) && !(menu && menu->getShowPassword())) {
    bool shown = false;
    if (dedicated) {
      dedicatedConsoleVisible = !dedicatedConsoleVisible;
      shown = dedicatedConsoleVisible;
    } else if (display) {
      display->setConsoleVisible(!display->consoleVisible);
      shown = display->consoleVisible;
    }
    keyCharacterQueue.clear();
    if (shown && menu) menu->setScoreboardState(0);
  }

  if (menuShown && menu) {
    if (menu->isCapturingKey() && menu->captureKey(state)) {
      clearValues(state);
      return;
    }
    menu->stepMenus(stepLength, static_cast<float>(stepCount));
  }
  if (menu) menu->handleGameInput(stepLength, state);
  if (state.isPressed(c_GIQuit)) quitRequested = true;
  if (menu) {
    if (state.isPressed(c_GIDown)) menu->updateHostSelection();
    if (state.isPressed(c_GIUp)) menu->updateHostSelection();
  }
}

void Setup::toggleMenuOverGame() {
  menu->startFade();
  const bool opening = !menuShown;
  if (gameMode == GMSingle) {
    if (opening) {
      statusWhenMenuOpened = gameStatus();
      if (statusWhenMenuOpened != tes2::world::GSPaused) toggleGamePause(false);
    } else if (gameStatus() != statusWhenMenuOpened) {
      toggleGamePause(false);
    }
  }
  if (opening)
    menu->playMenuMusic(1);
  else
    menu->clearMenuRequests();
  menuShown = !menuShown;
}

void Setup::resumeGameFromMenu() {
  if (menuShown && gameRunning && menu && menu->isInGame() && !menu->isExitPending()) toggleMenuOverGame();
}

void Setup::handlePlayerInput(PlayerInputState& state, int32_t playerId) {
  if (inputSkipSteps > 0) {
    clearValues(state);
    --inputSkipSteps;
    return;
  }
  auto setLatch = [this](int n) { keyLatches[n].time = inputClock; };
  auto updateLatch = [this](int n) { keyLatches[n].latched = keyLatches[n].time == inputClock; };

  if (!isConsoleVisible()) {
    if (menu && (menu->isSayAllOpen() || menu->isSayTeamOpen())) {
      // Looking around and the throttle survive an open chat line.
      const int kept[] = {c_PIMouseLookX, c_PIMouseLookY, c_PICameraX, c_PICameraY};
      float values[4];
      for (int i = 0; i < 4; ++i) values[i] = state.values[kept[i]];
      clearValues(state);
      for (int i = 0; i < 4; ++i) state.setInput(kept[i], values[i]);
      state.setInput(c_PIThrottle, heldThrottle);
    }

    // Input hold after a menu page closed.
    if (mouseHoldSteps > 0 && mouseFirstButtonDown()) mouseHoldTime = inputClock;
    mouseHoldSteps += mouseHoldTime == inputClock ? 1 : -1;
    mouseHoldSteps = std::clamp(mouseHoldSteps, 0, c_maxMouseHoldSteps);
    if (mouseHoldSteps > 0) {
      inputClock += stepLength;
      return;
    }

    if (menu) {
      IMenuInput& pages = *menu;
      if (pages.isHudMessageWaitingForEnter()) {
        if (enterKeyDown()) pages.acknowledgeHudMessage();
        clearValues(state);
      }
      if (!pages.getShowLoadingText()) pages.setScoreboardState(state.isPressed(c_PIShowScoreBoard) ? 1 : 0);
      if (state.isPressed(c_PIZoomMap)) pages.cycleMapZoom();
      if (state.isPressed(c_PIMap)) menu->toggleFullscreenMap();
      for (int entry = 0; entry < 5; ++entry) {
        const int input = c_PIMenuSelect1 + entry;
        if (!state.isPressed(input)) continue;
        if (pages.isInGameMenuSelecting() && pages.isChoiceOpen()) {
          consume(state, input);
          pages.setChosenEntry(entry);
          pages.chooseEntry();
        }
        pages.refreshSpawnMap();
      }
      if (state.isPressed(c_PIMenuSelect6)) pages.refreshSpawnMap();
      // A position key that no menu took: the vehicle's occupant names follow the seat change.
      menus::InGameManager* inGame = menus::inGameManager();
      if (menus::IVehiclePage* vehicle = inGame ? inGame->getVehiclePage() : nullptr) {
        for (int entry = 0; entry < 6; ++entry)
          if (state.isPressed(c_PIMenuSelect1 + entry)) vehicle->onSeatKey();
      }
      if (state.isPressed(c_PIToolTip)) {
        if (pages.isToolTipShown()) {
          pages.hideToolTip();
          showToolTipNotice(pages, "TOOLTIP_ON", "TOOLTIP_TURN_OFF");
        } else {
          if (!pages.getToolTipsOn()) {
            pages.setToolTipsOn(true);
            showToolTipNotice(pages, "TOOLTIP_ON", "TOOLTIP_TURN_OFF");
          } else {
            pages.setToolTipsOn(false);
            showToolTipNotice(pages, "TOOLTIP_OFF", "TOOLTIP_TURN_ON");
            pages.markToolTipClosing();
          }
          pages.saveGeneralOptions();
        }
      }
    }
    if (state.isPressed(c_PIScreenShot) && display) display->createBackBufferImage();
    if (menu) {
      IMenuInput& pages = *menu;
      if (state.isPressed(c_PISayAll) && pages.isMultiplayer()) {
        heldThrottle = state.hasInput(c_PIThrottle) ? state.values[c_PIThrottle] : 0.0f;
        setLatch(c_latchSayAll);
        pages.openSayAllChat();
      }
      updateLatch(c_latchSayAll);
      if (state.isPressed(c_PISayTeam) && pages.isMultiplayer()) {
        heldThrottle = state.hasInput(c_PIThrottle) ? state.values[c_PIThrottle] : 0.0f;
        setLatch(c_latchSayTeam);
        pages.openSayTeamChat();
      }
      updateLatch(c_latchSayTeam);

      // In artillery mode the item keys cycle the placed cameras and alternate fire switches their view.
      const bool artillery = pages.isArtilleryMode();
      if (state.isPressed(c_PINextItem)) {
        if (artillery) {
          pages.nextArtilleryCamera();
        } else if (pages.canSwitchItem()) {
          pages.selectNextItem();
        } else if (pages.isChoiceOpen()) {
          pages.nextEntry();
        } else {
          pages.itemSelectionNext();
          setLatch(c_latchItem);
        }
      }
      if (state.isPressed(c_PIPrevItem)) {
        if (artillery) {
          pages.previousArtilleryCamera();
        } else if (pages.canSwitchItem()) {
          pages.selectPreviousItem();
        } else if (pages.isChoiceOpen()) {
          pages.previousEntry();
        } else {
          pages.itemSelectionPrevious();
          setLatch(c_latchItem);
        }
      }
      const bool fire = state.isPressed(c_PIFire);
      bool altFire = state.isPressed(c_PIAltFire);
      // The weapon row being browsed takes either button: its choice's item key, and neither fires nor zooms.
      const int32_t rowSlot = (fire || altFire) && !keyLatches[c_latchItem].latched && !artillery &&
                                      pages.canSwitchItem()
                                  ? pages.selectLastItem()
                                  : -1;
      if (rowSlot >= 0) {
        consume(state, c_PIFire);
        consume(state, c_PIAltFire);
        if (rowSlot >= 1 && rowSlot <= 6) state.setInput(c_PIMenuSelect1 + rowSlot - 1, 1.0f);
        setLatch(c_latchItem);
        altFire = false;
      } else if (fire || altFire) {
        if (keyLatches[c_latchItem].latched) {
          setLatch(c_latchItem);
          consume(state, c_PIFire);
          consume(state, c_PIAltFire);
        } else if (pages.isItemSelectionOpen() && !pages.isItemSelectionClosing()) {
          consume(state, c_PIFire);
          consume(state, c_PIAltFire);
          const int32_t entry = pages.getItemSelectionEntry();
          if (entry == lastItemSelection) {
            pages.confirmItemSelection();
          } else {
            if (entry >= 1 && entry <= 6) state.setInput(c_PIMenuSelect1 + entry - 1, 1.0f);
            setLatch(c_latchItem);
          }
        } else if (pages.isChoiceOpen()) {
          consume(state, c_PIFire);
          consume(state, c_PIAltFire);
          pages.chooseEntry();
        } else if (fire) {
          pages.markFire();
        }
      }
      updateLatch(c_latchItem);
      if (altFire) {
        setLatch(c_latchAltFire);
        if (!keyLatches[c_latchAltFire].latched && artillery) pages.toggleArtilleryView();
      }
      updateLatch(c_latchAltFire);

      if (pages.isRadioMenuShown()) {
        for (int number = 1; number <= 8; ++number) {
          const bool pressed = state.isPressed(c_PIRadio1 + number - 1) || (number == 8 && state.isPressed(c_PICommunication));
          if (!pressed) continue;
          setLatch(c_latchRadio + number);
          if (!keyLatches[c_latchRadio + number].latched) pages.selectRadioEntry(number);
          break;
        }
      }
    }
    for (int n = 1; n <= 8; ++n) updateLatch(c_latchRadio + n);
    inputClock += stepLength;
  }

  if (!g_game) return;
  if (mouseLook) {
    tes2::world::IPlayer* player = g_game->getPlayer(playerId);
    tes2::world::ICamera* camera = player ? player->getCamera() : nullptr;
    if (camera && camera->isMouseLookToggled()) {
      if (state.isPressed(c_PIMouseLook)) {
        state.setInput(c_PIYaw, 0.0f);
        state.setInput(c_PIPitch, 0.0f);
        state.setInput(c_PIRoll, 0.0f);
      } else {
        state.setInput(c_PIMouseLookX, 0.0f);
        state.setInput(c_PIMouseLookY, 0.0f);
      }
    }
  }
  g_game->addPlayerInput(playerId, state);
}

}  // namespace orka::ks
