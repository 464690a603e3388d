// The vehicle page over a recording GUI system, the real shared pages and a
// game double: control maps, leaving, occupant texts, seat dots, reload bars,
// engine heat, the engine search, seat keys and the vehicle tool tip.
#include "menus/VehiclePage.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "menus/AmmoPage.h"
#include "menus/CrossHairPage.h"
#include "menus/KsOccupiedVehicle.h"
#include "menus/OverheatPage.h"
#include "menus/ToolTipPage.h"
#include "menus/WeaponPage.h"
#include "tests/menus/hudpages/HudPagesSupport.h"
#include "tests/menus/menuhost/PageDoubles.h"

namespace orka::ks::testing {
namespace {

using Object = tes2::world::IObject;

// A node of the double's object tree; the page sees it only as an opaque object.
struct Node {
  Node(int32_t id, int32_t templateClass) : id(id), templateClass(templateClass) {}
  int32_t id;
  int32_t templateClass;
  std::vector<Node*> children;
  Node* parent = nullptr;
};

Object* objectOf(Node& node) { return reinterpret_cast<Object*>(&node); }
Node* nodeOf(Object* object) { return reinterpret_cast<Node*>(object); }

struct GunDouble : IHudVehicleGun {
  std::vector<int32_t> getMagazines() override { return {7, 10}; }
  float getDeviation() override { return deviation; }
  float getHeat() override { return heat; }
  const HudFireArmTemplate* getHudTemplate() override { return &look; }
  std::string getTemplateName() override { return name; }
  float getReloadTimeLeft() override { return reloadLeft; }
  float getReloadTime() override { return reloadTime; }
  float getTimeToNextShot() override { return nextShot; }
  float getTimeBetweenShots() override { return betweenShots; }

  std::string name = "gun";
  float reloadLeft = 0, reloadTime = 6, nextShot = 0, betweenShots = 0.5f;
  float deviation = 0, heat = 0;
  HudFireArmTemplate look;
};

struct GameDouble : IVehiclePageHost {
  bool readTemplate(Object* vehicle, bool& control, VehicleHudTemplate& values) override {
    if (!vehicle || !hasTemplate) return false;
    control = controlTemplate;
    values = look;
    return true;
  }
  bool readSeats(Object*, std::vector<VehicleSeat>& out) override {
    out = seats;
    return hasSeats;
  }
  bool getLocalPlayer(int32_t& id, int32_t& team) override {
    id = localId;
    team = localTeam;
    return hasLocal;
  }
  Object* getLocalVehicle() override { return localVehicle; }
  void setPlayerControlMap(const std::string& name, int32_t playerId) override {
    maps.push_back(name + "@" + std::to_string(playerId));
  }
  void clearMenuTimers() override { ++timersCleared; }
  void clearVehicleView() override { ++viewsCleared; }
  bool isControlObject(Object* object) override { return object && controlObject; }
  int32_t getObjectId(Object* object) override { return nodeOf(object)->id; }
  std::vector<std::unique_ptr<IHudVehicleGun>> getGuns(Object*) override {
    std::vector<std::unique_ptr<IHudVehicleGun>> out;
    for (const GunDouble& gun : guns) out.push_back(std::make_unique<GunDouble>(gun));
    return out;
  }
  int32_t getTemplateClass(Object* object) override { return nodeOf(object)->templateClass; }
  Object* getFirstChild(Object* object) override {
    Node* node = nodeOf(object);
    return node->children.empty() ? nullptr : objectOf(*node->children.front());
  }
  Object* getNextSibling(Object* object) override {
    Node* node = nodeOf(object);
    if (!node->parent) return nullptr;
    auto& siblings = node->parent->children;
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
      if (siblings[i] == node) return objectOf(*siblings[i + 1]);
    return nullptr;
  }
  bool readEngineHeat(Object* engine, VehicleEngineHeat& out) override {
    heatReads.push_back(engine);
    if (nodeOf(engine)->templateClass != VehiclePage::c_engineClass) return false;
    out = engineHeat;
    return true;
  }

  bool hasTemplate = true, controlTemplate = true, hasSeats = true, hasLocal = true, controlObject = true;
  VehicleHudTemplate look;
  std::vector<VehicleSeat> seats;
  int32_t localId = 3, localTeam = 1;
  Object* localVehicle = nullptr;
  std::vector<std::string> maps;
  int timersCleared = 0, viewsCleared = 0;
  std::vector<GunDouble> guns;
  VehicleEngineHeat engineHeat;
  std::vector<Object*> heatReads;
};

VehicleSeat seat(bool taken, const std::string& name = {}, int32_t id = -1, int32_t team = 1, float x = 10,
                 float y = 20) {
  VehicleSeat out;
  out.taken = taken;
  out.hasPlayer = taken && !name.empty();
  out.playerName = name;
  out.playerId = id;
  out.team = team;
  out.dotX = x;
  out.dotY = y;
  return out;
}

// Adds child under parent and answers it.
Node& add(Node& parent, Node& child) {
  child.parent = &parent;
  parent.children.push_back(&child);
  return child;
}

class VehiclePageTest : public HudPagesTest {
 protected:
  void SetUp() override {
    HudPagesTest::SetUp();
    ToolTipPageLinks tipLinks;
    tipLinks.toolTipsOn = [] { return true; };
    tipLinks.inputKeyName = [](int32_t input) { return u"key" + std::u16string(1, char16_t(u'0' + input % 10)); };
    toolTip.setLinks(tipLinks);
    for (menus::MenuPage* page : std::initializer_list<menus::MenuPage*>{&ammo, &crossHair, &overheat, &weapon,
                                                                          &toolTip, &page}) {
      page->setSystem(&system);
      ASSERT_TRUE(page->registerData());
      ASSERT_TRUE(page->registerFunctions());
    }
    game.look.vehicleIcon = "tank.tga";
    game.look.toolTipType = 0;
    weapon.show();
  }

  void enter(bool local = true) { page.onEnterVehicle(objectOf(vehicle), local); }
  void exit(bool local = true) { page.onExitVehicle(objectOf(vehicle), local); }
  int seatState(int index) { return page.getOccupiedData()->getSeatState(index); }

  GameDouble game;
  menus::testing::PageLog log;
  menus::testing::TicketDouble ticket{log, "ticket"};
  AmmoPage ammo{nullptr};
  CrossHairPage crossHair;
  OverheatPage overheat;
  WeaponPage weapon{nullptr};
  ToolTipPage toolTip;
  VehiclePage page{&ammo, &crossHair, &overheat, [this] {
                     VehiclePageLinks links;
                     links.host = &game;
                     links.weapon = &weapon;
                     links.toolTip = &toolTip;
                     links.ticket = &ticket;
                     return links;
                   }()};
  Node vehicle{100, 50370};
};

TEST_F(VehiclePageTest, EnteringPicksTheControlMapOfTheCategoryAndLeavingTheDefault) {
  const std::pair<int32_t, std::string> cases[] = {
      {2, "AirPlayerInputControlMap@3"}, {1, "LandSeaPlayerInputControlMap@3"},
      {0, "LandSeaPlayerInputControlMap@3"}, {3, "@3"}};
  for (const auto& [category, map] : cases) {
    game.maps.clear();
    game.look.vehicleCategory = category;
    enter();
    EXPECT_EQ(value("Vehicle/ShowVehicleIcon"), 1.0f);
    EXPECT_EQ(text("Vehicle/VehicleIcon"), "tank.tga");
    EXPECT_FALSE(weapon.isVisible());
    exit();
    EXPECT_EQ(game.maps, (std::vector<std::string>{map, "defaultPlayerInputControlMap@3"})) << category;
    EXPECT_EQ(value("Vehicle/ShowVehicleIcon"), 0.0f);
    EXPECT_TRUE(weapon.isVisible());
  }
}

TEST_F(VehiclePageTest, NoControlMapWithoutALocalPlayerOrForAnotherPlayerOrASoldierTemplate) {
  game.hasLocal = false;
  enter();
  exit();
  game.hasLocal = true;
  enter(false);
  exit(false);
  game.controlTemplate = false;
  enter();
  EXPECT_TRUE(game.maps.empty());
  EXPECT_EQ(value("Vehicle/ShowVehicleIcon"), 0.0f);
  // Nothing at all for an object without a template.
  ticket.showParachute = true;
  game.hasTemplate = false;
  enter();
  EXPECT_TRUE(ticket.showParachute);
}

TEST_F(VehiclePageTest, LeavingTakesTheVehicleHudDown) {
  page.getDirectionBarPage()->setBar(40, 50, 0);
  page.getDirectionBarPage()->markLastShot();
  page.getDirectionBarPage()->show();
  page.getSubmarinePage()->show();
  game.seats = {seat(true, "a", 3), seat(true, "b", 4)};
  enter();
  ASSERT_EQ(value("Vehicle/ShowVehiclePlayers"), 1.0f);
  crossHair.setScopeIndex(1);
  overheat.setRecover(5, 0.5f);
  exit();
  EXPECT_EQ(value("DirectionBar/OldDirectionBarX"), 999.0f);
  EXPECT_EQ(value("DirectionBar/OldDirectionBarY"), 999.0f);
  EXPECT_EQ(value("DirectionBar/ShowDirectionBar"), 0.0f);
  EXPECT_FALSE(page.getSubmarinePage()->isVisible());
  EXPECT_EQ(game.timersCleared, 1);
  EXPECT_EQ(game.viewsCleared, 1);
  EXPECT_EQ(value("Vehicle/ShowVehiclePlayers"), 0.0f);
  EXPECT_EQ(crossHair.getScopeIndex(), 0);
  EXPECT_EQ(overheat.getShowRecover(), 0);
  EXPECT_TRUE(ammo.getRedrawPrimaryAmmo() && ammo.getRedrawSecondaryAmmo());
}

TEST_F(VehiclePageTest, AnotherPlayerLeavingOnlyRefreshesTheSeats) {
  game.seats = {seat(true, "a", 3), seat(true, "b", 4)};
  enter();
  game.seats = {seat(true, "a", 3), seat(false)};
  exit(false);
  EXPECT_EQ(value("Vehicle/ShowVehicleIcon"), 1.0f);
  EXPECT_EQ(text("Vehicle/VehiclePlayers/VehiclePlayersText2"), "");
  EXPECT_EQ(seatState(1), 2);
  EXPECT_EQ(game.timersCleared, 0);
}

TEST_F(VehiclePageTest, OccupantTextsFollowTheSeatNumbers) {
  game.seats = {seat(true, "a", 3), seat(true, "b", 4), seat(false), seat(true, "c", 5)};
  enter();
  const char* expected[] = {"(1) a", "(2) b", "", "(4) c", "", "", ""};
  for (int n = 1; n <= 7; ++n)
    EXPECT_EQ(text("Vehicle/VehiclePlayers/VehiclePlayersText" + std::to_string(n)), expected[n - 1]) << n;
  EXPECT_EQ(value("Vehicle/ShowVehiclePlayers"), 1.0f);
}

TEST_F(VehiclePageTest, OnePlayerLeavesTheListClosed) {
  game.seats = {seat(false), seat(true, "a", 3)};
  enter();
  EXPECT_EQ(text("Vehicle/VehiclePlayers/VehiclePlayersText2"), "(2) a");
  EXPECT_EQ(value("Vehicle/ShowVehiclePlayers"), 0.0f);
}

TEST_F(VehiclePageTest, SeatsPastTheTablesGetNoTextAndNoDot) {
  for (int k = 0; k < 12; ++k) game.seats.push_back(seat(false));
  // Two players, both past the seventh seat: the list opens, no text names them.
  game.seats[8] = seat(true, "h", 9, 1);
  game.seats[11] = seat(true, "k", 12, 1);
  enter();
  EXPECT_EQ(value("Vehicle/ShowVehiclePlayers"), 1.0f);
  for (int n = 1; n <= 7; ++n) EXPECT_EQ(page.getOccupantText(n), "");
  EXPECT_EQ(seatState(8), 3);
  EXPECT_EQ(seatState(9), 2);
  EXPECT_EQ(seatState(10), -1);
  EXPECT_EQ(seatState(11), -1);
  EXPECT_EQ(value("Vehicle/VehiclePos/VehiclePosX10"), 10.0f);
}

TEST_F(VehiclePageTest, SeatStatesAndDots) {
  VehicleSeat noPlayer = seat(true);
  VehicleSeat noDot = seat(true, "d", 7, 1, 0.4f, -0.6f);
  VehicleSeat noTemplate = seat(false);
  noTemplate.hasTemplate = false;
  // An earlier vehicle left a dot at every seat.
  game.seats.assign(8, seat(false, {}, -1, 1, 40, 50));
  page.refreshSeats(objectOf(vehicle));
  ASSERT_EQ(value("Vehicle/VehiclePos/VehiclePosX7"), 40.0f);
  game.seats = {seat(true, "me", 3, 1, 12.7f, 30.2f), seat(false), seat(true, "mate", 5, 1), seat(true, "foe", 6, 2),
                noPlayer, noDot, noTemplate, seat(true, "late", 8, 1)};
  enter();
  const int expected[] = {1, 2, 3, 4, 0, 0, 2, 0, 0, 0};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(seatState(k), expected[k]) << k;
  EXPECT_EQ(value("Vehicle/VehiclePos/VehiclePosX1"), 12.0f);
  EXPECT_EQ(value("Vehicle/VehiclePos/VehiclePosY1"), 30.0f);
  EXPECT_EQ(value("Vehicle/VehiclePos/VehiclePosX7"), 0.0f);
  EXPECT_EQ(value("Vehicle/VehiclePos/VehiclePosY7"), 0.0f);
  // The seats after it are not read (their states stay 0).
  EXPECT_EQ(value("Vehicle/VehiclePos/VehiclePosX8"), 40.0f);
  // Without a local player no taken seat shows a dot.
  game.hasLocal = false;
  page.refreshSeats(objectOf(vehicle));
  EXPECT_EQ(seatState(0), 0);
  EXPECT_EQ(seatState(1), 2);
}

TEST_F(VehiclePageTest, ReloadBarsOfTheFirstTwoDifferentGuns) {
  GunDouble cannon;
  cannon.name = "cannon";
  cannon.reloadLeft = 3;
  cannon.heat = 0.25f;
  GunDouble twin = cannon;
  twin.heat = 0.75f;
  page.update(objectOf(vehicle));
  game.guns = {cannon, twin};
  page.update(objectOf(vehicle));
  EXPECT_FLOAT_EQ(value("Ammo/ReloadTime"), 0.5f);
  EXPECT_EQ(value("Ammo/ReloadTimeSecondary"), 0.0f);
  EXPECT_EQ(overheat.getOverHeat(), 0.25f);

  GunDouble machineGun;
  machineGun.name = "mg";
  machineGun.nextShot = 0.4f;
  machineGun.heat = 0.9f;
  machineGun.deviation = 2;
  GunDouble third = machineGun;
  third.name = "third";
  third.reloadLeft = 1;
  game.guns = {cannon, twin, machineGun, third};
  page.update(objectOf(vehicle));
  EXPECT_FLOAT_EQ(value("Ammo/ReloadTime"), 0.5f);
  EXPECT_FLOAT_EQ(value("Ammo/ReloadTimeSecondary"), 0.2f);
  EXPECT_EQ(overheat.getOverHeat(), 0.9f);
  EXPECT_FLOAT_EQ(crossHair.getRadius(), 2 * CrossHairPage::c_defaultScale);
  EXPECT_EQ(value("Ammo/SecondaryAmmoText"), 7.0f);
  // Ready guns show full bars; a time of 0 divides nothing.
  game.guns = {GunDouble{}, machineGun};
  game.guns[0].reloadLeft = 2;
  game.guns[0].reloadTime = 0;
  game.guns[1].nextShot = 0.05f;
  page.update(objectOf(vehicle));
  EXPECT_EQ(value("Ammo/ReloadTime"), 1.0f);
  EXPECT_EQ(value("Ammo/ReloadTimeSecondary"), 1.0f);
}

TEST_F(VehiclePageTest, NothingForAnObjectNoPlayerControls) {
  game.controlObject = false;
  game.guns = {GunDouble{}};
  game.guns[0].reloadLeft = 3;
  page.update(objectOf(vehicle));
  page.update(nullptr);
  EXPECT_EQ(value("Ammo/ReloadTime"), 0.0f);
}

TEST_F(VehiclePageTest, EngineHeatShowsOnTheRecoveryBar) {
  Node hull{101, 1};
  Node engine{102, VehiclePage::c_engineClass};
  add(vehicle, hull);
  add(hull, engine);
  game.engineHeat = {0.3f, 0.1f, true, 5};
  page.update(objectOf(vehicle));
  EXPECT_EQ(overheat.getShowRecover(), 5);
  EXPECT_FLOAT_EQ(overheat.getRecover(), 0.7f);
  // The same object: the engine found before is read again.
  game.engineHeat = {0.6f, 0.1f, false, 6};
  page.update(objectOf(vehicle));
  EXPECT_EQ(overheat.getShowRecover(), 6);
  EXPECT_FLOAT_EQ(overheat.getRecover(), 0.6f);

  // An engine without heat leaves the bar alone.
  Node other{200, 50370};
  Node coldEngine{201, VehiclePage::c_engineClass};
  add(other, coldEngine);
  game.engineHeat = {0.5f, 0.0f, false, 4};
  page.update(objectOf(other));
  EXPECT_FLOAT_EQ(overheat.getRecover(), 0.6f);

  // A soldier's own recovery bar (kinds 1 to 3) is not taken over.
  overheat.setRecover(2, 0.25f);
  game.engineHeat = {0.5f, 0.1f, false, 4};
  page.update(objectOf(vehicle));
  page.update(objectOf(vehicle));
  EXPECT_EQ(overheat.getShowRecover(), 2);
  EXPECT_FLOAT_EQ(overheat.getRecover(), 0.25f);
}

// The engine is kept by its id and found in the vehicle's tree each frame.
TEST_F(VehiclePageTest, TheEngineIsFoundAgainByItsIdEachFrame) {
  auto engine = std::make_unique<Node>(102, VehiclePage::c_engineClass);
  add(vehicle, *engine);
  game.engineHeat = {0.3f, 0.1f, false, 5};
  page.update(objectOf(vehicle));
  ASSERT_FLOAT_EQ(overheat.getRecover(), 0.3f);

  // The engine goes while the vehicle (the same id) stays: the freed node is
  // never handed on again (the sanitizer would catch a read of it too).
  vehicle.children.clear();
  engine.reset();
  game.heatReads.clear();
  game.engineHeat = {0.9f, 0.1f, false, 5};
  page.update(objectOf(vehicle));
  page.update(objectOf(vehicle));
  EXPECT_TRUE(game.heatReads.empty());
  EXPECT_FLOAT_EQ(overheat.getRecover(), 0.3f);

  // After getting out, a new vehicle with the old id (the next level's) has
  // its own engine looked up.
  exit();
  Node next{100, 50370}, nextEngine{105, VehiclePage::c_engineClass};
  add(next, nextEngine);
  page.update(objectOf(next));
  ASSERT_EQ(game.heatReads.size(), 1u);
  EXPECT_EQ(game.heatReads[0], objectOf(nextEngine));
  EXPECT_FLOAT_EQ(overheat.getRecover(), 0.9f);
}

TEST_F(VehiclePageTest, FindEngineSearchesBreadthFirstAndNotInsideEffectsOrSoldiers) {
  Node effect{1, VehiclePage::c_effectBundleClass}, soldier{2, VehiclePage::c_soldierClass};
  Node inEffect{3, VehiclePage::c_engineClass}, inSoldier{4, VehiclePage::c_engineClass};
  add(vehicle, effect);
  add(effect, inEffect);
  add(vehicle, soldier);
  add(soldier, inSoldier);
  EXPECT_EQ(page.findEngine(objectOf(vehicle)), nullptr);
  EXPECT_EQ(page.findEngine(objectOf(soldier)), nullptr);

  // Deep down the first branch, a grandchild down the second.
  Node turret{5, 1}, mount{6, 1}, deepEngine{7, VehiclePage::c_engineClass};
  Node hull{8, 1}, engine{9, VehiclePage::c_engineClass};
  add(vehicle, turret);
  add(turret, mount);
  add(mount, deepEngine);
  add(vehicle, hull);
  add(hull, engine);
  EXPECT_EQ(page.findEngine(objectOf(vehicle)), objectOf(engine));
  EXPECT_EQ(page.findEngine(objectOf(engine)), objectOf(engine));
}

TEST_F(VehiclePageTest, SeatKeyRefreshesTheOccupantsOfTheVehicleHeld) {
  game.seats = {seat(true, "a", 3)};
  page.onSeatKey();
  EXPECT_EQ(page.getOccupantText(1), "");
  game.localVehicle = objectOf(vehicle);
  page.onSeatKey();
  EXPECT_EQ(page.getOccupantText(1), "(1) a");
}

TEST_F(VehiclePageTest, VehicleToolTipWithItsKeysComesAndGoes) {
  game.look.toolTipType = 3;
  const int32_t index = ToolTipPage::toolTipIndexForType(3);
  enter();
  ASSERT_TRUE(toolTip.isShowing());
  EXPECT_EQ(toolTip.getToolTipIndex(), index);
  EXPECT_EQ(toolTip.getCurrent()->priority, 2);
  EXPECT_EQ(toolTip.getCurrent()->keyCount, 0);
  EXPECT_EQ(toolTip.getMaxToolTipTime(), 15.0f);
  const std::u16string keys[] = {u"key5", u"key6", u"key2", u"key4"};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(toolTip.getKeyName(index, k), keys[k]) << k;
  exit();
  EXPECT_FALSE(toolTip.isShowing());

  // A type outside the table shows no box.
  game.look.toolTipType = 38;
  enter();
  EXPECT_FALSE(toolTip.isShowing());
}

TEST_F(VehiclePageTest, EnteringSetsTheSharedPagesFromTheTemplate) {
  game.look.primaryAmmoIcon = "shell.tga";
  game.look.crossHairType = 2;
  game.look.crossHairIcon = "ring.tga";
  game.look.numberOfWeaponIcons = 2;
  ticket.showParachute = true;
  overheat.setRecover(5, 0.4f);
  enter();
  EXPECT_FALSE(ticket.showParachute);
  EXPECT_EQ(text("Ammo/PrimaryAmmoIcon"), "shell.tga");
  EXPECT_EQ(value("Ammo/NumberOfWeaponIcons"), 2.0f);
  EXPECT_EQ(crossHair.getCrossHairType(), 2);
  EXPECT_EQ(crossHair.getIcon(), "ring.tga");
  EXPECT_EQ(overheat.getShowRecover(), 0);
  EXPECT_EQ(value("Vehicle/RedrawVehicleIcon"), 1.0f);
}

TEST_F(VehiclePageTest, RegistrationStopsWithoutTheSeatData) {
  VehiclePage other{&ammo, &crossHair, &overheat, VehiclePageLinks{}};
  menus::setAllocationFailure([](const std::string& name) { return name == "OccupiedData"; });
  glyx::testing::RecordingSystem second;
  ASSERT_TRUE(second.init());
  other.setSystem(&second);
  EXPECT_FALSE(other.registerData());
  EXPECT_EQ(second.find("Vehicle/ShowVehicleIcon"), nullptr);
  EXPECT_NE(second.find("Ammo/ReloadTime"), nullptr);
  EXPECT_TRUE(shownErrors().empty());
  // Without a game the page does nothing.
  other.onEnterVehicle(objectOf(vehicle), true);
  other.onSeatKey();
  other.update(objectOf(vehicle));
  EXPECT_FALSE(other.isVisible());
}

}  // namespace
}  // namespace orka::ks::testing
