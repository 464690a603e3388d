#pragma once
// The start-up object and the running game as the single-player and campaign
// pages see them, and the maker of the single-player page with both link sets.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "menus/CampaignPage.h"
#include "menus/SinglePlayerHosts.h"

namespace orka::menus {
class ISinglePlayerPage;
}

namespace orka::ks {

class KsPlayer;
class Setup;
struct CampaignStatistics;

// A continued campaign: the places and the running totals (the save's tot*
// lines; the plain ones are the last level's round) into the local player.
// Template counts go by the template's id; names no template has are skipped,
// counts are clamped to the player's 16-bit range.
void restoreCampaignTotals(KsPlayer& player, const CampaignStatistics& stats);

// The skirmish page's starts. The start kind goes to the game server as
// given: 1 (what the pages pass) runs the level's skirmish AI script, 2 (the
// campaign starts' own) its campaign bots script.
class SetupSinglePlayerStarts final : public menus::ISinglePlayerStarts {
 public:
  explicit SetupSinglePlayerStarts(Setup& setup) : m_setup(setup) {}
  void startSinglePlayer(int32_t team, int32_t startKind, int32_t ratioA, int32_t ratioB, int32_t lives,
                         float aiSkill) override;
  void setLevelPath(const std::string& path) override;
  void resumeGame() override;
  void setReturnToMenu(bool on) override;
  // The display's loading progress runs.
  bool isDisplayBusy() override;
  bool getServerValues(menus::SkirmishServerValues& values) override;
  bool restartMap() override;

 private:
  Setup& m_setup;
};

// The regular files directly in folder, by plain name (no separator, not "."
// or ".."); nothing for a folder that cannot be read.
std::vector<std::string> listPlainFiles(const std::string& folder);
// path is a file below one of the save roots (each ends with "/"): no ".."
// part, a plain file name, nothing outside the tree.
bool isInSaveTree(const std::string& path, const std::vector<std::string>& saveRoots);

class SetupCampaignApplication final : public menus::ICampaignApplication {
 public:
  explicit SetupCampaignApplication(Setup& setup) : m_setup(setup) {}
  void clearMapList() override;
  std::vector<std::string> getMapList() override;
  std::string getCurrentLevelName() override;
  void setCurrentLevel(const std::string& name) override;
  std::string getNextLevelName(bool wrap) override;
  std::string getReadableSettingsFile(const std::string& name) override;
  bool runScript(const std::string& path) override;
  bool fileExists(const std::string& path) override;
  // Only inside the save trees ("save/" of the settings path, read or write side).
  std::vector<std::string> listFiles(const std::string& folder) override;
  bool deleteFile(const std::string& path) override;
  bool isRestarted() override;
  void restartKestalexe(const std::string& options, const std::string& mod) override;
  bool gameExists() override;
  void setReturnToMenu(bool on) override;
  void togglePause(bool on) override;

 private:
  std::vector<std::string> saveRoots();
  Setup& m_setup;
};

class SetupCampaignGame final : public menus::ICampaignGame {
 public:
  bool isGameServer() override;
  bool saveCampaign(const std::string& profile) override;
  void restartMap() override;
  // The local player's campaign totals, its template counts by template name.
  bool getLocalPlayerTotals(menus::CampaignTotals& totals) override;
  bool getVehicleKind(const std::string& templateName, int32_t& type, int32_t& category) override;
};

// The single-player page with its links: the start-up's and the game's over
// setup, the menu host's found through menus::menu() when called (the page is
// made while the menu host is built). The links live as long as the page.
std::unique_ptr<menus::ISinglePlayerPage> makeSinglePlayerPage(Setup& setup);

}  // namespace orka::ks
