// The internet server browser page.
#include "menus/join/InternetJoinPage.h"

#include <climits>
#include <cstdlib>

#include "engine/core/StringUtil.h"
#include "glyx/StringData.h"
#include "glyx/System.h"
#include "matchmaking/MatchmakingManager.h"
#include "menus/KsListBoxData.h"
#include "menus/join/JoinSteps.h"
#include "menus/join/ServerInfoPage.h"
#include "menus/join/ServerListCache.h"

namespace orka::ks {

namespace {

using glyx::KsListBoxData;

constexpr int32_t c_drawnColumns[] = {16, 20, 30, 195, 263, 315, 425, 540};
constexpr const char* c_requeryPing = "9999";

unsigned at(int32_t value) { return static_cast<unsigned>(value); }

// A decimal number as the servers' texts carry it; 0 when none leads.
int32_t readNumber(const std::string& text) {
  long value = std::strtol(text.c_str(), nullptr, 10);
  return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

}  // namespace

InternetJoinPage::InternetJoinPage(ServerInfoPage* serverInfo, const JoinPageLinks& links)
    : m_serverInfo(serverInfo), m_links(links) {
  if (m_serverInfo) m_serverInfo->setInternetPage(this);
}

InternetJoinPage::~InternetJoinPage() {
  if (serverList && serverList->mirror == mirrorList) serverList->mirror = nullptr;
  delete mirrorList;
}

bool InternetJoinPage::registerData() {
  if (!m_system) return false;
  glyx::System& system = *m_system;
  menus::registerIntData(system, &joinConfirm, "ShowInternetJoinDisconnectConfirm", c_path);
  menus::registerIntData(system, &addJoinConfirm, "ShowInternetJoinAddDisconnectConfirm", c_path);
  if (!(serverList = menus::registerListModel(system, "InternetServerList", c_path))) return false;
  // Linked before the columns so that it gets them too.
  mirrorList = new KsListBoxData();
  serverList->mirror = mirrorList;
  for (int32_t position : c_drawnColumns) serverList->addRow(position);
  for (int32_t column = c_addressColumn; column <= c_mapIdColumn; ++column) serverList->addEmptyRow();
  m_rows = std::make_unique<ListModelRows>(serverList, m_system);
  menus::registerBoolData(system, &updating, "Updating", c_path);
  m_status = menus::registerWstringData(system, u"", "InternetStatus", c_path);
  showStatus();
  addressData = menus::registerStringData(system, defaultAddress, "IP1", c_addPath);
  menus::registerIntData(system, &addPort, "Port", c_addPath);
  return true;
}

bool InternetJoinPage::registerFunctions() {
  if (!m_system) return false;
  glyx::System& system = *m_system;
  using P = InternetJoinPage;
  struct Entry {
    const char* name;
    bool (P::*operation)();
    const char* path;
  };
  const Entry functions[] = {
      {"StartInternetJoin", &P::startInternetJoin, c_path},
      {"UpdateInternetServers", &P::updateInternetServers, c_path},
      {"RefreshInternetServers", &P::refreshInternetServers, c_path},
      {"JoinInternetGame", &P::joinInternetGame, c_path},
      {"SelectInternetServer", &P::selectInternetServer, c_path},
      {"PostHideInternetServers", &P::postHideInternetServers, c_path},
      {"LoadInternetServers", &P::loadInternetServers, c_path},
      {"ScrollUpInternetServerList", &P::scrollUpInternetServerList, c_path},
      {"ScrollDownInternetServerList", &P::scrollDownInternetServerList, c_path},
      {"AddServer", &P::addServer, c_addPath},
      {"JoinAddServer", &P::joinAddServer, c_addPath},
      {"SortServerAsc", &P::sortServerAsc, c_headingsPath},
      {"SortServerDesc", &P::sortServerDesc, c_headingsPath},
      {"SortPlayersAsc", &P::sortPlayersAsc, c_headingsPath},
      {"SortPlayersDesc", &P::sortPlayersDesc, c_headingsPath},
      {"SortPingAsc", &P::sortPingAsc, c_headingsPath},
      {"SortPingDesc", &P::sortPingDesc, c_headingsPath},
      {"SortGameAsc", &P::sortGameAsc, c_headingsPath},
      {"SortGameDesc", &P::sortGameDesc, c_headingsPath},
      {"SortMapAsc", &P::sortMapAsc, c_headingsPath},
      {"SortMapDesc", &P::sortMapDesc, c_headingsPath},
  };
  for (const Entry& f : functions) menus::registerPageFunction(system, f.name, this, f.operation, f.path);
  return true;
}

void InternetJoinPage::step() { update(m_links.menu ? m_links.menu->getFrameTime() : 0.0f); }

void InternetJoinPage::saveServerList() { saveServerListFile(*this); }

matchmaking::JoinMatchmaking* InternetJoinPage::getJoinMatchmaking() const {
  return m_links.browser ? m_links.browser->getJoinMatchmaking() : nullptr;
}

void InternetJoinPage::update(float seconds) {
  if (seconds == 0.0f) return;
  IJoinMenu* menu = m_links.menu;
  if (m_serverInfo && m_serverInfo->showServerInfo && menu && menu->getMultiplayerMenu() == 2) {
    refreshTimer += seconds;
    if (refreshTimer > c_refreshSeconds) {
      selectInternetServer();
      refreshTimer = 0;
    }
  } else {
    refreshTimer = 0;
  }
  if (addPending) {
    if (addTimer > c_addTimeOutSeconds) {
      if (menu) menu->showErrorText("ADD_SERVER_TIME_OUT");
      addPending = false;
    }
    addTimer += seconds;
  } else {
    addTimer = 0;
  }
  if (updating && getJoinMatchmaking() && !m_links.browser->isUpdating(c_service)) {
    setMirroring(false);
    updating = false;
  }
  showStatus();
}

void InternetJoinPage::setMirroring(bool on) {
  if (serverList) serverList->mirrorCells = on;
}

bool InternetJoinPage::startInternetJoin() {
  if (m_links.browser) m_links.browser->openServerBrowser();
  if (m_links.menu) m_links.menu->setInternet(true);
  if (m_links.filterPage) m_links.filterPage->fillCustomGameFilterList();
  selectInternetServer();
  return true;
}

void InternetJoinPage::startFullUpdate() {
  if (m_serverInfo) {
    m_serverInfo->clearCounters();
    m_serverInfo->clearTexts();
  }
  if (serverList) serverList->clear();
  if (mirrorList) mirrorList->clear();
  m_listed = true;
  m_listFailed = false;
  if (getJoinMatchmaking()) m_links.browser->serverListFullUpdate(c_service);
  // Without a browser nothing can reach the master server.
  else m_listFailed = true;
  setMirroring(true);
  updating = true;
  showStatus();
}

void InternetJoinPage::browsingStateChanged(uint32_t state) {
  if (state == matchmaking::BrowseListFailed) m_listFailed = true;
  showStatus();
}

std::string InternetJoinPage::statusKey() const {
  if (!m_listed || (serverList && entryCount(*serverList) > 0)) return {};
  if (m_listFailed) return c_unreachableText;
  return updating ? c_searchingText : c_noServersText;
}

void InternetJoinPage::showStatus() {
  join::showStatusText(m_system, m_status, statusKey());
}

bool InternetJoinPage::updateInternetServers() {
  startFullUpdate();
  return true;
}

void InternetJoinPage::requestServer(const std::string& address, const std::string& port) {
  matchmaking::JoinMatchmaking* join = getJoinMatchmaking();
  if (!join) return;
  const auto queryPort = static_cast<uint32_t>(join->findServerIdByHostPort(address, port));
  m_links.browser->serverListAuxUpdate(c_service, address, queryPort, matchmaking::QTAux);
}

bool InternetJoinPage::refreshInternetServers() {
  if (!getJoinMatchmaking()) return true;
  if (updating) {
    m_links.browser->stopUpdate(c_service);
    setMirroring(false);
    updating = false;
    if (m_links.filterPage) m_links.filterPage->saveFilters();
    saveServerList();
  }
  setMirroring(false);
  updating = false;
  if (!serverList) return true;
  for (int32_t entry = entryCount(*serverList) - 1; entry >= 0; --entry) {
    const std::string address = serverList->getCellText(at(c_addressColumn), at(entry));
    const std::string port = serverList->getCellText(at(c_portColumn), at(entry));
    join::setCellText(*serverList, c_pingColumn, entry, c_requeryPing);
    requestServer(address, port);
  }
  return true;
}

std::string InternetJoinPage::selectedText(int32_t column) const {
  return serverList ? serverList->getKeyText(at(column)) : std::string();
}

bool InternetJoinPage::selectInternetServer() {
  const std::string address = selectedText(c_addressColumn);
  const std::string port = selectedText(c_portColumn);
  if (getJoinMatchmaking() && m_serverInfo &&
      (address != m_serverInfo->serverAddress || port != m_serverInfo->serverPort) &&
      !(address.empty() && port.empty())) {
    m_serverInfo->serverAddress = address;
    m_serverInfo->serverPort = port;
    m_serverInfo->clearInternetLists();
    if (serverList && serverList->selected >= 0)
      join::setCellText(*serverList, c_pingColumn, serverList->selected, c_requeryPing);
    requestServer(address, port);
  }
  if (!address.empty() && !port.empty() && m_links.menu) m_links.menu->playMenuHighLight();
  if (m_serverInfo) m_serverInfo->showServer(address, port);
  return true;
}

bool InternetJoinPage::postHideInternetServers() {
  if (getJoinMatchmaking()) m_links.browser->stopUpdate(c_service);
  setMirroring(false);
  updating = false;
  if (m_links.filterPage) m_links.filterPage->saveFilters();
  saveServerList();
  return true;
}

bool InternetJoinPage::loadInternetServers() {
  loadServerListFile(*this);
  return true;
}

bool InternetJoinPage::scrollUpInternetServerList() {
  if (serverList) serverList->scrollUp();
  return true;
}

bool InternetJoinPage::scrollDownInternetServerList() {
  if (serverList) serverList->scrollDown();
  return true;
}

bool InternetJoinPage::joinInternetGame() {
  if (m_links.filterPage && m_links.filterPage->takeSkipNextSelection()) return true;
  if (join::waitForDisconnectAnswer(m_links, joinConfirm)) return true;
  const std::string address = selectedText(c_addressColumn);
  const std::string port = selectedText(c_portColumn);
  if (address.empty()) return true;
  if (m_links.optionsPage) m_links.optionsPage->saveWithoutConfirmation();
  const std::string gameName = selectedText(c_gameNameColumn);
  const std::string mod = m_links.join ? m_links.join->findInstalledMod(gameName) : gameName;
  if (join::joinsInPlace(m_links, mod)) {
    if (m_links.loadingPage) m_links.loadingPage->setAttemptCount(0);
    connectToServer(address + ":" + port);
    return true;
  }
  join::restartInto(m_links, mod, join::joinLine(m_links, address, port, true, true));
  return true;
}

void InternetJoinPage::connectToServer(const std::string& address) {
  join::prepareConnection(m_links, address, true);
}

void InternetJoinPage::startClient() { join::startClient(m_links, false); }

std::string InternetJoinPage::readForm() {
  if (addressData && m_system) defaultAddress = menus::getDataString(*m_system, *addressData);
  return tes2::formatString("%d", addPort);
}

bool InternetJoinPage::addServer() {
  if (addPending) return true;
  const std::string port = readForm();
  const std::string address = defaultAddress;
  const int listed =
      serverList ? serverList->findCellPair(at(c_addressColumn), address.c_str(), at(c_portColumn), port.c_str())
                 : -1;
  if (listed >= 0) {
    join::selectEntry(*serverList, listed);
    if (m_links.optionsPage) m_links.optionsPage->saveWithoutConfirmation();
    return true;
  }
  KsListBoxData* lan = m_serverInfo ? m_serverInfo->lanList : nullptr;
  if (lan && lan->findCell(at(c_addressColumn), address.c_str()) >= 0) {
    if (m_links.menu) m_links.menu->showErrorText("ADD_SERVER_ALREADY_EXISTS_LOCAL");
    return true;
  }
  if (m_links.optionsPage) m_links.optionsPage->saveWithoutConfirmation();
  addAddress = address;
  addPortText = port;
  addPending = true;
  requestServer(address, port);
  return true;
}

bool InternetJoinPage::joinAddServer() {
  const std::string port = readForm();
  if (join::waitForDisconnectAnswer(m_links, addJoinConfirm)) return true;
  const std::string address = defaultAddress;
  if (address.empty()) {
    addJoinConfirm = 0;
    if (m_links.menu) m_links.menu->startPostShowDelay(2.0f);
    return true;
  }
  if (m_links.optionsPage) m_links.optionsPage->saveWithoutConfirmation();
  if (!m_links.join || !m_links.join->gameExists()) {
    connectToServer(address + ":" + port);
    return true;
  }
  join::restartInto(m_links, "", join::joinLine(m_links, address, port, true, false));
  return true;
}

bool InternetJoinPage::sortBy(bool ascending, const char* key, matchmaking::CompareMode mode) {
  if (!m_links.menu || !m_links.menu->isInternet()) return true;
  clearList();
  if (m_serverInfo) m_serverInfo->clearCounters();
  if (getJoinMatchmaking()) m_links.browser->sortServers(c_service, ascending, key, mode);
  return true;
}

bool InternetJoinPage::sortServerAsc() { return sortBy(true, "hostname", matchmaking::CMText); }
bool InternetJoinPage::sortServerDesc() { return sortBy(false, "hostname", matchmaking::CMText); }
bool InternetJoinPage::sortPlayersAsc() { return sortBy(true, "numplayers", matchmaking::CMNumber); }
bool InternetJoinPage::sortPlayersDesc() { return sortBy(false, "numplayers", matchmaking::CMNumber); }
bool InternetJoinPage::sortPingAsc() { return sortBy(true, "ping", matchmaking::CMNumber); }
bool InternetJoinPage::sortPingDesc() { return sortBy(false, "ping", matchmaking::CMNumber); }
bool InternetJoinPage::sortGameAsc() { return sortBy(true, "gametype", matchmaking::CMTextNoCase); }
bool InternetJoinPage::sortGameDesc() { return sortBy(false, "gametype", matchmaking::CMTextNoCase); }
bool InternetJoinPage::sortMapAsc() { return sortBy(true, "mapname", matchmaking::CMTextNoCase); }
bool InternetJoinPage::sortMapDesc() { return sortBy(false, "mapname", matchmaking::CMTextNoCase); }

void InternetJoinPage::clearList() {
  if (!serverList) return;
  // The mirror keeps every server received.
  const bool mirroring = serverList->mirrorCells;
  serverList->mirrorCells = false;
  serverList->clear();
  serverList->mirrorCells = mirroring;
}

void InternetJoinPage::setDefaultIp(const std::string& address, int32_t port) {
  defaultAddress = m_system ? menus::setDataString(*m_system, addressData, address) : address;
  addPort = port;
}

void InternetJoinPage::reloadFromCache() {
  rebuildOnly = true;
  clearList();
  loadInternetServers();
  rebuildOnly = false;
}

void InternetJoinPage::beginServerRecord() { m_record = {}; }

void InternetJoinPage::endServerRecord() {
  const ServerRecord& r = m_record;
  if (m_links.browser) {
    matchmaking::ServerValues values;
    values.hostname = r.hostname;
    values.address = r.hostip;
    values.hostport = r.hostport;
    values.mapname = r.mapname;
    values.numplayers = r.numPlayers;
    values.maxplayers = r.maxPlayers;
    values.gametype = r.gameType;
    values.ping = r.ping;
    values.password = r.password;
    values.dedicated = r.dedicated;
    values.status = r.status;
    values.version = r.version;
    values.gameId = r.gameName;
    values.mapId = r.mapId;
    values.reservedslots = r.reservedslots;
    values.service = c_service;
    m_links.browser->addServerRow(values, false);
  }
  if (m_serverInfo) m_serverInfo->updateTotals();
  matchmaking::JoinMatchmaking* join = getJoinMatchmaking();
  if (!join) return;
  const int32_t queryPort = readNumber(r.queryport);
  if (join->findServer(r.hostip, queryPort)) return;
  matchmaking::ServerData* server = join->newServerData(c_service, 0, r.hostip, queryPort, 0);
  server->setValue("info", "hostport", r.hostport.c_str());
}

matchmaking::IServerList* InternetJoinPage::getServerList() { return m_rows.get(); }

matchmaking::ServerFilters InternetJoinPage::getFilters() {
  return m_links.filterPage ? m_links.filterPage->getFilters() : matchmaking::ServerFilters{};
}

bool InternetJoinPage::getServerToSelect(std::string& address, std::string& port) {
  if (!addPending) return false;
  address = addAddress;
  port = addPortText;
  return true;
}

}  // namespace orka::ks
