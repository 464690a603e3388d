// The menu host's team skins on the HUD node and its data, and the pickup
// template look-up of the first in-game set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "glyx/Data.h"
#include "menus/KsHudNode.h"
#include "menus/MenuPage.h"
#include "menus/PageManagers.h"
#include "tests/menus/menuhost/KsMenuTestSupport.h"

namespace orka::menus {
namespace {

// The radio page's control-point fill, written into the game's steps.
class FillRecorder final : public IRadioPage {
 public:
  explicit FillRecorder(std::vector<std::string>& steps) : m_steps(steps) {}
  bool registerData() override { return true; }
  void update(tes2::world::IObject*) override {}
  void setRadioGameMode(int32_t) override {}
  int32_t getNumberOfControlPoints() override { return -1; }
  void fillControlPoints() override { m_steps.push_back("fill"); }
  void setKeysDirty() override {}
  void setSpawnScreenActive(bool) override {}
  void clearControlPoints() override {}
  bool sendRadioMessageId(int32_t) override { return true; }

 private:
  std::vector<std::string>& m_steps;
};

class RadioOnlyPages final : public IInGamePageFactory {
 public:
  explicit RadioOnlyPages(std::vector<std::string>& steps) : m_steps(steps) {}
  std::unique_ptr<IRadioPage> createRadioPage() override { return std::make_unique<FillRecorder>(m_steps); }

 private:
  std::vector<std::string>& m_steps;
};

class TeamSkinsTest : public testing::MenuHostTest {
 protected:
  void SetUp() override {
    MenuHostTest::SetUp();
    inGamePages = &radioPages;
    build();
    host->swapHudNode(std::make_unique<ks::KsHudNode>(*system, *host));
    hud = nullptr;
    game.teamSkins = {{1, "GerSoldier"}, {2, "UsSoldier"}};
    game.skins["GerSoldier"] = {"Icon_ger.tga", "x", "flag_ticket_ger.tga", "flag_ger.tga"};
    game.skins["UsSoldier"] = {"Icon_us.tga", "x", "flag_ticket_us.tga", "flag_us.tga"};
  }

  std::string data(const std::string& path) {
    auto* object = dynamic_cast<glyx::Data*>(find(path));
    return object ? getDataString(*system, *object) : "<missing " + path + ">";
  }
  std::vector<std::string> loaded() {
    std::vector<std::string> names;
    for (const auto& [name, group] : system->pictures) names.push_back(name);
    return names;
  }

  RadioOnlyPages radioPages{game.steps};
};

TEST_F(TeamSkinsTest, EachTeamsSkinGivesTheHudItsPicturesAndTheMenuItsFlags) {
  system->pictures.clear();
  host->applyTeamSkins();
  EXPECT_EQ(host->team1VoiceTemplate, "GerSoldier");
  EXPECT_EQ(host->team2VoiceTemplate, "UsSoldier");
  // The Allies first; the base flags differ in the case of their first letter.
  EXPECT_EQ(loaded(), (std::vector<std::string>{"Icon_us.tga", "x", "baseflag_x", "Icon_ger.tga", "x", "Baseflag_x"}));
  EXPECT_EQ(data("AxisTicketFlag"), "flag_ticket_ger.tga");
  EXPECT_EQ(data("AxisTicketFlagLoad"), "flag_ticket_ger.tga");
  EXPECT_EQ(data("AlliedTicketFlag"), "flag_ticket_us.tga");
  EXPECT_EQ(data("AlliedTicketFlagLoad"), "flag_ticket_us.tga");
  EXPECT_EQ(data("AxisCtfFlag"), "flag_ger.tga");
  EXPECT_EQ(data("ChangeTeam/AxisTeamFlag"), "flag_ger.tga");
  EXPECT_EQ(data("AlliedCtfFlag"), "flag_us.tga");
  EXPECT_EQ(data("ChangeTeam/AlliedTeamFlag"), "flag_us.tga");
  EXPECT_EQ(host->teamTicketIcons, (std::array<std::string, 2>{"flag_ticket_ger.tga", "flag_ticket_us.tga"}));
}

TEST_F(TeamSkinsTest, ASkinNamingNoTemplateChangesNothing) {
  host->applyTeamSkins();
  game.teamSkins = {{1, "Nobody"}};
  system->pictures.clear();
  host->applyTeamSkins();
  EXPECT_TRUE(loaded().empty());
  EXPECT_EQ(data("AxisTicketFlag"), "flag_ticket_ger.tga");
  EXPECT_EQ(data("AlliedCtfFlag"), "flag_us.tga");
  EXPECT_EQ(host->teamTicketIcons[1], "flag_ticket_us.tga");
  // The names themselves follow the game.
  EXPECT_EQ(host->team1VoiceTemplate, "Nobody");
  EXPECT_EQ(host->team2VoiceTemplate, "");
}

TEST_F(TeamSkinsTest, PickupTemplatesAreLookedUpOnceAndAMissingMedPackIsMarked) {
  EXPECT_EQ(host->pickupTemplateIds, (std::array<int32_t, 5>{-1, -1, -1, -1, -1}));
  game.templateIds = {{"ExpPack", 11}, {"RepairPack", 14}, {"Detonator", 15}};
  system->pictures.clear();
  host->lookUpPickupTemplates();
  EXPECT_EQ(game.lookedUp,
            (std::vector<std::string>{"MedPack", "ExpPack", "LandmineProjectile", "RepairPack", "Detonator"}));
  EXPECT_EQ(host->pickupTemplateIds, (std::array<int32_t, 5>{-2, 11, -1, 14, 15}));
  EXPECT_TRUE(host->gameSoundsReady);
  const std::vector<std::string> names = loaded();
  EXPECT_NE(std::find(names.begin(), names.end(), "Baseflag_x"), names.end()) << "the skins were applied";

  game.templateIds["MedPack"] = 10;
  host->lookUpPickupTemplates();
  EXPECT_EQ(game.lookedUp.size(), 5u) << "never looked up again";
  EXPECT_EQ(host->pickupTemplateIds[KsMenu::c_medPack], -2);
}

// The voice reload reads the skin names just refreshed, so the skins come first.
TEST_F(TeamSkinsTest, TheFirstInGameSetUpRunsInItsOrder) {
  game.localPlayerTeam = 2;
  soundOptions.localizedDialogue = false;
  host->lookUpPickupTemplates();
  EXPECT_EQ(game.steps,
            (std::vector<std::string>{"skin UsSoldier", "skin GerSoldier", "voice UsSoldier", "players", "fill",
                                      "MedPack", "ExpPack", "LandmineProjectile", "RepairPack", "Detonator"}));
}

TEST_F(TeamSkinsTest, AFoundMedPackFillsItsSlot) {
  game.templateIds = {{"MedPack", 10}, {"LandmineProjectile", 12}};
  host->lookUpPickupTemplates();
  host->lookUpPickupTemplates();
  EXPECT_EQ(host->pickupTemplateIds, (std::array<int32_t, 5>{10, -1, 12, -1, -1}));
  EXPECT_EQ(game.lookedUp.size(), 5u);
}

}  // namespace
}  // namespace orka::menus
