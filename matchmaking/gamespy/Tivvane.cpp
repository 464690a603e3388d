#include "matchmaking/gamespy/Tivvane.h"

#include <cstring>

namespace orka::matchmaking::gamespy {

Tivvane::Tivvane(const std::string& serviceName, JoinMatchmaking* owner, const std::string& folder)
    : BrowserService(serviceName, owner, folder, &Tivvane::onServerListEvent) {}

Tivvane::~Tivvane() = default;

void Tivvane::update() {
  // A stopped list is stepped too, so it becomes idle and takes the next request.
  if (m_updating || (m_list && m_list->state != ListIdle)) ServerList::process(m_list);
}

void Tivvane::broadcast() { ServerList::lanUpdate(m_list, 1, c_firstPort, c_lastPort, 1); }

void Tivvane::serverListFullUpdate() {
  m_updating = true;
  ServerList::clear(m_list);
  broadcast();
}

void Tivvane::serverListInfoUpdate(const std::string&, QueryType) { serverListFullUpdate(); }

void Tivvane::serverListAuxUpdate(const std::string&, uint32_t, QueryType) {
  m_updating = true;
  broadcast();
}

void Tivvane::stopUpdate() {
  m_updating = false;
  ServerList::halt(m_list);
}

void Tivvane::onServerListEvent(ServerList* list, int message, void* instance, ServerRecord* record, int progress) {
  auto* self = static_cast<Tivvane*>(instance);
  if (!self || list != self->m_list) return;
  if (message == ListMessageServer) {
    // Only servers of this game, compared exactly; the service key is not translated.
    if (std::strcmp(ServerRecord::stringValue(record, "gamename", c_gameId), c_gameId) != 0) return;
    self->reportServer(record, static_cast<uint32_t>(progress), false);
  } else if (message == ListMessageState) {
    self->reportState();
  }
}

}  // namespace orka::matchmaking::gamespy
