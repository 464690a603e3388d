// The sound start-up on the loopback device: the voice-manager thread and its
// timer, the sound frame, the listener placement and the Sound settings.
#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/SoundStartup.h"
#include "engine/core/ConsoleDictionary.h"
#include "engine/core/Debug.h"
#include "engine/core/Profiler.h"
#include "engine/sound/ActivePatchList.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoldierSound.h"
#include "engine/sound/SoundConsole.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundListener.h"
#include "engine/sound/SoundObject.h"
#include "engine/sound/SoundSettings.h"
#include "engine/sound/Voice.h"
#include "engine/io/OldConsole.h"
#include "engine/rend/VideoTexture.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/ObjectTemplate.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/WorldObject.h"
#include "game/objects/FireArmsServices.h"
#include "game/objects/KitPart.h"
#include "game/objects/SoldierActionServices.h"
#include "game/objects/SoldierMotionServices.h"
#include "game/module/ClientCommandHost.h"
#include "game/module/GameConsoleObjects.h"
#include "engine/sound/VoiceManager.h"
#include "platform/sound/SoundApi.h"
#include "tests/engine/sound/RecordingPatchSet.h"
#include "tests/engine/sound/SoundObjectPool.h"
#include "tests/engine/world/WorldTestSupport.h"

namespace orka::ks {
namespace {

namespace snd = tes2::sound;
using tes2::Vec3;

std::vector<std::string>* g_errors = nullptr;
void recordError(int, const std::string&, const std::string&, int, const std::string&, const std::string& message,
                 const std::string&) {
  if (g_errors) g_errors->push_back(message);
}

// Records the periods it is armed with; arms after the first `okStarts` fail.
class RecordingTimer : public platform::PeriodicTimer {
 public:
  RecordingTimer(std::vector<uint32_t>& periods, int okStarts) : m_periods(periods), m_okStarts(okStarts) {}
  bool start(uint32_t periodMs, platform::Event& target) override {
    m_periods.push_back(periodMs);
    if (m_okStarts-- <= 0) {
      stop();
      return false;
    }
    return PeriodicTimer::start(periodMs, target);
  }

 private:
  std::vector<uint32_t>& m_periods;
  int m_okStarts;
};

// Writes each step of the sound frame into a log, then runs it.
class WatchedStartup : public SoundStartup {
 public:
  std::vector<std::string> steps;

 protected:
  void updateEnvironment() override { steps.push_back("environment"); }
  void updateListener() override {
    steps.push_back("listener");
    SoundStartup::updateListener();
  }
  void updateActivePatches(float seconds) override {
    steps.push_back("patches");
    SoundStartup::updateActivePatches(seconds);
  }
  void mainStep(float seconds) override {
    char text[32];
    std::snprintf(text, sizeof text, "main %.4f", seconds);
    steps.push_back(text);
    SoundStartup::mainStep(seconds);
  }
  void commitListener() override {
    steps.push_back("commit");
    SoundStartup::commitListener();
  }
};

class RecordingPatch : public snd::ActivePatch {
 public:
  explicit RecordingPatch(std::vector<std::string>& steps) : m_steps(steps) {}
  void update(float seconds) override {
    char text[32];
    std::snprintf(text, sizeof text, "patch update %.4f", seconds);
    m_steps.push_back(text);
  }

 private:
  std::vector<std::string>& m_steps;
};

class SoundStartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setDefaultPlayback(platform::PlaybackChoice::Loopback);
    snd::soundSettings() = {};
    tes2::g_profiler = new tes2::Profiler();
    g_errors = &errors;
    tes2::setDebugHandler(tes2::DTError, &recordError);
    sound.makeTimer = [this] { return std::make_unique<RecordingTimer>(periods, okStarts); };
  }
  void TearDown() override {
    sound.stop();
    tes2::setDebugHandler(tes2::DTError, nullptr);
    g_errors = nullptr;
    delete tes2::g_profiler;
    tes2::g_profiler = nullptr;
    snd::voiceManager().activePatches().clear();
    snd::soundSettings() = {};
    platform::setDefaultPlayback(platform::PlaybackChoice::Device);
  }

  bool hasThread(const std::string& name) const {
    for (const auto& [handle, info] : tes2::g_profiler->threads())
      if (info.name == name) return true;
    return false;
  }
  // Waits (up to two seconds) until the thread has stepped `count` more times.
  bool threadSteps(uint64_t count) {
    const uint64_t target = sound.threadSteps() + count;
    for (int i = 0; i < 200 && sound.threadSteps() < target; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return sound.threadSteps() >= target;
  }

  WatchedStartup sound;
  std::vector<uint32_t> periods;
  std::vector<std::string> errors;
  int okStarts = 1000;
};

TEST_F(SoundStartupTest, StartBringsUpDeviceThreadAndRootVariableAndStopTakesThemDown) {
  snd::ScriptPreprocessor preprocessor;
  ASSERT_TRUE(sound.start(nullptr, &preprocessor));
  EXPECT_FALSE(sound.start(nullptr, &preprocessor)) << "a second start";
  EXPECT_TRUE(sound.started);
  EXPECT_NE(snd::g_soundDevice, nullptr);
  EXPECT_NE(snd::g_soundListener, nullptr);
  EXPECT_TRUE(snd::voiceManager().hasVoiceMutex());
  EXPECT_NE(snd::voiceManager().getSoundGroupVolume("Default"), nullptr);
  EXPECT_NE(snd::voiceManager().getSoundGroupVolume("Menu"), nullptr);
  EXPECT_EQ(preprocessor.getVariables().count("@ROOT/"), 1u);
  EXPECT_TRUE(hasThread(SoundStartup::c_threadName));
  EXPECT_TRUE(sound.threadRunning());
  EXPECT_TRUE(threadSteps(2)) << "the thread wakes on its timer";
  EXPECT_EQ(periods, std::vector<uint32_t>{50}) << "20 per second";
  EXPECT_TRUE(sound.configure());
  // The videos play through the device's output.
  ASSERT_NE(tes2::g_videoSoundOutput.get(), nullptr);
  EXPECT_EQ(tes2::g_videoSoundOutput(), snd::g_soundDevice->getDirectSound());
  EXPECT_NE(tes2::g_videoSoundOutput(), nullptr);

  EXPECT_TRUE(sound.stop());
  EXPECT_FALSE(sound.started);
  EXPECT_FALSE(sound.threadRunning());
  EXPECT_FALSE(hasThread(SoundStartup::c_threadName));
  EXPECT_EQ(snd::g_soundDevice, nullptr);
  EXPECT_EQ(snd::g_soundListener, nullptr);
  EXPECT_FALSE(snd::voiceManager().hasVoiceMutex());
  EXPECT_EQ(snd::voiceManager().getSoundGroupVolume("Default"), nullptr);
  EXPECT_FALSE(sound.configure()) << "no device after stop";
  EXPECT_EQ(tes2::g_videoSoundOutput(), nullptr) << "no device: the videos play silent";
}

// Sound.dopplerFactor and the others, set before the start, reach the new listener.
TEST_F(SoundStartupTest, ConsoleListenerValuesReachTheNewListener) {
  snd::setConsoleDopplerFactor(0.5f);
  snd::setConsoleDistanceFactor(2.0f);
  ASSERT_TRUE(sound.start(nullptr, nullptr));
  ASSERT_NE(snd::g_soundListener, nullptr);
  EXPECT_FLOAT_EQ(snd::g_soundListener->getDopplerFactor(), 0.5f);
  EXPECT_FLOAT_EQ(snd::g_soundListener->getDistanceFactor(), 2.0f);
  EXPECT_FLOAT_EQ(snd::g_soundListener->getRolloffFactor(), 1.0f);
  snd::resetConsoleListenerFactors();
}

TEST_F(SoundStartupTest, WithoutDeviceTheGameRunsSilent) {
  platform::setDefaultPlayback(platform::PlaybackChoice::Nothing);
  EXPECT_FALSE(sound.start(nullptr, nullptr));
  EXPECT_FALSE(sound.started);
  EXPECT_FALSE(sound.threadRunning());
  EXPECT_FALSE(sound.configure());
  sound.updateStreams(1.0f);
  EXPECT_TRUE(sound.steps.empty());
  EXPECT_TRUE(sound.stop());
}

// World objects, effects and soldiers get their sounds only from a start with
// a working device that is not a dedicated server's, until the stop.
TEST_F(SoundStartupTest, ObjectSoundsComeWithADeviceAndGoWithTheStop) {
  struct Case {
    const char* what;
    platform::PlaybackChoice device;
    bool objectSounds;
    bool installed;
  } cases[] = {{"client", platform::PlaybackChoice::Loopback, true, true},
               {"no device", platform::PlaybackChoice::Nothing, true, false},
               {"dedicated server", platform::PlaybackChoice::Loopback, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::setDefaultPlayback(c.device);
    sound.objectSounds = c.objectSounds;
    EXPECT_EQ(sound.start(nullptr, nullptr), c.device != platform::PlaybackChoice::Nothing);
    EXPECT_EQ(tes2::world::g_createSoundObject != nullptr, c.installed);
    EXPECT_EQ(g_soldierSpeechSound != nullptr, c.installed);
    EXPECT_EQ(g_weaponSound != nullptr, c.installed);
    EXPECT_EQ(g_kitPartSound != nullptr, c.installed);
    EXPECT_EQ(g_soldierSound != nullptr, c.installed);
    EXPECT_TRUE(sound.stop());
    EXPECT_EQ(tes2::world::g_createSoundObject, nullptr);
    EXPECT_EQ(g_soldierSpeechSound, nullptr);
    EXPECT_EQ(g_weaponSound, nullptr);
    EXPECT_EQ(g_kitPartSound, nullptr);
    EXPECT_EQ(g_soldierSound, nullptr);
  }
}

// The radio voice is handed to patch 23 of the soldier's sound object: the
// track of that number plays. Without that patch nothing happens.
TEST_F(SoundStartupTest, ASoldiersVoicePlaysOnPatch23WhenItHasOne) {
  test::SoundObjectPool pool(4);
  ASSERT_TRUE(sound.start(nullptr, nullptr));
  ASSERT_NE(g_soldierSpeechSound, nullptr);
  for (int scripts : {24, 23}) {
    SCOPED_TRACE(scripts);
    test::RecordingPatchSetFactory sets;
    std::unique_ptr<tes2::world::ISoundObject> soldierSound = tes2::world::g_createSoundObject();
    ASSERT_TRUE(soldierSound);
    for (int i = 0; i < scripts; ++i) soldierSound->addScript({"newPatch", "load voice.wav"});
    sets.log.clear();
    g_soldierSpeechSound->setVoice(soldierSound.get(), 5);
    EXPECT_EQ(sets.log, scripts > 23 ? std::vector<std::string>{"set23 start 5"} : std::vector<std::string>{});
  }
  g_soldierSpeechSound->setVoice(nullptr, 5);
  sound.stop();
}

// A weapon's and an active kit part's player n is the sound object's patch n,
// its trigger t that patch's track t: a shot, its loop stopped on its own,
// the players reset on a put-away, the kit part's player 0 stopped and given
// a new trigger. Players the object lacks, and no object, play nothing.
TEST_F(SoundStartupTest, WeaponAndKitPartTriggersPlayTheTracksOfTheirPlayers) {
  test::SoundObjectPool pool(4);
  sound.setUpdateFrequency(20.0f);
  ASSERT_TRUE(sound.start(nullptr, nullptr));
  ASSERT_NE(g_weaponSound, nullptr);
  ASSERT_NE(g_kitPartSound, nullptr);
  EXPECT_FLOAT_EQ(g_weaponSound->updateFrequency(), 20.0f) << "the sound step runs at the sound frame's rate";
  test::RecordingPatchSetFactory sets;
  std::unique_ptr<tes2::world::ISoundObject> weapon = tes2::world::g_createSoundObject();
  ASSERT_TRUE(weapon);
  weapon->addScript({"newPatch", "load shot.wav", "newPatch", "load reload.wav", "newPatch", "load echo.wav",
                     "newPatch", "load tail.wav", "newPatch", "load far.wav", "newPatch", "load loop.wav"});
  weapon->addScript({"newPatch", "load click.wav"});
  std::unique_ptr<tes2::world::ISoundObject> kitPart = tes2::world::g_createSoundObject();
  ASSERT_TRUE(kitPart);
  kitPart->addScript({"newPatch", "load thrust.wav"});
  sets.log.clear();

  g_weaponSound->trigger(weapon.get(), 0, 0);
  g_weaponSound->trigger(weapon.get(), 0, 5);
  g_weaponSound->stopTrigger(weapon.get(), 0, 5);
  g_weaponSound->trigger(weapon.get(), 1, 0);
  g_weaponSound->resetPlayers(weapon.get());
  g_kitPartSound->stop(kitPart.get(), 0);
  g_kitPartSound->trigger(kitPart.get(), 0, 4);
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set0 start 0", "set0 start 5", "set0 stop 5", "set1 start 0",
                                                "set0 stopAll", "set1 stopAll", "set2 stopAll", "set2 start 4"}));

  sets.log.clear();
  for (int player : {2, 99, -1}) {
    g_weaponSound->trigger(weapon.get(), player, 0);
    g_weaponSound->stopTrigger(weapon.get(), player, 0);
    g_kitPartSound->stop(weapon.get(), player);
  }
  g_weaponSound->trigger(nullptr, 0, 0);
  g_weaponSound->stopTrigger(nullptr, 0, 0);
  g_weaponSound->resetPlayers(nullptr);
  g_kitPartSound->stop(nullptr, 0);
  g_kitPartSound->trigger(nullptr, 0, 0);
  EXPECT_EQ(sets.log, std::vector<std::string>{});
  weapon.reset();
  kitPart.reset();
  sound.stop();
}

// A soldier's trigger plays the player of that number of the soldier's sound
// object, every track of it. A player it lacks, a soldier without sounds and
// no soldier play nothing.
TEST_F(SoundStartupTest, ASoldiersTriggerPlaysItsPlayerOfThatNumber) {
  test::SoundObjectPool pool(4);
  tes2::world::test::WorldEnvironment world;
  ASSERT_TRUE(sound.start(nullptr, nullptr));
  ASSERT_NE(g_soldierSound, nullptr);
  tes2::world::setSoundScriptReader([](const std::string&, tes2::world::ScriptLines& lines) {
    lines = {"newPatch", "load body.wav", "newPatch", "load breath.wav"};
    return true;
  });
  auto* voiced = new tes2::world::SimpleObjectTemplate();
  for (int i = 0; i < 27; ++i) voiced->soundScripts.loadSoundScript("Soldier.ssc");
  auto* mute = new tes2::world::SimpleObjectTemplate();
  using Soldier = tes2::world::ObjectShell<tes2::world::SimpleObjectImpl, tes2::world::CLSID_PlayerObject>;
  test::RecordingPatchSetFactory sets;
  tes2::world::IObject* soldier = new Soldier(voiced);
  tes2::world::IObject* silent = new Soldier(mute);
  ASSERT_NE(dynamic_cast<tes2::world::SimpleObjectImpl*>(soldier)->getSoundObject(), nullptr);
  sets.log.clear();

  for (int trigger : {19, 26, 27, -1}) g_soldierSound->playTrigger(soldier, trigger);
  g_soldierSound->playTrigger(silent, 19);
  g_soldierSound->playTrigger(nullptr, 19);
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set19 startAll", "set26 startAll"}));

  soldier->release();
  silent->release();
  voiced->release();
  mute->release();
  tes2::world::setSoundScriptReader(nullptr);
  sound.stop();
}

// A soldier's movement sounds: the player the started sound gives each
// soldier plays a step on the ground his last contact named, paced by the
// soldier sound intervals, through his own sound object.
TEST_F(SoundStartupTest, ASoldiersSoundPlayerPlaysStepsOnTheGroundHeTouches) {
  test::SoundObjectPool pool(4);
  tes2::world::test::WorldEnvironment world;
  ASSERT_TRUE(sound.start(nullptr, nullptr));
  ASSERT_NE(g_soldierSound, nullptr);
  tes2::world::setSoundScriptReader([](const std::string&, tes2::world::ScriptLines& lines) {
    lines = {"newPatch", "load step.wav"};
    return true;
  });
  auto* voiced = new tes2::world::SimpleObjectTemplate();
  for (int i = 0; i < 20; ++i) voiced->soundScripts.loadSoundScript("Soldier.ssc");
  using Soldier = tes2::world::ObjectShell<tes2::world::SimpleObjectImpl, tes2::world::CLSID_PlayerObject>;
  test::RecordingPatchSetFactory sets;
  tes2::world::IObject* soldier = new Soldier(voiced);
  snd::clearMaterialSoundTable();
  snd::addMaterialToSound(33, "Gravel");
  std::unique_ptr<ISoldierSoundPlayer> player(g_soldierSound->createSoldierSoundPlayer());
  ASSERT_NE(player, nullptr);
  sets.log.clear();

  player->playContact(33);
  player->play(1.0f / 30.0f, soldier, 3);
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set16 stopAll", "set2 start 5", "set2 start 8", "set2 start 9"}));
  sets.log.clear();
  player->play(1.0f / 30.0f, soldier, 3);  // the next step waits for its interval
  EXPECT_EQ(sets.log, std::vector<std::string>{});
  player->play(0.5f, soldier, 3);
  EXPECT_EQ(sets.log, (std::vector<std::string>{"set16 stopAll", "set2 start 5", "set2 start 8", "set2 start 9"}));
  player->play(0.0f, nullptr, 19);  // no soldier: nothing to play through

  player.reset();
  snd::clearMaterialSoundTable();
  soldier->release();
  voiced->release();
  tes2::world::setSoundScriptReader(nullptr);
  sound.stop();
}

TEST_F(SoundStartupTest, SoundFrameRunsEveryFourthSixtiethInOrder) {
  ASSERT_TRUE(sound.start(nullptr, nullptr));
  RecordingPatch patch(sound.steps);
  snd::voiceManager().activePatches().registerActivePatch(&patch);
  sound.updateStreams(0.0f);
  for (int frame = 1; frame <= 3; ++frame) sound.updateStreams(1.0f / 60.0f);
  EXPECT_TRUE(sound.steps.empty()) << "three frames are below the period";
  sound.updateStreams(1.0f / 60.0f);
  const std::vector<std::string> frame = {"environment", "listener",    "patches",
                                          "patch update 0.0667", "main 0.0667", "commit"};
  EXPECT_EQ(sound.steps, frame);
  sound.steps.clear();
  for (int i = 0; i < 4; ++i) sound.updateStreams(1.0f / 60.0f);
  EXPECT_EQ(sound.steps, frame) << "the accumulated time starts again at 0";
}

TEST_F(SoundStartupTest, UpdateFrequencyZeroStopsTheSoundFrame) {
  ASSERT_TRUE(sound.start(nullptr, nullptr));
  EXPECT_NEAR(sound.getUpdateFrequency(), 15.0f, 1e-4f);
  sound.setUpdateFrequency(0.0f);
  EXPECT_EQ(sound.streamUpdatePeriod, FLT_MAX);
  EXPECT_NEAR(sound.getUpdateFrequency(), 0.0f, 1e-30f);
  for (int i = 0; i < 100; ++i) sound.updateStreams(10.0f);
  EXPECT_TRUE(sound.steps.empty());
  sound.setUpdateFrequency(30.0f);
  EXPECT_NEAR(sound.getUpdateFrequency(), 30.0f, 1e-3f);
}

TEST_F(SoundStartupTest, StreamFrequencyReArmsTheTimerAndRefusesZeroAndBelow) {
  ASSERT_TRUE(sound.start(nullptr, nullptr));
  ASSERT_TRUE(threadSteps(1));
  EXPECT_TRUE(sound.setThreadFrequency(40));
  EXPECT_EQ(sound.getSoundStreamUpdateFrequency(), 40);
  EXPECT_EQ(periods, (std::vector<uint32_t>{50, 25}));
  EXPECT_TRUE(threadSteps(3)) << "the thread wakes at the new rate";
  for (int refused : {0, -5}) {
    errors.clear();
    EXPECT_FALSE(sound.setThreadFrequency(refused));
    EXPECT_EQ(sound.getSoundStreamUpdateFrequency(), 40);
    EXPECT_FALSE(errors.empty()) << refused << " is refused with a message";
  }
  EXPECT_EQ(periods.size(), 2u) << "a refused value does not touch the timer";
}

TEST_F(SoundStartupTest, StopReturnsWhenTheTimerIsGone) {
  struct Case {
    const char* name;
    int okStarts;
    bool reArm;
  };
  for (const Case& c : {Case{"re-arm fails", 1, true}, Case{"first arm fails", 0, false}}) {
    SCOPED_TRACE(c.name);
    okStarts = c.okStarts;
    periods.clear();
    ASSERT_TRUE(sound.start(nullptr, nullptr));
    if (c.reArm) {
      ASSERT_TRUE(threadSteps(1));
      EXPECT_FALSE(sound.setThreadFrequency(40));
    }
    EXPECT_TRUE(sound.stop());  // hangs here if stop waited for a pulse
    EXPECT_FALSE(sound.threadRunning());
  }
}

// The releasing side races the voice-manager thread: starts, rate changes,
// sound frames and stops follow each other at once, so the thread may still
// be arming its first timer, waiting for a pulse or stepping the voices when
// the main thread re-arms or ends it.
TEST_F(SoundStartupTest, StartsRateChangesAndStopsRaceTheVoiceThread) {
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(sound.start(nullptr, nullptr)) << round;
    EXPECT_TRUE(sound.setThreadFrequency(round % 2 ? 1000 : 500)) << round;
    for (int frame = 0; frame < round % 4; ++frame) {
      sound.updateStreams(1.0f / 15.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(sound.stop()) << round;
    EXPECT_FALSE(sound.threadRunning()) << round;
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SoundStartupTest, ListenerFollowsTheCameraView) {
  ASSERT_TRUE(sound.start(nullptr, nullptr));
  snd::SoundListener& listener = *snd::g_soundListener;
  ListenerView view;
  view.world.setRow(0, Vec3{1, 0, 0}, 0);
  view.world.setRow(1, Vec3{0, 1, 0}, 0);
  view.world.setRow(2, Vec3{0, 0, 0}, 0);  // no front
  view.world.setRow(3, Vec3{5, 6, 7}, 1);
  view.hasObjectVelocity = true;
  view.objectVelocity = Vec3{1, 2, 3};
  sound.updateListenerFrom(&view);
  Vec3 front, top;
  listener.getOrientation(front, top);
  EXPECT_EQ(front, (Vec3{0.1f, 0, 0}));
  EXPECT_EQ(top, (Vec3{0, 1, 0}));
  EXPECT_EQ(listener.getPosition(), (Vec3{5, 6, 7}));
  EXPECT_EQ(listener.getVelocity(), (Vec3{1, 2, 3}));

  // Without a view the kept velocity is set again and the place stays.
  sound.updateListenerFrom(nullptr);
  EXPECT_EQ(listener.getVelocity(), (Vec3{1, 2, 3}));
  EXPECT_EQ(listener.getPosition(), (Vec3{5, 6, 7}));

  // A fly-by camera (kind 14) stands still whatever its object does.
  view.viewMode = 14;
  sound.updateListenerFrom(&view);
  EXPECT_EQ(listener.getVelocity(), (Vec3{0, 0, 0}));
  EXPECT_EQ(sound.listenerVelocity(), (Vec3{0, 0, 0}));

  // A camera of no object keeps the last velocity.
  view.viewMode = 3;
  view.hasObjectVelocity = false;
  view.world.setRow(2, Vec3{0, 0, 1}, 0);
  sound.updateListenerFrom(&view);
  listener.getOrientation(front, top);
  EXPECT_EQ(front, (Vec3{0, 0, 1}));
  EXPECT_EQ(listener.getVelocity(), (Vec3{0, 0, 0}));
}

TEST_F(SoundStartupTest, BufferCacheSizeIsKeptOnlyOnceStartedAndRebuildsTheVoices) {
  sound.setSoundBufferCacheSize(500);
  EXPECT_EQ(sound.getSoundBufferCacheSize(), 0) << "before start the value is not stored";
  EXPECT_EQ(snd::soundSettings().soundBufferCacheSize, 0);

  ASSERT_TRUE(sound.start(nullptr, nullptr));
  sound.setSoundBufferCacheSize(100);
  snd::voiceManager().setVoiceSetting(4);
  ASSERT_FALSE(snd::voiceManager().pool().empty());
  auto ringOf = [](const snd::Voice& voice, int32_t ms) {
    return static_cast<uint32_t>(int64_t(ms) * voice.channels * voice.rate * 2 / 1000);
  };
  const snd::Voice& before = *snd::voiceManager().pool().front();
  EXPECT_EQ(before.bufferSize, ringOf(before, 100));

  sound.setSoundBufferCacheSize(240);
  EXPECT_EQ(sound.getSoundBufferCacheSize(), 240);
  ASSERT_FALSE(snd::voiceManager().pool().empty());
  for (const auto& voice : snd::voiceManager().pool()) EXPECT_EQ(voice->bufferSize, ringOf(*voice, 240));
}

TEST_F(SoundStartupTest, SettingsTable) {
  sound.setHardwareVoiceLimit(20);
  sound.setHardwareVoiceLimit(-1);
  EXPECT_EQ(sound.getHardwareVoiceLimit(), 20) << "a negative limit is ignored";
  EXPECT_EQ(snd::getHardwareVoiceLimit(), 20);
  sound.setHardwareVoiceLimit(32);

  sound.setReserve2dMonoChans(Vec3{1, 2, 3});
  sound.setReserve2dStereoChans(Vec3{4, 5, 6});
  sound.setRelaxHwReservations(Vec3{7, 8, 9});
  EXPECT_EQ(sound.getReserve2dMonoChans(), (Vec3{1, 2, 3}));
  EXPECT_EQ(snd::soundSettings().reserve2dMonoChans, (Vec3{1, 2, 3}));
  EXPECT_EQ(snd::soundSettings().reserve2dStereoChans, (Vec3{4, 5, 6}));
  EXPECT_EQ(snd::soundSettings().relaxHwReservations, (Vec3{7, 8, 9}));

  sound.setShowSoundInfo(true);
  std::vector<std::pair<int, std::string>> lines;
  auto draw = [&](int x, int y, const std::string& text) { lines.emplace_back(y, std::to_string(x) + " " + text); };
  sound.drawStatistics(draw);
  EXPECT_TRUE(lines.empty()) << "nothing before start";
  ASSERT_TRUE(sound.start(nullptr, nullptr));
  sound.drawStatistics(draw);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines.front().first, 355);
  EXPECT_EQ(lines.back().first, 460);
  EXPECT_EQ(lines[4].second, "100 Active patches = 0");
  EXPECT_EQ(lines[7].second, "100 Speed = 0.0");
}

// The game layer's sound object on this sound part, as the application installs it.
TEST_F(SoundStartupTest, SoundCommandsShapeThePoolCapTheDeviceAndPaceTheThread) {
  tes2::consoleDictionary().registerCommands(gameCommandList());
  g_soundCommandHost = &sound;
  tes2::io::OldConsole console;
  auto typed = [&console](const std::string& line) {
    std::string result;
    console.execute(line, result, tes2::c_totalAccess);
    return result;
  };
  EXPECT_EQ(typed("sound.soundBufferCacheSize 500"), "");
  EXPECT_EQ(typed("sound.soundBufferCacheSize"), "0") << "dropped before sound starts";
  typed("sound.updateFrequency 0");
  EXPECT_EQ(typed("sound.updateFrequency"), "2.93874e-39");
  typed("sound.updateFrequency 10");
  EXPECT_EQ(typed("sound.updateFrequency"), "10");

  ASSERT_TRUE(sound.start(nullptr, nullptr));
  snd::soundSettings().detailLevel = 2;
  snd::soundSettings().playInHardware = 1;
  typed("sound.soundBufferCacheSize 100");  // a voice without a ring is not made
  EXPECT_EQ(typed("sound.soundBufferCacheSize"), "100");
  snd::voiceManager().setVoiceSetting(32);
  typed("sound.reserve2dMonoChans 0/4/0");
  typed("sound.reserve2dStereoChans 0/2/0");
  typed("sound.relaxHwReservations 0/0/0.5");
  EXPECT_EQ(typed("sound.relaxHwReservations"), "0/0/0.5");
  const auto& pool = snd::voiceManager().pool();
  ASSERT_EQ(pool.size(), 35u);
  std::vector<uint32_t> layout;
  for (const auto& voice : pool) layout.push_back(voice->type | (voice->inHardware ? 0u : 8u));
  // Relaxed reservations go to software (8) on top of the 32 channels.
  std::vector<uint32_t> expected = {snd::VTPlainMono | 8, snd::VTPlainMono | 8, snd::VTPlainMono, snd::VTPlainMono,
                                    snd::VTPlainStereo | 8, snd::VTPlainStereo};
  expected.resize(35, snd::VTPositioned);
  EXPECT_EQ(layout, expected);

  typed("sound.hardwareVoiceLimit -1");
  EXPECT_EQ(typed("sound.hardwareVoiceLimit"), "32");
  typed("sound.hardwareVoiceLimit 8");
  ASSERT_NE(snd::g_soundDevice, nullptr);
  EXPECT_LE(snd::g_soundDevice->getMaxHardwareVoices(), 8u);
  EXPECT_LE(snd::g_soundDevice->getFreeHardwareVoices(), 8u);
  typed("sound.hardwareVoiceLimit 32");

  ASSERT_TRUE(threadSteps(1));
  typed("sound.soundStreamUpdateFrequency 40");
  EXPECT_EQ(periods.back(), 25u);
  for (const char* refused : {"0", "1001"}) {
    typed(std::string("sound.soundStreamUpdateFrequency ") + refused);
    EXPECT_EQ(typed("sound.soundStreamUpdateFrequency"), "40") << refused;
  }
  EXPECT_EQ(periods.size(), 2u) << "a refused rate keeps the running timer";
  const uint64_t first = sound.threadSteps();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const uint64_t pulses = sound.threadSteps() - first;
  // Never faster than 40 a second; a loaded machine may wake the thread late and merge pulses.
  EXPECT_GE(pulses, 60u);
  EXPECT_LE(pulses, 84u);

  g_soundCommandHost = nullptr;
  tes2::consoleDictionary().unregisterCommands(gameCommandList());
}

}  // namespace
}  // namespace orka::ks
