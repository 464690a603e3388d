#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Setup.h"
#include "app/SinglePlayerHosts.h"
#include "engine/core/RefCounted.h"
#include "engine/world/IObjectTemplate.h"
#include "game/module/CampaignStatistics.h"
#include "game/players/KsPlayer.h"
#include "menus/PageManagers.h"
#include "menus/SinglePlayerPage.h"
#include "tests/app/SettingsFiles.h"
#include "tests/common/TempDir.h"

namespace orka::ks {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class NamedTemplate final : public tes2::RefCounted<tes2::world::IObjectTemplate> {
 public:
  NamedTemplate(std::string name, int32_t id) : m_name(std::move(name)), m_id(id) {}
  tes2::IBase* queryInterface(tes2::InterfaceId iid) override {
    return iid == tes2::IID_IBase || iid == tes2::world::IID_IObjectTemplate ? this : nullptr;
  }
  tes2::ClassId getClassId() override { return 0; }
  void setName(const std::string& name) override { m_name = name; }
  const std::string& getName() override { return m_name; }
  uint32_t getFlags() override { return 0; }
  void setFlags(uint32_t, uint32_t) override {}
  tes2::world::IObject* createObject() override { return nullptr; }
  float getCullRadiusScale() override { return 1.0f; }
  int32_t getId() override { return m_id; }

 private:
  std::string m_name;
  int32_t m_id;
};

class TemplateNames final : public tes2::RefCounted<tes2::world::IObjectTemplateManager> {
 public:
  tes2::IBase* queryInterface(tes2::InterfaceId) override { return nullptr; }
  tes2::world::IObjectTemplate* createTemplateOfType(const std::string&, const std::string&) override {
    return nullptr;
  }
  tes2::world::IObjectTemplate* findTemplate(const std::string& name) override {
    for (auto& t : templates)
      if (t->getName() == name) return t.get();
    return nullptr;
  }
  std::vector<std::unique_ptr<NamedTemplate, void (*)(NamedTemplate*)>> templates;
};

void releaseTemplate(NamedTemplate* t) { t->release(); }

TEST(SinglePlayerHosts, AContinuedCampaignRestoresTheRunningTotalsNotTheLastRound) {
  TemplateNames names;
  names.templates.emplace_back(new NamedTemplate("TankA", 11), &releaseTemplate);
  names.templates.emplace_back(new NamedTemplate("RifleA", 12), &releaseTemplate);
  tes2::world::IObjectTemplateManager* saved = tes2::world::g_objectTemplateManager;
  tes2::world::g_objectTemplateManager = &names;

  CampaignStatistics stats;
  stats.firstPlace = 1;
  stats.secondPlace = 2;
  stats.thirdPlace = 3;
  // The last level's round: none of it may become the totals.
  stats.kills = 1;
  stats.score = 2;
  stats.vehicleDestroyed["TankA"] = 1;
  stats.totAttacks = 4;
  stats.totCaptures = 5;
  stats.totDeaths = 6;
  stats.totDefences = 7;
  stats.totKills = 8;
  stats.totScore = 90;
  stats.totTKs = 2;
  stats.totVehicleDestroyed = {{"TankA", 3}, {"Gone", 9}};
  stats.totBulletsFired = {{"RifleA", 70000}};
  stats.totBulletsGivingDamage = {{"RifleA", -4}};

  auto* player = new KsPlayer();
  restoreCampaignTotals(*player, stats);
  EXPECT_EQ(player->getFirstPlaces(), 1);
  EXPECT_EQ(player->getSecondPlaces(), 2);
  EXPECT_EQ(player->getThirdPlaces(), 3);
  const PlayerCounters& total = player->totalStats();
  EXPECT_EQ(total.attacks, 4);
  EXPECT_EQ(total.captures, 5);
  EXPECT_EQ(total.deaths, 6);
  EXPECT_EQ(total.defences, 7);
  EXPECT_EQ(total.kills, 8);
  EXPECT_EQ(total.score, 90);
  EXPECT_EQ(total.teamKills, 2);
  const PlayerTemplateStats& maps = player->totalTemplateStats();
  EXPECT_EQ(maps.vehiclesDestroyed, (TemplateCounts{{11, 3}}));
  // Out of the 16-bit range: clamped, not wrapped.
  EXPECT_EQ(maps.bulletsFired, (TemplateCounts{{12, 65535}}));
  EXPECT_EQ(maps.bulletsGivingDamage, (TemplateCounts{{12, 0}}));
  player->release();
  tes2::world::g_objectTemplateManager = saved;
}

TEST(SinglePlayerHosts, OnlyFilesBelowASaveRootCountAsSaveFiles) {
  const std::vector<std::string> roots = {"mods/Kestal/save/", "/home/u/Fraymark//mods/Kestal/save/", "no-slash"};
  struct Case {
    const char* path;
    bool inside;
  };
  for (const Case& c : {Case{"mods/Kestal/save/Custom/1/campaign.con", true},
                        Case{"/home/u/Fraymark//mods/Kestal/save/P/2/Old_Port.con", true},
                        Case{"mods/Kestal/save/P/../../Settings/Profile.con", false},
                        Case{"mods/Kestal/save/../save/P/1/x.con", false}, Case{"mods/Kestal/savex/a.con", false},
                        Case{"mods/Kestal/save/", false}, Case{"mods/Kestal/save/P/1/..", false},
                        Case{"mods/Kestal/Settings/Profile.con", false}, Case{"no-slash/a.con", false},
                        Case{"other/mods/Kestal/save/P/1/a.con", false}, Case{"", false}}) {
    EXPECT_EQ(isInSaveTree(c.path, roots), c.inside) << c.path;
  }
}

TEST(SinglePlayerHosts, TheSaveSlotIsListedAndEmptiedOnlyInsideTheSaveTree) {
  test::SettingsWorld world;
  ks::Setup setup;
  fs::create_directories("mods/Kestal/save/P/1/sub");
  fs::create_directories("mods/Kestal/Settings");
  for (const char* file : {"mods/Kestal/save/P/1/campaign.con", "mods/Kestal/save/P/1/Harbour.con",
                           "mods/Kestal/Settings/Profile.con", "outside.con"})
    std::ofstream(file) << "rem\n";
  SetupCampaignApplication application(setup);
  const std::string slot = setup.getReadableSettingsFile("save/P/1/");

  Names files = application.listFiles(slot);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (Names{"Harbour.con", "campaign.con"}));
  EXPECT_TRUE(application.listFiles("mods/Kestal/Settings/").empty());
  EXPECT_TRUE(application.listFiles(slot + "../../../Settings/").empty());
  EXPECT_TRUE(application.listFiles(setup.getReadableSettingsFile("save/Nobody/1/")).empty());

  EXPECT_FALSE(application.deleteFile("mods/Kestal/Settings/Profile.con"));
  EXPECT_FALSE(application.deleteFile(slot + "../../../Settings/Profile.con"));
  EXPECT_FALSE(application.deleteFile("outside.con"));
  EXPECT_FALSE(application.deleteFile(slot + "sub/.."));
  EXPECT_TRUE(fs::exists("mods/Kestal/Settings/Profile.con"));
  EXPECT_TRUE(fs::exists("outside.con"));

  EXPECT_TRUE(application.fileExists(slot + "campaign.con"));
  EXPECT_TRUE(application.deleteFile(slot + "campaign.con"));
  EXPECT_FALSE(application.fileExists(slot + "campaign.con"));
  EXPECT_TRUE(fs::exists("mods/Kestal/save/P/1/Harbour.con"));
}

TEST(SinglePlayerHosts, ThePageIsMadeWithBothLinkSetsBeforeAMenuExists) {
  test::SettingsWorld world;
  ks::Setup setup;
  std::unique_ptr<menus::ISinglePlayerPage> page = makeSinglePlayerPage(setup);
  ASSERT_NE(page, nullptr);
  auto* singlePlayer = dynamic_cast<menus::SinglePlayerPage*>(page.get());
  ASSERT_NE(singlePlayer, nullptr);
  const menus::SinglePlayerLinks& links = singlePlayer->getLinks();
  EXPECT_NE(links.menu, nullptr);
  EXPECT_NE(links.starts, nullptr);
  // Without a menu host these are left out, and the menu faces answer "none".
  EXPECT_EQ(links.application, nullptr);
  EXPECT_EQ(links.menu->getSessionKind(), -1);
  EXPECT_NE(page->getCampaignPage(), nullptr);
  EXPECT_NE(page->getSkirmishPage(), nullptr);
  const menus::CampaignLinks& campaign = singlePlayer->campaign()->getLinks();
  EXPECT_NE(campaign.application, nullptr);
  EXPECT_NE(campaign.menu, nullptr);
  EXPECT_NE(campaign.game, nullptr);
  EXPECT_NE(campaign.options, nullptr);
  EXPECT_FALSE(campaign.game->isGameServer());
}

}  // namespace
}  // namespace orka::ks
