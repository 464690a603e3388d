#include "app/SoundStartup.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "engine/core/Profiler.h"
#include "engine/rend/VideoTexture.h"
#include "engine/sound/EnvironmentSound.h"
#include "engine/sound/SampleCache.h"
#include "engine/sound/SoldierSound.h"
#include "engine/sound/ScriptPreprocessor.h"
#include "engine/sound/SoundConsole.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/SoundFileReader.h"
#include "engine/sound/SoundListener.h"
#include "engine/sound/SoundLog.h"
#include "engine/sound/SoundPatch.h"
#include "engine/sound/SoundSettings.h"
#include "engine/sound/VoiceManager.h"
#include "engine/sound/WorldSoundObject.h"
#include "engine/world/Camera.h"
#include "engine/world/EnvironmentHearing.h"
#include "engine/world/IObject.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPhysicsComponents.h"
#include "engine/world/IPlayer.h"
#include "engine/world/ISoldierView.h"
#include "engine/world/ObjectFlags.h"
#include "engine/world/ISoundObject.h"
#include "engine/world/SimpleObject.h"
#include "engine/world/WorldFunctions.h"
#include "game/objects/FireArmsServices.h"
#include "game/objects/KitPart.h"
#include "game/objects/SoldierActionServices.h"
#include "game/objects/SoldierMotionServices.h"
#include "menus/KsMenu.h"

namespace orka::ks {

using tes2::Vec3;
namespace snd = tes2::sound;

namespace {

snd::EnvironmentAnswer localEnvironmentAnswer() {
  switch (tes2::world::localEnvironmentHearing()) {
    case tes2::world::EnvironmentHearing::Hears:
      return snd::EnvironmentAnswer::Hears;
    case tes2::world::EnvironmentHearing::Deaf:
      return snd::EnvironmentAnswer::Deaf;
    case tes2::world::EnvironmentHearing::Unknown:
      break;
  }
  return snd::EnvironmentAnswer::Unknown;
}

// The soldier's speech tone and radio voice, played through its sound object.
class SoldierSpeechSound final : public ISoldierSpeechSound {
 public:
  bool createTone(const std::string& soundName) override {
    // Nothing plays the tone yet: the patch only shows that one can be made.
    auto patch = std::make_unique<snd::SoundPatch>();
    patch->addSample(soundName);
    return true;
  }
  // The voice is the track of patch 23 that plays.
  void setVoice(tes2::world::ISoundObject* sound, int32_t voice) override {
    if (tes2::world::ISoundPatch* patch = sound ? sound->getPatch(c_voicePatch) : nullptr) patch->startTrack(voice);
  }

 private:
  static constexpr int c_voicePatch = 23;
};

SoldierSpeechSound g_speech;

}  // namespace

// The numbered patch players of the world sound objects: a weapon's and an
// active kit part's triggers, a soldier's players. A sound object of another
// kind, and a soldier without one, stay silent.
class ObjectTriggerSounds final : public IWeaponSound, public IKitPartSound, public ISoldierSound {
 public:
  explicit ObjectTriggerSounds(const SoundStartup& startup) : m_startup(startup) {}

  void trigger(tes2::world::ISoundObject* sound, int32_t player, int32_t number) override {
    if (snd::WorldSoundObject* players = playersOf(sound)) players->trigger(player, number);
  }
  void stopTrigger(tes2::world::ISoundObject* sound, int32_t player, int32_t number) override {
    if (snd::WorldSoundObject* players = playersOf(sound)) players->stopTrigger(player, number);
  }
  void resetPlayers(tes2::world::ISoundObject* sound) override {
    if (snd::WorldSoundObject* players = playersOf(sound)) players->resetPlayers();
  }
  float updateFrequency() override { return m_startup.getUpdateFrequency(); }
  void stop(tes2::world::ISoundObject* sound, int32_t player) override {
    if (snd::WorldSoundObject* players = playersOf(sound)) players->stopPlayer(player);
  }
  // The trigger names the soldier's player, played whole.
  void playTrigger(tes2::world::IObject* soldier, int32_t number) override {
    if (snd::WorldSoundObject* players = soldierPlayers(soldier)) players->playPlayer(number);
  }
  ISoldierSoundPlayer* createSoldierSoundPlayer() override { return new SoldierSoundPlayer(); }

 private:
  static snd::WorldSoundObject* playersOf(tes2::world::ISoundObject* sound) {
    return dynamic_cast<snd::WorldSoundObject*>(sound);
  }
  static snd::WorldSoundObject* soldierPlayers(tes2::world::IObject* soldier) {
    auto* simple = dynamic_cast<tes2::world::SimpleObjectImpl*>(soldier);
    return playersOf(simple ? simple->getSoundObject() : nullptr);
  }

  // The soldier sound state over the soldier's own sound object.
  class SoldierSoundPlayer final : public ISoldierSoundPlayer {
   public:
    void playContact(int32_t kind) override { m_state.setMaterial(static_cast<uint32_t>(kind)); }
    void play(float step, tes2::world::IObject* soldier, int32_t trigger) override {
      snd::WorldSoundObject* players = soldierPlayers(soldier);
      m_state.update(step, players ? players->player() : nullptr, trigger);
    }

   private:
    snd::SoldierSoundState m_state;
  };

  const SoundStartup& m_startup;
};

namespace {
// A soldier's sound scripts load in the voice language the menu's sound
// settings give for his template.
void setSoldierVoiceLanguage(tes2::world::IObjectTemplate* objectTemplate) {
  menus::KsMenu* menu = menus::menu();
  if (!menu || !objectTemplate || objectTemplate->getClassId() != tes2::world::CLSID_KsSoldierTemplate) return;
  snd::ScriptPreprocessor::instance().setVariable("Language", menu->getVoiceLanguage(objectTemplate->getName()));
}

// Videos play through the device the sound start-up opened, when there is one.
platform::IDirectSound8* deviceSoundOutput() {
  return snd::g_soundDevice ? snd::g_soundDevice->getDirectSound() : nullptr;
}
}  // namespace

SoundStartup::SoundStartup()
    : makeTimer([] { return std::make_unique<platform::PeriodicTimer>(); }),
      m_triggerSounds(std::make_unique<ObjectTriggerSounds>(*this)) {
  snd::setEnvironmentQuery(&localEnvironmentAnswer);
  tes2::g_videoSoundOutput = &deviceSoundOutput;
  g_soundStartup = this;
}

SoundStartup::~SoundStartup() {
  // The hooks point into this object.
  uninstallTriggerSounds();
  if (g_soundStartup == this) g_soundStartup = nullptr;
  if (tes2::g_videoSoundOutput == &deviceSoundOutput) tes2::g_videoSoundOutput = nullptr;
  // An application that never called stop still ends its thread.
  if (m_thread.running()) {
    m_stop = true;
    m_wake.set();
    m_thread.join();
  }
}

bool SoundStartup::start(void* window, snd::ScriptPreprocessor* preprocessor, bool withDevice) {
  if (started) return false;
  // The scripts name their files under this variable whether or not a device
  // plays them: a silent game still reads them without a complaint.
  if (preprocessor) preprocessor->setVariable("ROOT/", "");
  if (!withDevice) {
    ORKA_SOUND_LOG(tes2::DTLog) << "A dedicated server opens no sound device";
    return false;
  }
  m_reader = std::make_unique<snd::SoundFileReader>();
  if (!snd::createSoundDevice()) {
    m_reader.reset();
    return false;
  }
  if (!snd::g_soundDevice->init(window, m_reader.get())) {
    snd::destroySoundDevice();
    m_reader.reset();
    return false;
  }
  snd::createAndInitListener(snd::consoleListenerFactors());
  started = true;
  installObjectSounds(objectSounds);
  snd::voiceManager().registerSoundGroup("Default");
  snd::voiceManager().registerSoundGroup("Menu");
  // The voice mutex must exist before the thread's first step, one timer
  // period after it starts; making it first costs nothing.
  snd::voiceManager().createVoiceMutex();
  m_stop = false;
  if (m_thread.start("VoiceManager", [this] { voiceManagerThread(); }, platform::ThreadPriority::AboveNormal)) {
    if (tes2::g_profiler) tes2::g_profiler->registerThread(m_thread.kernelHandle(), m_thread.kernelHandle(), c_threadName);
  } else {
    ORKA_SOUND_LOG(tes2::DTError) << "the voice manager thread could not be started";
  }
  return true;
}

bool SoundStartup::configure() {
  if (!started || !snd::g_soundDevice) return false;
  int quality = snd::soundSettings().outputQuality;
  if (quality != 1 && quality != 2) quality = 0;
  const bool ok = snd::g_soundDevice->setOutputFormat(quality);
  if (ok) rebuildVoices();
  return ok;
}

bool SoundStartup::stop() {
  snd::voiceManager().releaseSoundGroups();
  if (!started) return true;
  // Objects made from now on stay silent; those alive keep their players,
  // whose voices go below.
  installObjectSounds(false);
  // The voices read through the reader while they play: they go first.
  snd::voiceManager().setVoiceSetting(0);
  m_reader.reset();
  // The flag first, then the event: the thread ends even when its timer is gone.
  m_stop = true;
  m_wake.set();
  const platform::KernelThreadHandle handle = m_thread.kernelHandle();
  m_thread.join();
  snd::voiceManager().destroyVoiceMutex();
  if (tes2::g_profiler && handle) tes2::g_profiler->unregisterThread(handle);
  snd::voiceManager().shutdownSamplePlayers();
  snd::destroySoundListener();
  snd::destroySoundDevice();
  started = false;
  accumulatedTime = 0.0f;
  return true;
}

void SoundStartup::voiceManagerThread() {
  m_wake.reset();
  if (!armTimer()) return;
  while (!m_stop) {
    m_wake.waitForever();
    m_wake.reset();
    if (m_stop) break;
    snd::voiceManager().threadStep();
    ++m_threadSteps;
  }
  std::lock_guard<std::mutex> lock(m_timerMutex);
  if (m_timer) m_timer->stop();
}

bool SoundStartup::armTimer() {
  // Under the timer mutex: the frequency and the timer change together, so the
  // thread's first arm and a re-arm from the main thread cannot cross.
  std::lock_guard<std::mutex> lock(m_timerMutex);
  if (m_timer) m_timer->stop();
  if (!m_timer) m_timer = makeTimer();
  const uint32_t period = 1000u / static_cast<uint32_t>(soundStreamUpdateFrequency);
  if (m_timer && m_timer->start(period, m_wake)) return true;
  ORKA_SOUND_LOG(tes2::DTError) << "the voice manager timer could not be started";
  return false;
}

bool SoundStartup::setThreadFrequency(int32_t frequency) {
  if (frequency < 1 || frequency > 1000) {
    ORKA_SOUND_LOG(tes2::DTError) << "Sound.soundStreamUpdateFrequency must be 1 to 1000, keeping "
                                  << soundStreamUpdateFrequency;
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(m_timerMutex);
    soundStreamUpdateFrequency = frequency;
  }
  // The running thread keeps waiting on the same event and wakes at the new rate.
  if (m_thread.running()) return armTimer();
  return true;
}

float SoundStartup::getUpdateFrequency() const {
  return streamUpdatePeriod == 0.0f ? 0.0f : 1.0f / streamUpdatePeriod;
}

void SoundStartup::setUpdateFrequency(float frequency) {
  // 0 stops the sound frame: the period can never be reached.
  streamUpdatePeriod = frequency == 0.0f ? FLT_MAX : 1.0f / frequency;
}

// Off takes back only what this installed.
void SoundStartup::installObjectSounds(bool on) {
  auto& factory = tes2::world::g_createSoundObject;
  if (on) {
    factory = &snd::createWorldSoundObject;
    tes2::world::g_soundScriptLanguage = &setSoldierVoiceLanguage;
    g_soundListener = this;
    g_soldierSpeechSound = &g_speech;
    g_weaponSound = m_triggerSounds.get();
    g_kitPartSound = m_triggerSounds.get();
    g_soldierSound = m_triggerSounds.get();
    return;
  }
  if (factory == &snd::createWorldSoundObject) factory = nullptr;
  if (tes2::world::g_soundScriptLanguage == &setSoldierVoiceLanguage) tes2::world::g_soundScriptLanguage = nullptr;
  if (g_soundListener == this) g_soundListener = nullptr;
  if (g_soldierSpeechSound == &g_speech) g_soldierSpeechSound = nullptr;
  uninstallTriggerSounds();
  snd::forgetPreparedSoundScripts();
}

void SoundStartup::uninstallTriggerSounds() {
  if (g_weaponSound == m_triggerSounds.get()) g_weaponSound = nullptr;
  if (g_kitPartSound == m_triggerSounds.get()) g_kitPartSound = nullptr;
  if (g_soldierSound == m_triggerSounds.get()) g_soldierSound = nullptr;
}

void SoundStartup::rebuildVoices() {
  snd::voiceManager().releaseVoices();
  snd::voiceManager().createVoices();
}

void SoundStartup::setSoundBufferCacheSize(int32_t milliseconds) {
  if (!started) return;
  soundBufferCacheSize = milliseconds;
  snd::soundSettings().soundBufferCacheSize = milliseconds;
  rebuildVoices();
}

void SoundStartup::setReserve2dMonoChans(const Vec3& value) {
  reserve2dMonoChans = snd::soundSettings().reserve2dMonoChans = value;
  rebuildVoices();
}

void SoundStartup::setReserve2dStereoChans(const Vec3& value) {
  reserve2dStereoChans = snd::soundSettings().reserve2dStereoChans = value;
  rebuildVoices();
}

void SoundStartup::setRelaxHwReservations(const Vec3& value) {
  relaxHwReservations = snd::soundSettings().relaxHwReservations = value;
  rebuildVoices();
}

void SoundStartup::setHardwareVoiceLimit(int32_t limit) {
  if (limit < 0) return;
  hardwareVoiceLimit = limit;
  snd::setHardwareVoiceLimit(limit);
}

void SoundStartup::updateStreams(float seconds) {
  if (!started || seconds == 0.0f) return;
  accumulatedTime += seconds;
  if (accumulatedTime < streamUpdatePeriod) return;
  updateEnvironment();
  updateListener();
  updateActivePatches(accumulatedTime);
  mainStep(accumulatedTime);
  commitListener();
  accumulatedTime = 0.0f;
}

void SoundStartup::updateEnvironment() { snd::updateEnvironmentSound(); }

void SoundStartup::updateListener() {
  ListenerView view;
  updateListenerFrom(localListenerView(view) ? &view : nullptr);
}

void SoundStartup::updateActivePatches(float seconds) {
  snd::voiceManager().activePatches().updateActivePatches(seconds);
}

void SoundStartup::mainStep(float seconds) { snd::voiceManager().mainStep(seconds); }

void SoundStartup::commitListener() {
  if (snd::g_soundListener) snd::g_soundListener->commit();
}

void SoundStartup::updateListenerFrom(const ListenerView* view) {
  snd::SoundListener* listener = snd::g_soundListener;
  if (!listener) return;
  if (!view) {
    listener->setVelocity(m_velocity);
    return;
  }
  const Vec3 position = view->world.row(3);
  Vec3 front = view->world.row(2);
  const Vec3 top = view->world.row(1);
  if (view->viewMode == tes2::world::CVMFlyBy)
    m_velocity = Vec3{0, 0, 0};
  else if (view->hasObjectVelocity)
    m_velocity = view->objectVelocity;
  if (front.x == 0.0f && front.y == 0.0f && front.z == 0.0f) front.x = 0.1f;
  listener->setPosition(position);
  listener->setVelocity(m_velocity);
  listener->setOrientation(front, top);
}

void SoundStartup::setListener(const Vec3& position, const Vec3& forward, const Vec3& up) {
  if (!snd::g_soundListener) return;
  snd::g_soundListener->setPosition(position);
  snd::g_soundListener->setOrientation(forward, up);
}

bool localListenerView(ListenerView& view) {
  using namespace tes2::world;
  IPlayer* player = g_playerManager ? g_playerManager->getLocalPlayer() : nullptr;
  ICamera* camera = player ? player->getCamera() : nullptr;
  if (!camera) return false;
  view.viewMode = camera->getViewMode();
  auto* object = static_cast<IObject*>(camera->queryInterface(IID_IObject));
  if (!object) return false;  // no world matrix to place the listener by
  view.world = object->getTransform();
  if (object->getParent()) {
    view.hasObjectVelocity = true;
    IObject* root = getRootParent(object);
    auto* node = root ? static_cast<IPhysicsNode*>(root->getComponent(CIPhysicsNode, IID_IPhysicsNode)) : nullptr;
    view.objectVelocity = node ? node->getVelocity() : Vec3{0, 0, 0};
  }
  return true;
}

void SoundStartup::drawStatistics(const std::function<void(int, int, const std::string&)>& drawText) {
  if (!started || !showSoundInfo || !drawText) return;
  auto& vm = snd::voiceManager();
  char line[256];
  int y = 355;
  auto emit = [&] {
    drawText(100, y, line);
    y += 15;
  };
  std::snprintf(line, sizeof line, "VM Voices: Max = %d, Free = %d", static_cast<int>(vm.getVoiceCount()),
                static_cast<int>(vm.getFreeVoiceCount()));
  emit();
  const int maxHw = snd::g_soundDevice ? static_cast<int>(snd::g_soundDevice->getMaxHardwareVoices()) : 0;
  const int freeHw = snd::g_soundDevice ? static_cast<int>(snd::g_soundDevice->getFreeHardwareVoices()) : 0;
  std::snprintf(line, sizeof line, "HW Voices: Max = %d, Free = %d", maxHw, freeHw);
  emit();
  std::snprintf(line, sizeof line, "Primary buffer frequency = %d",
                snd::g_soundDevice ? static_cast<int>(snd::g_soundDevice->getPrimaryFrequency()) : 0);
  emit();
  const int memory2d = static_cast<int>(snd::sampleMemory());
  const int memory3d = 0;  // no operation raises the second counter
  std::snprintf(line, sizeof line,
                "Sample memory: Total = %d bytes ( %.1f Mb), 2d = %d ( %.1f Mb), 3d = %d ( %.1f Mb)",
                memory2d + memory3d, (memory2d + memory3d) * 0.000001, memory2d, memory2d * 0.000001, memory3d,
                memory3d * 0.000001);
  emit();
  std::snprintf(line, sizeof line, "Active patches = %d", static_cast<int>(vm.activePatches().countActivePatches()));
  emit();
  const Vec3 position = snd::g_soundListener ? snd::g_soundListener->getPosition() : Vec3{0, 0, 0};
  std::snprintf(line, sizeof line, "Pos = X: %.2f, Y: %.2f, Z: %.2f", position.x, position.y, position.z);
  emit();
  std::snprintf(line, sizeof line, "Velocity = X: %.2f, Y: %.2f, Z: %.2f", m_velocity.x, m_velocity.y,
                m_velocity.z);
  emit();
  std::snprintf(line, sizeof line, "Speed = %.1f", std::sqrt(m_velocity.lengthSquared()));
  emit();
}

void SoundStartup::drawSoundObjects() {
  // The debug list of sound objects is never filled, so there is nothing to draw.
}

}  // namespace orka::ks
