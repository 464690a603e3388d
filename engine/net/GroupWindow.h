#pragma once
// The reliable, ordered delivery that the game-event and data-transfer
// streams share: items travel in numbered groups (0..31), one a packet; a
// sender keeps each group until its packet and every earlier group are
// reported delivered (at most 14 outstanding) and queues a lost one for
// sending again whole; a receiver hands groups over strictly in number order.
#include <array>
#include <cstdint>
#include <deque>
#include <map>

#include "engine/net/GameEvent.h"

namespace orka::tes2::net {

// Pooled items chained through their queue links.
template <class T>
struct ItemList {
  T* first = nullptr;
  T* last = nullptr;
  uint32_t count = 0;

  void append(T* item) {
    item->next = nullptr;
    if (last)
      last->next = item;
    else
      first = item;
    last = item;
    ++count;
  }
  T* take() {
    T* item = first;
    if (!item) return nullptr;
    first = static_cast<T*>(item->next);
    if (!first) last = nullptr;
    item->next = nullptr;
    --count;
    return item;
  }
  void destroyAll() {
    while (T* item = take()) item->destroy();
  }
  template <class F>
  void forEach(F f) const {
    for (T* item = first; item; item = static_cast<T*>(item->next)) f(item);
  }
};

template <class T>
class GroupWindow {
 public:
  static constexpr uint32_t c_groupCount = 32;
  static constexpr uint32_t c_windowLimit = 15;

  struct Group {
    uint32_t number = 0;
    ItemList<T> items;
  };

  GroupWindow() = default;
  GroupWindow(const GroupWindow&) = delete;
  GroupWindow& operator=(const GroupWindow&) = delete;
  ~GroupWindow() {
    for (Group& group : m_inFlight) group.items.destroyAll();
    for (Group& group : m_resend) group.items.destroyAll();
    for (ItemList<T>& list : m_delivered) list.destroyAll();
    for (auto& [number, list] : m_reorder) list.destroyAll();
  }

  // Sending.
  bool windowOpen() const { return (m_nextGroup - m_lastReleased) % c_groupCount < c_windowLimit; }
  uint32_t takeGroupNumber() { return m_nextGroup++ % c_groupCount; }
  bool hasResend() const { return !m_resend.empty(); }
  Group& firstResend() { return m_resend.front(); }
  Group takeResend() {
    Group group = m_resend.front();
    m_resend.pop_front();
    return group;
  }
  void putBackResend(const Group& group) { m_resend.push_front(group); }
  // A group written into a packet waits for that packet's report; the slot of
  // its number is emptied for it.
  void sent(const Group& group) {
    m_inFlight.push_back(group);
    m_delivered[group.number].destroyAll();
    m_deliveredSet[group.number] = false;
  }
  // The report of the oldest packet that carried a group: a lost group is
  // queued for sending again; delivered groups are released in order, each
  // item through `release` (which destroys it).
  template <class Release>
  void report(bool delivered, Release release) {
    if (m_inFlight.empty()) return;
    Group group = m_inFlight.front();
    m_inFlight.pop_front();
    if (!delivered) {
      if (group.items.count > 0) m_resend.push_back(group);
      return;
    }
    m_delivered[group.number] = group.items;
    m_deliveredSet[group.number] = true;
    for (;;) {
      const uint32_t i = (m_lastReleased + 1) % c_groupCount;
      if (i == m_nextGroup % c_groupCount || !m_deliveredSet[i]) break;
      while (T* item = m_delivered[i].take()) release(item);
      m_deliveredSet[i] = false;
      m_lastReleased = i;
    }
  }

  // Receiving.
  // Groups in flight lie less than a window ahead of the expected one; any
  // other number is a repeat of a group already handed over.
  bool isRepeat(uint32_t number) const { return (number - m_expectedGroup) % c_groupCount >= c_windowLimit; }
  bool isHeld(uint32_t number) const { return m_reorder.count(number) != 0; }
  void hold(uint32_t number, const ItemList<T>& items) { m_reorder.emplace(number, items); }
  // Hands over every held group that is next in order, oldest first.
  template <class Take>
  void handOver(Take take) {
    for (auto it = m_reorder.find(m_expectedGroup % c_groupCount); it != m_reorder.end();
         it = m_reorder.find(m_expectedGroup % c_groupCount)) {
      ItemList<T> items = it->second;
      m_reorder.erase(it);
      ++m_expectedGroup;
      take(items);
    }
  }

 private:
  uint32_t m_nextGroup = 0;
  uint32_t m_lastReleased = c_groupCount - 1;
  std::deque<Group> m_inFlight;
  std::deque<Group> m_resend;
  std::array<ItemList<T>, c_groupCount> m_delivered{};
  std::array<bool, c_groupCount> m_deliveredSet{};
  uint32_t m_expectedGroup = 0;
  std::map<uint32_t, ItemList<T>> m_reorder;
};

}  // namespace orka::tes2::net
