#include "engine/sound/VoiceManager.h"

#include <algorithm>
#include <cmath>

#include "engine/sound/SampleCache.h"
#include "engine/sound/SampleInstance.h"
#include "engine/sound/SamplePlayer.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundSettings.h"
#include "engine/sound/Voice.h"
#include "platform/sound/SoundApi.h"

namespace orka::tes2::sound {

using namespace platform;

namespace {

float pick(const Vec3& v, int32_t which) { return which <= 0 ? v.x : which == 1 ? v.y : v.z; }

// A setting truncated to a count; negative or non-finite values count as 0.
int64_t count(float value) { return value >= 1.0f && value < 1.0e6f ? static_cast<int64_t>(value) : 0; }

uint32_t neededType(SampleInstance* instance) {
  if (instance->isPositioned()) return VTPositioned;
  return instance->isStereo() ? VTPlainStereo : VTPlainMono;
}

}  // namespace

VoiceManager& voiceManager() {
  static VoiceManager manager;
  return manager;
}

// The players' buffers give their samples back to the cache when the manager
// goes at exit: the cache is made first so that it is destroyed after.
VoiceManager::VoiceManager() { sampleCache(); }

VoiceManager::~VoiceManager() {
  shutdownSamplePlayers();
  m_free.clear();
  m_pool.clear();
}

void VoiceManager::createVoiceMutex() {
  if (!m_voiceMutex) m_voiceMutex = std::make_unique<std::mutex>();
}

void VoiceManager::destroyVoiceMutex() { m_voiceMutex.reset(); }

void VoiceManager::sortByPool(std::vector<Voice*>& list) {
  if (list.size() >= 2) std::sort(list.begin(), list.end(), [](Voice* a, Voice* b) { return a->index < b->index; });
}

void VoiceManager::setVoiceSetting(uint32_t value) {
  m_voiceSetting = value;
  releaseVoices();
  createVoices();
}

void VoiceManager::createVoices() {
  if (!m_voiceMutex) return;
  // Nothing may point into the old pool once it is gone.
  {
    std::lock_guard<std::mutex> lock(*m_voiceMutex);
    m_thread.clear();
  }
  m_free.clear();
  m_pending.clear();
  m_active.clear();
  m_pool.clear();
  m_voiceCount = 0;
  if (m_voiceSetting == 0) return;

  const SoundSettings& settings = soundSettings();
  int32_t level = settings.detailLevel - 1;
  int64_t mono = count(pick(settings.reserve2dMonoChans, level));
  int64_t stereo = count(pick(settings.reserve2dStereoChans, level));
  float relax = m_voiceSetting <= 17   ? settings.relaxHwReservations.x
                : m_voiceSetting <= 25 ? settings.relaxHwReservations.y
                : m_voiceSetting <= 33 ? settings.relaxHwReservations.z
                                       : 0.0f;
  float extra = static_cast<float>(mono + stereo) * relax;
  int64_t total = int64_t(m_voiceSetting) + (extra > -1.0e6f && extra < 1.0e6f ? static_cast<int64_t>(extra) : 0);
  if (total < 0) total = 0;
  m_voiceCount = static_cast<uint32_t>(total);

  for (int64_t i = 0; i < total; ++i) {
    uint32_t type = VTPositioned;
    if (i < mono) {
      type = VTPlainMono | (static_cast<float>(i) < static_cast<float>(mono) * relax ? VTSoftware : 0u);
    } else if (i < mono + stereo) {
      type = VTPlainStereo | (static_cast<float>(i - mono) < static_cast<float>(stereo) * relax ? VTSoftware : 0u);
    }
    auto voice = std::make_unique<Voice>(type);
    if (!voice->buffer) {
      m_voiceCount = static_cast<uint32_t>(i);
      break;
    }
    voice->index = static_cast<uint32_t>(i);
    voice->buffer->SetVolume(DSBVOLUME_MIN);
    voice->buffer->Play(0, 0, DSBPLAY_LOOPING);
    m_pool.push_back(std::move(voice));
  }
  for (auto& voice : m_pool) m_free.push_back(voice.get());
}

void VoiceManager::releaseVoices() {
  if (!m_voiceMutex) return;
  m_pending.clear();
  {
    std::lock_guard<std::mutex> lock(*m_voiceMutex);
    m_thread.clear();
  }
  for (Voice* voice : m_active) {
    if (voice->owner) voice->owner->stopNow();
    m_free.push_back(voice);
  }
  m_active.clear();
}

uint32_t VoiceManager::getFreeVoiceCount() const {
  return m_voiceCount - static_cast<uint32_t>(m_active.size());
}

void VoiceManager::acquireVoice(SampleInstance* instance, bool loop) {
  if (m_voiceSetting == 0 || !instance) return;
  uint32_t need = neededType(instance);
  auto matches = [need](Voice* v) { return v->type == need; };
  if (std::find_if(m_free.begin(), m_free.end(), matches) == m_free.end()) {
    auto taken = std::find_if(m_pending.begin(), m_pending.end(), matches);
    if (taken == m_pending.end()) return;
    Voice* voice = *taken;
    SampleInstance* owner = voice->owner;
    if (owner == instance) return;
    if (need == VTPositioned && owner) {
      if (instance->getVoicePriority() < owner->getVoicePriority()) return;
      if (instance->getVoicePriority() == owner->getVoicePriority() &&
          !(owner->getPriorityValue() > instance->getPriorityValue()))
        return;
    }
    m_pending.erase(taken);
    // Out of the thread's hands before its owner changes.
    if (m_voiceMutex) {
      std::lock_guard<std::mutex> lock(*m_voiceMutex);
      std::erase(m_thread, voice);
    }
    if (owner) owner->stopNow();
    voice->owner = nullptr;
    m_free.push_back(voice);
    sortByPool(m_free);
  }
  auto chosen = m_free.end();
  Voice* passed = nullptr;
  for (auto it = m_free.begin(); it != m_free.end(); ++it) {
    if (!matches(*it)) continue;
    if (need == VTPositioned || !soundSettings().playInHardware || (*it)->inHardware) {
      chosen = it;
      break;
    }
    passed = *it;
  }
  if (chosen == m_free.end()) chosen = std::find(m_free.begin(), m_free.end(), passed);
  if (chosen == m_free.end()) return;
  Voice* voice = *chosen;
  m_free.erase(chosen);
  voice->owner = instance;
  voice->loop = loop;
  voice->started = false;
  m_pending.push_back(voice);
}

void VoiceManager::mainStep(float seconds) {
  for (Voice* voice : m_active) {
    if (voice->owner && voice->owner->isPlaying()) {
      if (m_pending.size() < m_pool.size()) {
        m_pending.push_back(voice);
        continue;
      }
      voice->owner->stopNow();
    }
    m_free.push_back(voice);
  }
  m_active.clear();
  // Voices that went free leave the thread's hands before they are lent again.
  if (m_voiceMutex) {
    std::lock_guard<std::mutex> lock(*m_voiceMutex);
    m_thread = m_pending;
  }
  for (Voice* voice : m_free) voice->mute();
  sortByPool(m_pending);

  for (SamplePlayer* player : m_activePlayers) player->update();

  while (!m_pending.empty()) {
    Voice* voice = m_pending.back();
    if (voice->owner) {
      voice->owner->update(seconds);
      if (!voice->started) {
        voice->owner->play(voice);
        voice->started = true;
      }
    }
    m_active.push_back(voice);
    m_pending.pop_back();
  }
  if (m_voiceMutex) {
    std::lock_guard<std::mutex> lock(*m_voiceMutex);
    m_thread = m_active;
  }

  for (auto it = m_activePlayers.begin(); it != m_activePlayers.end();) {
    (*it)->collect();
    if ((*it)->hasPlays())
      ++it;
    else
      it = m_activePlayers.erase(it);
  }
}

void VoiceManager::threadStep() {
  if (!m_voiceMutex) return;
  std::lock_guard<std::mutex> lock(*m_voiceMutex);
  for (Voice* voice : m_thread) {
    SoundBuffer* buffer = voice->owner ? voice->owner->buffer() : nullptr;
    if (!buffer) continue;
    std::lock_guard<std::mutex> bufferLock(buffer->getMutex());
    buffer->update();
  }
}

// ---- sample players and handles

uint32_t VoiceManager::findOrLoadSamplePlayer(const SampleKey& key) {
  auto found = m_playerIndex.find(key);
  if (found != m_playerIndex.end()) return found->second;
  if (m_players.empty()) m_players.emplace_back();
  auto player = std::make_unique<SamplePlayer>();
  if (!player->load(key)) return 0;
  player->setVoiceModeA(32);
  if (m_playInHardware)
    player->setVoiceModeB(2);
  else if (m_playInSoftware)
    player->setVoiceModeB(4);
  uint32_t index = static_cast<uint32_t>(m_players.size());
  m_playerIndex[key] = index;
  m_players.push_back(std::move(player));
  return index;
}

SamplePlayer* VoiceManager::getSamplePlayer(uint32_t index) const {
  return index > 0 && index < m_players.size() ? m_players[index].get() : nullptr;
}

SampleInstance* VoiceManager::getCachedInstance(const SoundHandle& handle) {
  if (handle == m_cachedHandle) return m_cachedInstance;
  m_cachedHandle.clear();
  m_cachedInstance = nullptr;
  return nullptr;
}

void VoiceManager::setModeB(uint32_t value) {
  for (auto& player : m_players)
    if (player) player->setVoiceModeB(value);
}

void VoiceManager::playInHardware() {
  if (m_playInHardware) return;
  setModeB(2);
  m_playInHardware = true;
  m_playInSoftware = false;
  releaseVoices();
}

void VoiceManager::playInSoftware() {
  if (m_playInSoftware) return;
  setModeB(4);
  m_playInSoftware = true;
  m_playInHardware = false;
  releaseVoices();
}

void VoiceManager::playInAvailable() {
  if (!m_playInHardware && !m_playInSoftware) return;
  setModeB(0);
  m_playInHardware = m_playInSoftware = false;
  releaseVoices();
}

void VoiceManager::shutdownSamplePlayers() {
  // No voice may keep pointing at a copy that is about to go.
  releaseVoices();
  for (Voice* voice : m_free) voice->owner = nullptr;
  m_activePlayers.clear();
  m_players.clear();
  m_playerIndex.clear();
  m_cachedHandle.clear();
  m_cachedInstance = nullptr;
}

bool SoundHandle::acquire() {
  VoiceManager& vm = voiceManager();
  SamplePlayer* player = vm.getSamplePlayer(index);
  if (!player) {
    vm.m_cachedHandle.clear();
    vm.m_cachedInstance = nullptr;
    return false;
  }
  SampleInstance* instance = player->getInstance(handle);
  if (!instance) {
    if (!player->getKey().looped && handle != 0) {
      clear();
      vm.m_cachedHandle.clear();
      vm.m_cachedInstance = nullptr;
      return false;
    }
    handle = player->play();
    instance = player->getInstance(handle);
    if (player->getKey().looped) {
      player->start(handle);
      vm.m_activePlayers.insert(player);
    }
  }
  vm.m_cachedHandle = *this;
  vm.m_cachedInstance = instance;
  return instance != nullptr;
}

void SoundHandle::start() {
  VoiceManager& vm = voiceManager();
  if (index == 0 || !(*this == vm.m_cachedHandle)) return;
  if (SamplePlayer* player = vm.getSamplePlayer(index)) {
    player->start(handle);
    vm.m_activePlayers.insert(player);
  }
}

void SoundHandle::stop() {
  if (index == 0) return;
  VoiceManager& vm = voiceManager();
  if (SamplePlayer* player = vm.getSamplePlayer(index)) player->stop(handle);
  clear();
  vm.m_cachedHandle.clear();
  vm.m_cachedInstance = nullptr;
}

// ---- volumes

void VoiceManager::setMasterVolume(float volume) {
  m_masterVolume = volume > 1.0f ? 1.0f : volume >= 0.0f ? volume : 0.0f;
}

void VoiceManager::registerSoundGroup(const std::string& name) {
  if (!m_groups.count(name)) m_groups[name] = std::make_unique<float>(1.0f);
}

bool VoiceManager::setSoundGroupVolume(const std::string& name, float volume) {
  auto it = m_groups.find(name);
  if (it == m_groups.end()) return false;
  *it->second = volume;
  return true;
}

float* VoiceManager::getSoundGroupVolume(const std::string& name) {
  auto it = m_groups.find(name);
  return it == m_groups.end() ? nullptr : it->second.get();
}

void VoiceManager::releaseSoundGroups() { m_groups.clear(); }

}  // namespace orka::tes2::sound
