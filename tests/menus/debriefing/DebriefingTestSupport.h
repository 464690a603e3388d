#pragma once
// The debriefing page over a recording GUI system, a level record made here,
// an in-game manager of recording pages and doubles of the game, the menu
// host and the spawn screen.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glyx/Data.h"
#include "menus/DebriefingPage.h"
#include "menus/KsListBoxData.h"
#include "menus/LevelList.h"
#include "tests/menus/MenusTestSupport.h"
#include "tests/menus/menuhost/PageDoubles.h"

namespace orka::ks::testing {

using menus::testing::PageLog;

class FakeDebriefingGame final : public IDebriefingGame {
 public:
  bool getLocalPlayer(DebriefingPlayer& player) override {
    if (!hasLocal) return false;
    player = local;
    return true;
  }
  bool getLocalCounts(DebriefingCounts& out) override {
    if (!hasLocal) return false;
    out = counts;
    return true;
  }
  int32_t getVictoryType() override { return victoryType; }
  int32_t getGamePlayMode() override { return mode; }
  bool getCampaign(DebriefingCampaign& out) override {
    if (!server) return false;
    out = campaign;
    return true;
  }
  std::string getNextLevelName() override { return nextLevel; }
  std::vector<DebriefingPlayer> getSortedPlayers() override { return sorted; }
  bool findTemplate(int32_t id, DebriefingTemplate& found) override {
    auto it = templates.find(id);
    if (it == templates.end()) return false;
    found = it->second;
    return true;
  }

  bool hasLocal = true;
  DebriefingPlayer local{"Ann", 2, 40, 7, 3, 0, true};
  DebriefingCounts counts;
  int32_t victoryType = 2;
  int32_t mode = 2;
  bool server = false;
  DebriefingCampaign campaign;
  std::string nextLevel;
  std::vector<DebriefingPlayer> sorted;
  std::map<int32_t, DebriefingTemplate> templates;
};

// Writes what it is told into log; looks texts up as "<key>".
class FakeDebriefingMenu final : public IDebriefingMenu {
 public:
  explicit FakeDebriefingMenu(std::vector<std::string>& log) : m_log(log) {}
  int32_t getSessionKind() override { return sessionKind; }
  void setMenuMode(int32_t mode) override { menuMode = mode; }
  bool takePreGameMusic() override {
    const bool was = preGameMusic;
    preGameMusic = false;
    return was;
  }
  void playMenuMusic(int32_t music) override { m_log.push_back("music " + std::to_string(music)); }
  void refreshMusicVolume() override { m_log.push_back("musicVolume"); }
  void stopHeartbeat() override { m_log.push_back("stopHeartbeat"); }
  std::u16string lookupText(const std::string& key) override {
    const std::string text = "<" + key + ">";
    return std::u16string(text.begin(), text.end());
  }
  bool isMenuOpen() override { return menuOpen; }
  bool isSinglePlayerGameOver() override { return gameOver; }
  void setCampaignOutcome(int32_t code) override { outcome = code; }
  std::string getTicketIcon(int32_t team) override { return team == 1 ? "axisTicket.tga" : "alliedTicket.tga"; }
  void setWasAlive() override { m_log.push_back("wasAlive"); }
  void clearRestartMessageShown() override { m_log.push_back("restartMessageCleared"); }
  void hideStatusMessage() override { m_log.push_back("statusMessageCleared"); }
  void resetTimer() override { m_log.push_back("timer 0"); }

  int32_t sessionKind = 0;
  int32_t menuMode = -1;
  bool preGameMusic = true;
  bool menuOpen = false;
  bool gameOver = false;
  int32_t outcome = 0;

 private:
  std::vector<std::string>& m_log;
};

class FakeSpawnScreen final : public IDebriefingSpawnScreen {
 public:
  explicit FakeSpawnScreen(std::vector<std::string>& log) : m_log(log) {}
  void setActive(bool active) override { m_log.push_back(active ? "spawn open" : "spawn closed"); }
  void setShowKit(int32_t value) override { m_log.push_back("showKit " + std::to_string(value)); }
  void setReopenAfterRespawnDelay() override { m_log.push_back("reopenAfterRespawn"); }
  void clearSpawnText() override { m_log.push_back("spawnTextCleared"); }

 private:
  std::vector<std::string>& m_log;
};

// The HUD pages the debriefing hides, remembering it.
template <class Base>
struct Hiding : Base {
  using Base::Base;
  void hide() override { hidden = true; }
  bool isVisible() const override { return !hidden; }
  bool hidden = false;
};

class DebriefingPages final : public menus::testing::InGameFactory {
 public:
  explicit DebriefingPages(PageLog& log) : InGameFactory(log), m_pageLog(log) {}
  std::unique_ptr<menus::IHudPage> createWeaponPage() override {
    return std::make_unique<Hiding<menus::testing::HudDouble>>(m_pageLog, "weapon");
  }
  std::unique_ptr<menus::ISoldierPage> createSoldierPage(menus::IAmmoPage* ammo, menus::ICrossHairPage* crossHair,
                                                         menus::IHudPage* overheat) override {
    return std::make_unique<Hiding<menus::testing::SoldierDouble>>(m_pageLog, "soldier", ammo, crossHair, overheat);
  }
  std::unique_ptr<menus::IVehiclePage> createVehiclePage(menus::IAmmoPage* ammo, menus::ICrossHairPage* crossHair,
                                                         menus::IHudPage* overheat) override {
    return std::make_unique<Hiding<menus::testing::VehicleDouble>>(m_pageLog, "vehicle", ammo, crossHair, overheat);
  }
  // The manager's own page is not made here.
  std::unique_ptr<menus::IDebriefingPage> createDebriefingPage() override { return nullptr; }

 private:
  PageLog& m_pageLog;
};

class DebriefingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(system.init());
    level.alliedDebriefing = {"ALLIED_MAJOR_WIN", "ALLIED_MINOR_WIN", "ALLIED_MAJOR_LOSS", "ALLIED_MINOR_LOSS"};
    level.axisDebriefing = {"AXIS_MAJOR_WIN", "AXIS_MINOR_WIN", "AXIS_MAJOR_LOSS", "AXIS_MINOR_LOSS"};
    level.objectiveTexts = {"OBJ_BRIEFING", "OBJ_ALLIED_WIN", "OBJ_ALLIED_LOSS", "OBJ_AXIS_WIN", "OBJ_AXIS_LOSS"};
    levels.setCurrent(&level);
    DebriefingLinks links;
    links.game = &game;
    links.menu = &menu;
    links.spawnScreen = &spawn;
    links.levels = &levels;
    links.pages = &inGame;
    page.setLinks(links);
    page.setSystem(&system);
    ASSERT_TRUE(page.registerData());
    ASSERT_TRUE(page.registerFunctions());
  }

  std::string text(const std::u16string& wide) { return std::string(wide.begin(), wide.end()); }
  std::string dataText(const std::string& path) {
    auto* data = dynamic_cast<glyx::Data*>(system.find(path.c_str()));
    return data ? menus::getDataString(system, *data) : "<missing " + path + ">";
  }
  // Column c of the list, one text per entry (wide cells narrowed).
  std::vector<std::string> column(glyx::KsListBoxData& list, unsigned c) {
    std::vector<std::string> cells;
    for (int i = 0; i < list.getColumnCount(); ++i) {
      const unsigned entry = static_cast<unsigned>(i);
      const std::u16string wide = list.getWideCellText(c, entry);
      cells.push_back(wide.empty() ? list.getCellText(c, entry) : text(wide));
    }
    return cells;
  }
  std::string picture(glyx::KsListBoxData& list, unsigned c, unsigned entry) {
    glyx::PictureHandle handle = list.getCellPicture(c, entry);
    return handle ? system.getPictureName(handle) : "<none>";
  }
  bool hidden(menus::IHudPage* found) {
    auto* page = dynamic_cast<Hiding<menus::testing::HudDouble>*>(found);
    if (page) return page->hidden;
    if (auto* soldier = dynamic_cast<Hiding<menus::testing::SoldierDouble>*>(found)) return soldier->hidden;
    if (auto* vehicle = dynamic_cast<Hiding<menus::testing::VehicleDouble>*>(found)) return vehicle->hidden;
    return false;
  }
  menus::testing::TicketDouble& ticket() { return *dynamic_cast<menus::testing::TicketDouble*>(inGame.getTicketPage()); }
  menus::testing::ScoreboardDouble& scoreboard() {
    return *dynamic_cast<menus::testing::ScoreboardDouble*>(inGame.getScoreboardPage());
  }

  glyx::testing::RecordingSystem system;
  std::vector<std::string> log;
  FakeDebriefingGame game;
  FakeDebriefingMenu menu{log};
  FakeSpawnScreen spawn{log};
  menus::LevelList levels;
  menus::LevelInfo level;
  PageLog pageLog;
  DebriefingPages factory{pageLog};
  menus::InGameManager inGame{&factory};
  DebriefingPage page;
};

}  // namespace orka::ks::testing
