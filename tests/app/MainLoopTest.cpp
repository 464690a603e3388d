// The main loop without a window: the command line, the typed-character ring,
// the window messages the application listens to, and frames on a clock the
// test drives.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GameDisplay.h"
#include "app/KeyCharacterQueue.h"
#include "app/Setup.h"
#include "engine/input/InputSampler.h"
#include "engine/io/IoClock.h"
#include "engine/io/OldConsole.h"
#include "engine/core/RefCounted.h"
#include "engine/world/Camera.h"
#include "engine/world/IGame.h"
#include "engine/world/IObjectManager.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "engine/world/WorldModule.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/WorldObject.h"
#include "platform/window/Window.h"
#include "tests/common/StubGame.h"
#include "tests/common/TempDir.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks {
namespace {

namespace pw = orka::platform;

TEST(KeyCharacterQueue, KeepsTheNewest256AndEmptiesToTheWritePosition) {
  KeyCharacterQueue ring;
  uint8_t c = 0;
  EXPECT_FALSE(ring.take(c));
  for (int i = 0; i < 256; ++i) ring.push(static_cast<uint8_t>(i));
  EXPECT_EQ(ring.size(), 256);  // a full ring still holds every character
  ring.push(0xAA);              // drops the oldest (0)
  EXPECT_EQ(ring.size(), 256);
  ASSERT_TRUE(ring.take(c));
  EXPECT_EQ(c, 1);
  for (int i = 2; i < 256; ++i) ASSERT_TRUE(ring.take(c));
  ASSERT_TRUE(ring.take(c));
  EXPECT_EQ(c, 0xAA);
  EXPECT_TRUE(ring.empty());

  ring.push('x');
  ring.push('y');
  ring.clear();
  EXPECT_FALSE(ring.take(c));
  ring.push('z');  // writing goes on where it was
  ASSERT_TRUE(ring.take(c));
  EXPECT_EQ(c, 'z');
}

TEST(CommandLine, OptionsSetTheMembersInTextOrder) {
  struct Case {
    const char* line;
    bool goesOn;
    void (*check)(const ks::Setup&);
  };
  const Case cases[] = {
      {"+restart 1 +goToInterface 3", true,
       [](const ks::Setup& s) {
         EXPECT_EQ(s.goToInterface, 3);
         EXPECT_FALSE(s.wantsStartScript());
       }},
      {"+goToInterface 3", true,
       [](const ks::Setup& s) {
         EXPECT_EQ(s.goToInterface, -1);
         EXPECT_TRUE(s.wantsStartScript());
       }},
      {"+makeArchive 1 +dedicated 1", false, [](const ks::Setup& s) { EXPECT_FALSE(s.dedicated); }},
      {"+dedicated 1 +makeArchive 1", false, [](const ks::Setup& s) { EXPECT_TRUE(s.dedicated); }},
      {"+exeInfo 1 +playerName Bob", false, [](const ks::Setup& s) { EXPECT_EQ(s.playerName, ""); }},
      {"+restart 1 +joinServer \"a b\" +isInternet 1", true,
       [](const ks::Setup& s) {
         EXPECT_EQ(s.joinServer, "a b");
         EXPECT_TRUE(s.joinServerPending);
         EXPECT_TRUE(s.isInternet);
       }},
      {"+restart 1 +joinServer a b", true, [](const ks::Setup& s) { EXPECT_EQ(s.joinServer, "a"); }},
      // Without the restart option a join request is dropped.
      {"+joinServer a", true, [](const ks::Setup& s) { EXPECT_FALSE(s.joinServerPending); }},
      {"+gamePlayMode objectivemode", true, [](const ks::Setup& s) { EXPECT_EQ(s.commandLineGamePlayMode, 5); }},
      {"+gamePlayMode TdM", true, [](const ks::Setup& s) { EXPECT_EQ(s.commandLineGamePlayMode, 3); }},
      {"+gamePlayMode rugby", true, [](const ks::Setup& s) { EXPECT_EQ(s.commandLineGamePlayMode, 6); }},
      {"+game Other", true,
       [](const ks::Setup& s) {
         EXPECT_EQ(s.modPath, "mods/Other/");
         EXPECT_EQ(s.activeMod.name, "Other");
       }},
      {"no options here", true, [](const ks::Setup& s) { EXPECT_EQ(s.reconnectSlots, 7); }},
      {"+reconnectSlots 3", true, [](const ks::Setup& s) { EXPECT_EQ(s.reconnectSlots, 3); }},
      {"+restart 1 +continueCampaign 1 +campaignProfile P +newCampaign 1", true,
       [](const ks::Setup& s) {
         EXPECT_TRUE(s.continueCampaignPending);
         EXPECT_EQ(s.campaignProfile, "P");
         EXPECT_EQ(s.campaignId, -1);
         EXPECT_TRUE(s.newCampaign);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ks::Setup setup;
    setup.reconnectSlots = 7;
    EXPECT_EQ(setup.readCommandLine(c.line), c.goesOn);
    c.check(setup);
  }
}

TEST(PidFile, HoldsTheProcessAndTheMainThread) {
  test::TempDir dir("pid-file");
  ASSERT_TRUE(dir.ok());
  ASSERT_TRUE(writePidFile(dir.at("Kestal.pid")));
  EXPECT_EQ(test::readWholeFile(dir.at("Kestal.pid")), std::to_string(::getpid()) + "\n" + std::to_string(::gettid()));
  EXPECT_FALSE(writePidFile(dir.at("no/such/folder/Kestal.pid")));
}

TEST(WindowMessages, CharactersCloseAndQuit) {
  ks::Setup setup;
  for (char c : std::string("ab")) applicationWindowMessage(nullptr, pw::WM_CHAR, static_cast<uint8_t>(c), 1);
  applicationWindowMessage(nullptr, pw::WM_CHAR, 0x263A, 1);  // no byte for it
  EXPECT_EQ(setup.keyCharacterQueue.size(), 2);

  applicationWindowMessage(nullptr, pw::WM_QUIT, 0, 0);
  EXPECT_TRUE(setup.quitRequested);
  EXPECT_FALSE(setup.quitWithoutEndScript);

  ks::Setup closed;
  applicationWindowMessage(nullptr, pw::WM_SYSCOMMAND, pw::SC_CLOSE, 0);
  EXPECT_TRUE(closed.quitRequested);
  EXPECT_TRUE(closed.quitWithoutEndScript);
  EXPECT_TRUE(closed.display->displayLost);
}

TEST(WindowMessages, ActivationRestoresALostFullScreenDisplay) {
  struct Case {
    uint32_t message;
    uintptr_t wParam;
    bool fullScreen;
    bool restores;
  };
  const Case cases[] = {
      {pw::WM_ACTIVATE, pw::WA_ACTIVE, true, true},
      {pw::WM_PAINT, 0, true, true},
      {pw::WM_SIZE, 0, true, true},
      {pw::WM_SIZE, 1, true, false},  // minimised
      {pw::WM_ACTIVATE, pw::WA_INACTIVE, true, false},
      {pw::WM_ACTIVATE, pw::WA_ACTIVE, false, false},  // a window never loses its display this way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message << " " << c.wParam << " " << c.fullScreen);
    ks::Setup setup;
    setup.display->fullScreen = c.fullScreen;
    setup.display->setDisplayLost(true);
    applicationWindowMessage(nullptr, c.message, c.wParam, 0);
    setup.pumpMessages();
    EXPECT_EQ(setup.display->displayLost, !c.restores);
    setup.pumpMessages();  // the flag was taken
    EXPECT_EQ(setup.display->displayLost, !c.restores);
  }
}

TEST(WindowMessages, QuitSignalBecomesTheQuitMessage) {
  ks::Setup setup;
  pw::installQuitSignals();
  ::raise(SIGTERM);
  EXPECT_TRUE(pw::quitSignalPending());
  setup.pumpMessages();
  EXPECT_FALSE(pw::quitSignalPending());
  EXPECT_TRUE(setup.quitRequested);
  EXPECT_FALSE(setup.quitWithoutEndScript);
}

// A modal box holds the main thread, so no pump would take the signal.
TEST(WindowMessagesDeathTest, QuitSignalWhileAModalBoxStandsEndsTheProcessAtOnce) {
  EXPECT_EXIT(
      {
        pw::installQuitSignals();
        pw::setModalBoxOpen(true);
        ::raise(SIGTERM);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

// A game root that records its updates; a server root when asked to be one.
class RecordingGame final : public tes2::test::StubGame {
 public:
  explicit RecordingGame(bool server) : m_server(server) {}
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::world::IID_IGameServer && m_server ? this : nullptr;
  }
  void update(int32_t steps, float) override { updates.push_back(steps); }
  int32_t getGameStatus() override { return status; }

  std::vector<int32_t> updates;
  int32_t status = tes2::world::GSPlaying;

 private:
  bool m_server;
};

// Every reading of the clock advances it by a tenth of a millisecond.
double g_now = 0.0;
double tickingClock() { return g_now += 0.0001; }

class FrameTest : public testing::Test {
 protected:
  FrameTest() {
    g_now = 0.0;
    setup.frameClock = &tickingClock;
    setup.displayActive = false;  // no renderer: the text console or statistics instead of drawFrame
    setup.frameSleep = [this](int32_t ms) { slept.push_back(ms); };
  }
  ~FrameTest() override {
    tes2::world::g_game = nullptr;
    setup.display->movieQueue.clear();
  }

  ks::Setup setup;
  std::vector<int32_t> slept;
};

TEST_F(FrameTest, LimiterStartsFramesAtLeastOnePeriodApart) {
  setup.lockFps = 100.0f;
  double previous = setup.lastFrameTime;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(setup.frame());
    EXPECT_GE(setup.lastFrameTime - previous, 0.01 - 1e-9);
    EXPECT_NEAR(setup.frameTime, setup.lastFrameTime - previous, 1e-6);
    previous = setup.lastFrameTime;
  }
  EXPECT_TRUE(slept.empty());  // only a dedicated server sleeps
}

// One sleep a frame, to the next frame's start: the limiter finds that start
// due, or a clock reading or two away (a sleep of nine tenths of a period left
// it a second wait of well over a millisecond).
TEST_F(FrameTest, DedicatedServerSleepsToTheNextFramesStart) {
  setup.dedicated = true;
  setup.lockFps = 60.0f;
  double wokeAt = 0.0;
  setup.frameSleep = [&](int32_t ms) {
    slept.push_back(ms);
    wokeAt = g_now += ms / 1000.0;
  };
  ASSERT_TRUE(setup.frame());
  for (int i = 0; i < 3; ++i) {
    const double previous = setup.lastFrameTime;
    ASSERT_TRUE(setup.frame());
    EXPECT_GE(setup.lastFrameTime - previous, 1.0 / 60.0 - 1e-9);
    EXPECT_LT(setup.lastFrameTime - wokeAt, 0.001);
  }
  ASSERT_EQ(slept.size(), 4u);
  int32_t total = 0;
  for (int32_t ms : slept) {
    EXPECT_GE(ms, 15);
    total += ms;
  }
  EXPECT_EQ(setup.sleptMilliseconds, total);
}

TEST_F(FrameTest, QueuedMovieHoldsTheGameAndTheQuit) {
  RecordingGame game(true);
  tes2::world::g_game = &game;
  setup.engineSpeed = 2.0f;
  setup.display->movieQueue.push_back(MovieEntry{"intro.bik"});
  g_now = 0.9999;  // the next reading is 1.0
  setup.quitRequested = true;
  EXPECT_TRUE(setup.frame());
  EXPECT_NEAR(setup.frameTime, 2.0f, 1e-4);
  EXPECT_TRUE(setup.frame());
  EXPECT_FLOAT_EQ(setup.frameTime, 0.01f);  // raised to the minimum
  EXPECT_TRUE(game.updates.empty());
  setup.display->movieQueue.clear();
  EXPECT_FALSE(setup.frame());
}

// The sampler reads the engine clock: a fake one that the limiter's busy wait moves on.
double g_engineNow = 0.0;
double engineClock() { return g_engineNow += 0.0005; }

class SampledFrameTest : public FrameTest {
 protected:
  SampledFrameTest() {
    g_engineNow = 0.0;
    tes2::io::setSystemTimeSource(&engineClock);
    tes2::io::InputSampler::resetClock();
    setup.frameClock = nullptr;
    setup.inputSampler = std::make_unique<tes2::io::InputSampler>(30.0f, 1024);
  }
  ~SampledFrameTest() override {
    tes2::io::setSystemTimeSource(nullptr);
    tes2::io::InputSampler::resetClock();
  }
};

TEST_F(SampledFrameTest, WithoutExtrapolationAClientIsNeverUpdatedWithoutSteps) {
  RecordingGame client(false);
  tes2::world::g_game = &client;
  setup.display->extrapolateFrame = false;
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(setup.frame());
  ASSERT_EQ(client.updates.size(), 6u);
  for (int32_t steps : client.updates) EXPECT_GT(steps, 0);
}

TEST_F(SampledFrameTest, AServerIsUpdatedEveryFrameEvenWithoutSteps) {
  RecordingGame server(true);
  tes2::world::g_game = &server;
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(setup.frame());
  ASSERT_EQ(server.updates.size(), 8u);
  EXPECT_NE(std::find(server.updates.begin(), server.updates.end(), 0), server.updates.end());
}

TEST_F(FrameTest, ConsoleTakesTypedCharactersUpToAZero) {
  setup.dedicated = true;
  setup.dedicatedConsoleVisible = true;
  tes2::io::OldConsole* console = tes2::io::getMainConsole();
  console->setEditLine("");
  for (uint8_t c : std::vector<uint8_t>{'a', 0xA7, 'b', '~', 'c', '`', 'd', 0, 'e'}) setup.keyCharacterQueue.push(c);
  EXPECT_TRUE(setup.frame());
  EXPECT_EQ(console->getEditLine(), "abcd");
  uint8_t rest = 0;
  ASSERT_TRUE(setup.keyCharacterQueue.take(rest));
  EXPECT_EQ(rest, 'e');
  console->setEditLine("");

  setup.quitRequested = true;  // with the console shown the frame ends after the feeding
  EXPECT_FALSE(setup.frame());
}

// An object that counts the object manager's per-frame passes.
class CountingObjectImpl : public tes2::world::PlayerObjectImpl {
 public:
  explicit CountingObjectImpl(tes2::world::IObjectTemplate* objectTemplate) : PlayerObjectImpl(objectTemplate) {}
  void frameUpdate(float) override { ++frames; }
  int frames = 0;
};
using CountingObject = tes2::world::ObjectShell<CountingObjectImpl, tes2::world::CLSID_PlayerObject>;

TEST_F(FrameTest, PausedGameSkipsTheObjectsFramePass) {
  tes2::world::test::WorldEnvironment world;
  auto* object = new CountingObject();
  ASSERT_NE(object, nullptr);
  object->setFlags(tes2::world::OFWantsFrameUpdate, 0);
  world.manager()->addToUpdateList(object);
  RecordingGame game(false);
  tes2::world::g_game = &game;
  ASSERT_TRUE(setup.frame());
  EXPECT_EQ(object->frames, 1);
  game.status = tes2::world::GSPaused;
  ASSERT_TRUE(setup.frame());
  EXPECT_EQ(object->frames, 1);
  world.manager()->removeFromUpdateList(object);
  object->release();
}

// A camera whose view is a fixed place, and that keeps the targets it is given.
class PlacedCamera final : public tes2::RefCounted<tes2::world::ICamera> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return iid == tes2::IID_IBase ? this : nullptr; }
  bool computeView(float dt, tes2::Mat4& out) override {
    times.push_back(dt);
    out = tes2::Mat4();
    out.m[12] = 5.0f;
    out.m[13] = 6.0f;
    out.m[14] = 7.0f;
    return true;
  }
  bool setViewMode(int32_t, int32_t, bool) override { return true; }
  int32_t getViewMode() override { return 3; }
  bool getUseOutsideHudOffset() override { return false; }
  void setUseOutsideHudOffset(bool) override {}
  bool getUserFlag() override { return false; }
  void setUserFlag(bool) override {}
  int32_t getCameraId() override { return 0; }
  bool restorePreviousViewMode() override { return false; }
  void setTargetObjectId(int32_t id) override { targets.push_back(id); }
  int32_t getTargetObjectId() override { return -1; }
  void setExternalMatrix(tes2::Mat4) override {}
  const tes2::Mat4& getExternalMatrix() override { return m_external; }
  bool isMouseLookToggled() override { return false; }
  void updateSoldierView(float) override {}
  void applyZoom(tes2::IRenderView*) override {}
  void showExternalView(tes2::Mat4, float) override {}

  std::vector<float> times;
  std::vector<int32_t> targets;

 private:
  tes2::Mat4 m_external;
};

class SeatedPlayer final : public tes2::RefCounted<tes2::world::IPlayer> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override { return iid == tes2::IID_IBase ? this : nullptr; }
  tes2::ClassId getClassId() override { return tes2::world::CLSID_Player; }
  void setName(const std::string&) override {}
  const std::string& getName() override { return m_name; }
  void setAttributes(tes2::world::PlayerAttributes) override {}
  bool testAttributes(tes2::world::PlayerAttributes) override { return false; }
  void handleMessage(uint32_t, uint32_t) override {}
  int32_t getIndex() override { return 0; }
  void setIndex(int32_t) override {}
  void handleInput(const tes2::io::InputState*, float) override {}
  tes2::world::ICamera* getCamera() override { return camera; }
  tes2::world::IObject* getVehicle() override { return vehicle; }
  bool setVehicle(tes2::world::IObject* object, int32_t) override {
    vehicle = object;
    return true;
  }
  int32_t getInputId() override { return 0; }
  int32_t getId() override { return 4; }
  void setId(int32_t) override {}
  void setRemote(bool) override {}
  bool isRemote() override { return false; }
  void setBot(bool) override {}
  bool isBot() override { return false; }

  tes2::world::IObject* vehicle = nullptr;
  tes2::world::ICamera* camera = nullptr;

 private:
  std::string m_name = "local";
};

class PlayerGame final : public tes2::test::StubGame {
 public:
  uint32_t addRef() override { return 1; }
  uint32_t release() override { return 1; }
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  void update(int32_t, float) override {}
  int32_t getGameStatus() override { return tes2::world::GSPlaying; }
  tes2::world::IPlayer* getPlayer(int32_t id) override { return id == 4 ? player : nullptr; }
  tes2::world::IPlayer* player = nullptr;
};

// The program's own frame, with no display to draw the player's view, puts
// the object manager's camera object where the local player's camera looks
// from (its view for time 0); a player without a vehicle hands nothing over,
// and a camera with no soldier to follow keeps its target.
TEST_F(FrameTest, TheLocalPlayersCameraIsHandedToTheObjectManagersCamera) {
  tes2::world::test::WorldEnvironment world;
  // The object templates, for the manager's own camera object.
  tes2::IModule* templateModule = tes2::world::createWorldTemplateModule();
  tes2::g_classManager->registerModule(templateModule);
  templateModule->release();
  tes2::world::g_objectTemplateManager = static_cast<tes2::world::IObjectTemplateManager*>(
      tes2::g_classManager->createInstance(tes2::world::CLSID_ObjectTemplateManager,
                                           tes2::world::IID_IObjectTemplateManager, nullptr));
  ASSERT_NE(tes2::world::g_objectTemplateManager, nullptr);
  tes2::world::registerEngineTemplateTypes();
  struct Templates {
    ~Templates() {
      tes2::world::g_objectManager->removeAllObjects();
      tes2::world::g_objectTemplateManager->deleteAllTemplates();
      tes2::world::g_objectTemplateManager->release();
      tes2::world::g_objectTemplateManager = nullptr;
    }
  } templates;
  tes2::world::IObject* managerCamera = world.manager()->getCamera();
  ASSERT_NE(managerCamera, nullptr);
  PlacedCamera camera;
  SeatedPlayer player;
  player.camera = &camera;
  PlayerGame game;
  game.player = &player;
  tes2::world::g_game = &game;
  setup.localPlayerIds = {4};

  ASSERT_TRUE(setup.frame());
  EXPECT_TRUE(camera.times.empty()) << "no vehicle, no hand-over";
  EXPECT_EQ(managerCamera->getPosition().x, 0.0f);

  auto* vehicle = new CountingObject();
  player.vehicle = vehicle;
  ASSERT_TRUE(setup.frame());
  ASSERT_EQ(camera.times, std::vector<float>{0.0f});
  const tes2::Vec3 at = managerCamera->getPosition();
  EXPECT_EQ(at.x, 5.0f);
  EXPECT_EQ(at.y, 6.0f);
  EXPECT_EQ(at.z, 7.0f);
  EXPECT_TRUE(camera.targets.empty());
  vehicle->release();
}

}  // namespace
}  // namespace orka::ks
