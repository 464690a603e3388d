#include "menus/join/LanJoinPage.h"

namespace orka::ks {

LanJoinPage::LanJoinPage(ServerInfoPage* serverInfo, const JoinPageLinks& links)
    : m_serverInfo(serverInfo), m_links(links) {}
LanJoinPage::~LanJoinPage() = default;
bool LanJoinPage::registerData() { return true; }
bool LanJoinPage::registerFunctions() { return true; }
void LanJoinPage::step() {}
void LanJoinPage::update(float) {}
bool LanJoinPage::startLanJoin() { return true; }
bool LanJoinPage::updateLanServers() { return true; }
bool LanJoinPage::joinLanGame() { return true; }
bool LanJoinPage::selectLanServer() { return true; }
bool LanJoinPage::clearLanServers() { return true; }
bool LanJoinPage::postHideLanServers() { return true; }
bool LanJoinPage::scrollUpLanServerList() { return true; }
bool LanJoinPage::scrollDownLanServerList() { return true; }
void LanJoinPage::connectToLanServer(const std::string&) {}
void LanJoinPage::startLanClient() {}
matchmaking::IServerList* LanJoinPage::getServerList() { return nullptr; }
void LanJoinPage::refresh() {}
std::string LanJoinPage::selectedText(int32_t) const { return {}; }
void LanJoinPage::realignSelection() {}

}  // namespace orka::ks
