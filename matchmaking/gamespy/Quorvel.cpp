#include "matchmaking/gamespy/Quorvel.h"

namespace orka::matchmaking::gamespy {

Quorvel::Quorvel(const std::string& serviceName, JoinMatchmaking* owner, const std::string& folder)
    : BrowserService(serviceName, owner, folder, &Quorvel::onServerListEvent) {}

Quorvel::~Quorvel() = default;

void Quorvel::retryLater(Retry retry) {
  m_retry = retry;
  ServerList::halt(m_list);
}

void Quorvel::reportListResult(int result) {
  if (result != ListHostUnresolved && result != ListConnectionFailed && result != ListNoSocket) return;
  m_updating = false;
  serverStateChanged(BrowseListFailed);
  serverStateChanged(BrowseIdle);
}

void Quorvel::update() {
  // The replays go through the service's own requests, with a copy: a
  // request clears the saved data it was given.
  if (m_retry != RetryNone) {
    const RetryUpdateData saved = m_retryData;
    switch (m_retry) {
      case RetryFull: serverListFullUpdate(); break;
      case RetryInfo: serverListInfoUpdate(saved.filter, saved.type); break;
      case RetryAux: serverListAuxUpdate(saved.address, saved.port, saved.type); break;
      case RetryNone: break;
    }
  }
  if (m_updating) ServerList::process(m_list);
}

void Quorvel::serverListFullUpdate() {
  m_updating = true;
  ServerList::clear(m_list);
  const int result = ServerList::update(m_list, 1);
  if (result == ListBusy) retryLater(RetryFull);
  else m_retry = RetryNone;
  reportListResult(result);
}

void Quorvel::serverListInfoUpdate(const std::string& filterText, QueryType type) {
  m_updating = true;
  if (!m_list) return;
  const std::string filter = filterText;
  if (m_list->state != ListIdle) {
    m_retryData.filter = filter;
    m_retryData.type = type;
    retryLater(RetryInfo);
    return;
  }
  m_retry = RetryNone;
  m_retryData.filter.clear();
  if (filter.empty()) {
    // The count is read again at every step: a query may add to the list.
    for (int i = 0; i < ServerList::count(m_list); ++i) {
      const ServerRecord* record = ServerList::serverAt(m_list, i);
      serverListAuxUpdate(record->addressText, record->queryPort, type);
    }
    return;
  }
  ServerList::clear(m_list);
  const int result = ServerList::updateList(m_list, 1, filter.c_str(), getGameSpyQueryType(type));
  if (result == ListBusy) {
    m_retryData.filter = filter;
    m_retryData.type = type;
    retryLater(RetryInfo);
  }
  reportListResult(result);
}

void Quorvel::serverListAuxUpdate(const std::string& addressText, uint32_t port, QueryType type) {
  if (m_retry == RetryInfo && !m_retryData.filter.empty()) return;
  m_updating = true;
  const std::string address = addressText;
  if (ServerData* server = findServerData(address, port)) server->info.setValue("ping", "9999");
  const int result =
      ServerList::queryServer(m_list, address.c_str(), static_cast<uint16_t>(port), 1, getGameSpyQueryType(type));
  if (result == ListBusy) {
    m_retryData.address = address;
    m_retryData.port = port;
    m_retryData.type = type;
    retryLater(RetryAux);
  } else if (m_retry == RetryAux) {
    m_retry = RetryNone;
  }
}

void Quorvel::stopUpdate() {
  m_updating = false;
  m_retry = RetryNone;
  ServerList::halt(m_list);
  // A halted list ends at its next step, a listing without waiting for bytes.
  while (m_list && m_list->state != ListIdle) ServerList::process(m_list);
}

void Quorvel::onServerListEvent(ServerList* list, int message, void* instance, ServerRecord* record, int progress) {
  auto* self = static_cast<Quorvel*>(instance);
  if (!self || self->isRetrying() || list != self->m_list) return;
  if (message == ListMessageServer) self->reportServer(record, static_cast<uint32_t>(progress), true);
  else if (message == ListMessageState) {
    // The handshake failed or the master went quiet before its reply.
    if (list->state == ListIdle && list->listingFailed) {
      list->listingFailed = false;
      self->serverStateChanged(BrowseListFailed);
    }
    self->reportState();
  }
}

}  // namespace orka::matchmaking::gamespy
