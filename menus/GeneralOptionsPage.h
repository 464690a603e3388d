#pragma once
// The page behind "Options/General": the player name, connection speed, tool
// tips, cross-hair and radio tool-tip colours, minimap settings and the share
// of bots and computer skill in skirmish and campaign games. It saves them,
// with the internet join page's default address and the menu host's chat
// settings, as the current profile's "GeneralOptions.con", and loads them by
// running that file through the console. One page in the program, main thread
// only.
#include <cstdint>
#include <functional>
#include <string>

#include "menus/OptionsPageHosts.h"
#include "menus/PageManagers.h"

namespace orka::glyx {
class StringData;
}

namespace orka::menus {

class IMenuApplication;
class IMenuGame;
class ISettingsProfileHost;

struct GeneralOptionsLinks {
  IOptionsMenu* menu = nullptr;
  IMenuApplication* application = nullptr;
  IMenuGame* game = nullptr;
  IToolTipPage* toolTip = nullptr;
  IOptionsControlsPage* controls = nullptr;
  IDefaultServerAddress* internetJoin = nullptr;
  // The current profile and the confirmation; null: the process's front end and menu host.
  ISettingsProfileHost* profiles = nullptr;
  OptionsTexts texts;
};

class GeneralOptionsPage final : public IGeneralOptionsPage {
 public:
  static constexpr const char* c_path = "Options/General";
  static constexpr const char* c_fileName = "GeneralOptions.con";

  GeneralOptionsPage() = default;
  ~GeneralOptionsPage() override = default;

  void setLinks(const GeneralOptionsLinks& links) { m_links = links; }

  bool registerData() override;
  bool registerFunctions() override;

  // ---- the screen's functions ----
  // "LoadGeneralOptions": the file's "PlayerName=" line, then the file through the console.
  bool loadGeneralOptions();
  // "SaveGeneralOptions": the writer's protocol; the confirmation tells the outcome.
  bool saveOptions();
  // "DefaultGeneralOptions": the "Default" profile's values saved into the current profile.
  bool restoreDefaults();
  void saveWithoutConfirmation();

  // ---- setters of the console commands, the profile page and the game ----
  void setPlayerName(const std::string& name);
  // The "PlayerName" data's value, kept as the player name.
  std::string getPlayerName();
  void clearPlayerName();
  const std::string& playerNameText() const { return playerName; }
  void setConnection(int32_t value);
  void setToolTip(bool on);
  void setRadioToolTip(bool on);
  // Each limited to 0..255.
  void setCrossHairColor(int32_t red, int32_t green, int32_t blue);
  void setStaticMinimap(bool on);
  void setMinimapTransparency(int32_t percent);
  void setRadioToolTipColor(float red, float green, float blue);
  void setSkirmishPercentageOfBots(int32_t value) { skirmishPercentageOfBots = value; }
  void setSkirmishPercentageOfCpu(int32_t value) { skirmishPercentageOfCpu = value; }
  void setCampaignPercentageOfBots(int32_t value) { campaignPercentageOfBots = value; }
  void setCampaignPercentageOfCpu(int32_t value) { campaignPercentageOfCpu = value; }
  // For a single-player start: the campaign share unless a skirmish runs, times 0.01.
  float getPercentageOfBots();
  float getPercentageOfCpu();

  // Without carriage returns, line feeds, double quotes and backslashes; an
  // empty result is the lexicon's "DEFAULT_PLAYER_NAME".
  static std::string normalisePlayerName(const std::string& name, const OptionsTexts& texts);
  // The rest of the first line of text longer than key and beginning with it;
  // false when no line has it. Lines end at carriage returns and line feeds.
  static bool findKeyLine(const std::string& text, const std::string& key, std::string& rest);

  // ---- the menu host's and the create-game page's faces ----
  int32_t getConnectionSetting() override { return lineSpeed; }
  void save() override { saveWithoutConfirmation(); }
  bool isSaving() override { return saving; }
  void loadOptions() override { loadGeneralOptions(); }

  // ---- bound values ----
  std::string playerName;
  glyx::StringData* playerNameData = nullptr;
  int lineSpeed = 2;  // 1 to 4
  bool toolTip = false;
  bool radioToolTip = false;
  // The change-team page keeps its copy of the radio switch here.
  bool savedRadioToolTip = false;
  float crossHairRed = 1.0f;
  float crossHairGreen = 1.0f;
  float crossHairBlue = 1.0f;
  bool staticMinimap = true;
  int minimapTransparency = 20;  // per cent
  int skirmishPercentageOfBots = 100;
  int skirmishPercentageOfCpu = 20;
  int campaignPercentageOfBots = 100;
  int campaignPercentageOfCpu = 20;
  float radioRed = 0.7f;
  float radioGreen = 0.7f;
  float radioBlue = 0.7f;
  // Set while a save without confirmation runs.
  bool saving = false;

 private:
  // The links given, else the process's menu host and what it was built with.
  IOptionsMenu* menuHost() const { return m_links.menu ? m_links.menu : processOptionsMenu(); }
  IMenuApplication* application() const {
    return m_links.application ? m_links.application : processMenuApplication();
  }
  IMenuGame* game() const { return m_links.game ? m_links.game : processMenuGame(); }
  // The profile file's command lines.
  std::string commandLines();
  void setPlayerNameData(const std::string& name);
  // Runs what with the links' profile host, or with the process's front end.
  void withProfiles(const std::function<void(ISettingsProfileHost&)>& what);

  GeneralOptionsLinks m_links;
  bool m_writing = false;
};

}  // namespace orka::menus
