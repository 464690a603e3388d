#pragma once
// The sound part of the application object: brings the sound system up and
// down, runs the voice-manager thread that feeds the voice rings at its own
// rate, runs the sound frame from the main loop, and keeps the settings of the
// Sound console object before and after the sound system starts.
//
// Threads: everything here runs on the main thread except the voice-manager
// thread, which only waits for timer pulses and runs the voice manager's
// thread step.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Mat4.h"
#include "engine/core/Vec.h"
#include "game/module/ClientCommandHost.h"
#include "game/objects/AreaObject.h"
#include "game/root/GameHosts.h"
#include "platform/sys/Event.h"
#include "platform/sys/PeriodicTimer.h"
#include "platform/sys/PriorityThread.h"

namespace orka::tes2::sound {
class ScriptPreprocessor;
class SoundFileReader;
}  // namespace orka::tes2::sound
namespace orka::tes2::world {
class ICamera;
}

namespace orka::ks {

class ObjectTriggerSounds;

// What the listener is placed from: a camera's world matrix and view mode, and
// the velocity of the object it belongs to when it has one.
struct ListenerView {
  tes2::Mat4 world;
  int32_t viewMode = 0;
  bool hasObjectVelocity = false;  // the camera belongs to an object with a root parent
  tes2::Vec3 objectVelocity;       // that root's physics node velocity, 0 without one
};

class SoundStartup : public ISoundCommandHost, public ICurrentAreaObject, public ISoundListener {
 public:
  static constexpr const char* c_threadName = "VoiceManager_update_thread";

  SoundStartup();
  ~SoundStartup() override;
  SoundStartup(const SoundStartup&) = delete;
  SoundStartup& operator=(const SoundStartup&) = delete;

  // Brings the sound system up for the window; false (the game runs silent)
  // when already started, no device can be opened or none is wanted (a
  // dedicated server, whom nobody hears: its mixer would only cost it time).
  bool start(void* window, tes2::sound::ScriptPreprocessor* preprocessor, bool withDevice = true);
  // Applies the sound options' output quality; false without a started device.
  bool configure();
  // Shuts the sound system down in order; returns when the thread has ended.
  bool stop();
  // The sound frame: runs once the accumulated frame time reaches the period.
  void updateStreams(float seconds);
  // Draws the statistics lines through the display's text drawing.
  void drawStatistics(const std::function<void(int x, int y, const std::string& text)>& drawText);
  void drawSoundObjects();

  // The Sound console object's properties.
  bool getShowSoundInfo() const override { return showSoundInfo != 0; }
  void setShowSoundInfo(bool on) override { showSoundInfo = on; }
  bool getDrawSoundObjects() const override { return drawSoundObjectsFlag != 0; }
  void setDrawSoundObjects(bool on) override { drawSoundObjectsFlag = on; }
  float getUpdateFrequency() const override;
  void setUpdateFrequency(float frequency) override;
  int32_t getSoundBufferCacheSize() const override { return soundBufferCacheSize; }
  void setSoundBufferCacheSize(int32_t milliseconds) override;
  tes2::Vec3 getReserve2dMonoChans() const override { return reserve2dMonoChans; }
  void setReserve2dMonoChans(const tes2::Vec3& value) override;
  tes2::Vec3 getReserve2dStereoChans() const override { return reserve2dStereoChans; }
  void setReserve2dStereoChans(const tes2::Vec3& value) override;
  tes2::Vec3 getRelaxHwReservations() const override { return relaxHwReservations; }
  void setRelaxHwReservations(const tes2::Vec3& value) override;
  int32_t getSoundStreamUpdateFrequency() const override { return soundStreamUpdateFrequency; }
  // False, keeping the old rate, outside 1 to 1000 (the period 1000 / f ms must be at least 1).
  bool setThreadFrequency(int32_t frequency) override;
  int32_t getHardwareVoiceLimit() const override { return hardwareVoiceLimit; }
  void setHardwareVoiceLimit(int32_t limit) override;

  // Places the listener from the view; without one, only the kept velocity is set again.
  void updateListenerFrom(const ListenerView* view);
  const tes2::Vec3& listenerVelocity() const { return m_velocity; }

  // Timer pulses the thread has acted on; for the statistics and tests.
  uint64_t threadSteps() const { return m_threadSteps.load(); }
  bool threadRunning() const { return m_thread.running(); }

  bool started = false;
  // Whether a start gives world objects, effects and soldiers their sounds;
  // a dedicated server leaves them silent.
  bool objectSounds = true;
  uint8_t showSoundInfo = 0;
  uint8_t drawSoundObjectsFlag = 0;
  int32_t soundStreamUpdateFrequency = 20;
  int32_t soundBufferCacheSize = 0;
  tes2::Vec3 reserve2dMonoChans{0, 0, 0};
  tes2::Vec3 reserve2dStereoChans{0, 0, 0};
  tes2::Vec3 relaxHwReservations{0, 0, 0};
  float streamUpdatePeriod = 1.0f / 15.0f;
  float accumulatedTime = 0.0f;
  int32_t hardwareVoiceLimit = 32;

  // The timer the thread uses; tests give one that fails.
  std::function<std::unique_ptr<platform::PeriodicTimer>()> makeTimer;

 protected:
  // The steps of the sound frame, in order; tests watch them.
  virtual void updateEnvironment();
  virtual void updateListener();
  virtual void updateActivePatches(float seconds);
  virtual void mainStep(float seconds);
  virtual void commitListener();

  // The area object the editor last made current.
  void setCurrentAreaObject(AreaObjectImpl* area) override { m_currentArea = area; }
  AreaObjectImpl* getCurrentAreaObject() override { return m_currentArea; }
  // The game places the listener where its local player is.
  void setListener(const tes2::Vec3& position, const tes2::Vec3& forward, const tes2::Vec3& up) override;

 private:
  void voiceManagerThread();
  bool armTimer();
  void rebuildVoices();
  void installObjectSounds(bool on);
  void uninstallTriggerSounds();

  std::unique_ptr<tes2::sound::SoundFileReader> m_reader;
  platform::PriorityThread m_thread;
  platform::Event m_wake{true, false};
  std::mutex m_timerMutex;  // the timer is re-armed by the main thread while the thread runs
  std::unique_ptr<platform::PeriodicTimer> m_timer;
  std::atomic<bool> m_stop{false};
  std::atomic<uint64_t> m_threadSteps{0};
  tes2::Vec3 m_velocity;  // kept between sound frames
  // The weapon, kit part and soldier sound hooks, installed with the object sounds.
  std::unique_ptr<ObjectTriggerSounds> m_triggerSounds;
  AreaObjectImpl* m_currentArea = nullptr;
};

// The view of the local player's camera; false when there is no local player or camera.
bool localListenerView(ListenerView& view);

}  // namespace orka::ks
