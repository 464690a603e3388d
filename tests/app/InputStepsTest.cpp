// The game and player input steps on the application object, with a menu,
// a game root and a mouse of the test's own: held inputs act once, closing
// a chat line or a menu page holds input back, and pausing around the menu.
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "app/AppHosts.h"
#include "app/Setup.h"
#include "engine/input/InputDeviceIds.h"
#include "engine/io/IInputDevice.h"
#include "engine/io/InputState.h"
#include "engine/io/IoGlobals.h"
#include "engine/world/IGame.h"
#include "tests/common/StubGame.h"
#include "tests/menus/menuhost/PageDoubles.h"

namespace orka::ks {
namespace {

using namespace tes2::io;
namespace world = tes2::world;

class FakeMenu final : public IKsMenu {
 public:
  explicit FakeMenu(Setup& setup) : m_setup(setup) {}
  bool getFullscreenMap() override { return false; }
  void toggleFullscreenMap() override {}
  void toggleDebugMap() override {}

  bool isSayAllOpen() override { return sayAllOpen; }
  bool isMultiplayer() override { return multiplayer; }
  bool isInGame() override { return inGame; }
  float getFadeTime() override { return fadeTime; }
  float getPendingVideoChanges() override { return pendingVideoChanges; }
  bool isCapturingKey() override { return capturingKey; }
  void startFade() override { ++fades; }
  void playMenuMusic(int32_t) override { ++musicStarts; }
  void clearMenuRequests() override { ++requestClears; }
  void handleGameInput(float, GameInputState&) override { ++gameInputs; }
  // As the chat line does: the line is open and the application knows it.
  void openSayAllChat() override {
    ++sayAllOpens;
    sayAllOpen = true;
    m_setup.chatActive = true;
  }
  bool editChatLine(GameInputState&, const std::u16string& typed) override {
    edits.push_back(typed);
    if (!closeOnEdit) return false;
    sayAllOpen = false;
    m_setup.chatActive = false;
    return true;
  }
  bool isRadioMenuShown() override { return radioShown; }
  void selectRadioEntry(int32_t number) override { radioSelections.push_back(number); }
  bool isItemSelectionOpen() override { return itemSelectionOpen; }
  int32_t getItemSelectionEntry() override { return itemEntry; }
  void confirmItemSelection() override { ++confirms; }
  void markFire() override { ++fireMarks; }
  bool isHudMessageWaitingForEnter() override { return waitingForEnter; }
  bool canSwitchItem() override { return itemsSwitch; }
  void selectNextItem() override { calls.push_back("next item"); }
  void selectPreviousItem() override { calls.push_back("previous item"); }
  int32_t selectLastItem() override {
    calls.push_back("last item");
    return rowSlot;
  }
  bool isArtilleryMode() override { return artilleryMode; }
  void nextArtilleryCamera() override { calls.push_back("next camera"); }
  void previousArtilleryCamera() override { calls.push_back("previous camera"); }
  void toggleArtilleryView() override { calls.push_back("view"); }
  bool isInGameMenuSelecting() override { return choiceOpen; }
  bool isChoiceOpen() override { return choiceOpen; }
  void setChosenEntry(int32_t entry) override { calls.push_back("entry " + std::to_string(entry)); }

  bool sayAllOpen = false;
  bool multiplayer = true;
  bool inGame = true;
  float fadeTime = 0.0f;
  float pendingVideoChanges = 0.0f;
  bool capturingKey = false;
  bool closeOnEdit = false;
  bool radioShown = false;
  bool itemSelectionOpen = false;
  bool waitingForEnter = false;
  bool artilleryMode = false;
  bool itemsSwitch = false;
  // What the weapon row answers a fire press: -1 it does not take it.
  int32_t rowSlot = -1;
  bool choiceOpen = false;
  std::vector<std::string> calls;
  int32_t itemEntry = 1;
  int fades = 0, musicStarts = 0, requestClears = 0, gameInputs = 0, sayAllOpens = 0, confirms = 0, fireMarks = 0;
  std::vector<std::u16string> edits;
  std::vector<int32_t> radioSelections;

 private:
  Setup& m_setup;
};

// A served game: it keeps its status and counts the player input it is handed.
class ServedGame final : public tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == world::IID_IGame || iid == world::IID_IGameServer ? this : nullptr;
  }
  int32_t getGameStatus() override { return status; }
  void setGameStatus(int32_t value) override { status = value; }
  void addPlayerInput(int32_t, const PlayerInputState& input) override {
    ++inputs;
    last = input;
  }

  int32_t status = world::GSPlaying;
  int inputs = 0;
  PlayerInputState last;
};

class FakeMouse final : public IAxisDevice {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == IID_IInputDevice || iid == IID_IAxisDevice ? this : nullptr;
  }
  int getType() override { return IDTMouse; }
  bool setCooperativeLevel(bool) override { return true; }
  bool isNonExclusive() override { return true; }
  bool acquire() override { return true; }
  bool unacquire() override { return true; }
  void update(float) override {}
  bool isAcquired() override { return true; }
  int getNumAxes() override { return 3; }
  float getAxis(int, bool) override { return 0.0f; }
  void setInvertAxis(int, bool) override {}
  bool getInvertAxis(int) override { return false; }
  void setAxisScale(int, float) override {}
  float getAxisScale(int) override { return 1.0f; }
  void setAxisOffset(int, float) override {}
  float getAxisOffset(int) override { return 0.0f; }
  int getNumButtons() override { return 3; }
  bool isButtonDown(uint32_t mask) override { return (buttons & mask) != 0; }
  bool wasButtonPressed(uint32_t) override { return false; }
  bool wasButtonReleased(uint32_t) override { return false; }

  uint32_t buttons = 0;
};

class FakeDevices final : public IInputDeviceManager {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  bool init(int&) override { return true; }
  IInputDevice* getDevice(int bit) override { return bit == IDFMouse ? &mouse : nullptr; }
  int getDeviceMask() override { return IDFMouse; }
  bool acquire(int) override { return true; }
  bool unacquire(int) override { return true; }
  void update(float) override {}
  int getCreatedMask() override { return IDFMouse; }

  FakeMouse mouse;
};

template <class State>
State pressing(std::initializer_list<int> inputs) {
  State state;
  for (int input : inputs) {
    state.setHasInput(input, true);
    state.setInput(input, 1.0f);
  }
  return state;
}

class InputSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    menu = new FakeMenu(setup);
    setup.menu.reset(menu);
    world::g_game = &game;
    g_inputDeviceManager = &devices;
  }
  void TearDown() override {
    world::g_game = nullptr;
    g_inputDeviceManager = nullptr;
  }
  // One input step: the game inputs, then local player 0's.
  void step(GameInputState gameInput, PlayerInputState playerInput) {
    setup.handleGameInput(gameInput);
    setup.handlePlayerInput(playerInput, 0);
  }
  void step(PlayerInputState playerInput) { step(GameInputState(), playerInput); }

  ks::Setup setup;
  FakeMenu* menu = nullptr;
  ServedGame game;
  FakeDevices devices;
};

TEST_F(InputSteps, HeldSayAllOpensTheChatOnceAndDoesNotTypeIntoIt) {
  PlayerInputState sayAll = pressing<PlayerInputState>({c_PISayAll});
  sayAll.setHasInput(c_PIThrottle, true);
  sayAll.setInput(c_PIThrottle, 0.75f);
  step(sayAll);
  EXPECT_EQ(menu->sayAllOpens, 1);
  EXPECT_EQ(setup.heldThrottle, 0.75f);

  // What the key typed, a separator, then what came after.
  for (uint8_t c : {uint8_t('y'), uint8_t(0), uint8_t('a'), uint8_t(0xA7), uint8_t('b')}) setup.keyCharacterQueue.push(c);
  step(pressing<GameInputState>({c_GISayAll}), sayAll);
  EXPECT_EQ(menu->sayAllOpens, 1);
  EXPECT_TRUE(menu->edits.empty());
  EXPECT_EQ(setup.keyCharacterQueue.size(), 3);
  // Only looking around and the throttle reach the game while the line is open.
  EXPECT_EQ(game.inputs, 2);
  EXPECT_FALSE(game.last.isPressed(c_PISayAll));
  EXPECT_EQ(game.last.values[c_PIThrottle], 0.75f);

  step(sayAll);
  ASSERT_EQ(menu->edits.size(), 1u);
  EXPECT_EQ(menu->edits[0], u"ab");
  EXPECT_EQ(menu->sayAllOpens, 1);
}

TEST_F(InputSteps, ClosingTheChatLineDiscardsTheNextFiveHandlerCalls) {
  setup.chatActive = true;
  menu->closeOnEdit = true;
  GameInputState quit = pressing<GameInputState>({c_GIQuit});
  setup.handleGameInput(quit);
  EXPECT_FALSE(quit.isPressed(c_GIQuit));
  EXPECT_EQ(setup.inputSkipSteps, 5);

  const PlayerInputState fire = pressing<PlayerInputState>({c_PIFire});
  for (int call = 0; call < 5; ++call) {
    if (call % 2 == 0) {
      PlayerInputState state = fire;
      setup.handlePlayerInput(state, 0);
      EXPECT_FALSE(state.isPressed(c_PIFire)) << call;
    } else {
      GameInputState state = quit = pressing<GameInputState>({c_GIQuit});
      setup.handleGameInput(state);
      EXPECT_FALSE(state.isPressed(c_GIQuit)) << call;
    }
  }
  EXPECT_EQ(game.inputs, 0);
  EXPECT_EQ(menu->gameInputs, 0);
  EXPECT_FALSE(setup.quitRequested);

  GameInputState state = pressing<GameInputState>({c_GIQuit});
  setup.handleGameInput(state);
  EXPECT_TRUE(setup.quitRequested);
  EXPECT_EQ(menu->gameInputs, 1);
}

TEST_F(InputSteps, RadioKeysSelectOncePerPressAndTheLowerNumberWins) {
  menu->radioShown = true;
  const struct {
    std::initializer_list<int> held;
    std::vector<int32_t> selected;
  } steps[] = {
      {{c_PIRadio2, c_PIRadio5}, {2}},
      {{c_PIRadio2, c_PIRadio5}, {}},
      {{}, {}},
      {{c_PIRadio5}, {5}},
      {{c_PICommunication}, {8}},
      {{c_PIRadio8, c_PICommunication}, {}},
  };
  int n = 0;
  for (const auto& s : steps) {
    menu->radioSelections.clear();
    step(pressing<PlayerInputState>(s.held));
    EXPECT_EQ(menu->radioSelections, s.selected) << "step " << n++;
  }
}

TEST_F(InputSteps, InArtilleryModeTheItemKeysCycleCamerasAndAlternateFireSwitchesTheViewOncePerPress) {
  const struct {
    bool artillery;
    std::initializer_list<int> held;
    std::vector<std::string> calls;
  } steps[] = {
      {true, {c_PINextItem}, {"next camera"}},
      {true, {c_PIPrevItem}, {"previous camera"}},
      {true, {c_PIAltFire}, {"view"}},
      {true, {c_PIAltFire}, {}},
      {true, {}, {}},
      {true, {c_PIAltFire}, {"view"}},
      {false, {}, {}},
      {false, {c_PINextItem}, {"next item"}},
      {false, {c_PIAltFire}, {"last item"}},
  };
  menu->itemsSwitch = true;
  int n = 0;
  for (const auto& s : steps) {
    menu->artilleryMode = s.artillery;
    menu->calls.clear();
    step(pressing<PlayerInputState>(s.held));
    EXPECT_EQ(menu->calls, s.calls) << "step " << n++;
  }
}

// The weapon row being browsed takes a fire or alternative-fire press: the
// game gets the item key of its choice and no shot or zoom, also while the
// button stays down; a row that closed without a choice presses no key; one
// that does not take the press leaves it to the weapon.
TEST_F(InputSteps, TheBrowsedWeaponRowTakesEitherFireButtonAndPressesTheItemKeyOfItsChoice) {
  const struct {
    int32_t rowSlot;
    std::initializer_list<int> held;
    int itemKey;  // the c_PIMenuSelect input the game sees, -1 none
    bool fireReaches;
    bool altFireReaches;
  } steps[] = {
      {3, {c_PIFire}, c_PIMenuSelect3, false, false},
      {3, {c_PIFire}, -1, false, false},  // still down: held off, no second choice
      {-1, {}, -1, false, false},
      {0, {c_PIAltFire}, -1, false, false},
      {-1, {}, -1, false, false},
      {2, {c_PIAltFire}, c_PIMenuSelect2, false, false},
      {-1, {}, -1, false, false},
      {-1, {c_PIFire}, -1, true, false},
      {-1, {}, -1, false, false},
      {-1, {c_PIAltFire}, -1, false, true},
  };
  menu->itemsSwitch = true;
  int n = 0;
  for (const auto& s : steps) {
    menu->rowSlot = s.rowSlot;
    PlayerInputState state = pressing<PlayerInputState>(s.held);
    for (int key = c_PIMenuSelect1; key <= c_PIMenuSelect6; ++key) state.setHasInput(key, true);
    step(state);
    for (int key = c_PIMenuSelect1; key <= c_PIMenuSelect6; ++key)
      EXPECT_EQ(game.last.isPressed(key), key == s.itemKey) << "step " << n << " key " << key;
    EXPECT_EQ(game.last.isPressed(c_PIFire), s.fireReaches) << "step " << n;
    EXPECT_EQ(game.last.isPressed(c_PIAltFire), s.altFireReaches) << "step " << n;
    ++n;
  }
}

TEST_F(InputSteps, PlayerInputIsHeldWhileTheMouseButtonStaysDownAfterAMenuPageCloses) {
  // Nothing holds the first steps of the program.
  step(PlayerInputState());
  EXPECT_EQ(game.inputs, 1);

  setup.mouseHoldSteps = 5;  // what the in-game menu page sets as it closes
  devices.mouse.buttons = IDButton_0;
  for (int i = 0; i < 20; ++i) step(pressing<PlayerInputState>({c_PIFire}));
  EXPECT_EQ(game.inputs, 1);

  devices.mouse.buttons = 0;
  int held = 0;
  while (game.inputs == 1 && held < 10) {
    step(pressing<PlayerInputState>({c_PIFire}));
    if (game.inputs == 1) ++held;
  }
  EXPECT_EQ(held, 4);  // the fifth step after the release gets through
  EXPECT_TRUE(game.last.isPressed(c_PIFire));
}

TEST_F(InputSteps, SinglePlayerMenuPausesOnlyAGameThatWasRunning) {
  setup.gameRunning = true;
  setup.gameMode = GMSingle;
  const GameInputState menuKey = pressing<GameInputState>({c_GIMenu});

  // Already paused: neither pauses on opening nor resumes on closing.
  game.status = world::GSPaused;
  step(menuKey, PlayerInputState());
  EXPECT_TRUE(setup.menuShown);
  EXPECT_EQ(menu->musicStarts, 1);
  EXPECT_FALSE(setup.pauseTogglePending);
  step(menuKey, PlayerInputState());
  EXPECT_FALSE(setup.menuShown);
  EXPECT_EQ(menu->requestClears, 1);
  EXPECT_FALSE(setup.pauseTogglePending);
  EXPECT_EQ(game.status, world::GSPaused);

  // Running: the opening arms the pause, the frame's call performs it; closing resumes.
  game.status = world::GSPlaying;
  step(menuKey, PlayerInputState());
  ASSERT_TRUE(setup.pauseTogglePending);
  setup.toggleGamePause(setup.pauseShowMenu);
  EXPECT_EQ(game.status, world::GSPaused);
  step(menuKey, PlayerInputState());
  ASSERT_TRUE(setup.pauseTogglePending);
  setup.toggleGamePause(setup.pauseShowMenu);
  EXPECT_EQ(game.status, world::GSPlaying);
  EXPECT_EQ(menu->fades, 4);
}

TEST_F(InputSteps, MenuKeyWaitsForTheFadeAVideoChangeAndAKeyBeingBound) {
  setup.gameRunning = true;
  const struct {
    float fade;
    float videoChanges;
    bool capturing;
  } blocked[] = {{0.5f, 0.0f, false}, {0.0f, 1.0f, false}, {0.0f, 0.0f, true}};
  for (const auto& b : blocked) {
    menu->fadeTime = b.fade;
    menu->pendingVideoChanges = b.videoChanges;
    menu->capturingKey = b.capturing;
    step(pressing<GameInputState>({c_GIMenu}), PlayerInputState());
    EXPECT_FALSE(setup.menuShown);
    EXPECT_EQ(menu->fades, 0);
  }
}

TEST_F(InputSteps, FireOnTheItemSelectionPageConfirmsOrSelectsWithoutFiring) {
  menu->itemSelectionOpen = true;
  setup.lastItemSelection = 3;
  const PlayerInputState fire = [] {
    PlayerInputState s = pressing<PlayerInputState>({c_PIFire});
    s.setHasInput(c_PIMenuSelect4, true);
    return s;
  }();

  menu->itemEntry = 4;
  step(fire);
  EXPECT_EQ(menu->confirms, 0);
  EXPECT_FALSE(game.last.isPressed(c_PIFire));
  EXPECT_TRUE(game.last.isPressed(c_PIMenuSelect4));

  // Still held: the latch eats it.
  menu->itemEntry = 3;
  step(fire);
  EXPECT_EQ(menu->confirms, 0);
  step(PlayerInputState());
  step(fire);
  EXPECT_EQ(menu->confirms, 1);
  EXPECT_FALSE(game.last.isPressed(c_PIFire));
  EXPECT_EQ(menu->fireMarks, 0);
}

TEST_F(InputSteps, AHudMessageWaitingForEnterSwallowsTheStep) {
  menu->waitingForEnter = true;
  menu->radioShown = true;
  step(pressing<PlayerInputState>({c_PIFire, c_PIRadio1}));
  EXPECT_EQ(menu->fireMarks, 0);
  EXPECT_TRUE(menu->radioSelections.empty());
  EXPECT_FALSE(game.last.isPressed(c_PIFire));

  menu->waitingForEnter = false;
  step(pressing<PlayerInputState>({c_PIFire}));
  EXPECT_EQ(menu->fireMarks, 1);
  EXPECT_TRUE(game.last.isPressed(c_PIFire));
}

TEST_F(InputSteps, TheConsoleKeyOfADedicatedServerFlipsItsConsoleWhichThenTakesTheInput) {
  setup.dedicated = true;
  menu->radioShown = true;
  setup.keyCharacterQueue.push('a');
  step(pressing<GameInputState>({c_GIToggleConsole}), PlayerInputState());
  EXPECT_TRUE(setup.dedicatedConsoleVisible);
  EXPECT_TRUE(setup.keyCharacterQueue.empty());

  // The HUD sees nothing while the console is up; the game still gets the step.
  step(pressing<PlayerInputState>({c_PIRadio1}));
  EXPECT_TRUE(menu->radioSelections.empty());
  EXPECT_TRUE(game.last.isPressed(c_PIRadio1));

  step(pressing<GameInputState>({c_GIToggleConsole}), PlayerInputState());
  EXPECT_FALSE(setup.dedicatedConsoleVisible);
}

// Every position key pressed reaches the vehicle page, and the game still gets it.
TEST_F(InputSteps, PositionKeysRefreshTheVehiclePage) {
  struct Pages : menus::IInGamePageFactory {
    explicit Pages(menus::testing::PageLog& pageLog) : log(pageLog) {}
    std::unique_ptr<menus::IVehiclePage> createVehiclePage(menus::IAmmoPage* ammo, menus::ICrossHairPage* crossHair,
                                                           menus::IHudPage* overheat) override {
      return std::make_unique<menus::testing::VehicleDouble>(log, "vehicle", ammo, crossHair, overheat);
    }
    menus::testing::PageLog& log;
  };
  menus::testing::PageLog log;
  Pages pages(log);
  step(pressing<PlayerInputState>({c_PIMenuSelect2}));
  menus::InGameManager manager(&pages);
  step(pressing<PlayerInputState>({c_PIFire}));
  EXPECT_TRUE(log.with("seatKey ").empty());
  step(pressing<PlayerInputState>({c_PIMenuSelect1, c_PIMenuSelect6}));
  EXPECT_EQ(log.with("seatKey "), (std::vector<std::string>{"vehicle", "vehicle"}));
  EXPECT_TRUE(game.last.isPressed(c_PIMenuSelect6));
  // A choice of the in-game menu takes the key first: no seat change.
  menu->choiceOpen = true;
  step(pressing<PlayerInputState>({c_PIMenuSelect1}));
  EXPECT_EQ(log.with("seatKey ").size(), 2u);
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"entry 0"}));
  EXPECT_FALSE(game.last.isPressed(c_PIMenuSelect1));
}

}  // namespace
}  // namespace orka::ks
