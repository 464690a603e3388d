#include "menus/LevelList.h"

#include <algorithm>
#include <cwctype>

#include "engine/core/Debug.h"
#include "engine/core/Localization.h"
#include "engine/core/StringUtil.h"
#include "engine/io/IFileManager.h"
#include "engine/io/IoGlobals.h"
#include "engine/io/OldConsole.h"

namespace orka::menus {
namespace {

LevelList* g_levelList = nullptr;

bool equalsNoCaseWide(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i]))) return false;
  return true;
}

// Game type scripts are "<type>.con": the last four characters go.
std::string gameTypeOfEntry(const std::string& entry) {
  if (entry.size() < 4) return entry;
  return entry.substr(0, entry.size() - 4);
}

}  // namespace

LevelList::LevelList(LevelSources sources) : m_sources(std::move(sources)) { g_levelList = this; }

LevelList::~LevelList() {
  if (g_levelList == this) g_levelList = nullptr;
}

tes2::io::IFileSystem* LevelList::files() const {
  return m_sources.files != nullptr ? m_sources.files : tes2::io::g_fileManager;
}

void LevelList::scanLevelsFolder(const std::string& levelsPath) {
  tes2::io::IFileSystem* fileSystem = files();
  std::vector<tes2::io::FileInfo> entries;
  if (fileSystem != nullptr) fileSystem->listDirectory(levelsPath, false, entries);
  if (entries.empty()) {
    ORKA_LOG(tes2::DTError) << "No directories found!";
    return;
  }

  struct Folder {
    std::string name;
    std::u16string localised;
  };
  std::vector<Folder> folders;
  for (const tes2::io::FileInfo& entry : entries) {
    if (!entry.isDirectory) continue;
    folders.push_back({entry.name, m_sources.localise ? m_sources.localise(entry.name)
                                                       : tes2::localization().lookupWide(entry.name)});
  }
  std::vector<std::u16string> sorted;
  sorted.reserve(folders.size());
  for (const Folder& folder : folders) sorted.push_back(folder.localised);
  std::sort(sorted.begin(), sorted.end());

  std::vector<std::u16string> read;
  for (const std::u16string& name : sorted) {
    for (const Folder& folder : folders) {
      if (folder.localised != name) continue;
      const bool known = std::any_of(read.begin(), read.end(),
                                     [&](const std::u16string& done) { return equalsNoCaseWide(done, name); });
      if (known) continue;
      readLevel(levelsPath, folder.name);
      read.push_back(name);
    }
  }
}

void LevelList::readLevel(const std::string& levelsPath, const std::string& folderName) {
  tes2::io::IFileSystem* fileSystem = files();
  const std::string levelPath = levelsPath + folderName;
  const std::string menuPath = levelPath + "/Menu/";
  auto exists = [&](const std::string& path) { return fileSystem != nullptr && fileSystem->exists(path); };
  // The first of the candidates that exists, as the GUI finds pictures.
  auto picture = [&](const char* first, const char* second) -> std::string {
    if (exists(menuPath + first)) return "../../" + menuPath + first;
    if (exists(menuPath + second)) return "../../" + menuPath + second;
    return {};
  };

  auto level = std::make_unique<LevelInfo>();
  level->thumbnail = picture("thumbnail.dds", "thumbnail.tga");
  level->displayName = folderName;
  std::replace(level->displayName.begin(), level->displayName.end(), '_', ' ');
  tes2::toUpperInPlace(level->displayName);
  level->folderName = folderName;
  level->levelsPath = levelsPath;
  m_current = level.get();

  level->hasSinglePlayerAllied = exists(levelPath + "/SinglePlayerAllied.con");
  level->hasSinglePlayerAxis = exists(levelPath + "/SinglePlayerAxis.con");

  std::vector<tes2::io::FileInfo> types;
  if (fileSystem != nullptr) fileSystem->listDirectory(levelPath + "/GameTypes/", false, types);
  for (const tes2::io::FileInfo& entry : types) addGameType(*level, gameTypeOfEntry(entry.name));

  level->briefingPicture = picture("briefing.dds", "briefing.tga");

  const std::string scriptPath = menuPath + "init.con";
  tes2::io::IStream* script =
      fileSystem != nullptr ? fileSystem->open(scriptPath, tes2::io::FCOpenExisting, tes2::io::FARead, 0) : nullptr;
  if (script != nullptr) {
    if (m_sources.runScript) {
      m_sources.runScript(scriptPath);
    } else {
      std::string output;
      tes2::io::getMainConsole()->runPath(scriptPath, std::vector<std::string>(8), output);
    }
  }

  const std::string loadPicture = menuPath + "Load.tga";
  if (level->loadPicture.empty() && exists(loadPicture)) level->loadPicture = "../../" + loadPicture;
  if (script != nullptr) script->release();

  m_levels.push_back(std::move(level));
}

void LevelList::addGameType(LevelInfo& level, const std::string& name) {
  level.gameTypes.push_back(name);
  if (std::find(m_gameTypes.begin(), m_gameTypes.end(), name) == m_gameTypes.end()) m_gameTypes.push_back(name);
}

LevelInfo* LevelList::findLevel(const std::string& name) const {
  for (const auto& level : m_levels)
    if (tes2::equalsNoCase(level->folderName, name) || tes2::equalsNoCase(level->displayName, name))
      return level.get();
  return nullptr;
}

std::string LevelList::gameModeFolderName(int mode) {
  switch (mode) {
    case 1:
      return "ctf";
    case 2:
      return "conquest";
    case 3:
      return "tdm";
    case 4:
      return "coop";
    case 5:
      return "objectivemode";
    default:
      return {};
  }
}

bool LevelList::levelHasGameMode(int mode, const std::string& levelName) const {
  const std::string wanted = gameModeFolderName(mode);
  // An unknown mode has no folder; it must not match a type cut to nothing.
  if (wanted.empty()) return false;
  const LevelInfo* level = findLevel(levelName);
  if (level == nullptr) return false;
  return std::any_of(level->gameTypes.begin(), level->gameTypes.end(),
                     [&](const std::string& type) { return tes2::equalsNoCase(type, wanted); });
}

// The menu scripts call these only while a level is current.
void LevelList::setLocalized(bool value) {
  if (m_current != nullptr) m_current->localized = value;
}

void LevelList::setText(std::string LevelInfo::*field, const std::string& text) {
  if (m_current != nullptr) m_current->*field = text;
}

template <size_t N>
void LevelList::setText(std::array<std::string, N> LevelInfo::*field, size_t index, const std::string& text) {
  if (m_current != nullptr) (m_current->*field)[index] = text;
}

void LevelList::setAlliedCampaign(const std::string& t) { setText(&LevelInfo::alliedTexts, LevelInfo::Campaign, t); }
void LevelList::setAlliedSkirmish(const std::string& t) { setText(&LevelInfo::alliedTexts, LevelInfo::Skirmish, t); }
void LevelList::setAlliedObjectives(const std::string& t) {
  setText(&LevelInfo::alliedTexts, LevelInfo::Objectives, t);
}
void LevelList::setAlliedHints(const std::string& t) { setText(&LevelInfo::alliedTexts, LevelInfo::Hints, t); }
void LevelList::setAxisCampaign(const std::string& t) { setText(&LevelInfo::axisTexts, LevelInfo::Campaign, t); }
void LevelList::setAxisSkirmish(const std::string& t) { setText(&LevelInfo::axisTexts, LevelInfo::Skirmish, t); }
void LevelList::setAxisObjectives(const std::string& t) { setText(&LevelInfo::axisTexts, LevelInfo::Objectives, t); }
void LevelList::setAxisHints(const std::string& t) { setText(&LevelInfo::axisTexts, LevelInfo::Hints, t); }
void LevelList::setAlliedDebriefingMajorVictory(const std::string& t) {
  setText(&LevelInfo::alliedDebriefing, LevelInfo::MajorVictory, t);
}
void LevelList::setAlliedDebriefingMinorVictory(const std::string& t) {
  setText(&LevelInfo::alliedDebriefing, LevelInfo::MinorVictory, t);
}
void LevelList::setAlliedDebriefingMajorDefeat(const std::string& t) {
  setText(&LevelInfo::alliedDebriefing, LevelInfo::MajorDefeat, t);
}
void LevelList::setAlliedDebriefingMinorDefeat(const std::string& t) {
  setText(&LevelInfo::alliedDebriefing, LevelInfo::MinorDefeat, t);
}
void LevelList::setAxisDebriefingMajorVictory(const std::string& t) {
  setText(&LevelInfo::axisDebriefing, LevelInfo::MajorVictory, t);
}
void LevelList::setAxisDebriefingMinorVictory(const std::string& t) {
  setText(&LevelInfo::axisDebriefing, LevelInfo::MinorVictory, t);
}
void LevelList::setAxisDebriefingMajorDefeat(const std::string& t) {
  setText(&LevelInfo::axisDebriefing, LevelInfo::MajorDefeat, t);
}
void LevelList::setAxisDebriefingMinorDefeat(const std::string& t) {
  setText(&LevelInfo::axisDebriefing, LevelInfo::MinorDefeat, t);
}
void LevelList::setMultiplayerBriefingObjectives(const std::string& t) {
  setText(&LevelInfo::multiplayerBriefingObjectives, t);
}
void LevelList::setMultiplayerBriefingMapType(const std::string& t) {
  setText(&LevelInfo::multiplayerBriefingMapType, t);
}
void LevelList::setObjectiveBriefing(const std::string& t) {
  setText(&LevelInfo::objectiveTexts, LevelInfo::Briefing, t);
}
void LevelList::setObjectiveAlliedVictory(const std::string& t) {
  setText(&LevelInfo::objectiveTexts, LevelInfo::AlliedVictory, t);
}
void LevelList::setObjectiveAlliedDefeat(const std::string& t) {
  setText(&LevelInfo::objectiveTexts, LevelInfo::AlliedDefeat, t);
}
void LevelList::setObjectiveAxisVictory(const std::string& t) {
  setText(&LevelInfo::objectiveTexts, LevelInfo::AxisVictory, t);
}
void LevelList::setObjectiveAxisDefeat(const std::string& t) {
  setText(&LevelInfo::objectiveTexts, LevelInfo::AxisDefeat, t);
}
void LevelList::setLoadPicture(const std::string& t) { setText(&LevelInfo::loadPicture, t); }
void LevelList::setServerInfoIcon(const std::string& t) { setText(&LevelInfo::serverInfoIcon, t); }
void LevelList::setMapId(const std::string& t) { setText(&LevelInfo::mapId, t); }
void LevelList::setBackgroundMusic(const std::string& t) { setText(&LevelInfo::backgroundMusic, t); }

LevelList* levelList() { return g_levelList; }

}  // namespace orka::menus
