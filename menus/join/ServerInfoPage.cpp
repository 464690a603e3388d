#include "menus/join/ServerInfoPage.h"

namespace orka::ks {

ServerInfoPage::ServerInfoPage(const JoinPageLinks& links) : m_links(links) {}
void ServerInfoPage::setJoinPages(InternetJoinPage* internet, LanJoinPage* lan) {
  m_internetPage = internet;
  m_lanPage = lan;
}
void ServerInfoPage::setSystem(glyx::System* system) { m_system = system; }
bool ServerInfoPage::registerData() { return true; }
bool ServerInfoPage::registerFunctions() { return true; }
void ServerInfoPage::linkLists() {}
bool ServerInfoPage::showServerInfoPanel() { return true; }
bool ServerInfoPage::hideServerInfoPanel() { return true; }
bool ServerInfoPage::scrollUpPlayerInfoList() { return true; }
bool ServerInfoPage::scrollDownPlayerInfoList() { return true; }
bool ServerInfoPage::scrollUpRulesList() { return true; }
bool ServerInfoPage::scrollDownRulesList() { return true; }
bool ServerInfoPage::scrollUpLanPlayerInfoList() { return true; }
bool ServerInfoPage::scrollDownLanPlayerInfoList() { return true; }
bool ServerInfoPage::scrollUpLanRulesList() { return true; }
bool ServerInfoPage::scrollDownLanRulesList() { return true; }
void ServerInfoPage::showServer(const std::string&, const std::string&) {}
void ServerInfoPage::updateTotals() {}
void ServerInfoPage::clearTexts() {}
void ServerInfoPage::setIpPortText(const std::string& text) { ipPortText = text; }
void ServerInfoPage::setNameText(const std::string& text) { nameText = text; }
void ServerInfoPage::setPingText(const std::u16string& text) { pingText = text; }
void ServerInfoPage::clearInternetLists() {}
void ServerInfoPage::clearLanLists() {}
glyx::KsListBoxData* ServerInfoPage::currentList() const { return nullptr; }
const char* ServerInfoPage::currentService() const { return "gamespy"; }

}  // namespace orka::ks
