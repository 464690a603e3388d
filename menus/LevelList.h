#pragma once
// The menus' catalogue of the playable levels: one record per level folder
// with its names, pictures, game types and the texts its menu script sets.
// One list in the program (levelList()); built once at start, main thread only.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orka::tes2::io {
class IFileSystem;
}

namespace orka::menus {

struct LevelInfo {
  enum SideText { Campaign = 0, Skirmish, Objectives, Hints };
  enum Debriefing { MajorVictory = 0, MinorVictory, MajorDefeat, MinorDefeat };
  enum ObjectiveText { Briefing = 0, AlliedVictory, AlliedDefeat, AxisVictory, AxisDefeat };

  // The folder name with "_" as blanks, upper-cased: the lexicon key pages show.
  std::string displayName;
  // The name map lists use and the level loads by.
  std::string folderName;
  std::string levelsPath;  // with its trailing "/"
  std::string thumbnail;
  bool hasSinglePlayerAllied = false;
  bool hasSinglePlayerAxis = false;
  std::vector<std::string> gameTypes;
  std::string loadPicture;
  std::string mapId;
  std::string serverInfoIcon;
  std::string backgroundMusic;
  bool localized = false;
  std::array<std::string, 4> alliedTexts;
  std::array<std::string, 4> axisTexts;
  std::string multiplayerBriefingObjectives;
  std::string multiplayerBriefingMapType;
  std::string briefingPicture;
  std::array<std::string, 4> alliedDebriefing;
  std::array<std::string, 4> axisDebriefing;
  std::array<std::string, 5> objectiveTexts;
};

// What a scan reads through. Empty members mean the program's own: the file
// manager, the lexicons of the current language and the main console.
struct LevelSources {
  tes2::io::IFileSystem* files = nullptr;
  // The localised name of a level folder; the name itself when no lexicon knows it.
  std::function<std::u16string(const std::string& key)> localise;
  // Runs a level's menu script; false when it cannot be run.
  std::function<bool(const std::string& path)> runScript;
};

class LevelList {
 public:
  // Becomes the program's level list.
  explicit LevelList(LevelSources sources = {});
  ~LevelList();
  LevelList(const LevelList&) = delete;
  LevelList& operator=(const LevelList&) = delete;

  // Reads every level folder of levelsPath ("Kestal/Levels/") in the order of
  // their localised names; of folders sharing one (ignoring case) the first listed.
  void scanLevelsFolder(const std::string& levelsPath);
  // Reads one folder, appends its record and leaves it current.
  void readLevel(const std::string& levelsPath, const std::string& folderName);
  // Adds name to the record's types, and to the list's when it is new there.
  void addGameType(LevelInfo& level, const std::string& name);
  // The first record whose folder or display name equals name ignoring case.
  LevelInfo* findLevel(const std::string& name) const;
  // 1 "ctf", 2 "conquest", 3 "tdm", 4 "coop", 5 "objectivemode", else "".
  static std::string gameModeFolderName(int mode);
  bool levelHasGameMode(int mode, const std::string& levelName) const;

  // The level texts' setters act on current (nothing while none is current).
  void setLocalized(bool value);
  void setAlliedCampaign(const std::string& text);
  void setAlliedSkirmish(const std::string& text);
  void setAlliedObjectives(const std::string& text);
  void setAlliedHints(const std::string& text);
  void setAxisCampaign(const std::string& text);
  void setAxisSkirmish(const std::string& text);
  void setAxisObjectives(const std::string& text);
  void setAxisHints(const std::string& text);
  void setAlliedDebriefingMajorVictory(const std::string& text);
  void setAlliedDebriefingMinorVictory(const std::string& text);
  void setAlliedDebriefingMajorDefeat(const std::string& text);
  void setAlliedDebriefingMinorDefeat(const std::string& text);
  void setAxisDebriefingMajorVictory(const std::string& text);
  void setAxisDebriefingMinorVictory(const std::string& text);
  void setAxisDebriefingMajorDefeat(const std::string& text);
  void setAxisDebriefingMinorDefeat(const std::string& text);
  void setMultiplayerBriefingObjectives(const std::string& text);
  void setMultiplayerBriefingMapType(const std::string& text);
  void setObjectiveBriefing(const std::string& text);
  void setObjectiveAlliedVictory(const std::string& text);
  void setObjectiveAlliedDefeat(const std::string& text);
  void setObjectiveAxisVictory(const std::string& text);
  void setObjectiveAxisDefeat(const std::string& text);
  void setLoadPicture(const std::string& text);
  void setServerInfoIcon(const std::string& text);
  void setMapId(const std::string& text);
  void setBackgroundMusic(const std::string& text);

  // The record the setters act on; pages move it to the level about to load.
  LevelInfo* getCurrent() const { return m_current; }
  void setCurrent(LevelInfo* level) { m_current = level; }
  // Kept for the single-player pages; the list itself does not use it.
  LevelInfo* getSelected() const { return m_selected; }
  void setSelected(LevelInfo* level) { m_selected = level; }

  // Records in reading order; they live as long as the list.
  const std::vector<std::unique_ptr<LevelInfo>>& getLevels() const { return m_levels; }
  size_t getLevelCount() const { return m_levels.size(); }
  LevelInfo* getLevel(size_t index) const { return index < m_levels.size() ? m_levels[index].get() : nullptr; }
  // Every game type some level offers, once each, in order of first appearance.
  const std::vector<std::string>& getGameTypes() const { return m_gameTypes; }

 private:
  tes2::io::IFileSystem* files() const;
  void setText(std::string LevelInfo::*field, const std::string& text);
  template <size_t N>
  void setText(std::array<std::string, N> LevelInfo::*field, size_t index, const std::string& text);

  LevelSources m_sources;
  LevelInfo* m_current = nullptr;
  LevelInfo* m_selected = nullptr;
  std::vector<std::unique_ptr<LevelInfo>> m_levels;
  std::vector<std::string> m_gameTypes;
};

// The program's level list; null until one is constructed and after it goes.
LevelList* levelList();

}  // namespace orka::menus
