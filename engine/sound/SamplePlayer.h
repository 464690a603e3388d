#pragma once
// The playing copies of one sample: hands out play handles, places a
// committed play on a free copy, a new copy or one taken from an older play,
// and hands copies that should sound to the voice manager. Main thread only.
//
// A play takes three steps: play() gives the handle, the caller prepares the
// spare copy through getInstance(handle), and start(handle) commits it; the
// copy is placed at the next play() or update().
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "engine/sound/SampleKey.h"

namespace orka::tes2::sound {

class SampleInstance;

// (handle, value) pairs; the top has the largest value, then the largest handle.
class PlayHeap {
 public:
  struct Entry {
    uint32_t handle;
    float value;
  };
  void setCapacity(uint32_t capacity) { m_capacity = capacity; }
  // A full heap first drops its top.
  void push(uint32_t handle, float value);
  void pop();
  const Entry& top() const { return m_entries.front(); }
  bool empty() const { return m_entries.empty(); }
  size_t size() const { return m_entries.size(); }
  void clear() { m_entries.clear(); }

 private:
  std::vector<Entry> m_entries;
  uint32_t m_capacity = 0;
};

class SamplePlayer {
 public:
  SamplePlayer();
  virtual ~SamplePlayer();
  SamplePlayer(const SamplePlayer&) = delete;
  SamplePlayer& operator=(const SamplePlayer&) = delete;

  // False when the player already has copies or the first copy cannot be loaded.
  virtual bool load(const SampleKey& key);
  virtual void update();
  virtual void collect();
  virtual void start(uint32_t handle);
  virtual SampleInstance* getInstance(uint32_t handle);
  virtual void stop(uint32_t handle);
  virtual void stopAll();
  // A new handle; 0 when the player has no copies.
  virtual uint32_t play();
  // 0 means the default, 8.
  virtual void setMaxCopies(uint32_t count);
  virtual const SampleKey& getKey() { return m_key; }
  virtual uint32_t countPlaying();
  virtual bool hasPlays() { return !m_playing.empty(); }
  virtual SampleInstance* getInstanceAt(uint32_t slot);
  virtual void setVoiceModeA(uint32_t value);
  virtual void setVoiceModeB(uint32_t value);

  size_t copyCount() const { return m_copies.size(); }
  SampleInstance* spare() const { return m_spare.get(); }
  uint32_t maxCopies() const { return m_maxCopies; }
  // The slot of a handle in play, or -1.
  int32_t slotOf(uint32_t handle) const;

 private:
  SampleInstance* newCopy();
  void place();
  // Puts the spare copy into the slot for the counter's handle.
  void takeSlot(uint32_t slot, float value);
  void refreshPriorities();
  float listenerDistance(SampleInstance& copy) const;

  SampleKey m_key;
  std::vector<std::unique_ptr<SampleInstance>> m_copies;
  std::unique_ptr<SampleInstance> m_spare;
  bool m_prepared = false;
  bool m_committed = false;
  uint32_t m_counter = 0;
  uint32_t m_maxCopies = 8;
  std::vector<uint32_t> m_freeSlots;
  std::map<uint32_t, uint32_t> m_playing;
  std::map<uint32_t, uint8_t> m_toStart;
  std::vector<uint8_t> m_queued;
  PlayHeap m_heap;
  std::list<uint32_t> m_stealOrder;
  std::map<uint32_t, std::list<uint32_t>::iterator> m_stealAt;
  uint32_t m_voiceModeA = 0;
  uint32_t m_voiceModeB = 0;
};

}  // namespace orka::tes2::sound
