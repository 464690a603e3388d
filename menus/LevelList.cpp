#include "menus/LevelList.h"

namespace orka::menus {
namespace {
LevelList* g_levelList = nullptr;
}  // namespace

LevelList::LevelList(LevelSources sources) : m_sources(std::move(sources)) { g_levelList = this; }

LevelList::~LevelList() {
  if (g_levelList == this) g_levelList = nullptr;
}

void LevelList::scanLevelsFolder(const std::string&) {}
void LevelList::readLevel(const std::string&, const std::string&) {}
void LevelList::addGameType(LevelInfo&, const std::string&) {}
LevelInfo* LevelList::findLevel(const std::string&) const { return nullptr; }
std::string LevelList::gameModeFolderName(int) { return {}; }
bool LevelList::levelHasGameMode(int, const std::string&) const { return false; }

void LevelList::setLocalized(bool) {}
void LevelList::setAlliedCampaign(const std::string&) {}
void LevelList::setAlliedSkirmish(const std::string&) {}
void LevelList::setAlliedObjectives(const std::string&) {}
void LevelList::setAlliedHints(const std::string&) {}
void LevelList::setAxisCampaign(const std::string&) {}
void LevelList::setAxisSkirmish(const std::string&) {}
void LevelList::setAxisObjectives(const std::string&) {}
void LevelList::setAxisHints(const std::string&) {}
void LevelList::setAlliedDebriefingMajorVictory(const std::string&) {}
void LevelList::setAlliedDebriefingMinorVictory(const std::string&) {}
void LevelList::setAlliedDebriefingMajorDefeat(const std::string&) {}
void LevelList::setAlliedDebriefingMinorDefeat(const std::string&) {}
void LevelList::setAxisDebriefingMajorVictory(const std::string&) {}
void LevelList::setAxisDebriefingMinorVictory(const std::string&) {}
void LevelList::setAxisDebriefingMajorDefeat(const std::string&) {}
void LevelList::setAxisDebriefingMinorDefeat(const std::string&) {}
void LevelList::setMultiplayerBriefingObjectives(const std::string&) {}
void LevelList::setMultiplayerBriefingMapType(const std::string&) {}
void LevelList::setObjectiveBriefing(const std::string&) {}
void LevelList::setObjectiveAlliedVictory(const std::string&) {}
void LevelList::setObjectiveAlliedDefeat(const std::string&) {}
void LevelList::setObjectiveAxisVictory(const std::string&) {}
void LevelList::setObjectiveAxisDefeat(const std::string&) {}
void LevelList::setLoadPicture(const std::string&) {}
void LevelList::setServerInfoIcon(const std::string&) {}
void LevelList::setMapId(const std::string&) {}
void LevelList::setBackgroundMusic(const std::string&) {}

LevelList* levelList() { return g_levelList; }

}  // namespace orka::menus
