#include "matchmaking/MatchmakingManager.h"

#include <cstdint>
#include <filesystem>

#include "engine/core/Debug.h"
#include "matchmaking/PluginFolder.h"

namespace orka::matchmaking {

using tes2::DTError;

tes2::Hook<MatchmakingManager*> g_matchmakingManager{"g_matchmakingManager"};

MatchmakingManager::MatchmakingManager(IMatchmakingMenu* owner, IMatchmakingSetup* setup)
    : m_owner(owner), m_setup(setup) {
  g_matchmakingManager = this;
}

MatchmakingManager::~MatchmakingManager() {
  m_joinMatchmaking.reset();
  m_hostMatchmaking.reset();
  if (g_matchmakingManager == this) g_matchmakingManager = nullptr;
}

void MatchmakingManager::update() {
  if (m_joinMatchmaking) m_joinMatchmaking->update();
  if (m_hostMatchmaking) m_hostMatchmaking->update();
}

int32_t MatchmakingManager::concurrentQueriesFor(int32_t connectionType) {
  switch (connectionType) {
    case CTModem28Kbps: return 5;
    case CTModem56Kbps: return 10;
    case CTCable128Kbps: return 15;
    case CTCable256Kbps: return 25;
    default: return 10;
  }
}

void MatchmakingManager::openServerBrowser() {
  std::string folder = getPluginFolder();
  if (m_joinMatchmaking) return;
  int32_t queries = concurrentQueriesFor(m_owner ? m_owner->getConnectionType() : 0);
  m_joinMatchmaking = std::make_unique<JoinMatchmaking>(&MatchmakingManager::onServerDataCallback,
                                                        &MatchmakingManager::onStateCallback, this, queries,
                                                        c_gameName, c_gameName);
  const std::pair<const char*, const char*> browsers[] = {{"Quorvel.so", "gamespy"}, {"Tivvane.so", "lan"}};
  for (const auto& [library, service] : browsers) {
    std::string path = folder + library;
    if (!m_joinMatchmaking->addJoinService(service, path)) ORKA_LOG(DTError) << "Failed to load " << path;
  }
}

void MatchmakingManager::startHosting(const std::string& address) {
  std::string folder = getPluginFolder();
  if (m_hostMatchmaking) return;
  m_hostMatchmaking = std::make_unique<HostMatchmaking>(&answerBasic, &answerInfo, &answerPlayers, &answerTeams,
                                                        &answerRules, this, c_gameName, c_gameName);
  struct HostLoad {
    const char* library;
    const char* service;
    uint32_t port;
    bool optional;
  };
  const HostLoad hosts[] = {{"Pellorin.so", "gamespy", c_internetQueryPort, false},
                            {"Pellorin.so", "lan", c_lanQueryPort, false},
                            {"Ostrivel.so", "ase", c_internetQueryPort, true}};
  for (const HostLoad& host : hosts) {
    std::string path = folder + host.library;
    if (m_hostMatchmaking->addHostService(host.service, path, address, host.port)) {
      ORKA_LOG(tes2::DTLog) << "Query port " << host.port << " (" << host.service << ") on "
                            << (address.empty() ? std::string("every address") : address);
      continue;
    }
    // The third-party reporter is rarely installed: its absence is a log line, not an error report.
    std::error_code error;
    if (host.optional && !std::filesystem::exists(path, error)) ORKA_LOG(tes2::DTLog) << "Failed to load " << path;
    else ORKA_LOG(DTError) << "Failed to load " << path;
  }
}

void MatchmakingManager::onServerDataCallback(ServerData* server, uint32_t progress, bool flag, void* user) {
  if (user) static_cast<MatchmakingManager*>(user)->onServerData(server, progress, flag);
}

void MatchmakingManager::onStateCallback(uint32_t state, void* user) {
  if (user) static_cast<MatchmakingManager*>(user)->onBrowsingState(state);
}

void MatchmakingManager::onBrowsingState(uint32_t state) {
  if (!m_owner) return;
  if (IJoinPage* page = pageOf(!m_owner->isInternetBrowsing())) page->browsingStateChanged(state);
}

void MatchmakingManager::onServerData(ServerData* server, uint32_t progress, bool flag) {
  if (!server || !m_owner) return;
  if (flag && m_owner->isInternetBrowsing() && server->service != "lan") {
    addServerRow(ServerValues::of(*server), false);
    IJoinPage* internet = m_owner->getInternetPage();
    if (m_owner->getServerCount() == 0 && internet) internet->refresh();
    m_owner->refreshBrowsingStatus();
    // Before any progress the servers listed are all that can be told.
    int32_t listed = m_owner->getServerCount();
    double total = progress > 0 ? listed / (progress * 0.01) : listed;
    m_owner->setExpectedServerTotal(total < INT32_MAX ? static_cast<int32_t>(total) : INT32_MAX);
    return;
  }
  int32_t countBefore = m_owner->getServerCount();
  onServerInfo(server);
  if (countBefore == 0) {
    IJoinPage* page = m_owner->isInternetBrowsing() ? m_owner->getInternetPage() : m_owner->getLanPage();
    if (page) page->refresh();
  }
  m_owner->refreshBrowsingStatus();
}

}  // namespace orka::matchmaking
