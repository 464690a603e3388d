#pragma once
// Shares a fixed pool of voices among the playing sample copies, keeps the
// table of sample players by key, and feeds the voice-manager thread the
// voices whose rings it must write. One process-wide instance.
//
// Threads: everything runs on the main thread except threadStep. The voice
// mutex guards only the thread array; the order is the voice mutex, then one
// buffer mutex, and the main thread never holds a buffer mutex while it
// waits for the voice mutex.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/sound/ActivePatchList.h"
#include "engine/sound/SampleKey.h"
#include "engine/sound/SoundHandle.h"

namespace orka::tes2::sound {

class SampleInstance;
class SamplePlayer;
class Voice;

class VoiceManager {
 public:
  VoiceManager();
  ~VoiceManager();
  VoiceManager(const VoiceManager&) = delete;
  VoiceManager& operator=(const VoiceManager&) = delete;

  // The sound start-up makes the voice mutex; without it the pool stays empty.
  void createVoiceMutex();
  void destroyVoiceMutex();
  bool hasVoiceMutex() const { return m_voiceMutex != nullptr; }

  // Voice pool.
  void setVoiceSetting(uint32_t count);
  uint32_t getVoiceSetting() const { return m_voiceSetting; }
  void createVoices();
  void releaseVoices();
  uint32_t getVoiceCount() const { return m_voiceCount; }
  uint32_t getFreeVoiceCount() const;
  void acquireVoice(SampleInstance* instance, bool loop);
  void mainStep(float seconds);
  void threadStep();

  // Sample players and handles.
  uint32_t findOrLoadSamplePlayer(const SampleKey& key);
  SoundHandle makeSoundHandle(uint32_t index) const { return SoundHandle{index, 0, 0}; }
  SamplePlayer* getSamplePlayer(uint32_t index) const;
  SampleInstance* getCachedInstance(const SoundHandle& handle);
  void playInHardware();
  void playInSoftware();
  void playInAvailable();
  bool isPlayingInHardware() const { return m_playInHardware; }
  bool isPlayingInSoftware() const { return m_playInSoftware; }
  void shutdownSamplePlayers();

  // Volumes.
  void setMasterVolume(float volume);
  float getMasterVolume() const { return m_masterVolume; }
  void registerSoundGroup(const std::string& name);
  bool setSoundGroupVolume(const std::string& name, float volume);
  // The group's volume cell, valid while the group exists; null for an unknown group.
  float* getSoundGroupVolume(const std::string& name);
  void releaseSoundGroups();

  ActivePatchList& activePatches() { return m_activePatches; }

  // For tests and statistics.
  const std::vector<std::unique_ptr<Voice>>& pool() const { return m_pool; }
  const std::vector<Voice*>& freeList() const { return m_free; }
  const std::vector<Voice*>& pendingList() const { return m_pending; }
  const std::vector<Voice*>& activeArray() const { return m_active; }
  size_t activePlayerCount() const { return m_activePlayers.size(); }

 private:
  friend struct SoundHandle;
  void sortByPool(std::vector<Voice*>& list);
  void setModeB(uint32_t value);

  std::unique_ptr<std::mutex> m_voiceMutex;
  uint32_t m_voiceSetting = 0;
  uint32_t m_voiceCount = 0;
  std::vector<std::unique_ptr<Voice>> m_pool;
  std::vector<Voice*> m_free;
  std::vector<Voice*> m_pending;
  std::vector<Voice*> m_active;
  std::vector<Voice*> m_thread;  // guarded by the voice mutex
  std::vector<std::unique_ptr<SamplePlayer>> m_players;  // entry 0 stays empty
  std::map<SampleKey, uint32_t> m_playerIndex;
  std::set<SamplePlayer*> m_activePlayers;
  bool m_playInHardware = false;
  bool m_playInSoftware = false;
  SoundHandle m_cachedHandle;
  SampleInstance* m_cachedInstance = nullptr;
  float m_masterVolume = 1.0f;
  std::map<std::string, std::unique_ptr<float>> m_groups;
  ActivePatchList m_activePatches;
};

VoiceManager& voiceManager();

}  // namespace orka::tes2::sound
