#pragma once
// A server list whose callback records every message, for the list tests.
#include <string>
#include <vector>

#include "matchmaking/gamespy/ServerList.h"

namespace orka::matchmaking::gamespy::test {

constexpr const char* c_listKey = "Kq7mT2";

struct ListEvent {
  int message;
  int state;  // the list's state when the message came
  ServerRecord* record;
  int progress;
};

struct ListRecorder {
  std::vector<ListEvent> events;

  static void onEvent(ServerList* list, int message, void* instance, ServerRecord* record, int progress) {
    static_cast<ListRecorder*>(instance)->events.push_back({message, list->state, record, progress});
  }
  std::vector<int> states() const {
    std::vector<int> result;
    for (const ListEvent& e : events)
      if (e.message == ListMessageState) result.push_back(e.state);
    return result;
  }
  std::vector<const ListEvent*> reports() const {
    std::vector<const ListEvent*> result;
    for (const ListEvent& e : events)
      if (e.message == ListMessageServer) result.push_back(&e);
    return result;
  }
};

inline ServerList* makeList(ListRecorder& recorder, int concurrency = 5, const ServerListEndpoints& endpoints = {}) {
  return ServerList::create("kestalgame2", "kestalgame2", c_listKey, concurrency, &ListRecorder::onEvent, 1,
                            &recorder, endpoints);
}

inline int busySlots(const ServerList* list) {
  int busy = 0;
  for (const QuerySlot& slot : list->slots) busy += slot.server != nullptr;
  return busy;
}

}  // namespace orka::matchmaking::gamespy::test
