#include "app/SinglePlayerHosts.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/ChangeTeamPageHost.h"
#include "app/GameDisplay.h"
#include "app/Setup.h"
#include "engine/core/Debug.h"
#include "engine/core/IBase.h"
#include "engine/io/OldConsole.h"
#include "engine/world/IGame.h"
#include "engine/world/IGameServer.h"
#include "engine/world/IObjectTemplate.h"
#include "engine/world/IPlayer.h"
#include "game/module/CampaignStatistics.h"
#include "game/players/KsPlayer.h"
#include "game/templates/IPlayerControlObjectTemplate.h"
#include "menus/InfoMenuPage.h"
#include "menus/KsMenu.h"
#include "menus/PageManagers.h"
#include "menus/SinglePlayerMenuHosts.h"
#include "menus/SinglePlayerPage.h"

namespace orka::ks {

namespace {

namespace fs = std::filesystem;
using namespace tes2;

world::IGameServer* gameServer() {
  return world::g_game ? queryAs<world::IGameServer>(world::g_game, world::IID_IGameServer) : nullptr;
}

bool isPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find_first_of("/\\") != std::string::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

// ---- continued campaign ----

void restoreCampaignTotals(KsPlayer& player, const CampaignStatistics& stats) {
  player.setPlaces(stats.firstPlace, stats.secondPlace, stats.thirdPlace);
  PlayerCounters& total = player.totalStats();
  total.attacks = stats.totAttacks;
  total.captures = stats.totCaptures;
  total.deaths = stats.totDeaths;
  total.defences = stats.totDefences;
  total.kills = stats.totKills;
  total.score = stats.totScore;
  total.teamKills = stats.totTKs;
  auto copy = [](const std::map<std::string, int32_t>& entries, auto store) {
    for (const auto& [name, count] : entries) {
      world::IObjectTemplate* found =
          world::g_objectTemplateManager ? world::g_objectTemplateManager->findTemplate(name) : nullptr;
      if (found) store(found->getId(), static_cast<uint16_t>(std::clamp<int32_t>(count, 0, UINT16_MAX)));
    }
  };
  copy(stats.totVehicleDestroyed, [&player](int32_t id, uint16_t n) { player.setTotalVehicleDestroyedCount(id, n); });
  copy(stats.totBulletsFired, [&player](int32_t id, uint16_t n) { player.setTotalBulletsFiredCount(id, n); });
  copy(stats.totBulletsGivingDamage,
       [&player](int32_t id, uint16_t n) { player.setTotalBulletsGivingDamageCount(id, n); });
}

// ---- skirmish starts ----

void SetupSinglePlayerStarts::startSinglePlayer(int32_t team, int32_t startKind, int32_t ratioA, int32_t ratioB,
                                                int32_t lives, float aiSkill) {
  m_setup.startSinglePlayer(team, startKind, ratioA, ratioB, lives, aiSkill);
}

void SetupSinglePlayerStarts::setLevelPath(const std::string& path) { m_setup.gameLevelPath = path; }

void SetupSinglePlayerStarts::resumeGame() { m_setup.toggleGamePause(false); }

void SetupSinglePlayerStarts::setReturnToMenu(bool on) { m_setup.menuShown = on; }

bool SetupSinglePlayerStarts::isDisplayBusy() { return m_setup.display && m_setup.display->isLoadCounterActive(); }

bool SetupSinglePlayerStarts::getServerValues(menus::SkirmishServerValues& values) {
  world::IGameServer* server = gameServer();
  if (!server) return false;
  values.ticketRatio = server->getTicketRatio();
  values.scoreLimit = server->getScoreLimit();
  values.friendlyFireFactor = server->getSoldierFFRatio();
  values.gameTime = static_cast<int32_t>(world::g_game->getGameTime());
  return true;
}

bool SetupSinglePlayerStarts::restartMap() {
  world::IGameServer* server = gameServer();
  if (!server) return false;
  server->restartMap();
  return true;
}

// ---- save folders ----

std::vector<std::string> listPlainFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return names;
  for (const fs::directory_entry& entry : it) {
    std::error_code kindError;
    if (!entry.is_regular_file(kindError)) continue;
    std::string name = entry.path().filename().string();
    if (isPlainFileName(name)) names.push_back(std::move(name));
  }
  return names;
}

bool isInSaveTree(const std::string& path, const std::vector<std::string>& saveRoots) {
  const std::string file = fs::path(path).filename().string();
  if (!isPlainFileName(file)) return false;
  for (const fs::path& part : fs::path(path))
    if (part == "..") return false;
  for (const std::string& root : saveRoots) {
    if (root.empty() || root.back() != '/') continue;
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0) return true;
  }
  return false;
}

// ---- campaign start-up ----

void SetupCampaignApplication::clearMapList() { m_setup.mapList.clear(); }

std::vector<std::string> SetupCampaignApplication::getMapList() { return m_setup.mapList; }

std::string SetupCampaignApplication::getCurrentLevelName() { return m_setup.currentLevelName; }

void SetupCampaignApplication::setCurrentLevel(const std::string& name) { m_setup.setCurrentLevel(name); }

std::string SetupCampaignApplication::getNextLevelName(bool wrap) { return m_setup.getNextLevelName(wrap); }

std::string SetupCampaignApplication::getReadableSettingsFile(const std::string& name) {
  return m_setup.getReadableSettingsFile(name);
}

bool SetupCampaignApplication::runScript(const std::string& path) {
  io::OldConsole* console = io::getMainConsole();
  if (!console) return false;
  std::string output;
  return console->runPath(path, std::vector<std::string>(8), output);
}

bool SetupCampaignApplication::fileExists(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::vector<std::string> SetupCampaignApplication::saveRoots() {
  return {m_setup.getReadableSettingsFile("save/"), m_setup.getWritableSettingsFile("save/"),
          m_setup.settingsPath + "save/"};
}

std::vector<std::string> SetupCampaignApplication::listFiles(const std::string& folder) {
  // The folder itself must lie in the tree: a file name stands in for the check.
  if (folder.empty() || folder.back() != '/' || !isInSaveTree(folder + "x", saveRoots())) {
    ORKA_LOG(DTError) << "Not a save folder: \"" << folder << "\"";
    return {};
  }
  return listPlainFiles(folder);
}

bool SetupCampaignApplication::deleteFile(const std::string& path) {
  if (!isInSaveTree(path, saveRoots())) {
    ORKA_LOG(DTError) << "Not a save file, not deleted: \"" << path << "\"";
    return false;
  }
  std::error_code error;
  return fs::remove(path, error);
}

bool SetupCampaignApplication::isRestarted() { return m_setup.restart; }

void SetupCampaignApplication::restartKestalexe(const std::string& options, const std::string& mod) {
  m_setup.restartKestalexe(options, mod);
}

bool SetupCampaignApplication::gameExists() { return world::g_game != nullptr; }

void SetupCampaignApplication::setReturnToMenu(bool on) { m_setup.menuShown = on; }

void SetupCampaignApplication::togglePause(bool on) { m_setup.toggleGamePause(on); }

// ---- campaign game ----

bool SetupCampaignGame::isGameServer() { return gameServer() != nullptr; }

bool SetupCampaignGame::saveCampaign(const std::string& profile) {
  world::IGameServer* server = gameServer();
  return server && server->saveCampaign(profile);
}

void SetupCampaignGame::restartMap() {
  if (world::IGameServer* server = gameServer()) server->restartMap();
}

bool SetupCampaignGame::getLocalPlayerTotals(menus::CampaignTotals& totals) {
  world::IPlayer* local = world::g_playerManager ? world::g_playerManager->getLocalPlayer() : nullptr;
  auto* player = dynamic_cast<KsPlayer*>(local);
  if (!player) return false;
  totals = {};
  totals.name = player->getName();
  totals.team = player->getTeam();
  const PlayerCounters& counters = player->totalStats();
  totals.score = counters.score;
  totals.kills = counters.kills;
  totals.deaths = counters.deaths;
  // Counts of templates that are gone cannot be named and are left out.
  auto byName = [](const TemplateCounts& counts, std::map<std::string, int32_t>& out) {
    if (!world::g_objectTemplateManager) return;
    for (const auto& [id, count] : counts)
      if (world::IObjectTemplate* found = world::g_objectTemplateManager->getTemplateById(id))
        out[found->getName()] = count;
  };
  const PlayerTemplateStats& maps = player->totalTemplateStats();
  byName(maps.vehiclesDestroyed, totals.vehiclesDestroyed);
  byName(maps.bulletsFired, totals.bulletsFired);
  byName(maps.bulletsGivingDamage, totals.bulletsGivingDamage);
  return true;
}

bool SetupCampaignGame::getVehicleKind(const std::string& templateName, int32_t& type, int32_t& category) {
  world::IObjectTemplate* found =
      world::g_objectTemplateManager ? world::g_objectTemplateManager->findTemplate(templateName) : nullptr;
  auto* control = found ? queryAs<IPlayerControlObjectTemplate>(found, IID_IPlayerControlObjectTemplate) : nullptr;
  if (!control) return false;
  type = static_cast<int32_t>(control->getVehicleType());
  category = static_cast<int32_t>(control->getVehicleCategory());
  return true;
}

// ---- the page ----

namespace {

// The general options page as the campaign reaches it: its file saved without asking and read back.
class GeneralOptionsForCampaign final : public menus::ICampaignOptionsPage {
 public:
  void loadOptions() override {
    if (menus::IHostOptionsPage* page = generalOptions()) page->loadOptions();
  }
  void saveWithoutConfirmation() override {
    if (menus::IHostOptionsPage* page = generalOptions()) page->save();
  }

 private:
  static menus::IHostOptionsPage* generalOptions() {
    menus::FrontEndManager* manager = menus::frontEndManager();
    return manager ? manager->getGeneralOptionsPage() : nullptr;
  }
};

// The spawn screen as the single-player starts open it, found at each call.
class SpawnScreenForStarts final : public menus::ISinglePlayerChangeTeamPage, public menus::ICampaignChangeTeamPage {
 public:
  void setActive(bool active) override { setSpawnScreenActive(active); }
};

// The front end's join page as the skirmish and campaign starts drive its
// loading screen, found at each call: the loading state the loading menu and
// the status step read, and the texts it shows.
class LoadingScreenForStarts final : public menus::ISinglePlayerJoinPage, public menus::ICampaignJoinPage {
 public:
  int32_t getLoadState() override {
    menus::IJoinPage* join = page();
    return join ? static_cast<menus::IMenuJoinPage*>(join)->getLoadState() : 0;
  }
  void setLoadState(int32_t state) override {
    if (menus::IJoinPage* join = page()) static_cast<menus::IMenuJoinPage*>(join)->setLoadState(state);
  }
  // The join page keeps no loading mode of its own.
  void setLoadingMode(int32_t /*mode*/) override {}
  void setLoadMode(int32_t /*mode*/) override {}
  void setLoadingText(const std::string& levelFolder) override {
    if (menus::IJoinPage* join = page()) join->setLoadingText(InfoMenuPage::toWideString(levelFolder));
  }
  // The address is the one a password prompt connects to; a local level has none.
  void setServerAddress(const std::string& /*levelFolder*/) override {}
  void setInfoText(const std::u16string& text) override {
    if (menus::IJoinPage* join = page()) join->setInfoText(text);
  }

 private:
  static menus::IJoinPage* page() {
    menus::FrontEndManager* manager = menus::frontEndManager();
    return manager ? manager->getJoinPage() : nullptr;
  }
};

// The in-game information menu as the skirmish start fills its briefing and
// the campaign start its level's texts and picture, found at each call.
class BriefingForStarts final : public menus::ISinglePlayerInfoPage, public menus::ICampaignInfoPage {
 public:
  // The briefing that follows takes its lines from the game server's own values.
  void setGameValues(int32_t /*friendlyFirePercent*/, int32_t /*livesSetting*/, bool /*information*/) override {}
  void updateBriefing() override {
    if (menus::IInfoMenuPage* info = page()) static_cast<menus::IHostInfoPage*>(info)->updateBriefing();
  }
  void setBriefingTexts(const std::u16string& briefing, const std::u16string& objectives,
                        const std::u16string& hints) override {
    if (auto* info = dynamic_cast<InfoMenuPage*>(page())) {
      info->setBriefingText(briefing);
      info->setCampaignObjectivesText(objectives);
      info->setHintsText(hints);
    }
  }
  void setBriefingPicture(const std::string& picture) override {
    if (auto* info = dynamic_cast<InfoMenuPage*>(page())) info->setBriefingPicture(picture);
  }

 private:
  static menus::IInfoMenuPage* page() {
    menus::InGameManager* manager = menus::inGameManager();
    return manager ? manager->getInfoMenuPage() : nullptr;
  }
};

// Made before the page so its links point at live objects.
struct AppSinglePlayerLinks {
  explicit AppSinglePlayerLinks(Setup& setup) : starts(setup), campaignApplication(setup) {}

  menus::SinglePlayerLinks singlePlayerLinks() {
    menus::SinglePlayerLinks links;
    links.menu = &singlePlayerMenu;
    links.starts = &starts;
    if (menus::KsMenu* host = menus::menu()) {
      links.application = host->getLinks().application;
      links.game = host->getLinks().game;
    }
    // The front end makes the general options and host pages before this one.
    if (menus::FrontEndManager* manager = menus::frontEndManager()) {
      links.generalOptions = manager->getGeneralOptionsPage();
      links.hostPage = manager->getHostPage();
    }
    links.changeTeamPage = &spawnScreen;
    links.joinPage = &loadingScreen;
    links.infoPage = &briefing;
    return links;
  }

  menus::CampaignLinks campaignLinks() {
    menus::CampaignLinks links;
    links.application = &campaignApplication;
    links.menu = &campaignMenu;
    links.game = &game;
    links.options = &options;
    links.changeTeam = &spawnScreen;
    links.join = &loadingScreen;
    links.info = &briefing;
    // The in-game pages are made before the front end's.
    if (menus::InGameManager* inGame = menus::inGameManager())
      links.debriefing = dynamic_cast<menus::ICampaignDebriefingPage*>(inGame->getDebriefingPage());
    return links;
  }

  SetupSinglePlayerStarts starts;
  SetupCampaignApplication campaignApplication;
  SetupCampaignGame game;
  KsMenuSinglePlayerHost singlePlayerMenu;
  KsMenuCampaignHost campaignMenu;
  GeneralOptionsForCampaign options;
  SpawnScreenForStarts spawnScreen;
  LoadingScreenForStarts loadingScreen;
  BriefingForStarts briefing;
};

class AppSinglePlayerPage final : private AppSinglePlayerLinks, public menus::SinglePlayerPage {
 public:
  explicit AppSinglePlayerPage(Setup& setup)
      : AppSinglePlayerLinks(setup), menus::SinglePlayerPage(singlePlayerLinks(), campaignLinks()) {}
};

}  // namespace

std::unique_ptr<menus::ISinglePlayerPage> makeSinglePlayerPage(Setup& setup) {
  return std::make_unique<AppSinglePlayerPage>(setup);
}

}  // namespace orka::ks
