// The LAN server browser page.
#include "menus/join/LanJoinPage.h"

#include "glyx/System.h"
#include "matchmaking/MatchmakingObjects.h"
#include "menus/KsListBoxData.h"
#include "menus/join/JoinSteps.h"
#include "menus/join/ServerInfoPage.h"

namespace orka::ks {

namespace {

using glyx::KsListBoxData;

constexpr int32_t c_drawnColumns[] = {16, 20, 30, 195, 263, 315, 425, 540};

unsigned at(int32_t value) { return static_cast<unsigned>(value); }

// The liveness state after one more scan without an answer; empty: the entry goes.
std::string nextState(const std::string& state) {
  if (state == "Found") return "Search";
  if (state == "Search") return "TimeOut1";
  if (state == "TimeOut1") return "TimeOut2";
  if (state == "TimeOut2") return {};
  return "Search";
}

}  // namespace

LanJoinPage::LanJoinPage(ServerInfoPage* serverInfo, const JoinPageLinks& links)
    : m_serverInfo(serverInfo), m_links(links) {
  if (m_serverInfo) m_serverInfo->setLanPage(this);
}

LanJoinPage::~LanJoinPage() = default;

bool LanJoinPage::registerData() {
  if (!m_system) return false;
  glyx::System& system = *m_system;
  menus::registerIntData(system, &joinConfirm, "ShowLanJoinDisconnectConfirm", c_path);
  if (!(serverList = menus::registerListModel(system, "LanServerList", c_path))) return false;
  for (int32_t position : c_drawnColumns) serverList->addRow(position);
  for (int32_t column = c_addressColumn; column <= c_gameNameColumn; ++column) serverList->addEmptyRow();
  m_rows = std::make_unique<ListModelRows>(serverList, m_system);
  m_status = menus::registerWstringData(system, u"", "LanStatus", c_path);
  showStatus();
  return true;
}

bool LanJoinPage::registerFunctions() {
  if (!m_system) return false;
  glyx::System& system = *m_system;
  using P = LanJoinPage;
  const std::pair<const char*, bool (P::*)()> functions[] = {
      {"StartLanJoin", &P::startLanJoin},
      {"UpdateLanServers", &P::updateLanServers},
      {"JoinLanGame", &P::joinLanGame},
      {"SelectLanServer", &P::selectLanServer},
      {"ClearLanServers", &P::clearLanServers},
      {"PostHideLanServers", &P::postHideLanServers},
      {"ScrollUpLanServerList", &P::scrollUpLanServerList},
      {"ScrollDownLanServerList", &P::scrollDownLanServerList},
  };
  for (const auto& [name, operation] : functions) menus::registerPageFunction(system, name, this, operation, c_path);
  return true;
}

void LanJoinPage::step() { update(m_links.menu ? m_links.menu->getFrameTime() : 0.0f); }

void LanJoinPage::update(float seconds) {
  if (searchTimer < c_searchTimerLimit) searchTimer += seconds;
  showStatus();
  if (m_serverInfo && m_serverInfo->showServerInfo && m_links.menu && m_links.menu->getMultiplayerMenu() == 1) {
    refreshTimer += seconds;
    if (refreshTimer > c_refreshSeconds) {
      selectLanServer();
      refreshTimer = 0;
    }
  } else {
    refreshTimer = 0;
  }
}

bool LanJoinPage::startLanJoin() {
  if (m_links.browser) m_links.browser->openServerBrowser();
  // The page's first scan goes out at once, not up to 5 s after the opening.
  searchTimer = c_searchTimerLimit;
  m_scanning = false;
  m_scanned = false;
  showStatus();
  if (m_links.menu) m_links.menu->setInternet(false);
  selectLanServer();
  return true;
}

bool LanJoinPage::updateLanServers() {
  if (searchTimer <= c_searchSeconds || !m_links.menu || m_links.menu->getMultiplayerMenu() != 1) return true;
  searchTimer = 0;
  if (serverList) {
    // An entry that moves into a removed one's place is aged in its turn.
    for (int32_t entry = 0; entry < entryCount(*serverList);) {
      const std::string state = nextState(serverList->getCellText(at(c_stateColumn), at(entry)));
      if (state.empty()) {
        serverList->removeColumn(at(entry));
        realignSelection();
        continue;
      }
      // A row without a state cell is not one the manager wrote; nothing is appended out of place.
      if (serverList->cell(at(c_stateColumn), at(entry)))
        serverList->setTextCell(at(c_stateColumn), at(entry), state.c_str(), 1, 1, 1, 1);
      ++entry;
    }
  }
  if (m_links.browser && m_links.browser->getJoinMatchmaking()) {
    m_scanning = true;
    m_links.browser->serverListFullUpdate(c_service);
  }
  showStatus();
  return true;
}

void LanJoinPage::browsingStateChanged(uint32_t state) {
  if (state == matchmaking::BrowseIdle && m_scanning) {
    m_scanning = false;
    m_scanned = true;
  }
  showStatus();
}

std::string LanJoinPage::statusKey() const {
  if (serverList && entryCount(*serverList) > 0) return {};
  return m_scanned ? c_noServersText : c_searchingText;
}

void LanJoinPage::showStatus() {
  join::showStatusText(m_system, m_status, statusKey());
}

// The shown server still listed: it stays selected. Gone: the panel forgets
// it and the selection stays within the list.
void LanJoinPage::realignSelection() {
  if (!serverList || !m_serverInfo) return;
  const int32_t entries = entryCount(*serverList);
  const std::string& address = m_serverInfo->serverAddress;
  const std::string& port = m_serverInfo->serverPort;
  const int shown = address.empty() && port.empty()
                        ? -1
                        : serverList->findCellPair(at(c_addressColumn), address.c_str(), at(c_portColumn),
                                                   port.c_str());
  if (shown >= 0) {
    join::selectEntry(*serverList, shown);
    return;
  }
  if (!address.empty() || !port.empty()) {
    m_serverInfo->clearLanLists();
    m_serverInfo->serverAddress.clear();
    m_serverInfo->serverPort.clear();
    m_serverInfo->clearTexts();
  }
  if (serverList->selected >= entries) join::selectEntry(*serverList, entries - 1);
}

std::string LanJoinPage::selectedText(int32_t column) const {
  return serverList ? serverList->getKeyText(at(column)) : std::string();
}

bool LanJoinPage::selectLanServer() {
  const std::string address = selectedText(c_addressColumn);
  const std::string port = selectedText(c_portColumn);
  matchmaking::JoinMatchmaking* join = m_links.browser ? m_links.browser->getJoinMatchmaking() : nullptr;
  if (join && m_serverInfo && (address != m_serverInfo->serverAddress || port != m_serverInfo->serverPort) &&
      !(address.empty() && port.empty())) {
    m_serverInfo->serverAddress = address;
    m_serverInfo->serverPort = port;
    m_serverInfo->clearLanLists();
    m_links.browser->serverListAuxUpdate(c_service, address,
                                         static_cast<uint32_t>(join->findServerIdByHostPort(address, port)),
                                         matchmaking::QTAux);
  }
  if (!address.empty() && !port.empty() && m_links.menu) m_links.menu->playMenuHighLight();
  if (m_serverInfo) m_serverInfo->showServer(address, port);
  return true;
}

bool LanJoinPage::clearLanServers() {
  if (serverList) serverList->clear();
  if (m_serverInfo) {
    m_serverInfo->clearLanLists();
    m_serverInfo->clearCounters();
    m_serverInfo->clearTexts();
  }
  if (serverList) join::selectEntry(*serverList, 0);
  if (m_serverInfo) {
    m_serverInfo->serverAddress.clear();
    m_serverInfo->serverPort.clear();
  }
  return true;
}

bool LanJoinPage::postHideLanServers() {
  if (m_links.browser && m_links.browser->getJoinMatchmaking()) m_links.browser->stopUpdate(c_service);
  return true;
}

bool LanJoinPage::scrollUpLanServerList() {
  if (serverList) serverList->scrollUp();
  return true;
}

bool LanJoinPage::scrollDownLanServerList() {
  if (serverList) serverList->scrollDown();
  return true;
}

bool LanJoinPage::joinLanGame() {
  if (join::waitForDisconnectAnswer(m_links, joinConfirm)) return true;
  const std::string address = selectedText(c_addressColumn);
  const std::string port = selectedText(c_portColumn);
  if (address.empty()) return true;
  if (m_links.optionsPage) m_links.optionsPage->saveWithoutConfirmation();
  const std::string gameName = selectedText(c_gameNameColumn);
  const std::string mod = m_links.join ? m_links.join->findInstalledMod(gameName) : gameName;
  if (join::joinsInPlace(m_links, mod)) {
    if (m_links.loadingPage) m_links.loadingPage->setAttemptCount(0);
    connectToLanServer(address + ":" + port);
    return true;
  }
  join::restartInto(m_links, join::chooseRestartMod(m_links, mod),
                    join::joinLine(m_links, address, port, false, true));
  return true;
}

void LanJoinPage::connectToLanServer(const std::string& address) {
  join::prepareConnection(m_links, address, false);
  startLanClient();
}

void LanJoinPage::startLanClient() { join::startClient(m_links, true); }

matchmaking::IServerList* LanJoinPage::getServerList() { return m_rows.get(); }

void LanJoinPage::refresh() { selectLanServer(); }

}  // namespace orka::ks
