// The spawn screen over a recording host, the menu host with its HUD map node
// (fed a world snapshot) and the in-game manager's page doubles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "glyx/StringData.h"
#include "menus/ChangeTeamPage.h"
#include "menus/KsMenu.h"
#include "menus/OptionsPageHosts.h"
#include "menus/PageManagers.h"
#include "tests/menus/hudnode/HudNodeSupport.h"

namespace orka::ks::testing {
namespace {

using menus::testing::PageLog;

// A page double whose show and hide keep a flag.
template <class Base>
struct Shown : Base {
  using Base::Base;
  void show() override { visible = true; }
  void hide() override { visible = false; }
  bool isVisible() const override { return visible; }
  bool visible = false;
};

struct ToolTipDouble : menus::testing::HudDouble, menus::IToolTipPage {
  using HudDouble::HudDouble;
  void hideToolTip() override {}
  void setToolTipsOn(bool) override {}
  void setText(const std::u16string&, const std::u16string&) override {}
  void setShowRadioToolTip(bool on) override { showRadioToolTip = on; }
  bool showRadioToolTip = true;
};

class Pages final : public menus::testing::InGameFactory {
 public:
  explicit Pages(PageLog& log) : InGameFactory(log), m_log(log) {}
  std::unique_ptr<menus::IHudPage> createWeaponPage() override {
    auto page = std::make_unique<Shown<menus::testing::HudDouble>>(m_log, "weapon");
    weapon = page.get();
    return page;
  }
  std::unique_ptr<menus::ISoldierPage> createSoldierPage(menus::IAmmoPage* ammo, menus::ICrossHairPage* crossHair,
                                                         menus::IHudPage* overheat) override {
    auto page = std::make_unique<Shown<menus::testing::SoldierDouble>>(m_log, "soldier", ammo, crossHair, overheat);
    soldier = page.get();
    return page;
  }
  std::unique_ptr<menus::IVehiclePage> createVehiclePage(menus::IAmmoPage* ammo, menus::ICrossHairPage* crossHair,
                                                         menus::IHudPage* overheat) override {
    auto page = std::make_unique<Shown<menus::testing::VehicleDouble>>(m_log, "vehicle", ammo, crossHair, overheat);
    vehicle = page.get();
    return page;
  }
  std::unique_ptr<menus::IRadioPage> createRadioPage() override {
    auto page = std::make_unique<Shown<menus::testing::RadioDouble>>(m_log, "radio");
    radio = page.get();
    return page;
  }
  std::unique_ptr<menus::IHudPage> createToolTipPage() override {
    auto page = std::make_unique<ToolTipDouble>(m_log, "toolTip");
    toolTip = page.get();
    return page;
  }

  Shown<menus::testing::HudDouble>* weapon = nullptr;
  Shown<menus::testing::SoldierDouble>* soldier = nullptr;
  Shown<menus::testing::VehicleDouble>* vehicle = nullptr;
  Shown<menus::testing::RadioDouble>* radio = nullptr;
  ToolTipDouble* toolTip = nullptr;

 private:
  PageLog& m_log;
};

struct HostDouble final : IChangeTeamPageHost {
  bool hasLocalPlayer() override { return local; }
  int32_t getLocalTeam() override { return team; }
  bool isLocalPlayerAlive() override { return alive; }
  bool isLocalPlayerOnFoot() override { return onFoot; }
  bool hasChosenSpawnPoint() override { return chosenSpawnPoint; }
  std::vector<SpawnScreenPlayer> getPlayers() override { return players; }
  bool findKitTemplate(int32_t key, std::string& name) override {
    for (const auto& [k, n] : kitTable)
      if (k == key) {
        name = n;
        return true;
      }
    return false;
  }
  bool readKitTexts(const std::string& name, int32_t slot, KitSlotTexts& texts) override {
    if (name.empty()) return false;
    texts = {name + ".icon" + std::to_string(slot), name + ".name", name + ".active"};
    return true;
  }
  bool getSpawnGroupTeam(int32_t group, int32_t& owner) override {
    for (const auto& [g, t] : groupOwners)
      if (g == group) {
        owner = t;
        return true;
      }
    return false;
  }
  bool gameExists() override { return true; }
  int32_t getGameStatus() override { return status; }
  bool requestTeamChange(int32_t newTeam) override {
    teamRequests.push_back(newTeam);
    return networkGame;
  }
  void killLocalPlayer() override { ++kills; }
  void sendKit(int32_t kit) override { sentKits.push_back(kit); }
  void setSpawnKit(int32_t kit) override { spawnKits.push_back(kit); }
  bool getControlledPosition(tes2::Vec3& at) override {
    at = position;
    return local;
  }
  std::vector<KitDepot> getKitDepots() override { return depots; }
  bool isControlledApc() override { return apc; }
  void holdInput(int32_t steps) override { holdSteps = steps; }
  void applyScreenMouse() override { ++mouseApplied; }
  bool renderWhenSpawnMenu() override { return renderBehind; }
  bool getRadioToolTipOption() override { return radioToolTip; }
  std::u16string lookupWide(const std::string& key) override { return menus::KsMenu::toWideString(key); }

  bool local = true, alive = false, onFoot = true, chosenSpawnPoint = false, networkGame = true;
  bool apc = false, renderBehind = false, radioToolTip = true;
  int32_t team = 1, status = 1, kills = 0, holdSteps = 0, mouseApplied = 0;
  tes2::Vec3 position;
  std::vector<SpawnScreenPlayer> players;
  std::vector<std::pair<int32_t, std::string>> kitTable;
  std::vector<std::pair<int32_t, int32_t>> groupOwners;
  std::vector<KitDepot> depots;
  std::vector<int32_t> teamRequests, sentKits, spawnKits;
};

struct SoundDouble final : menus::IMenuSoundObject {
  explicit SoundDouble(std::vector<int32_t>& out) : triggers(out) {}
  void fireTrigger(int32_t trigger) override { triggers.push_back(trigger); }
  std::vector<int32_t>& triggers;
};

class ChangeTeamPageTest : public HudNodeTest {
 protected:
  ChangeTeamPageTest() : factory(log), manager(&factory) {
    menu->setSoundObject(menus::KsMenu::c_menuSound, std::make_unique<SoundDouble>(sounds));
    // The menu host keeps the node, as it keeps the one it makes itself.
    hud = node.get();
    menu->swapHudNode(std::move(node));
    menu->sessionKind = 2;
    page = std::make_unique<ChangeTeamPage>(ChangeTeamPageLinks{&host, menu.get(), &manager});
    world.local.alive = false;
  }

  // The large map opened as far as the spawn screen waits for.
  void openMap() {
    hud->setMapMode(true);
    for (int i = 0; i < 60; ++i) hud->updateView(0.05f);
    ASSERT_GT(hud->getMapBlend(), ChangeTeamPage::c_mapOpenBlend);
  }

  // Clicks the spawn group placed under the large map's centre, so that the node hovers it.
  void hoverGroup(int32_t number) {
    openMap();
    hud->setSpawnSelection(true);
    HudSpawnGroup group;
    group.number = number;
    group.team = world.local.team;
    group.position = {0.5f * 1024, 0, -0.5f * 1024};
    world.scene.spawnGroups = {group};
    system.setCurrentPointerPosition({536, 286});
    glyx::NodeState state;
    state.current = glyx::NodeState::encode(1, true);
    glyx::Node* link = hud;
    glyx::Area screen{0, 0, 800, 600, 0};
    glyx::deliverButtonPress(system, &link, screen, state, 1, 0, 0);
    ASSERT_EQ(hud->getHoveredSpawnGroup(), number);
  }

  PageLog log;
  Pages factory;
  menus::InGameManager manager;
  HostDouble host;
  std::vector<int32_t> sounds;
  KsHudNode* hud = nullptr;
  std::unique_ptr<ChangeTeamPage> page;
};

// ---- kit keys ----

TEST_F(ChangeTeamPageTest, KitKeysStepRoundTheFiveKitsAndSkipTheGameKit) {
  struct Case {
    int32_t selected, game;
    bool next;
    int32_t expected;
  };
  for (const Case& c : {Case{4, 0, true, 1}, Case{0, 4, false, 3}, Case{1, 3, true, 2}, Case{2, 1, false, 0},
                        Case{3, 4, true, 0}}) {
    page->setSelectedKit(c.selected);
    page->setGameKit(c.game);
    page->setShowChangeKit(true);
    sounds.clear();
    EXPECT_TRUE(c.next ? page->nextKit() : page->previousKit());
    EXPECT_EQ(page->getSelectedKit(), c.expected) << c.selected << " " << c.game;
    EXPECT_EQ(sounds, std::vector<int32_t>{1});
  }
}

TEST_F(ChangeTeamPageTest, KitKeysDoNothingWhileTheKitChoiceIsNotOffered) {
  page->setSelectedKit(2);
  page->setGameKit(0);
  EXPECT_TRUE(page->nextKit());
  EXPECT_EQ(page->getSelectedKit(), 2);
  EXPECT_TRUE(page->previousKit());
  EXPECT_EQ(page->getSelectedKit(), 2);
  EXPECT_TRUE(sounds.empty());
}

TEST_F(ChangeTeamPageTest, APickedKitIsSentOnlyAtAKitChangePoint) {
  page->setShowChangeKit(true);
  page->pickKit(3);
  // No depot within reach and no carrier: nothing picked, nothing sent.
  EXPECT_EQ(page->getSelectedKit(), 1);
  EXPECT_TRUE(host.sentKits.empty());
  host.apc = true;
  page->pickKit(3);
  EXPECT_EQ(host.sentKits, std::vector<int32_t>{3});
  EXPECT_FALSE(page->isKitChoiceOffered());
  EXPECT_EQ(sounds, std::vector<int32_t>{4});
}

TEST_F(ChangeTeamPageTest, KitChangeHoldsWithinADepotsRadiusAndInACarrier) {
  struct Case {
    tes2::Vec3 at;
    bool offersKits, apc, expected;
  };
  // The depot at the origin reaches 5 units; (3, 0, 4) is exactly 5 away.
  for (const Case& c : {Case{{3, 0, 4}, true, false, true}, Case{{3, 0, 4.01f}, true, false, false},
                        Case{{0, 0, 1}, false, false, false}, Case{{300, 0, 400}, true, true, true}}) {
    host.position = c.at;
    host.depots = {KitDepot{{0, 0, 0}, 5.0f, c.offersKits}};
    host.apc = c.apc;
    EXPECT_EQ(page->canChangeKit(), c.expected) << c.at.z << " " << c.offersKits << " " << c.apc;
  }
  host.local = false;
  host.apc = true;
  EXPECT_FALSE(page->canChangeKit());
}

// ---- the frame ----

TEST_F(ChangeTeamPageTest, WhileTheMapOpensOnlyTheHudFlagIsSet) {
  factory.weapon->visible = factory.soldier->visible = true;
  host.players = {{false, 1, true, 2}};
  page->setActive(true);
  menu->hudFlag = false;
  page->update();
  EXPECT_TRUE(menu->hudFlag);
  EXPECT_TRUE(factory.weapon->visible);
  EXPECT_TRUE(factory.soldier->visible);
  EXPECT_EQ(page->getShowKit(), 0);
  EXPECT_EQ(page->getKitCount(2), 0);
  EXPECT_EQ(host.mouseApplied, 0);

  openMap();
  page->update();
  EXPECT_FALSE(menu->hudFlag);
  EXPECT_FALSE(factory.weapon->visible);
  EXPECT_FALSE(factory.soldier->visible);
  EXPECT_EQ(page->getShowKit(), 1);
  EXPECT_EQ(page->getKitCount(2), 1);
  EXPECT_TRUE(page->getShowChangeTeam());
}

TEST_F(ChangeTeamPageTest, TheOpenScreenCountsTeamMatesKitsAndReadsTheTeamsKitTable) {
  host.team = 2;
  host.players = {{true, 2, true, 3},    // the local player himself
                  {false, 2, true, 3},   // a medic team mate
                  {false, 2, true, 3},   // another
                  {false, 2, false, 4},  // not made from a soldier template
                  {false, 1, true, 0}};  // the other team
  host.kitTable = {{2 * 256 + 0, "AlliedScout"}, {1 * 256 + 1, "AxisAssault"}, {2 * 256 + 4, ""}};
  page->setActive(true);
  openMap();
  page->update();
  EXPECT_EQ(page->getKitCount(3), 2);
  EXPECT_EQ(page->getKitCount(4), 0);
  EXPECT_EQ(page->getKitCount(0), 0);
  EXPECT_EQ(page->getKitTexts(0).icon, "AlliedScout.icon0");
  EXPECT_EQ(page->getKitTexts(0).activeName, "AlliedScout.active");
  // The other team's entry and an entry without a template leave their slots as they were.
  EXPECT_EQ(page->getKitTexts(1).name, "");
  EXPECT_EQ(page->getKitTexts(4).name, "");
}

TEST_F(ChangeTeamPageTest, ASinglePlayerScreenOffersNoTeamChange) {
  for (int32_t kind : {0, 1, 4}) {
    menu->sessionKind = kind;
    page->setActive(true);
    openMap();
    page->update();
    EXPECT_FALSE(page->getShowChangeTeam()) << kind;
  }
}

TEST_F(ChangeTeamPageTest, TheClosedScreenGivesALivingPlayerHisHudBack) {
  host.alive = true;
  host.onFoot = false;
  page->update();
  EXPECT_TRUE(factory.vehicle->visible);
  EXPECT_FALSE(factory.weapon->visible);
  EXPECT_TRUE(factory.soldier->visible);
  EXPECT_TRUE(menu->hudFlag);
}

TEST_F(ChangeTeamPageTest, OpeningTakesTheVehicleIconAndRadioHelpAndClosingGivesThemBack) {
  factory.vehicle->visible = true;
  host.radioToolTip = true;
  page->setActive(true);
  EXPECT_FALSE(factory.vehicle->visible);
  EXPECT_FALSE(factory.toolTip->showRadioToolTip);
  EXPECT_TRUE(factory.radio->spawnScreenActive);
  page->setActive(false);
  EXPECT_TRUE(factory.vehicle->visible);
  EXPECT_TRUE(factory.toolTip->showRadioToolTip);
  EXPECT_FALSE(factory.radio->spawnScreenActive);
}

TEST_F(ChangeTeamPageTest, TheScreenCoversTheViewOnlyInTheInGameMenusWithoutTheWorldBehind) {
  page->setActive(true);
  menu->currentMode = menus::KsMenu::c_inGame;
  EXPECT_TRUE(page->coversView());
  host.renderBehind = true;
  EXPECT_FALSE(page->coversView());
  host.renderBehind = false;
  menu->currentMode = menus::KsMenu::c_frontEnd;
  EXPECT_FALSE(page->coversView());
}

// ---- opening by itself ----

// Frames of a quarter second after the status step armed the countdown; the
// time armed before the frame at which the screen opened, -1 when it did not.
float openingTime(ChangeTeamPage& page) {
  page.armOpenDelay();
  for (int frame = 0; frame < 40; ++frame) {
    page.updateSpawnText(0.25f);
    if (page.isActive()) return frame * 0.25f;
  }
  return -1;
}

TEST_F(ChangeTeamPageTest, ArmedAtADeathTheScreenOpensOnTheFirstFramePastFiveSeconds) {
  EXPECT_EQ(openingTime(*page), 5.25f);
  EXPECT_FALSE(page->getOpenWhenDelayEnds());
}

TEST_F(ChangeTeamPageTest, TheCountdownHoldsWhilePausedAndSparesAPlayerWithAChosenSpawnPoint) {
  host.status = ChangeTeamPage::c_gamePaused;
  EXPECT_EQ(openingTime(*page), -1);
  host.status = 1;
  host.chosenSpawnPoint = true;
  EXPECT_EQ(openingTime(*page), -1);
}

TEST_F(ChangeTeamPageTest, AChosenGroupTakenByTheEnemyReopensTheScreenOnce) {
  hoverGroup(6);
  host.groupOwners = {{6, 2}};
  page->updateSpawnText(0.1f);
  EXPECT_TRUE(page->isActive());
  EXPECT_TRUE(page->getShowLostSpawnPoint());
  EXPECT_EQ(page->getSelectedSpawnPoint(), 0);
  page->updateSpawnText(0.1f);
  EXPECT_FALSE(page->getShowSpawnText());

  // Closed again, the same loss does not open it a second time.
  page->doneSpawnInterface();
  page->updateSpawnText(0.1f);
  EXPECT_FALSE(page->isActive());
}

TEST_F(ChangeTeamPageTest, ALostSpawnPointDoesNotReopenAScreenThePlayerClosed) {
  hoverGroup(6);
  page->setActive(true);
  page->closeSpawnInterface();
  EXPECT_EQ(host.holdSteps, ChangeTeamPage::c_holdSteps);
  host.groupOwners = {{6, 2}};
  page->updateSpawnText(0.1f);
  EXPECT_FALSE(page->isActive());
  EXPECT_FALSE(page->getShowLostSpawnPoint());
  EXPECT_TRUE(page->getShowSpawnText());
  // An own group stays quiet too.
  page->setClosedByPlayer(false);
  host.groupOwners = {{6, 1}};
  page->updateSpawnText(0.1f);
  EXPECT_FALSE(page->isActive());
}

// ---- team, spawn and functions ----

TEST_F(ChangeTeamPageTest, ChangingToTheOwnTeamAsksNothing) {
  page->setNewTeam(1);
  EXPECT_FALSE(page->changeTeam());
  EXPECT_EQ(page->getTeamChangeCount(), 0);
  EXPECT_TRUE(host.teamRequests.empty());

  hoverGroup(6);
  page->setNewTeam(2);
  EXPECT_TRUE(page->changeTeam());
  EXPECT_EQ(page->getTeamChangeCount(), 1);
  EXPECT_EQ(host.teamRequests, std::vector<int32_t>{2});
  EXPECT_EQ(hud->getHoveredSpawnGroup(), 0);
}

TEST_F(ChangeTeamPageTest, DoneCommitsTheKitAndTheGroupOfAWaitingPlayer) {
  hoverGroup(6);
  page->setActive(true);
  page->setSelectedKit(3);
  page->setReopenAfterRespawnDelay(true);
  sounds.clear();
  EXPECT_TRUE(page->doneSpawnInterface());
  EXPECT_FALSE(page->isActive());
  EXPECT_EQ(page->getGameKit(), 3);
  EXPECT_EQ(host.spawnKits, std::vector<int32_t>{3});
  EXPECT_EQ(page->getSelectedSpawnPoint(), 6);
  ASSERT_FALSE(world.spawns.empty());
  EXPECT_EQ(world.spawns.back(), std::make_pair(3, 6));
  EXPECT_EQ(host.holdSteps, ChangeTeamPage::c_holdSteps);
  EXPECT_FALSE(page->getReopenAfterRespawnDelay());
  EXPECT_EQ(sounds, std::vector<int32_t>{5});
}

TEST_F(ChangeTeamPageTest, DataAndFunctionsAreRegisteredUnderTheirPaths) {
  ASSERT_TRUE(system.init());
  page->setSystem(&system);
  ASSERT_TRUE(page->registerData());
  ASSERT_TRUE(page->registerFunctions());
  for (const char* name : {"ChangeTeam/ShowChangeTeam", "ChangeTeam/AllowTeamChange", "ChangeTeam/NewTeam",
                           "ShowSpawnText", "SpawnText", "ShowLostSpawnPoint", "Kit/IsAlive", "Kit/SelectedKit",
                           "Kit/GameKit", "Kit/ShowKit", "Kit/ShowChangeKit", "Kit/NrOfScout", "Kit/NrOfEngineer",
                           "Kit/Icons/KitIcon1", "Kit/Strings/KitName5", "Kit/Strings/ActiveKitName3",
                           "Kit/OnKitMouseOver", "Kit/OnKitSelect", "Kit/OnSpawnButtonMouseOver", "ChangeTeam/ChangeTeam",
                           "Kit/DoneSpawnInterface", "Kit/CloseSpawnInterface", "Kit/Suicide"})
    EXPECT_NE(system.find(name), nullptr) << name;

  // The open screen writes the team's kit texts into the menu file's data.
  host.kitTable = {{256 + 2, "AxisAT"}};
  page->setActive(true);
  openMap();
  page->update();
  auto* icon = dynamic_cast<glyx::StringData*>(system.find("Kit/Icons/KitIcon3"));
  ASSERT_NE(icon, nullptr);
  EXPECT_STREQ(icon->text(), "AxisAT.icon2");
}

}  // namespace
}  // namespace orka::ks::testing
