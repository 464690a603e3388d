#pragma once
// The single-player screen: the parent of the campaign and the skirmish
// pages. It holds the player's team (both kinds of game use it; it is also the
// campaign's save slot), the loading screen's three functions, the settings
// file "SinglePlayerSettings.con" of the current profile, and the start values
// a single-player game is started with. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "menus/CampaignPage.h"
#include "menus/PageManagers.h"
#include "menus/SinglePlayerHosts.h"

namespace orka::menus {

class SkirmishPage;

// The start values of a single-player game.
struct SinglePlayerValues {
  int32_t ratioA = 1;
  int32_t ratioB = 1;
  int32_t lives = 5;
  float aiSkill = 0.5f;
};

class SinglePlayerPage : public ISinglePlayerPage, public ICampaignOwner {
 public:
  static constexpr const char* c_settingsFile = "SinglePlayerSettings.con";

  // The campaign page is made first, then the skirmish page.
  explicit SinglePlayerPage(const SinglePlayerLinks& links = {}, const CampaignLinks& campaignLinks = {});
  ~SinglePlayerPage() override;

  void setLinks(const SinglePlayerLinks& links) { m_links = links; }
  const SinglePlayerLinks& getLinks() const { return m_links; }

  void setSystem(glyx::System* system) override;
  bool registerData() override;
  bool registerFunctions() override;

  // ---- ISinglePlayerPage ----
  IMenuLevelPage* getCampaignPage() override;
  IMenuLevelPage* getSkirmishPage() override;
  void continueSkirmish() override;
  void continueCampaign(const std::string& profile, int32_t campaignId, bool newCampaign) override;
  // The pending campaign start's values: ratios in the order the menu host
  // swaps for side 1 (so team 1 starts with (r1, r2), team 2 with (r2, r1)),
  // lives, and the AI skill factor in per cent.
  std::array<int32_t, 4> getStartValues() override;
  // The team.
  int32_t getSideSelection() override { return team; }
  // The current level's folder; campaign while a campaign session is on.
  bool getSelectedLevel(std::string& levelName, bool& campaign) override;
  // The menu's front-end step: both overall difficulties follow the settings.
  void step() override { updateOverallDifficulties(); }

  // ---- ICampaignOwner ----
  int32_t getTeam() override { return team; }
  void setTeam(int32_t value) override { team = value; }
  void loadSettings() override;
  void saveSettings() override;

  // The loading screen's functions; each answers true.
  bool loadSinglePlayer();
  bool startSinglePlayer();
  bool cancelSinglePlayer();

  // The campaign page's values when campaign, the skirmish page's otherwise.
  SinglePlayerValues getSinglePlayerValues(bool campaign) const;
  // 1 gives 1, 2 gives 5, 3 gives 10, 4 gives 20; any other value itself.
  static int32_t livesFromSetting(int32_t setting);
  // Each sub-page's overall difficulty, the campaign's first.
  void updateOverallDifficulties();

  CampaignPage* campaign() const { return m_campaign.get(); }
  SkirmishPage* skirmish() const { return m_skirmish.get(); }
  // The settings file's lines as saveSettings writes them (refreshing the
  // skirmish page's saved map from the current level first).
  std::string settingsText();

  // The player's team: 1 or 2; the campaign's save slot too.
  int team = 2;

 private:
  // The current profile's settings file.
  std::string settingsPath() const;
  std::string currentProfile() const;

  SinglePlayerLinks m_links;
  std::unique_ptr<CampaignPage> m_campaign;
  std::unique_ptr<SkirmishPage> m_skirmish;
};

}  // namespace orka::menus
