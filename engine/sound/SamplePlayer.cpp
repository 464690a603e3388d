#include "engine/sound/SamplePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/sound/SampleInstance.h"
#include "engine/sound/SoundListener.h"
#include "engine/sound/VoiceManager.h"

namespace orka::tes2::sound {

namespace {
constexpr uint32_t c_defaultCopies = 8;

bool above(const PlayHeap::Entry& a, const PlayHeap::Entry& b) {
  return a.value != b.value ? a.value > b.value : a.handle > b.handle;
}
// std heap functions keep the largest by this order at the front.
bool heapLess(const PlayHeap::Entry& a, const PlayHeap::Entry& b) { return above(b, a); }
}  // namespace

void PlayHeap::push(uint32_t handle, float value) {
  if (m_capacity == 0) return;
  if (m_entries.size() >= m_capacity) pop();
  m_entries.push_back({handle, value});
  std::push_heap(m_entries.begin(), m_entries.end(), heapLess);
}

void PlayHeap::pop() {
  if (m_entries.empty()) return;
  std::pop_heap(m_entries.begin(), m_entries.end(), heapLess);
  m_entries.pop_back();
}

SamplePlayer::SamplePlayer() = default;
SamplePlayer::~SamplePlayer() = default;

SampleInstance* SamplePlayer::newCopy() {
  auto copy = std::make_unique<SampleInstance>();
  if (!copy->load(m_key.fileName, m_key.mono != 0, m_key.streamed != 0)) return nullptr;
  copy->setVoiceModeA(m_voiceModeA);
  copy->setVoiceModeB(m_voiceModeB);
  return copy.release();
}

bool SamplePlayer::load(const SampleKey& key) {
  if (!m_copies.empty()) return false;
  m_key = key;
  m_heap.setCapacity(m_maxCopies);
  std::unique_ptr<SampleInstance> first(newCopy());
  if (!first) return false;
  m_copies.push_back(std::move(first));
  m_freeSlots.push_back(0);
  m_queued.assign(std::max<size_t>(m_maxCopies, m_copies.size()), 0);
  m_spare.reset(newCopy());
  m_prepared = m_committed = false;
  return true;
}

float SamplePlayer::listenerDistance(SampleInstance& copy) const {
  if (!g_soundListener) return 0.0f;
  return std::sqrt((copy.getPosition() - g_soundListener->getPosition()).lengthSquared());
}

void SamplePlayer::takeSlot(uint32_t slot, float value) {
  uint32_t handle = m_counter;
  m_copies[slot]->stop();
  std::swap(m_copies[slot], m_spare);
  m_playing[handle] = slot;
  m_copies[slot]->setPriorityValue(value);
  m_heap.push(handle, value);
  m_queued[slot] = 1;
  m_toStart[handle] = 1;
}

void SamplePlayer::place() {
  // Without a spare copy the caller had nothing to prepare: the play is dropped.
  if (!m_spare) return;
  float value = listenerDistance(*m_spare);
  if (!m_freeSlots.empty()) {
    uint32_t slot = m_freeSlots.back();
    m_freeSlots.pop_back();
    takeSlot(slot, value);
    return;
  }
  if (m_copies.size() < m_maxCopies) {
    if (SampleInstance* made = newCopy()) {
      m_copies.emplace_back(made);
      if (m_queued.size() < m_copies.size()) m_queued.resize(m_copies.size(), 0);
      takeSlot(static_cast<uint32_t>(m_copies.size() - 1), value);
      return;
    }
  }
  uint32_t victim = 0;
  if (m_key.looped) {
    if (m_heap.empty() || !(value < m_heap.top().value)) return;
    victim = m_heap.top().handle;
    m_heap.pop();
  } else if (!m_stealOrder.empty()) {
    victim = m_stealOrder.front();
    m_stealOrder.pop_front();
    m_stealAt.erase(victim);
  } else if (!m_heap.empty()) {
    victim = m_heap.top().handle;
    m_heap.pop();
  } else {
    return;
  }
  auto it = m_playing.find(victim);
  if (it == m_playing.end()) return;
  uint32_t slot = it->second;
  m_playing.erase(it);
  m_toStart.erase(victim);
  takeSlot(slot, value);
}

void SamplePlayer::update() {
  if (m_prepared && m_committed) place();
  m_prepared = m_committed = false;
  for (const auto& [handle, unused] : m_toStart) {
    auto it = m_playing.find(handle);
    if (it == m_playing.end()) continue;
    voiceManager().acquireVoice(m_copies[it->second].get(), m_key.looped != 0);
    m_queued[it->second] = 0;
  }
  m_toStart.clear();
}

void SamplePlayer::collect() {
  for (auto it = m_playing.begin(); it != m_playing.end();) {
    if (m_copies[it->second]->isPlaying()) {
      ++it;
      continue;
    }
    m_freeSlots.push_back(it->second);
    it = m_playing.erase(it);
  }
  refreshPriorities();
}

void SamplePlayer::refreshPriorities() {
  m_heap.clear();
  if (m_key.looped) {
    for (const auto& [handle, slot] : m_playing) {
      float value = listenerDistance(*m_copies[slot]);
      m_copies[slot]->setPriorityValue(value);
      m_heap.push(handle, value);
    }
    return;
  }
  for (auto it = m_stealOrder.begin(); it != m_stealOrder.end();) {
    if (m_playing.count(*it)) {
      ++it;
      continue;
    }
    m_stealAt.erase(*it);
    it = m_stealOrder.erase(it);
  }
  std::vector<PlayHeap::Entry> fresh;
  for (const auto& [handle, slot] : m_playing)
    if (!m_stealAt.count(handle)) fresh.push_back({handle, m_copies[slot]->getPriorityValue()});
  std::sort(fresh.begin(), fresh.end(), above);
  for (const PlayHeap::Entry& e : fresh) m_stealAt[e.handle] = m_stealOrder.insert(m_stealOrder.end(), e.handle);
}

void SamplePlayer::start(uint32_t handle) {
  if (handle == m_counter && m_prepared) {
    m_committed = true;
    return;
  }
  auto it = m_playing.find(handle);
  if (it == m_playing.end() || m_copies[it->second]->isPlaying()) return;
  m_queued[it->second] = 1;
  m_toStart[handle] = 1;
}

SampleInstance* SamplePlayer::getInstance(uint32_t handle) {
  if (handle != 0 && handle == m_counter && m_prepared) return m_spare.get();
  auto it = m_playing.find(handle);
  return it == m_playing.end() ? nullptr : m_copies[it->second].get();
}

int32_t SamplePlayer::slotOf(uint32_t handle) const {
  auto it = m_playing.find(handle);
  return it == m_playing.end() ? -1 : static_cast<int32_t>(it->second);
}

void SamplePlayer::stop(uint32_t handle) {
  auto it = m_playing.find(handle);
  if (it != m_playing.end()) {
    m_copies[it->second]->stop();
    m_freeSlots.push_back(it->second);
    m_playing.erase(it);
    m_toStart.erase(handle);
  } else if (handle != 0 && handle == m_counter) {
    m_prepared = m_committed = false;
  } else {
    return;
  }
  refreshPriorities();
}

void SamplePlayer::stopAll() {
  for (const auto& [handle, slot] : m_playing) m_copies[slot]->stop();
  m_freeSlots.clear();
  // Highest slot at the bottom, so slot 0 is reused first.
  for (size_t slot = m_copies.size(); slot-- > 0;) m_freeSlots.push_back(static_cast<uint32_t>(slot));
  m_playing.clear();
  m_toStart.clear();
  std::fill(m_queued.begin(), m_queued.end(), 0);
  refreshPriorities();
}

uint32_t SamplePlayer::play() {
  if (m_copies.empty()) return 0;
  if (m_prepared && m_committed) place();
  ++m_counter;
  m_prepared = true;
  m_committed = false;
  return m_counter;
}

void SamplePlayer::setMaxCopies(uint32_t count) {
  if (count == 0) count = c_defaultCopies;
  if (count == m_maxCopies) return;
  stopAll();
  m_maxCopies = count;
  // Copies made under a larger maximum stay as slots, so the bytes cover them too.
  m_queued.resize(std::max<size_t>(m_maxCopies, m_copies.size()), 0);
  m_heap.setCapacity(m_maxCopies);
}

uint32_t SamplePlayer::countPlaying() {
  uint32_t n = 0;
  for (auto& copy : m_copies) n += copy->isPlaying() ? 1 : 0;
  return n;
}

SampleInstance* SamplePlayer::getInstanceAt(uint32_t slot) {
  return slot < m_copies.size() ? m_copies[slot].get() : nullptr;
}

void SamplePlayer::setVoiceModeA(uint32_t value) {
  for (auto& copy : m_copies) copy->setVoiceModeA(value);
  if (m_spare) m_spare->setVoiceModeA(value);
  m_voiceModeA = value;
}

void SamplePlayer::setVoiceModeB(uint32_t value) {
  for (auto& copy : m_copies) copy->setVoiceModeB(value);
  if (m_spare) m_spare->setVoiceModeB(value);
  m_voiceModeB = value;
}

}  // namespace orka::tes2::sound
