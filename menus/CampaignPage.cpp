#include "menus/CampaignPage.h"

#include "menus/LevelList.h"

namespace orka::menus {

CampaignPage::CampaignPage(ICampaignOwner* owner, const CampaignLinks& links) : m_owner(owner), m_links(links) {}

CampaignPage::~CampaignPage() = default;

bool CampaignPage::registerData() { return true; }
bool CampaignPage::registerFunctions() { return true; }

void CampaignPage::show() {}
void CampaignPage::setListLineSpacing(int32_t) {}
void CampaignPage::reloadSavedCampaigns() {}

bool CampaignPage::scrollUpLevelsList() { return true; }
bool CampaignPage::scrollDownLevelsList() { return true; }
bool CampaignPage::scrollUpStatisticsList() { return true; }
bool CampaignPage::scrollDownStatisticsList() { return true; }
bool CampaignPage::initCampaign() { return true; }
bool CampaignPage::startCampaign() { return false; }
bool CampaignPage::replayCampaign() { return true; }
bool CampaignPage::doneCampaign() { return true; }
bool CampaignPage::nextCampaign() { return false; }
bool CampaignPage::selectCampaignLevel() { return true; }
bool CampaignPage::selectCampaign() { return true; }
bool CampaignPage::newCampaign() { return true; }
bool CampaignPage::continueCampaign() { return true; }

void CampaignPage::launchCampaign(const std::string&, int32_t, bool) {}

void CampaignPage::updateOverallDifficulty() {
  overallDifficulty = static_cast<int32_t>(static_cast<float>(aiSkill + botRatio + nrOfLives) * 0.33333334f * 25.0f);
}

void CampaignPage::fillDebriefingStatistics() {}

std::pair<const char*, const char*> CampaignPage::resultKeys(int32_t) { return {"", ""}; }

LevelList* CampaignPage::levels() const { return m_links.levels ? m_links.levels : levelList(); }
std::string CampaignPage::slotPath(const std::string& file) const { return file; }
void CampaignPage::showResult() {}
void CampaignPage::fillLevelStatistics(const LevelStatistics&) {}

}  // namespace orka::menus
